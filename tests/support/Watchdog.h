#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

// Ends the test program when a call that should return at once does not: the window
// thread would be held for good. What to do instead (release the call) may be given.
class Watchdog {
public:
    Watchdog(int ms, const char* what, std::function<void()> release = {})
        : m_thread([this, ms, what, release] {
              std::unique_lock lock(m_mutex);
              if (m_done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_finished; })) return;
              m_fired = true;
              if (release) {
                  release();
                  return;
              }
              std::fprintf(stderr, "FAIL: %s held the window thread for more than %d ms\n", what, ms);
              std::abort();
          }) {}
    ~Watchdog() { finish(); }
    // Whether the call had to be released.
    bool finish() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        if (m_thread.joinable()) m_thread.join();
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_fired = false;
    std::thread m_thread;
};

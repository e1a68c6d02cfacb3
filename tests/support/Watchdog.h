#pragma once

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program when a call that should return at once does not: the window
// thread would be held for good, and the test would never report. The program ends with
// the names of the test, its row and the call. What to do instead (release the call) may
// be given.
class Watchdog {
public:
    Watchdog(int ms, const char* what, std::function<void()> release = {})
        : m_test(testName()), m_thread([this, ms, what, release] {
              std::unique_lock lock(m_mutex);
              if (m_done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_finished; })) return;
              m_fired = true;
              if (release) {
                  release();
                  return;
              }
              std::fprintf(stderr, "FAIL!  : %s: %s held the window thread for more than %d ms\n",
                           m_test.c_str(), what, ms);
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
    // Taken on the test's own thread, while the test runs.
    static std::string testName() {
        std::string name = QTest::currentTestFunction() ? QTest::currentTestFunction() : "";
        if (QTest::currentDataTag()) name += std::string("(") + QTest::currentDataTag() + ")";
        return name;
    }

    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_fired = false;
    const std::string m_test;
    std::thread m_thread;
};

// Runs `call` under a watchdog of `ms` and gives back what it returns.
template <typename Call> decltype(auto) returnsWithin(int ms, const char* what, Call&& call) {
    Watchdog watchdog(ms, what);
    return call();
}

#include "platform/decode/SystemCallFilter.h"

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <initializer_list>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

static_assert(std::endian::native == std::endian::little, "an argument's low word is read at its own offset");

#if defined(__x86_64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kArchitecture = 0;
#endif

constexpr std::uint32_t kAllow = SECCOMP_RET_ALLOW;
// Refused as a permission the process lacks, which every library expects and handles.
constexpr std::uint32_t kRefuse = SECCOMP_RET_ERRNO | EPERM;
// A call the system does not have: the C library falls back to an older one (clone3,
// whose flags lie in memory the filter cannot read, to clone).
constexpr std::uint32_t kNoSuchCall = SECCOMP_RET_ERRNO | ENOSYS;
// Memory may not be made executable, nor made to grow (down, or up where a machine has
// that).
constexpr std::uint32_t kRefusedProtection = PROT_EXEC | PROT_GROWSDOWN | PROT_GROWSUP;

// Where the filter finds the call's number, its architecture and the low word of an
// argument (every argument it looks at is an int or a set of flags within 32 bits, as the
// kernel reads it).
constexpr std::uint32_t kNumberAt = offsetof(seccomp_data, nr);
constexpr std::uint32_t kArchitectureAt = offsetof(seccomp_data, arch);
constexpr std::uint32_t argumentAt(int k) {
    return std::uint32_t(offsetof(seccomp_data, args) + sizeof(std::uint64_t) * std::size_t(k));
}

// A filter program: a run of blocks, one per system call let through, each of which
// either passes (the call's number still loaded) or decides.
class Program {
public:
    // The call is let through whatever its arguments.
    void allow(long call) { decide(call, kAllow); }
    // The call is answered by `action` whatever its arguments.
    void decide(long call, std::uint32_t action) {
        jump(BPF_JEQ, std::uint32_t(call), 0, 1);
        ret(action);
    }
    // The call is let through when its argument `k` is one of `values`.
    void allowWhenOneOf(long call, int k, std::initializer_list<std::uint32_t> values) {
        block(call, [&] {
            load(argumentAt(k));
            std::uint8_t left = std::uint8_t(values.size());
            for (const std::uint32_t value : values)
                jump(BPF_JEQ, value, left--, 0);
            ret(kRefuse);
            ret(kAllow);
        });
    }
    // The call is let through when its argument `k` has the flag `bit` (or has it not).
    void allowWhenFlag(long call, int k, std::uint32_t bit, bool set) {
        block(call, [&] {
            load(argumentAt(k));
            jump(BPF_JSET, bit, set ? 0 : 1, set ? 1 : 0);
            ret(kAllow);
            ret(kRefuse);
        });
    }

    // The head: a call of another architecture (whose numbers mean other calls) or of
    // the x32 calls beside x86-64 is refused before its number is looked at.
    void begin() {
        load(kArchitectureAt);
        jump(BPF_JEQ, kArchitecture, 1, 0);
        ret(kRefuse);
        load(kNumberAt);
#if defined(__x86_64__)
        jump(BPF_JGE, __X32_SYSCALL_BIT, 0, 1);
        ret(kRefuse);
#endif
    }
    // A mapping is let through unless it is executable (every library was loaded before),
    // grows (the system counts memory that grows down as a stack, in no bound of the
    // private memory) or is shared memory of no file: memory of the decoder's own that
    // would count in no bound of its private memory. (Shared mappings of files are the
    // content files and the program's rooms, whose sizes the program set.)
    void allowMappings() {
        block(SYS_mmap, [&] {
            load(argumentAt(2));
            jump(BPF_JSET, kRefusedProtection, 0, 1);
            ret(kRefuse);
            load(argumentAt(3));
            jump(BPF_JSET, MAP_GROWSDOWN, 0, 1);
            ret(kRefuse);
            m_code.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, MAP_ANONYMOUS | MAP_TYPE));
            jump(BPF_JEQ, MAP_ANONYMOUS | MAP_PRIVATE, 2, 0);
            jump(BPF_JSET, MAP_ANONYMOUS, 0, 1);
            ret(kRefuse);
            ret(kAllow);
        });
    }

    // Whatever no block let through is refused.
    void end() {
        ret(kRefuse);
    }

    bool install() {
        const sock_fprog program{static_cast<unsigned short>(m_code.size()), m_code.data()};
        // Every thread takes the filter, not only the calling one.
        return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) == 0;
    }

private:
    void load(std::uint32_t offset) {
        m_code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset));
    }
    void ret(std::uint32_t action) {
        m_code.push_back(BPF_STMT(BPF_RET | BPF_K, action));
    }
    // Compares the loaded word with `value`; skips `whenTrue` or `whenFalse` instructions.
    void jump(std::uint16_t test, std::uint32_t value, int whenTrue, int whenFalse) {
        m_code.push_back(sock_filter{std::uint16_t(BPF_JMP | test | BPF_K), std::uint8_t(whenTrue),
                                     std::uint8_t(whenFalse), value});
    }
    // A block that decides on the call once its number matched; every way through
    // `body` ends in a decision, so a call of another number passes with it still loaded.
    template <typename Body> void block(long call, Body body) {
        const std::size_t at = m_code.size();
        jump(BPF_JEQ, std::uint32_t(call), 0, 0);
        body();
        m_code[at].jf = std::uint8_t(m_code.size() - at - 1);
    }

    std::vector<sock_filter> m_code;
};

} // namespace

namespace SystemCallFilter {

bool install() {
    if (kArchitecture == 0) return false;
    const std::uint32_t self = std::uint32_t(::getpid());
    Program p;
    p.begin();
    // The files it is handed (read or mapped), the socket's messages with their descriptors, the
    // wait for the next request, and complaints on its output (the C library's last words
    // before it aborts among them). Nothing here opens or names a file: all work is on
    // descriptors the decoder holds.
    for (const long call : {SYS_read, SYS_pread64, SYS_write, SYS_writev, SYS_close, SYS_fstat,
                            SYS_newfstatat, SYS_sendmsg, SYS_recvmsg, SYS_ppoll})
        p.allow(call);
#ifdef SYS_poll
    p.allow(SYS_poll);
#endif
    // Memory: the heap, the mapped files and rooms. Nothing is made executable any more,
    // nothing grows, and no memory is made that is not the decoder's private memory (bounded) or the
    // program's (a room of the size it chose): no shared memory, no memory files, no file
    // made shorter or longer.
    for (const long call : {SYS_brk, SYS_munmap, SYS_madvise})
        p.allow(call);
    p.allowMappings();
    p.allowWhenFlag(SYS_mprotect, 2, kRefusedProtection, false);
    p.allowWhenOneOf(SYS_fcntl, 1, {F_GETFD, F_SETFD, F_GETFL, F_SETFL, F_DUPFD_CLOEXEC});
    // No new thread, process or namespace (clone is refused as anything unnamed here): the
    // threads Qt scales pictures on were started before (Confinement). A library that
    // would start one more is told it cannot (glibc takes clone3's refusal as a system
    // without it and tries clone).
    p.decide(SYS_clone3, kNoSuchCall);
    for (const long call :
         {SYS_futex, SYS_set_robust_list, SYS_rseq, SYS_sched_yield, SYS_gettid, SYS_exit, SYS_exit_group})
        p.allow(call);
    p.allowWhenOneOf(SYS_prctl, 0, {PR_SET_NAME, PR_GET_NAME});
    // Which processors a thread may run on: the C library asks for its new threads' (by
    // their own numbers) as it sizes their stacks, and Qt for the process's.
    p.allow(SYS_sched_getaffinity);
    // An event or a pipe reaches nothing outside the process: Qt's threads wake each
    // other through one, and the sanitizers find out whether memory may be read by
    // writing it into a pipe.
    p.allow(SYS_eventfd2);
    p.allow(SYS_pipe2);
#ifdef SYS_pipe
    p.allow(SYS_pipe);
#endif
    // Signals: its own handlers and masks, and signals to itself only (abort): never to
    // another process or its group.
    for (const long call :
         {SYS_rt_sigaction, SYS_rt_sigprocmask, SYS_rt_sigreturn, SYS_sigaltstack, SYS_restart_syscall})
        p.allow(call);
    p.allowWhenOneOf(SYS_kill, 0, {self});
    p.allowWhenOneOf(SYS_tgkill, 0, {self});
    // Time (where the system cannot give it without a call), sleep, its own number,
    // randomness and the machine's memory, which tell nothing about anyone else.
    for (const long call : {SYS_clock_gettime, SYS_gettimeofday, SYS_clock_nanosleep, SYS_nanosleep,
                            SYS_getpid, SYS_getrandom, SYS_sysinfo})
        p.allow(call);
    p.end();
    return p.install();
}

} // namespace SystemCallFilter

#include "platform/decode/SystemCallFilter.h"

#include <bit>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <initializer_list>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string_view>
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

// A filter program: a run of blocks, one per system call it lists, each of which either
// passes (the call's number still loaded) or decides. A call of no block is answered by
// `unlisted`; the call `leftOut` gets no block.
class Program {
public:
    Program(std::uint32_t unlisted, long leftOut) : m_unlisted(unlisted), m_leftOut(leftOut) {}

    // The call is let through whatever its arguments.
    void allow(long call) { decide(call, kAllow); }
    // The call is refused on purpose, whatever its arguments.
    void refuse(long call) { decide(call, kRefuse); }
    // The call is answered by `action` whatever its arguments.
    void decide(long call, std::uint32_t action) {
        if (call == m_leftOut) return;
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

    // Whatever no block decided on.
    void end() {
        ret(m_unlisted);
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
        if (call == m_leftOut) return;
        const std::size_t at = m_code.size();
        jump(BPF_JEQ, std::uint32_t(call), 0, 0);
        body();
        m_code[at].jf = std::uint8_t(m_code.size() - at - 1);
    }

    std::uint32_t m_unlisted;
    long m_leftOut;
    std::vector<sock_filter> m_code;
};

// The names of the calls a decoder makes or might come to make, for the line that tells
// which one its filter did not list: those it lists, those it refuses, and those a
// library could take up.
struct Named {
    long number;
    const char* name;
};
#define OVANTA_CALL(name)                                                                                    \
    Named {                                                                                                  \
        SYS_##name, #name                                                                                    \
    }
constexpr Named kNames[] = {
    OVANTA_CALL(read),
    OVANTA_CALL(pread64),
    OVANTA_CALL(readv),
    OVANTA_CALL(preadv),
    OVANTA_CALL(write),
    OVANTA_CALL(pwrite64),
    OVANTA_CALL(writev),
    OVANTA_CALL(close),
    OVANTA_CALL(close_range),
    OVANTA_CALL(fstat),
    OVANTA_CALL(newfstatat),
    OVANTA_CALL(statx),
    OVANTA_CALL(statfs),
    OVANTA_CALL(fstatfs),
    OVANTA_CALL(lseek),
    OVANTA_CALL(ioctl),
    OVANTA_CALL(fcntl),
    OVANTA_CALL(dup),
    OVANTA_CALL(dup3),
    OVANTA_CALL(openat),
    OVANTA_CALL(openat2),
    OVANTA_CALL(getdents64),
    OVANTA_CALL(readlinkat),
    OVANTA_CALL(faccessat),
    OVANTA_CALL(getcwd),
    OVANTA_CALL(ftruncate),
    OVANTA_CALL(truncate),
    OVANTA_CALL(fallocate),
    OVANTA_CALL(fsync),
    OVANTA_CALL(fdatasync),
    OVANTA_CALL(sendmsg),
    OVANTA_CALL(recvmsg),
    OVANTA_CALL(sendto),
    OVANTA_CALL(recvfrom),
    OVANTA_CALL(socket),
    OVANTA_CALL(socketpair),
    OVANTA_CALL(connect),
    OVANTA_CALL(bind),
    OVANTA_CALL(listen),
    OVANTA_CALL(accept4),
    OVANTA_CALL(shutdown),
    OVANTA_CALL(getsockopt),
    OVANTA_CALL(setsockopt),
    OVANTA_CALL(ppoll),
    OVANTA_CALL(pselect6),
    OVANTA_CALL(epoll_create1),
    OVANTA_CALL(epoll_ctl),
    OVANTA_CALL(epoll_pwait),
    OVANTA_CALL(eventfd2),
    OVANTA_CALL(pipe2),
    OVANTA_CALL(inotify_init1),
    OVANTA_CALL(timerfd_create),
    OVANTA_CALL(brk),
    OVANTA_CALL(mmap),
    OVANTA_CALL(munmap),
    OVANTA_CALL(mremap),
    OVANTA_CALL(mprotect),
    OVANTA_CALL(madvise),
    OVANTA_CALL(mincore),
    OVANTA_CALL(msync),
    OVANTA_CALL(mlock),
    OVANTA_CALL(munlock),
    OVANTA_CALL(membarrier),
    OVANTA_CALL(memfd_create),
    OVANTA_CALL(shmget),
    OVANTA_CALL(shmat),
    OVANTA_CALL(shmdt),
    OVANTA_CALL(shmctl),
    OVANTA_CALL(clone),
    OVANTA_CALL(clone3),
    OVANTA_CALL(execve),
    OVANTA_CALL(execveat),
    OVANTA_CALL(unshare),
    OVANTA_CALL(setns),
    OVANTA_CALL(wait4),
    OVANTA_CALL(waitid),
    OVANTA_CALL(exit),
    OVANTA_CALL(exit_group),
    OVANTA_CALL(futex),
    OVANTA_CALL(set_robust_list),
    OVANTA_CALL(set_tid_address),
    OVANTA_CALL(rseq),
    OVANTA_CALL(sched_yield),
    OVANTA_CALL(sched_getaffinity),
    OVANTA_CALL(sched_setaffinity),
    OVANTA_CALL(sched_getparam),
    OVANTA_CALL(sched_getscheduler),
    OVANTA_CALL(sched_setscheduler),
    OVANTA_CALL(getpriority),
    OVANTA_CALL(setpriority),
    OVANTA_CALL(prlimit64),
    OVANTA_CALL(getrusage),
    OVANTA_CALL(prctl),
    OVANTA_CALL(capget),
    OVANTA_CALL(capset),
    OVANTA_CALL(seccomp),
    OVANTA_CALL(ptrace),
    OVANTA_CALL(process_vm_readv),
    OVANTA_CALL(process_vm_writev),
    OVANTA_CALL(getpid),
    OVANTA_CALL(getppid),
    OVANTA_CALL(gettid),
    OVANTA_CALL(getuid),
    OVANTA_CALL(geteuid),
    OVANTA_CALL(getgid),
    OVANTA_CALL(getegid),
    OVANTA_CALL(uname),
    OVANTA_CALL(sysinfo),
    OVANTA_CALL(getrandom),
    OVANTA_CALL(clock_gettime),
    OVANTA_CALL(clock_getres),
    OVANTA_CALL(gettimeofday),
    OVANTA_CALL(clock_nanosleep),
    OVANTA_CALL(nanosleep),
    OVANTA_CALL(times),
    OVANTA_CALL(rt_sigaction),
    OVANTA_CALL(rt_sigprocmask),
    OVANTA_CALL(rt_sigreturn),
    OVANTA_CALL(rt_sigsuspend),
    OVANTA_CALL(rt_sigtimedwait),
    OVANTA_CALL(rt_sigqueueinfo),
    OVANTA_CALL(sigaltstack),
    OVANTA_CALL(restart_syscall),
    OVANTA_CALL(kill),
    OVANTA_CALL(tkill),
    OVANTA_CALL(tgkill),
    OVANTA_CALL(pidfd_open),
#ifdef SYS_open
    OVANTA_CALL(open),
    OVANTA_CALL(creat),
    OVANTA_CALL(stat),
    OVANTA_CALL(lstat),
    OVANTA_CALL(access),
    OVANTA_CALL(readlink),
    OVANTA_CALL(poll),
    OVANTA_CALL(select),
    OVANTA_CALL(pipe),
    OVANTA_CALL(dup2),
    OVANTA_CALL(getdents),
    OVANTA_CALL(fork),
    OVANTA_CALL(vfork),
    OVANTA_CALL(eventfd),
    OVANTA_CALL(epoll_create),
    OVANTA_CALL(epoll_wait),
    OVANTA_CALL(arch_prctl),
#endif
#ifdef SYS_getrlimit
    OVANTA_CALL(getrlimit),
    OVANTA_CALL(setrlimit),
#endif
#ifdef SYS_memfd_secret
    OVANTA_CALL(memfd_secret),
#endif
};
#undef OVANTA_CALL

const char* nameOf(long call) {
    for (const Named& n : kNames)
        if (n.number == call) return n.name;
    return nullptr;
}

// In the test builds a call the filter does not list ends the decoder, once it told which:
// one line on its error stream, which the program reads into its log. Only calls the
// filter lets through are made here (write, rt_sigprocmask, getpid, gettid and tgkill of
// itself), nothing that takes a lock or memory.
void endForUnlistedCall(int, siginfo_t* info, void*) {
    char line[160];
    std::size_t n = 0;
    const auto add = [&](std::string_view text) {
        for (const char c : text)
            if (n < sizeof line) line[n++] = c;
    };
    const long call = info->si_syscall;
    char digits[24];
    std::size_t d = sizeof digits;
    unsigned long rest = call < 0 ? 0ul - static_cast<unsigned long>(call) : static_cast<unsigned long>(call);
    do {
        digits[--d] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && d > 1);
    if (call < 0) digits[--d] = '-';
    add("its filter does not list the system call ");
    if (const char* name = info->si_arch == kArchitecture ? nameOf(call) : nullptr) {
        add(name);
        add(" (");
        add(std::string_view(digits + d, sizeof digits - d));
        add(")");
    } else {
        add(std::string_view(digits + d, sizeof digits - d));
    }
    add(": the decoder ends\n");
    for (std::size_t at = 0; at < n;) {
        const ssize_t written = ::write(STDERR_FILENO, line + at, n - at);
        if (written <= 0) break;
        at += std::size_t(written);
    }
    // The handler was reset as the signal came (SA_RESETHAND) and does not hold it back
    // (SA_NODEFER): raised again, it ends the process.
    ::raise(SIGSYS);
    ::_exit(128 + SIGSYS);
}

// The handler above, for the whole process; false when it cannot be set.
bool handleUnlistedCalls() {
    struct sigaction action {};
    action.sa_sigaction = endForUnlistedCall;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGSYS, &action, nullptr) == 0;
}

} // namespace

namespace SystemCallFilter {

long callNamed(const char* name) {
    for (const Named& n : kNames)
        if (std::string_view(n.name) == name) return n.number;
    return -1;
}

bool install(Rules rules) {
    if (kArchitecture == 0) return false;
    const std::uint32_t self = std::uint32_t(::getpid());
    std::uint32_t unlisted = kRefuse;
    if (rules.unlisted == Unlisted::Ends)
        // Trapped, to say which call it was; ended at once where that cannot be.
        unlisted = handleUnlistedCalls() ? SECCOMP_RET_TRAP : SECCOMP_RET_KILL_PROCESS;
    Program p(unlisted, rules.leftOut);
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
    // A mapping is not grown or moved in place either. The C library's realloc of a large
    // block tries that first and, refused, makes a new block and copies: refused in every
    // build alike, the test builds' decoder is not ended for it.
    p.decide(SYS_mremap, kRefuse);
    p.allowWhenFlag(SYS_mprotect, 2, kRefusedProtection, false);
    p.allowWhenOneOf(SYS_fcntl, 1, {F_GETFD, F_SETFD, F_GETFL, F_SETFL, F_DUPFD_CLOEXEC});
    // No new thread, process or namespace: the threads Qt scales pictures on were started
    // before (Confinement). A library that would start one more is told it cannot (glibc
    // takes clone3's refusal as a system without it and tries clone).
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
    // Refused on purpose, with an error every library expects and handles, whether or
    // not a call the filter does not list ends the decoder: what code a file smuggled in
    // would try first, and what a library may try and do without (a file of its own, a
    // thread, more memory than its bound). Shared memory and memory files would hold
    // memory no bound of the decoder's counts; a file made shorter under the program
    // would end it.
    for (const long call : {SYS_openat,
                            SYS_openat2,
                            SYS_socket,
                            SYS_socketpair,
                            SYS_connect,
                            SYS_clone,
                            SYS_execve,
                            SYS_execveat,
                            SYS_unshare,
                            SYS_setns,
                            SYS_memfd_create,
                            SYS_shmget,
                            SYS_shmat,
                            SYS_shmctl,
                            SYS_ftruncate,
                            SYS_truncate,
                            SYS_fallocate,
                            SYS_setpriority,
                            SYS_prlimit64,
                            SYS_ptrace,
                            SYS_process_vm_readv,
                            SYS_process_vm_writev})
        p.refuse(call);
#ifdef SYS_open
    for (const long call : {SYS_open, SYS_creat, SYS_fork, SYS_vfork})
        p.refuse(call);
#endif
#ifdef SYS_setrlimit
    p.refuse(SYS_setrlimit);
#endif
#ifdef SYS_memfd_secret
    p.refuse(SYS_memfd_secret);
#endif
    p.end();
    return p.install();
}

} // namespace SystemCallFilter

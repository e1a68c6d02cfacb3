#pragma once

// The system calls the decoder may still make once it is confined (Confinement): what
// decoding a file it was handed and answering over its socket take, and nothing that
// reaches beyond the process. What it must never do (open a file, connect, start a
// process or thread, make shared memory or a memory file, change a file's length, lift a
// bound, signal another process) fails with an error, as it would on a system without
// it, so that a library that tries it gives up cleanly instead of taking the decoder
// down.
namespace SystemCallFilter {

// What becomes of a call the filter lists neither way.
enum class Unlisted {
    // Fails with an error like the calls refused on purpose: a school's decoder goes on.
    Refused,
    // Ends the decoder by SIGSYS once it wrote one line naming the call on its error
    // stream: the test builds' decoder, so that a library that came to need one more call
    // fails the tests instead of losing pictures or sounds without a word.
    Ends,
};

struct Rules {
    Unlisted unlisted = Unlisted::Refused;
    // A call that is not let through even though it is listed (-1: none), to show what
    // becomes of a decoder that makes a call the filter forgot.
    long leftOut = -1;
};

// Installs the filter for every thread of the process, for good. The process must not
// be able to gain privileges any more (PR_SET_NO_NEW_PRIVS). False when the system has
// no such filter or the process runs on an architecture this one does not know.
bool install(Rules rules = {});

// The number of the system call of that name on this machine, where the filter's table of
// names knows it; -1 otherwise.
long callNamed(const char* name);

} // namespace SystemCallFilter

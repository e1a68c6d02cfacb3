#pragma once

// The system calls the decoder may still make once it is confined (Confinement): what
// decoding a file it was handed and answering over its socket take, and nothing that
// reaches beyond the process. Anything else fails with an error, as it would on a system
// without it, so that a library that tries it gives up cleanly instead of taking the
// decoder down.
namespace SystemCallFilter {

// Installs the filter for every thread of the process, for good. The process must not
// be able to gain privileges any more (PR_SET_NO_NEW_PRIVS). False when the system has
// no such filter or the process runs on an architecture this one does not know.
bool install();

} // namespace SystemCallFilter

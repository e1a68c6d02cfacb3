#pragma once

#include "platform/decode/SystemCallFilter.h"

#include <cstdint>

// The decoder's walls. Its pictures and waves come from outside and are read by
// libraries written in C; should a file ever make one of them run the file's own code,
// that code must find nothing worth having: no file of the machine, no network, no
// other process, no program to start. The decoder therefore shuts itself in once it has
// loaded what it needs and before it reads its first request.
namespace Confinement {

// Loads what the decoding will need from the file system (for a decoder of pictures,
// Qt's picture readers, the fonts metafile text is drawn in and the threads Qt scales
// pictures on), sets the decoder's bounds (DecoderBounds) on what it then holds, and
// confines the process for the rest of its life, as far as the system allows: no
// capabilities, no new privileges, a filter that lets through only the system calls
// decoding and answering make (no new thread or process among them), and no file system
// at all (Landlock, where the kernel has it). Returns the DecodeProtocol::Confined bits
// that hold. The process must have no other thread yet: the file system is closed to the
// calling thread and those it starts. `filter` says what becomes of a call the filter does
// not list.
std::uint32_t confine(bool pictures = true, SystemCallFilter::Rules filter = {});

} // namespace Confinement

#pragma once

// The bounds the decoder process sets itself once it has started, before its first
// request: its memory (what it holds then and what one file's decoding may take
// besides, kept from one file to the next), the size of any file it writes, and no core
// file when it crashes.
namespace DecoderBounds {

void set();

} // namespace DecoderBounds

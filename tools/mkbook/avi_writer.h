// A silent video clip as an uncompressed AVI file: one video stream of
// 24-bit frames, each frame a key frame listed in the index, so that any
// player that takes a file name can show it.
#pragma once

#include "bmp_writer.h"

#include <cstdint>
#include <vector>

namespace mkmedia {

// The bytes of a .avi file: RIFF "AVI " with the header list, the "movi"
// list of "00db" frame chunks and the "idx1" index. Every frame must have
// the size of the first; framesPerSecond is at least 1.
std::vector<uint8_t> EncodeAvi(const std::vector<CImage>& frames, int framesPerSecond);

}  // namespace mkmedia

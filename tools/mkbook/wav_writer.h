// Sound synthesis for the sample book: a plucked-string voice and the
// encoding of samples as a 16-bit mono PCM wave file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkmedia {

// A plucked string (Karplus-Strong: a noise burst circulating through a
// delay line with a gentle low-pass) at frequency Hz for seconds, scaled to
// amplitude (0 to 1). The noise comes from a fixed seed.
std::vector<int16_t> PluckString(double frequency, double seconds, double amplitude, int sampleRate, uint32_t seed);

// Adds notes into mix starting at sample offset, clipping to 16 bits.
void MixInto(std::vector<int16_t>* mix, const std::vector<int16_t>& notes, size_t offset);

// The bytes of a .wav file: RIFF header, "fmt " chunk, "data" chunk.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace mkmedia

#include "avi_writer.h"

#include "little_endian.h"

#include <algorithm>
#include <string_view>

namespace mkmedia {
namespace {

// Writes a chunk size placeholder and returns its position for PatchSize.
size_t OpenSize(std::vector<uint8_t>* out) {
    const size_t at = out->size();
    PutLong(out, 0);
    return at;
}

void PatchSize(std::vector<uint8_t>* out, size_t at) {
    const auto size = static_cast<uint32_t>(out->size() - at - 4);
    for (int i = 0; i < 4; ++i) (*out)[at + static_cast<size_t>(i)] = static_cast<uint8_t>((size >> (8 * i)) & 0xFF);
}

// A frame's pixels as a bitmap file holds them: bottom row first, rows
// padded to four bytes. The 54 header bytes of the bitmap file are cut.
std::vector<uint8_t> FramePixels(const CImage& frame) {
    std::vector<uint8_t> bmp = EncodeBmp(frame);
    bmp.erase(bmp.begin(), bmp.begin() + 54);
    return bmp;
}

}  // namespace

std::vector<uint8_t> EncodeAvi(const std::vector<CImage>& frames, int framesPerSecond) {
    const int rate = std::max(framesPerSecond, 1);
    const int width = frames.empty() ? 1 : frames.front().Width();
    const int height = frames.empty() ? 1 : frames.front().Height();
    const auto frameBytes = static_cast<uint32_t>(((width * 3 + 3) & ~3) * height);
    const auto count = static_cast<uint32_t>(frames.size());

    std::vector<uint8_t> out;
    PutTag(&out, "RIFF");
    const size_t riff = OpenSize(&out);
    PutTag(&out, "AVI ");

    PutTag(&out, "LIST");
    const size_t hdrl = OpenSize(&out);
    PutTag(&out, "hdrl");
    PutTag(&out, "avih");
    PutLong(&out, 56);
    PutLong(&out, static_cast<uint32_t>(1000000 / rate));  // microseconds per frame
    PutLong(&out, frameBytes * static_cast<uint32_t>(rate));
    PutLong(&out, 0);     // padding granularity
    PutLong(&out, 0x10);  // the file has an index
    PutLong(&out, count);
    PutLong(&out, 0);     // initial frames
    PutLong(&out, 1);     // streams
    PutLong(&out, frameBytes);
    PutLong(&out, static_cast<uint32_t>(width));
    PutLong(&out, static_cast<uint32_t>(height));
    for (int i = 0; i < 4; ++i) PutLong(&out, 0);

    PutTag(&out, "LIST");
    const size_t strl = OpenSize(&out);
    PutTag(&out, "strl");
    PutTag(&out, "strh");
    PutLong(&out, 56);
    PutTag(&out, "vids");
    PutTag(&out, "DIB ");
    PutLong(&out, 0);  // flags
    PutWord(&out, 0);  // priority
    PutWord(&out, 0);  // language
    PutLong(&out, 0);  // initial frames
    PutLong(&out, 1);  // scale: rate / scale frames per second
    PutLong(&out, static_cast<uint32_t>(rate));
    PutLong(&out, 0);  // start
    PutLong(&out, count);
    PutLong(&out, frameBytes);
    PutLong(&out, 0xFFFFFFFF);  // default quality
    PutLong(&out, 0);           // sample size: frames vary in principle
    PutWord(&out, 0);
    PutWord(&out, 0);
    PutWord(&out, static_cast<uint32_t>(width));
    PutWord(&out, static_cast<uint32_t>(height));
    PutTag(&out, "strf");
    PutLong(&out, 40);
    PutLong(&out, 40);
    PutLong(&out, static_cast<uint32_t>(width));
    PutLong(&out, static_cast<uint32_t>(height));  // positive: bottom row first
    PutWord(&out, 1);
    PutWord(&out, 24);
    PutLong(&out, 0);  // no compression
    PutLong(&out, frameBytes);
    for (int i = 0; i < 4; ++i) PutLong(&out, 0);
    PatchSize(&out, strl);
    PatchSize(&out, hdrl);

    PutTag(&out, "LIST");
    const size_t movi = OpenSize(&out);
    const size_t moviTag = out.size();
    PutTag(&out, "movi");
    std::vector<uint32_t> offsets;
    for (const CImage& frame : frames) {
        offsets.push_back(static_cast<uint32_t>(out.size() - moviTag));
        PutTag(&out, "00db");
        PutLong(&out, frameBytes);
        std::vector<uint8_t> pixels = FramePixels(frame);
        pixels.resize(frameBytes, 0);
        out.insert(out.end(), pixels.begin(), pixels.end());
    }
    PatchSize(&out, movi);

    // Offsets in the index count from the "movi" tag.
    PutTag(&out, "idx1");
    PutLong(&out, count * 16);
    for (uint32_t offset : offsets) {
        PutTag(&out, "00db");
        PutLong(&out, 0x10);  // key frame
        PutLong(&out, offset);
        PutLong(&out, frameBytes);
    }
    PatchSize(&out, riff);
    return out;
}

}  // namespace mkmedia

// The picture map of jump pictures over arbitrary maps and points.  Input:
// bytes 0-7 are x, y, width and height as signed 16-bit little-endian
// numbers; the rest is the map text (after the "~").  A target found must
// lie inside the map.
#include "topicview/topic_markup.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kHeader = 8;

int Signed16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const std::vector<char> bytes(data + kHeader, data + size);
    const std::string_view map(bytes.data(), bytes.size());
    const std::string target = PictureMapTarget(map, Signed16(data), Signed16(data + 2), Signed16(data + 4), Signed16(data + 6));
    if (!target.empty() && map.find(target) == std::string_view::npos) std::abort();
    return 0;
}

// The stored reading position's value, as the profile hands it back, from
// arbitrary bytes.  What parses must be within the limits and read back to
// itself once written again; the rescaled scroll stays in its range.
#include "shell/reading_position.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    shell::ReadingPosition where;
    if (!shell::ParseTopicValue(value, &where)) return 0;
    Check(!where.key.empty() && where.key.size() <= shell::kMaxPositionKey);
    Check(where.pathTitle.size() <= shell::kMaxPositionTitle);
    Check(where.scroll >= 0 && where.range >= 0);
    shell::ReadingPosition again;
    Check(shell::ParseTopicValue(shell::FormatTopicValue(where), &again));
    Check(again.key == where.key && again.pathTitle == where.pathTitle && again.scroll == where.scroll &&
          again.range == where.range);
    for (int currentMax : {0, 1, 400, 0x7FFFFFFF}) {
        const int pos = shell::RescaledScroll(where, currentMax);
        Check(pos >= 0 && pos <= currentMax);
    }
    return 0;
}

// Cuts arbitrary bytes into topic lines and parses each, as the topic window
// does, then reads back every link record the parser left.  Input: byte 0
// bit 0 says whether the 24-dot font is present (the "X" flag); the rest is
// the topic text, NULs and all.  The parser's promises are checked: display
// text never longer than its line, unused run bits 0, link records that
// read back to themselves.
#include "topicview/topic_markup.h"

#include "chinese/fonts/font_files.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    SetHanzi24Decision((data[0] & 1) != 0 ? TRUE : FALSE);
    // A copy of exactly the input's bytes, so that the sanitizer sees any
    // read past the text.
    const std::vector<char> bytes(data + 1, data + size);
    const std::string_view text(bytes.data(), bytes.size());
    std::string_view line;
    for (size_t pos = 0, next; (next = NextTopicLine(text, pos, &line)) != std::string_view::npos; pos = next) {
        Check(next > pos && next <= text.size());
        const TopicLineParse parse = ParseTopicLine(line);
        Check(parse.text.size() <= line.size());
        Check((parse.run & 0xC0FF0000u) == 0);
        (void)EndsHiddenBlock(line);
        (void)IsSeparatorText(parse.text);
        LinkRecord record;
        if (ParseLinkRecord(parse.extra, &record) && parse.kind == TopicLineKind::Text) {
            Check(record.target.size() <= kMaxLinkTarget);
            Check(FormatLinkRecord(record) == parse.extra);
        }
    }
    return 0;
}

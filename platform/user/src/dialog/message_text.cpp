#include "dialog/message_text.h"

namespace {

bool HighBit(char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; }

// The length in bytes of the character at i: 2 for a GB2312 pair.
size_t CharLength(const std::string& text, size_t i) {
    return (HighBit(text[i]) && i + 1 < text.size() && HighBit(text[i + 1])) ? 2 : 1;
}

int Width(HDC dc, const std::string& text, size_t from, size_t to) {
    if (to <= from) return 0;
    SIZE size{};
    GetTextExtentPoint(dc, text.data() + from, static_cast<int>(to - from), &size);
    return static_cast<int>(size.cx);
}

void WrapParagraph(HDC dc, const std::string& text, int maxWidth, std::vector<std::string>* lines) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;        // the line so far is [start, end)
        size_t lastBreak = start;  // a place the line may end, after start
        while (end < text.size()) {
            const size_t length = CharLength(text, end);
            if (text[end] == ' ') lastBreak = end;  // a line may end before a space
            if (end > start && Width(dc, text, start, end + length) > maxWidth) break;
            // Breaks: after a space, and on either side of a double-byte character.
            if (length == 2 && end > start) lastBreak = end;
            end += length;
            if (length == 2 || text[end - 1] == ' ') lastBreak = end;
        }
        if (end < text.size() && lastBreak > start) end = lastBreak;
        size_t lineEnd = end;
        while (lineEnd > start && text[lineEnd - 1] == ' ') --lineEnd;
        lines->push_back(text.substr(start, lineEnd - start));
        start = end;
        while (start < text.size() && text[start] == ' ') ++start;  // no leading spaces on a wrapped line
    }
}

}  // namespace

std::vector<std::string> WrapMessageText(HDC dc, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        const size_t newline = text.find('\n', from);
        std::string paragraph = text.substr(from, newline == std::string::npos ? std::string::npos : newline - from);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (paragraph.empty()) lines.emplace_back();
        else WrapParagraph(dc, paragraph, maxWidth, &lines);
        if (newline == std::string::npos) break;
        from = newline + 1;
    }
    return lines;
}

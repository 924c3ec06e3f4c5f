// The topic markup parser.  Everything here works on string_views of the
// caller's text and builds its results in fresh strings, so no position is
// ever used without first being checked against the view's size.
#include "topicview/topic_markup.h"

#include "chinese/fonts/font_files.h"

#include <climits>
#include <cstdint>
#include <string>
#include <utility>

namespace {

constexpr size_t kNameLength = 5;  // "&(Xx:"

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether text begins with prefix, ASCII letters compared without regard
// to case.  Bytes of double-byte characters never equal ASCII letters, so
// they cannot match by accident.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
    }
    return true;
}

int ClampToInt(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// A decimal number read the way C's atoi reads one: leading blanks and tabs,
// an optional sign, then digits up to the first non-digit.  Values beyond
// the range of int stick at its ends instead of overflowing.
int ReadNumber(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (value <= INT_MAX) value = value * 10 + (s[i] - '0');
    }
    return ClampToInt(negative ? -value : value);
}

// Heights live in a 16-bit field: only the low 16 bits of a size are kept.
int16_t HeightOf(int64_t pixels) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(pixels) & 0xFFFFu)); }

enum class Command { None, Size, Colour, MultiFormat, Footnote, Hyperlink, Bitmap, Button, Wallpaper, BitmapJump, Hidden };

Command CommandAt(std::string_view text) {
    struct Name {
        std::string_view name;
        Command command;
    };
    static constexpr Name kNames[] = {
        {"&(Sz:", Command::Size},      {"&(Co:", Command::Colour},     {"&(Mf:", Command::MultiFormat},
        {"&(Fn:", Command::Footnote},  {"&(Ht:", Command::Hyperlink},  {"&(Bm:", Command::Bitmap},
        {"&(Bt:", Command::Button},    {"&(Wp:", Command::Wallpaper},  {"&(Bj:", Command::BitmapJump},
        {"&(Hd:", Command::Hidden},
    };
    for (const Name& n : kNames) {
        if (StartsWithNoCase(text, n.name)) return n.command;
    }
    return Command::None;
}

// One line cut around its command: the text before the opening "&", the
// argument between the name and the first ")", and the text after that ")".
struct CommandParts {
    std::string_view before;
    std::string_view argument;
    std::string_view after;
};

// A closing tag found in the text after the opening tag: where its "&"
// stands and where the text after its ")" begins, both relative to that text.
struct ClosingTag {
    bool found = false;
    size_t at = 0;
    size_t resume = 0;
};

// The first occurrence of marker (compared with case) in rest that has a ")"
// after its "&".  A marker without one closes nothing: no later marker can
// have a ")" either, so the run simply reaches to the end of the line.
ClosingTag FindClosingTag(std::string_view rest, std::string_view marker) {
    ClosingTag tag;
    const size_t at = rest.find(marker);
    if (at == std::string_view::npos) return tag;
    const size_t paren = rest.find(')', at + 1);
    if (paren == std::string_view::npos) return tag;
    tag.found = true;
    tag.at = at;
    tag.resume = paren + 1;
    return tag;
}

// The run word for columns first..last (last < 0 or >= 255: to the line's
// end).  Column fields are single bytes; a run that would start at column
// 255 or later cannot be expressed and is dropped.
TextRunAttr RunOf(int64_t first, int64_t last, BYTE colour, DWORD style) {
    if (first >= textrun::kLastToLineEnd) return 0;
    const BYTE lastColumn = (last < 0 || last >= textrun::kLastToLineEnd) ? textrun::kLastToLineEnd : static_cast<BYTE>(last);
    return textrun::Make(static_cast<BYTE>(first), lastColumn, colour, style);
}

// Display text and columns of a command that styles columns up to a
// closing tag: the opening tag is gone, the closing tag (when there is one)
// too.  The closing tag is sought only in the text after the opening tag:
// the text before it holds no "&" (the opening "&" is the line's first), so
// joining the two cannot make a tag that was not there before.
struct ClosedRun {
    std::string text;
    int64_t first = 0;
    // The column before the closing tag; -1 without one, which is also what
    // a closing tag right at column 0 gives: both reach to the line's end.
    int64_t last = -1;
};

ClosedRun CloseRun(const CommandParts& parts, std::string_view marker) {
    ClosedRun result;
    result.first = static_cast<int64_t>(parts.before.size());
    result.text.assign(parts.before);
    const ClosingTag tag = FindClosingTag(parts.after, marker);
    if (tag.found) {
        result.last = result.first + static_cast<int64_t>(tag.at) - 1;
        result.text.append(parts.after.substr(0, tag.at));
        result.text.append(parts.after.substr(tag.resume));
    } else {
        result.text.append(parts.after);
    }
    return result;
}

BYTE ColourOfLetter(char letter) {
    switch (letter) {
    case 'R': return textrun::kColourRed;
    case 'G': return textrun::kColourGreen;
    case 'B': return textrun::kColourBlue;
    default: return textrun::kColourNone;
    }
}

void ParseColour(const CommandParts& parts, char letter, TopicLineParse* out) {
    ClosedRun run = CloseRun(parts, "&(Co");
    out->run = RunOf(run.first, run.last, ColourOfLetter(letter), 0);
    out->text = std::move(run.text);
}

void ParseMultiFormat(const CommandParts& parts, TopicLineParse* out) {
    const size_t colon = parts.argument.find(':');
    const std::string_view flags = parts.argument.substr(0, colon);
    BYTE colour = textrun::kColourNone;
    DWORD style = 0;
    for (char letter : flags) {
        switch (letter) {
        case 'R':
        case 'G':
        case 'B': colour = ColourOfLetter(letter); break;
        case 'U': style |= textrun::kUnderline; break;
        case 'C': style |= textrun::kItalic; break;
        case 'F': style |= textrun::kBold; break;
        case 'X':
            // Large rows need the 24-dot glyphs; without them the run is at
            // least marked by underlining.
            if (CheckHanzi24Available() != FALSE) {
                out->height = 30;
            } else {
                style |= textrun::kUnderline;
            }
            break;
        default: break;
        }
    }
    if (colon != std::string_view::npos) {
        // A counted run: no closing tag is looked for.
        const int64_t first = static_cast<int64_t>(parts.before.size());
        const int64_t count = ReadNumber(parts.argument.substr(colon + 1));
        out->run = RunOf(first, first + count - 1, colour, style);
        out->text.assign(parts.before);
        out->text.append(parts.after);
        return;
    }
    ClosedRun run = CloseRun(parts, "&(");
    out->run = RunOf(run.first, run.last, colour, style);
    out->text = std::move(run.text);
}

void ParseLink(const CommandParts& parts, bool footnote, TopicLineParse* out) {
    ClosedRun run = CloseRun(parts, "&(");
    const DWORD style = footnote ? 0 : textrun::kUnderline;
    out->run = RunOf(run.first, run.last, textrun::kColourLink, style);
    // The record keeps the true columns, so the link stays clickable even
    // where the run's byte-sized fields could not hold them.
    LinkRecord record;
    record.footnote = footnote;
    record.first = ClampToInt(run.first);
    record.last = ClampToInt(run.last);
    record.target.assign(parts.argument.substr(0, kMaxLinkTarget));
    out->extra = FormatLinkRecord(record);
    out->text = std::move(run.text);
}

// Picture maps: a bracket group "[...]" at or after pos, its contents in
// *inside and the position after its "]" returned; npos when none is left.
size_t NextGroup(std::string_view map, size_t pos, std::string_view* inside) {
    if (pos > map.size()) return std::string_view::npos;
    const size_t open = map.find('[', pos);
    if (open == std::string_view::npos) return std::string_view::npos;
    const size_t close = map.find(']', open + 1);
    if (close == std::string_view::npos) return std::string_view::npos;
    *inside = map.substr(open + 1, close - open - 1);
    return close + 1;
}

std::string GridTarget(std::string_view map, int x, int y, int width, int height) {
    // "T cols x rows [target]...": the numbers after the "T" and after the
    // first "x", then the groups counted from that "x".
    const size_t cross = map.find('x', 1);
    if (cross == std::string_view::npos) return {};
    const int cols = ReadNumber(map.substr(1));
    const int rows = ReadNumber(map.substr(cross + 1));
    if (cols <= 0 || rows <= 0 || width <= 0 || height <= 0) return {};
    // Only a point inside the picture has a cell.
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const int cellWidth = width / cols;
    const int cellHeight = height / rows;
    if (cellWidth < 1 || cellHeight < 1) return {};
    const int64_t cell = static_cast<int64_t>(x / cellWidth) + static_cast<int64_t>(cols) * (y / cellHeight);
    if (cell >= static_cast<int64_t>(cols) * rows) return {};
    std::string_view group;
    size_t pos = cross + 1;
    for (int64_t i = 0; i <= cell; ++i) {
        pos = NextGroup(map, pos, &group);
        if (pos == std::string_view::npos) return {};
    }
    return std::string(group);
}

std::string CircleTarget(std::string_view map, int x, int y) {
    // "P n [x,y,r,target]...": the first circle whose centre lies at a
    // distance from the point whose integer part is at most r.
    const int count = ReadNumber(map.substr(1));
    std::string_view group;
    size_t pos = 1;
    for (int i = 0; i < count; ++i) {
        pos = NextGroup(map, pos, &group);
        if (pos == std::string_view::npos) break;
        const size_t c1 = group.find(',');
        const size_t c2 = c1 == std::string_view::npos ? c1 : group.find(',', c1 + 1);
        const size_t c3 = c2 == std::string_view::npos ? c2 : group.find(',', c2 + 1);
        if (c3 == std::string_view::npos) continue;  // a broken group hits nothing
        const int64_t cx = ReadNumber(group.substr(0, c1));
        const int64_t cy = ReadNumber(group.substr(c1 + 1, c2 - c1 - 1));
        const int64_t r = ReadNumber(group.substr(c2 + 1, c3 - c2 - 1));
        const int64_t dx = cx > x ? cx - x : x - cx;
        const int64_t dy = cy > y ? cy - y : y - cy;
        // floor(sqrt(d)) <= r exactly when d < (r + 1)^2.  Either distance
        // beyond r already misses (so does every point when r < 0), which
        // keeps the squares within 64 bits.
        if (dx > r || dy > r) continue;
        const uint64_t d = static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
        const uint64_t limit = static_cast<uint64_t>(r + 1) * static_cast<uint64_t>(r + 1);
        if (d < limit) return std::string(group.substr(c3 + 1));
    }
    return {};
}

// The text ends at its first NUL, as a C string would.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

TopicLineParse ParseTopicLine(std::string_view line) {
    line = UpToNul(line);
    TopicLineParse out;
    const size_t amp = line.find('&');
    if (amp == std::string_view::npos) {
        out.text.assign(line);
        return out;
    }
    const std::string_view tail = line.substr(amp);
    const Command command = CommandAt(tail);
    // The argument runs to the first ")" after the "&"; a command without
    // one is not taken as a command, and the line stays plain text.
    const size_t close = tail.find(')');
    if (command == Command::None || close == std::string_view::npos) {
        out.text.assign(line);
        return out;
    }
    CommandParts parts;
    parts.before = line.substr(0, amp);
    parts.argument = tail.substr(kNameLength, close - kNameLength);
    parts.after = tail.substr(close + 1);

    switch (command) {
    case Command::Size:
        out.height = HeightOf(static_cast<int64_t>(ReadNumber(parts.argument)) * 10);
        out.text.assign(parts.before);
        out.text.append(parts.after);
        break;
    case Command::Colour:
        // The letter right after the name; with an empty argument that is
        // the ")" itself, which sets no colour.
        ParseColour(parts, tail[kNameLength], &out);
        break;
    case Command::MultiFormat: ParseMultiFormat(parts, &out); break;
    case Command::Footnote: ParseLink(parts, true, &out); break;
    case Command::Hyperlink: ParseLink(parts, false, &out); break;
    case Command::Bitmap:
        out.kind = TopicLineKind::Picture;
        out.text.assign(parts.argument);
        out.extra.assign(parts.after);
        break;
    case Command::Button:
        out.kind = TopicLineKind::Button;
        out.text.assign(parts.after);
        out.extra.assign(parts.argument);
        break;
    case Command::Wallpaper:
        out.kind = TopicLineKind::Wallpaper;
        out.text.assign(parts.argument);
        out.extra.assign(parts.after);
        break;
    case Command::BitmapJump: {
        // The ":" after the file becomes the map's "~"; an argument without
        // one is a jump picture whose map is empty and so hits nothing.
        out.kind = TopicLineKind::Picture;
        const size_t colon = parts.argument.find(':');
        out.text.assign(parts.argument.substr(0, colon));
        out.extra.push_back('~');
        if (colon != std::string_view::npos) out.extra.append(parts.argument.substr(colon + 1));
        break;
    }
    case Command::Hidden: out.kind = TopicLineKind::Hidden; break;
    case Command::None: break;
    }
    return out;
}

size_t NextTopicLine(std::string_view text, size_t pos, std::string_view* line) {
    // A NUL ends the text.  It is met while scanning rather than looked for
    // up front, which would make cutting a whole topic quadratic.
    if (pos >= text.size() || text[pos] == '\0') return std::string_view::npos;
    size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\0') ++end;
    *line = text.substr(pos, end - pos);
    if (end == text.size() || text[end] == '\0') return text.size();
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    return end + 1;
}

bool EndsHiddenBlock(std::string_view line) { return line.find("\\)") != std::string_view::npos; }

bool IsSeparatorText(std::string_view text) { return StartsWithNoCase(text, "\\.SlA"); }

std::string FormatLinkRecord(const LinkRecord& record) {
    std::string out = record.footnote ? "(F:" : "(H:";
    out += std::to_string(record.first);
    out += ':';
    out += std::to_string(record.last);
    out += ':';
    out.append(std::string_view(record.target).substr(0, kMaxLinkTarget));
    out += ')';
    return out;
}

bool ParseLinkRecord(std::string_view text, LinkRecord* record) {
    bool footnote;
    if (StartsWithNoCase(text, "(F:")) {
        footnote = true;
    } else if (StartsWithNoCase(text, "(H:")) {
        footnote = false;
    } else {
        return false;
    }
    const size_t c1 = 2;
    const size_t c2 = text.find(':', c1 + 1);
    if (c2 == std::string_view::npos) return false;
    const size_t c3 = text.find(':', c2 + 1);
    if (c3 == std::string_view::npos) return false;
    std::string_view target = text.substr(c3 + 1);
    if (!target.empty() && target.back() == ')') target.remove_suffix(1);
    record->footnote = footnote;
    record->first = ReadNumber(text.substr(c1 + 1, c2 - c1 - 1));
    record->last = ReadNumber(text.substr(c2 + 1, c3 - c2 - 1));
    record->target.assign(target);
    return true;
}

std::string PictureMapTarget(std::string_view map, int x, int y, int width, int height) {
    if (!map.empty() && map.front() == '~') map.remove_prefix(1);
    if (map.empty()) return {};
    switch (AsciiUpper(map.front())) {
    case 'T': return GridTarget(map, x, y, width, height);
    case 'P': return CircleTarget(map, x, y);
    default: return {};
    }
}

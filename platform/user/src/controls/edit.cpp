// EDIT: single-line and multi-line text fields.
//
// The text is kept whole in one string (CR LF between the lines of a
// multi-line field) with the selection as an anchor and a caret position,
// both byte offsets on character boundaries: a GB2312 pair is never split
// by a caret move, a deletion, a selection or the length limit.  The
// display lines are recomputed after every change: hard lines, cut at
// word boundaries to the field's width when a multi-line field wraps
// (no ES_AUTOHSCROLL and no horizontal scroll bar).
//
// Every change runs the same path: the limit and the "does it fit" rules,
// the undo copy, the new layout, EN_UPDATE, scrolling the caret into view,
// painting, EN_CHANGE.
#include "control_procs.h"
#include "control_support.h"
#include "dbcs_text.h"

#include <platform/kernel/memory.h>
#include <platform/kernel/strings.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

using namespace controls;

namespace {

// Left and right margin in pixels. FormatRect uses it horizontally; above and below a multi-line
// field it leaves one pixel instead.
constexpr int kMargin = 2;
constexpr size_t kDefaultLimit = 30000;
// What EM_LIMITTEXT with 0 sets, and the cap for larger requests. It still fits a signed 32-bit
// integer.
constexpr size_t kMaximumLimit = 0x7FFFFFFE;
constexpr UINT kDragScrollTimer = 1;
// Time between two steps of a drag outside the text, so about twelve steps a second.
constexpr UINT kDragScrollMs = 80;

// One display line as a half-open range of byte offsets into the text. After a hard break the next
// line starts past the break, after a wrap it starts exactly at end: "ab\r\ncd" gives {0,2} and
// {4,6}, while a wrap after four bytes gives {0,4} and {4,8}.
struct EditLine {
    size_t start = 0;
    size_t end = 0;  // before the line break (CR LF) or the wrap point
};

// lines holds offsets into text, so code that changes text has to run Layout before anything reads
// lines again. Layout leaves at least one line, even for an empty text, and the functions below
// index lines relying on that.
struct EditState {
    std::string text;
    size_t anchor = 0;
    size_t caret = 0;
    size_t limit = kDefaultLimit;
    bool modified = false;
    bool focused = false;
    bool mouseSelecting = false;
    // A high byte has arrived by WM_CHAR and waits in lead for its second half. It is not part of
    // text yet.
    bool pendingLead = false;
    char lead = 0;
    // 0 shows the text itself; any other value is drawn and measured once for each character.
    char passwordChar = 0;
    // One level of undo; undoing swaps, so a second undo redoes.
    bool canUndo = false;
    // The whole previous text, not a difference, so undoing is a plain swap.
    std::string undoText;
    size_t undoAnchor = 0;
    size_t undoCaret = 0;
    // Null means DefaultControlFont. The handle belongs to whoever sent WM_SETFONT; the control
    // does not delete it.
    HFONT font = nullptr;
    // Asked for a vertical bar at creation; the style bit itself goes away
    // while the bar is hidden.
    bool hasVScroll = false;
    bool hasHScroll = false;  // likewise; a multi-line field with it does not wrap
    // Layout computes it for a multi-line field that does not wrap. With wrapping it is 0, which
    // makes MaxXOffset 0 as well.
    int widestLine = 0;  // pixels, for the horizontal bar
    int lineHeight = 16;
    int xOffset = 0;  // pixels scrolled to the left
    int topLine = 0;  // first visible display line of a multi-line field
    // Pixels from the start of the line; -1 means that the next vertical move takes the caret's
    // current column.
    int desiredX = -1;  // column kept by vertical moves
    std::vector<EditLine> lines;
    // Widths of single bytes and of a double-byte character in the font.
    std::array<int, 256> byteWidth{};
    // One width serves for all pairs; LoadMetrics measures a single sample.
    int pairWidth = 0;
    // Cleared by WM_SETFONT so that the next Layout measures the new font.
    bool widthsValid = false;
};

bool IsMultiLine(HWND hwnd) { return (Style(hwnd) & ES_MULTILINE) != 0; }
bool IsReadOnly(HWND hwnd) { return (Style(hwnd) & ES_READONLY) != 0; }
// Looks at the remembered hasHScroll as well as the style bit, because the bit disappears while
// the bar is hidden, and a field must not start wrapping just because its text became narrow.
bool Wraps(HWND hwnd) {
    const DWORD style = Style(hwnd);
    const EditState* s = GetState<EditState>(hwnd);
    return (style & ES_MULTILINE) && !(style & ES_AUTOHSCROLL) && !(style & WS_HSCROLL) && !(s != nullptr && s->hasHScroll);
}

HFONT FontOf(const EditState* s) { return s->font != nullptr ? s->font : DefaultControlFont(); }
// The anchor lies after the caret when the selection was extended to the left, so code that needs
// a range goes through SelMin and SelMax.
size_t SelMin(const EditState* s) { return std::min(s->anchor, s->caret); }
size_t SelMax(const EditState* s) { return std::max(s->anchor, s->caret); }

// The rectangle that text positions are relative to, in client coordinates. A single-line field
// gets a band one line high, centred vertically: a client height of 24 with a line height of 16
// gives top 4 and bottom 20. If the field is lower than a line, the band starts at the client's
// top and reaches below it.
RECT FormatRect(HWND hwnd, const EditState* s) {
    RECT client;
    GetClientRect(hwnd, &client);
    RECT r{client.left + kMargin, client.top + 1, client.right - kMargin, client.bottom - 1};
    if (!IsMultiLine(hwnd)) {
        const int top = client.top + std::max(0, (client.bottom - client.top - s->lineHeight) / 2);
        r.top = top;
        r.bottom = top + s->lineHeight;
    }
    // A field narrower than its two margins gets width 0 rather than a negative one.
    if (r.right < r.left) r.right = r.left;
    return r;
}

// Counts whole lines only: a client height of 50 leaves 48 pixels, which is three lines of 16. The
// answer is at least 1, so that paging and scrolling still move in a very low field.
int VisibleLines(HWND hwnd, const EditState* s) {
    const RECT r = FormatRect(hwnd, s);
    return std::max(1, static_cast<int>((r.bottom - r.top) / std::max(1, s->lineHeight)));
}

// Measures each byte value once, so that layout and hit testing need no DC afterwards. If no DC
// can be had, widthsValid stays false and the next Layout tries again with the old numbers still
// in place.
void LoadMetrics(HWND hwnd, EditState* s) {
    CControlDC dc(hwnd, FontOf(s));
    if (dc.Get() == nullptr) return;
    s->lineHeight = LineHeight(dc);
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        // Control bytes take no room. The tab is the exception, and CharWidth handles it before it
        // looks in this table.
        s->byteWidth[static_cast<size_t>(c)] = c < 0x20 ? 0 : TextWidth(dc, std::string_view(&byte, 1));
    }
    const char pair[2] = {static_cast<char>(0xB0), static_cast<char>(0xA1)};
    s->pairWidth = TextWidth(dc, std::string_view(pair, 2));
    // A font that reports no width for the pair gets two digit widths, so pairs never measure as
    // zero and stay reachable with the mouse.
    if (s->pairWidth <= 0) s->pairWidth = 2 * std::max(1, s->byteWidth['0']);
    s->widthsValid = true;
}

// length is what CharLength answered for pos. The password test comes first so that a pair is
// measured as one mask character, just as Paint draws it.
int CharWidth(const EditState* s, size_t pos, size_t length) {
    if (s->passwordChar != 0) return s->byteWidth[static_cast<unsigned char>(s->passwordChar)];
    if (length == 2) return s->pairWidth;
    const unsigned char c = static_cast<unsigned char>(s->text[pos]);
    // A tab is a fixed four blanks wide wherever it stands; there are no tab stops.
    if (c == '\t') return 4 * s->byteWidth[' '];
    return s->byteWidth[c];
}

// Width of text[from, to), from being a boundary.
int SpanWidth(const EditState* s, size_t from, size_t to) {
    int width = 0;
    // Steps by whole characters: if to fell inside a pair, the full pair would be counted.
    for (size_t i = from; i < to;) {
        const size_t length = dbcs::CharLength(s->text, i);
        width += CharWidth(s, i, length);
        i += length;
    }
    return width;
}

// Both bytes have the top bit clear, so neither can be half of a pair, and a plain byte search for
// breaks is correct.
bool IsBreakByte(char c) { return c == '\r' || c == '\n'; }

// Rebuilds lines from text. The outer loop takes one hard line at a time and the inner one cuts it
// to the field's width when the field wraps. A text that ends in a break gets an empty last line,
// where the caret can stand: "ab\r\n" gives {0,2} and {4,4}.
void Layout(HWND hwnd, EditState* s) {
    if (!s->widthsValid) LoadMetrics(hwnd, s);
    s->lines.clear();
    const std::string& t = s->text;
    // A single-line field is one line whatever its width; ScrollToCaret or Fits deals with text
    // that is too wide.
    if (!IsMultiLine(hwnd)) {
        s->lines.push_back(EditLine{0, t.size()});
        return;
    }
    const bool wrap = Wraps(hwnd);
    s->widestLine = 0;
    const RECT fr = FormatRect(hwnd, s);
    const int width = std::max(1, static_cast<int>(fr.right - fr.left));
    size_t start = 0;
    for (;;) {
        size_t end = start;
        while (end < t.size() && !IsBreakByte(t[end])) ++end;
        size_t lineStart = start;
        if (wrap) {
            int x = 0;
            size_t lastSpaceBreak = 0;
            for (size_t i = lineStart; i < end;) {
                const size_t length = dbcs::CharLength(t, i);
                const int w = CharWidth(s, i, length);
                // The test i > lineStart keeps at least one character on each line. Without it, a
                // character wider than the field would be cut off again and again and the loop
                // would not end.
                if (x + w > width && i > lineStart) {
                    // Cuts after the last blank on this line, or right before the current
                    // character when a word fills the whole line. With a width of 50 and 10 pixels
                    // a character, "abc defg" overflows at "e"; the last blank ended at 4, so the
                    // lines become {0,4} and {4,8} and the blank stays on the first.
                    const size_t cut = lastSpaceBreak > lineStart ? lastSpaceBreak : i;
                    s->lines.push_back(EditLine{lineStart, cut});
                    lineStart = cut;
                    lastSpaceBreak = 0;
                    // The characters between the cut and i move to the new line, so their width is
                    // already used there. In the example above this is "d", 10 pixels.
                    x = SpanWidth(s, lineStart, i);
                    continue;  // measure this character again on the new line
                }
                x += w;
                i += length;
                // Looking at the last byte is enough: the second half of a pair has its top bit
                // set and cannot equal a blank.
                if (t[i - 1] == ' ') lastSpaceBreak = i;
            }
        }
        s->lines.push_back(EditLine{lineStart, end});
        if (!wrap) s->widestLine = std::max(s->widestLine, SpanWidth(s, lineStart, end));
        // Leaving here, after the push, is what gives an empty text its one empty line.
        if (end >= t.size()) break;
        start = end + 1;
        // CR LF counts as one break, while a CR or an LF alone is a break too.
        if (t[end] == '\r' && start < t.size() && t[start] == '\n') ++start;
    }
}

int LineOf(const EditState* s, size_t pos) {
    int line = 0;
    for (size_t i = 0; i < s->lines.size(); ++i)
        if (s->lines[i].start <= pos) line = static_cast<int>(i);
        else break;
    return line;
}

// Boundaries are found from the start of the hard line: a line break is
// never part of a pair.
size_t HardLineStart(const EditState* s, size_t pos) {
    // The searches below begin at pos - 1, which would wrap around for 0 and search the whole
    // text.
    if (pos == 0) return 0;
    const size_t nl = s->text.rfind('\n', pos - 1);
    const size_t cr = s->text.rfind('\r', pos - 1);
    size_t start = 0;
    if (nl != std::string::npos) start = nl + 1;
    if (cr != std::string::npos && cr + 1 > start) start = cr + 1;
    return std::min(start, pos);
}

// CR LF is one step, so the caret cannot stop between the two bytes.
size_t NextPosition(const EditState* s, size_t pos) {
    const std::string& t = s->text;
    if (pos >= t.size()) return t.size();
    if (t[pos] == '\r' && pos + 1 < t.size() && t[pos + 1] == '\n') return pos + 2;
    return dbcs::NextBoundary(t, pos);
}

// The mirror of NextPosition. It cannot judge a pair from the bytes just before pos: of three high
// bytes in a row the first two form the pair, so from 3 the answer is 2. That shows only when
// scanning forward from the start of the hard line.
size_t PreviousPosition(const EditState* s, size_t pos) {
    const std::string& t = s->text;
    if (pos == 0) return 0;
    if (pos >= 2 && t[pos - 2] == '\r' && t[pos - 1] == '\n') return pos - 2;
    // Needed for a lone CR or LF: here HardLineStart would answer pos itself and PreviousBoundary
    // would not move at all.
    if (IsBreakByte(t[pos - 1])) return pos - 1;
    return dbcs::PreviousBoundary(t, pos, HardLineStart(s, pos));
}

// Turns any offset into one where the caret may stand: limited to the text's size, moved off the
// middle of a CR LF, then down to a character boundary. In "ab\r\n", 3 becomes 2.
size_t Align(const EditState* s, size_t pos) {
    pos = std::min(pos, s->text.size());
    if (pos > 0 && pos < s->text.size() && s->text[pos - 1] == '\r' && s->text[pos] == '\n') --pos;
    return dbcs::AlignDown(s->text, pos, HardLineStart(s, pos));
}

// Word classes for Ctrl+arrows and double clicks: blanks, runs of other
// single-byte characters, and double-byte characters, each one a word.
enum class CharClass { Blank, Word, Wide };
// Reads text[pos], so pos must be a boundary before the end of the text; the callers check that
// first.
CharClass ClassAt(const EditState* s, size_t pos) {
    const char c = s->text[pos];
    if (c == ' ' || c == '\t' || IsBreakByte(c)) return CharClass::Blank;
    return dbcs::CharLength(s->text, pos) == 2 ? CharClass::Wide : CharClass::Word;
}

// Passes the word at pos and then the blanks after it, ending at the start of the next word: in
// "ab  cd", 0 goes to 4. Line breaks count as blanks, so the move crosses lines.
size_t WordRight(const EditState* s, size_t pos) {
    const size_t size = s->text.size();
    if (pos >= size) return size;
    const CharClass first = ClassAt(s, pos);
    if (first == CharClass::Wide) {
        pos = NextPosition(s, pos);
    } else if (first == CharClass::Word) {
        while (pos < size && ClassAt(s, pos) == CharClass::Word) pos = NextPosition(s, pos);
    }
    while (pos < size && ClassAt(s, pos) == CharClass::Blank) pos = NextPosition(s, pos);
    return pos;
}

// Skips the blanks to the left first and then the word before them, so from 4 in "ab  cd" it
// reaches 0. A double-byte character is a word by itself and ends the move at once.
size_t WordLeft(const EditState* s, size_t pos) {
    while (pos > 0 && ClassAt(s, PreviousPosition(s, pos)) == CharClass::Blank) pos = PreviousPosition(s, pos);
    if (pos == 0) return 0;
    const size_t previous = PreviousPosition(s, pos);
    if (ClassAt(s, previous) == CharClass::Wide) return previous;
    while (pos > 0 && ClassAt(s, PreviousPosition(s, pos)) == CharClass::Word) pos = PreviousPosition(s, pos);
    return pos;
}

// The extra pixel makes room for the one-pixel caret behind the widest line: a line of 260 in a
// field of 200 gives 61, which puts that caret at 199, the last visible column.
int MaxXOffset(HWND hwnd, const EditState* s) {
    const RECT fr = FormatRect(hwnd, s);
    return std::max(0, s->widestLine - static_cast<int>(fr.right - fr.left) + 1);
}

// Brings the bars in line with topLine and xOffset, so it has to run after either of them or the
// layout changes. The range is set without redrawing because setting the position draws the bar.
void UpdateScrollBar(HWND hwnd, EditState* s) {
    if (!IsMultiLine(hwnd)) return;
    if (s->hasVScroll) {
        const int maxTop = std::max(0, static_cast<int>(s->lines.size()) - VisibleLines(hwnd, s));
        SetScrollRange(hwnd, SB_VERT, 0, maxTop, FALSE);
        SetScrollPos(hwnd, SB_VERT, s->topLine, TRUE);
    }
    if (s->hasHScroll) {
        // ScrollToCaret can scroll further than MaxXOffset to leave room after the caret. The
        // range then grows to include the current offset, so the thumb's position stays inside it.
        SetScrollRange(hwnd, SB_HORZ, 0, std::max(MaxXOffset(hwnd, s), s->xOffset), FALSE);
        SetScrollPos(hwnd, SB_HORZ, s->xOffset, TRUE);
    }
}

// Where a line starts inside the formatting rectangle: ES_CENTER and
// ES_RIGHT move lines that are narrower than the field.
int LineShift(HWND hwnd, const EditState* s, const EditLine& l) {
    // With a field 200 wide and a line of 60, ES_CENTER answers 70 and ES_RIGHT 140. Once the
    // field is scrolled sideways, lines are not shifted. Painting, the caret and hit testing all
    // add this value; if one left it out, clicks and caret would miss the drawn text.
    const DWORD align = Style(hwnd) & (ES_CENTER | ES_RIGHT);
    if (align == 0 || s->xOffset != 0) return 0;
    const RECT fr = FormatRect(hwnd, s);
    const int room = (fr.right - fr.left) - SpanWidth(s, l.start, l.end);
    if (room <= 0) return 0;
    return (align & ES_CENTER) ? room / 2 : room;
}

// In client coordinates. The point can lie outside the field when the user has scrolled the
// caret's line out of view.
POINT CaretPoint(HWND hwnd, const EditState* s) {
    const RECT fr = FormatRect(hwnd, s);
    const int line = LineOf(s, s->caret);
    const EditLine& l = s->lines[static_cast<size_t>(line)];
    return POINT{fr.left + LineShift(hwnd, s, l) + SpanWidth(s, l.start, s->caret) - s->xOffset,
                 fr.top + (line - s->topLine) * s->lineHeight};
}

void PlaceCaret(HWND hwnd, EditState* s) {
    // The system caret exists for this window only between WM_SETFOCUS and WM_KILLFOCUS.
    if (!s->focused) return;
    const POINT p = CaretPoint(hwnd, s);
    SetCaretPos(p.x, p.y);
}

// Changes the scroll offsets as little as needed to show the caret and updates the bars, but
// paints nothing; the caller repaints. It reads lines, so Layout must have run for the current
// text.
void ScrollToCaret(HWND hwnd, EditState* s) {
    const RECT fr = FormatRect(hwnd, s);
    const int width = fr.right - fr.left;
    const int line = LineOf(s, s->caret);
    const bool hscrolls = !IsMultiLine(hwnd) ? (Style(hwnd) & ES_AUTOHSCROLL) != 0 : !Wraps(hwnd);
    if (hscrolls) {
        const int x = SpanWidth(s, s->lines[static_cast<size_t>(line)].start, s->caret);
        // Jumps a quarter of the field further than necessary, so that typing at the edge does not
        // scroll at each character. With width 200, offset 0 and the caret at 230, the offset
        // becomes 80 and the caret shows at 150. The next line does the same towards the left.
        if (x - s->xOffset >= width) s->xOffset = x - width + std::max(1, width / 4);
        if (x < s->xOffset) s->xOffset = std::max(0, x - width / 4);
    } else {
        s->xOffset = 0;
    }
    if (IsMultiLine(hwnd)) {
        const int visible = VisibleLines(hwnd, s);
        if (line < s->topLine) s->topLine = line;
        if (line >= s->topLine + visible) s->topLine = line - visible + 1;
    }
    // After a deletion topLine may point past the last line; this brings it back to an existing
    // one.
    s->topLine = std::clamp(s->topLine, 0, std::max(0, static_cast<int>(s->lines.size()) - 1));
    UpdateScrollBar(hwnd, s);
}

// Paints at once instead of waiting for the next WM_PAINT, then moves the caret to match what is
// now on screen.
void Repaint(HWND hwnd, EditState* s) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    PlaceCaret(hwnd, s);
}

// Aligns both ends, so callers may pass raw offsets. desiredX is left alone; whoever moves the
// caret horizontally resets it.
void SetSelection(HWND hwnd, EditState* s, size_t anchor, size_t caret) {
    anchor = Align(s, anchor);
    caret = Align(s, caret);
    // Nothing moved, so no scrolling and no repainting. A mouse move within one character ends
    // here.
    if (anchor == s->anchor && caret == s->caret) return;
    s->anchor = anchor;
    s->caret = caret;
    ScrollToCaret(hwnd, s);
    Repaint(hwnd, s);
}

// Does the text fit the field where the field cannot scroll?
bool Fits(HWND hwnd, const EditState* s) {
    // Judges the text already in the state, so it needs a fresh Layout. A field that can scroll in
    // its direction takes everything; otherwise a single-line text has to fit the width and a
    // multi-line one the number of whole visible lines.
    const DWORD style = Style(hwnd);
    const RECT fr = FormatRect(hwnd, s);
    if (!(style & ES_MULTILINE)) return (style & ES_AUTOHSCROLL) || SpanWidth(s, 0, s->text.size()) <= fr.right - fr.left;
    if ((style & ES_AUTOVSCROLL) || s->hasVScroll) return true;
    return static_cast<int>(s->lines.size()) <= VisibleLines(hwnd, s);
}

// The parent hears EN_UPDATE before the new text is painted and EN_CHANGE after it. Layout must be
// done by then, because scrolling and painting read lines.
void Changed(HWND hwnd, EditState* s) {
    NotifyParent(hwnd, EN_UPDATE);
    ScrollToCaret(hwnd, s);
    Repaint(hwnd, s);
    NotifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with insert; answers whether anything changed.
bool ReplaceSelection(HWND hwnd, EditState* s, std::string_view insertText, bool undoable) {
    // A copy of our own, since the text is cut and changed in case below and the caller's bytes
    // must stay as they are.
    std::string insert(insertText);
    const bool multi = IsMultiLine(hwnd);
    // A single-line field takes only what stands before the first line break; the rest of a pasted
    // text is dropped.
    if (!multi) {
        const size_t cut = insert.find_first_of("\r\n");
        if (cut != std::string::npos) insert.resize(cut);
    }
    if (Style(hwnd) & ES_UPPERCASE) AnsiUpperBuff(insert.data(), static_cast<UINT>(insert.size()));
    if (Style(hwnd) & ES_LOWERCASE) AnsiLowerBuff(insert.data(), static_cast<UINT>(insert.size()));
    const size_t from = SelMin(s);
    const size_t to = SelMax(s);
    // What remains once the selection is gone. The limit is tested against this, so replacing text
    // in a full field works.
    const size_t kept = s->text.size() - (to - from);
    bool overLimit = false;
    if (kept + insert.size() > s->limit) {
        // With a limit of 10 and 8 bytes kept there is room for 2. The limit may also lie below
        // the current size, as EM_LIMITTEXT does not shorten the text; the room is then 0 rather
        // than a wrapped-around number.
        const size_t room = s->limit > kept ? s->limit - kept : 0;
        // Cuts to whole characters: two pairs with room for 3 bytes leave one pair.
        size_t fit = dbcs::FitLength(insert, room);
        // Never keep half of a CR LF.
        if (fit > 0 && insert[fit - 1] == '\r') --fit;
        insert.resize(fit);
        overLimit = true;
    }
    // Nothing to insert and nothing to remove. An empty insert with a selection goes on, since
    // that is how text is deleted.
    if (insert.empty() && from == to) {
        if (overLimit) NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    // Kept both for the way back, if the new text does not fit, and as the undo copy.
    const std::string oldText = s->text;
    const size_t oldAnchor = s->anchor;
    const size_t oldCaret = s->caret;
    s->text.replace(from, to - from, insert);
    s->anchor = s->caret = from + insert.size();
    Layout(hwnd, s);
    // Whether the text fits is known only after laying it out, so the change is made first and
    // taken back here. A change that does not fit is refused as a whole, not shortened, and the
    // undo copy and the modified flag stay untouched.
    if (!Fits(hwnd, s)) {
        s->text = oldText;
        s->anchor = oldAnchor;
        s->caret = oldCaret;
        Layout(hwnd, s);
        NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    if (undoable) {
        s->undoText = oldText;
        s->undoAnchor = oldAnchor;
        s->undoCaret = oldCaret;
        s->canUndo = true;
    }
    s->modified = true;
    s->desiredX = -1;
    Changed(hwnd, s);
    // The shortened text went in, so the parent hears of the limit after EN_CHANGE.
    if (overLimit) NotifyParent(hwnd, EN_MAXTEXT);
    return true;
}

// Selects the range without painting it and replaces it with nothing. Both offsets must already be
// boundaries, since SetSelection's alignment is bypassed. The range becomes the selection that
// undo restores, so undoing shows the returned text selected.
void DeleteRange(HWND hwnd, EditState* s, size_t from, size_t to) {
    s->anchor = from;
    s->caret = to;
    ReplaceSelection(hwnd, s, {}, true);
}

// A lead byte whose partner did not come is inserted as a single-byte character. Handlers that
// move the caret or insert something else call this first, so that the byte lands where it was
// typed.
void FlushPendingLead(HWND hwnd, EditState* s) {
    if (!s->pendingLead) return;
    s->pendingLead = false;
    ReplaceSelection(hwnd, s, std::string_view(&s->lead, 1), true);
}

// False means that there was no selection, that the field is a password field, or that the
// clipboard could not be opened. The cut commands delete only after a true answer, so a password
// field cannot be cut either.
bool CopySelection(HWND hwnd, const EditState* s) {
    if (SelMin(s) == SelMax(s) || s->passwordChar != 0) return false;
    const std::string piece = s->text.substr(SelMin(s), SelMax(s) - SelMin(s));
    if (!OpenClipboard(hwnd)) return false;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(piece.size() + 1));
    if (block != nullptr) {
        if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
            std::memcpy(bytes, piece.c_str(), piece.size() + 1);
            GlobalUnlock(block);
            // From here on the block belongs to the clipboard and must not be freed; it is freed
            // below only when it could not be locked.
            SetClipboardData(CF_TEXT, block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
    return true;
}

void Paste(HWND hwnd, EditState* s) {
    if (IsReadOnly(hwnd) || !OpenClipboard(hwnd)) return;
    std::string text;
    if (HGLOBAL block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
            // The text ends at its NUL or at the end of the block, whichever comes first, so a
            // block without a NUL is not read past its end.
            text.assign(bytes, strnlen(bytes, GlobalSize(block)));
            GlobalUnlock(block);
        }
    }
    // Closed before inserting, because the insertion notifies the parent, whose handlers may want
    // the clipboard themselves.
    CloseClipboard();
    if (!text.empty()) ReplaceSelection(hwnd, s, text, true);
}

void Undo(HWND hwnd, EditState* s) {
    if (!s->canUndo || IsReadOnly(hwnd)) return;
    // The current text and selection become the new undo copy and canUndo stays set, which makes
    // the next undo a redo. The limit and the fit are not tested again.
    std::swap(s->text, s->undoText);
    std::swap(s->anchor, s->undoAnchor);
    std::swap(s->caret, s->undoCaret);
    s->anchor = std::min(s->anchor, s->text.size());
    s->caret = std::min(s->caret, s->text.size());
    s->modified = true;
    Layout(hwnd, s);
    Changed(hwnd, s);
}

size_t PositionFromPoint(HWND hwnd, const EditState* s, POINT p) {
    const RECT fr = FormatRect(hwnd, s);
    int line = s->topLine + static_cast<int>((p.y - fr.top) >= 0 ? (p.y - fr.top) / s->lineHeight : -1);
    line = std::clamp(line, 0, static_cast<int>(s->lines.size()) - 1);
    const EditLine& l = s->lines[static_cast<size_t>(line)];
    // Turns the client coordinate into pixels from the start of the line, undoing what CaretPoint
    // adds.
    const int target = p.x - fr.left - LineShift(hwnd, s, l) + s->xOffset;
    int x = 0;
    for (size_t i = l.start; i < l.end;) {
        const size_t length = dbcs::CharLength(s->text, i);
        const int w = CharWidth(s, i, length);
        // The nearer side of the character wins: on one 10 pixels wide, 4 puts the caret before it
        // and 5 after it.
        if (target < x + w / 2) return i;
        x += w;
        i += length;
    }
    return l.end;
}

// The same walk as PositionFromPoint, but with a known line and an x counted from the line's
// start, without shift or scroll offset. SpanWidth yields x in that form.
size_t PositionAtX(const EditState* s, int line, int targetX) {
    const EditLine& l = s->lines[static_cast<size_t>(line)];
    int x = 0;
    for (size_t i = l.start; i < l.end;) {
        const size_t length = dbcs::CharLength(s->text, i);
        const int w = CharWidth(s, i, length);
        if (targetX < x + w / 2) return i;
        x += w;
        i += length;
    }
    return l.end;
}

void MoveCaret(HWND hwnd, EditState* s, size_t caret, bool extend) {
    SetSelection(hwnd, s, extend ? s->anchor : caret, caret);
}

// While the mouse selects with the cursor outside the text, the selection
// keeps growing that way, a character or a line per timer tick.
void DragScrollStep(HWND hwnd, EditState* s) {
    // A timer message carries no mouse position, so the cursor is asked for directly.
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    const RECT fr = FormatRect(hwnd, s);
    size_t caret = s->caret;
    const int line = LineOf(s, caret);
    const EditLine& l = s->lines[static_cast<size_t>(line)];
    // Above or below the text, a multi-line field moves one line per tick and keeps the column;
    // the sideways cases follow only if this one does not apply.
    if (IsMultiLine(hwnd) && (p.y < fr.top || p.y >= fr.bottom)) {
        const int target = std::clamp(line + (p.y < fr.top ? -1 : 1), 0, static_cast<int>(s->lines.size()) - 1);
        caret = PositionAtX(s, target, SpanWidth(s, l.start, caret));
    } else if (p.x < fr.left) {
        // Sideways steps stop at the ends of the display line and do not run on into its
        // neighbours.
        caret = caret > l.start ? PreviousPosition(s, caret) : caret;
    } else if (p.x >= fr.right) {
        caret = caret < l.end ? NextPosition(s, caret) : caret;
    } else {
        // The cursor is back over the text, so mouse moves alone are enough. WM_MOUSEMOVE starts
        // the timer again when it leaves.
        KillTimer(hwnd, kDragScrollTimer);
        return;
    }
    SetSelection(hwnd, s, s->anchor, caret);
}

void OnKeyDown(HWND hwnd, EditState* s, UINT vk) {
    const bool shift = KeyDown(VK_SHIFT);
    const bool ctrl = KeyDown(VK_CONTROL);
    // Shift and Ctrl alone enter nothing and move nothing, so they leave a waiting lead byte
    // alone.
    if (vk != VK_SHIFT && vk != VK_CONTROL) FlushPendingLead(hwnd, s);
    const bool vertical = vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT;
    if (!vertical) s->desiredX = -1;
    // Looked up after the flush, since inserting the lead byte rebuilds lines and would leave l
    // pointing into the old ones.
    const int line = LineOf(s, s->caret);
    const EditLine& l = s->lines[static_cast<size_t>(line)];
    switch (vk) {
    case VK_LEFT:
        // Without Shift, an arrow key drops the selection and puts the caret at its edge, without
        // going a character further.
        if (!shift && SelMin(s) != SelMax(s) && !ctrl)
            MoveCaret(hwnd, s, SelMin(s), false);
        else
            MoveCaret(hwnd, s, ctrl ? WordLeft(s, s->caret) : PreviousPosition(s, s->caret), shift);
        break;
    case VK_RIGHT:
        if (!shift && SelMin(s) != SelMax(s) && !ctrl)
            MoveCaret(hwnd, s, SelMax(s), false);
        else
            MoveCaret(hwnd, s, ctrl ? WordRight(s, s->caret) : NextPosition(s, s->caret), shift);
        break;
    case VK_HOME:
        MoveCaret(hwnd, s, ctrl ? 0 : l.start, shift);
        break;
    case VK_END:
        MoveCaret(hwnd, s, ctrl ? s->text.size() : l.end, shift);
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        // With one line there is nowhere to go up or down, so these two keys act as left and
        // right.
        if (!IsMultiLine(hwnd)) {
            if (vk == VK_UP) MoveCaret(hwnd, s, PreviousPosition(s, s->caret), shift);
            if (vk == VK_DOWN) MoveCaret(hwnd, s, NextPosition(s, s->caret), shift);
            break;
        }
        // Taken at the first vertical key and kept by the following ones, so passing a short line
        // does not lose the column.
        if (s->desiredX < 0) s->desiredX = SpanWidth(s, l.start, s->caret);
        // One line of the old page stays in view: with 5 visible lines the caret moves by 4.
        const int page = std::max(1, VisibleLines(hwnd, s) - 1);
        int target = line;
        if (vk == VK_UP) target -= 1;
        if (vk == VK_DOWN) target += 1;
        if (vk == VK_PRIOR) target -= page;
        if (vk == VK_NEXT) target += page;
        target = std::clamp(target, 0, static_cast<int>(s->lines.size()) - 1);
        const int keepX = s->desiredX;
        MoveCaret(hwnd, s, PositionAtX(s, target, keepX), shift);
        s->desiredX = keepX;
        break;
    }
    case VK_DELETE:
        if (IsReadOnly(hwnd)) break;
        // Shift+Delete is the older key for cutting; Shift+Insert and Ctrl+Insert below paste and
        // copy.
        if (shift) {
            if (CopySelection(hwnd, s)) DeleteRange(hwnd, s, SelMin(s), SelMax(s));
        } else if (SelMin(s) != SelMax(s)) {
            DeleteRange(hwnd, s, SelMin(s), SelMax(s));
        } else if (s->caret < s->text.size()) {
            DeleteRange(hwnd, s, s->caret, NextPosition(s, s->caret));
        }
        break;
    case VK_INSERT:
        if (shift) Paste(hwnd, s);
        else if (ctrl) CopySelection(hwnd, s);
        break;
    default:
        if (!ctrl || shift) break;
        if (vk == 'C') CopySelection(hwnd, s);
        // Cutting tests for read-only here, whereas Paste and Undo test it themselves.
        if (vk == 'X' && !IsReadOnly(hwnd) && CopySelection(hwnd, s)) DeleteRange(hwnd, s, SelMin(s), SelMax(s));
        if (vk == 'V') Paste(hwnd, s);
        if (vk == 'Z') Undo(hwnd, s);
        break;
    }
}

void OnChar(HWND hwnd, EditState* s, WPARAM wParam) {
    const char c = static_cast<char>(wParam & 0xFF);
    const auto byte = static_cast<unsigned char>(c);
    // Also drops the control characters that Ctrl+letter produces, such as 3 for Ctrl+C; OnKeyDown
    // has already handled those keys. Since this comes before the read-only test, copying from a
    // read-only field does not beep.
    if ((byte < 0x20 && byte != '\b' && byte != '\r' && byte != '\t') || byte == 0x7F) return;
    if (byte == '\t' && !IsMultiLine(hwnd)) return;
    if (IsReadOnly(hwnd)) {
        MessageBeep(0);
        return;
    }
    if (byte == '\b') {
        FlushPendingLead(hwnd, s);
        if (SelMin(s) != SelMax(s))
            DeleteRange(hwnd, s, SelMin(s), SelMax(s));
        else if (s->caret > 0)
            DeleteRange(hwnd, s, PreviousPosition(s, s->caret), s->caret);
        return;
    }
    if (byte == '\r') {
        FlushPendingLead(hwnd, s);
        if (IsMultiLine(hwnd)) ReplaceSelection(hwnd, s, "\r\n", true);
        return;
    }
    // The first high byte only waits. The second completes the pair, and both go in with one call,
    // so the limit, undo and painting see one character and never half of it.
    if (dbcs::IsHigh(c)) {
        if (!s->pendingLead) {
            s->pendingLead = true;
            s->lead = c;
            return;
        }
        s->pendingLead = false;
        const char pair[2] = {s->lead, c};
        ReplaceSelection(hwnd, s, std::string_view(pair, 2), true);
        return;
    }
    FlushPendingLead(hwnd, s);
    ReplaceSelection(hwnd, s, std::string_view(&c, 1), true);
}

void Paint(HWND hwnd, HDC hdc, EditState* s) {
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = QueryControlColors(hwnd, hdc, WM_CTLCOLOREDIT);
    // Read before the loop below changes the DC's text colour for selected pieces.
    const COLORREF textColour = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    FillRect(hdc, &client, brush);
    HFONT oldFont = SelectObject(hdc, FontOf(s));
    SetBkMode(hdc, TRANSPARENT);
    const RECT fr = FormatRect(hwnd, s);
    // Keeps scrolled text out of the side margins. Vertically the whole client area stays open for
    // a partly visible last line.
    IntersectClipRect(hdc, fr.left, client.top, fr.right, client.bottom);
    const bool showSelection = s->focused || (Style(hwnd) & ES_NOHIDESEL);
    // A hidden selection becomes the empty range at 0. Both inner cuts then clamp to the line's
    // start, and the whole line is drawn as the unselected third piece.
    const size_t selFrom = showSelection ? SelMin(s) : 0;
    const size_t selTo = showSelection ? SelMax(s) : 0;
    // One line more than fits completely, so that a partly visible line at the bottom is drawn
    // too.
    const int visible = IsMultiLine(hwnd) ? VisibleLines(hwnd, s) + 1 : 1;
    for (int n = 0; n < visible; ++n) {
        const int index = s->topLine + n;
        if (index >= static_cast<int>(s->lines.size())) break;
        const EditLine& l = s->lines[static_cast<size_t>(index)];
        const int y = fr.top + n * s->lineHeight;
        // Three pieces: before, inside and after the selection.
        const size_t cuts[4] = {l.start, std::clamp(selFrom, l.start, l.end), std::clamp(selTo, l.start, l.end), l.end};
        // For a line {10,20} and a selection from 13 to 17 the cuts are 10, 13, 17 and 20. On a
        // line outside the selection the clamping leaves a single piece that is not empty.
        for (int piece = 0; piece < 3; ++piece) {
            const size_t from = cuts[piece];
            const size_t to = cuts[piece + 1];
            if (from >= to) continue;
            const int x = fr.left + LineShift(hwnd, s, l) + SpanWidth(s, l.start, from) - s->xOffset;
            const int w = SpanWidth(s, from, to);
            std::string shown;
            if (s->passwordChar != 0) {
                // Steps by characters, so a pair shows one mask character, as CharWidth measures
                // it.
                for (size_t i = from; i < to; i = dbcs::NextBoundary(s->text, i)) shown.push_back(s->passwordChar);
            } else {
                shown = s->text.substr(from, to - from);
                std::replace(shown.begin(), shown.end(), '\t', ' ');
            }
            if (piece == 1) {
                FillSolid(hdc, RECT{x, y, x + w, y + s->lineHeight}, GetSysColor(COLOR_HIGHLIGHT));
                SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(hdc, textColour);
            }
            TextOut(hdc, x, y, shown.data(), static_cast<int>(shown.size()));
        }
    }
    SelectObject(hdc, oldFont);
}

// Replaces everything and starts afresh: caret at the beginning, not scrolled, unmodified, nothing
// to undo. The limit and the fit are not applied here, but the parent still gets EN_UPDATE and
// EN_CHANGE.
void SetText(HWND hwnd, EditState* s, const char* text) {
    s->text = text != nullptr ? text : "";
    if (!IsMultiLine(hwnd)) {
        const size_t cut = s->text.find_first_of("\r\n");
        if (cut != std::string::npos) s->text.resize(cut);
    }
    s->anchor = s->caret = 0;
    s->pendingLead = false;
    s->modified = false;
    s->canUndo = false;
    s->xOffset = 0;
    s->topLine = 0;
    Layout(hwnd, s);
    Changed(hwnd, s);
}

LRESULT LineIndexOrCaret(const EditState* s, WPARAM wParam) {
    // Read as signed, since -1 asks for the line with the caret.
    const auto line = static_cast<intptr_t>(wParam);
    if (line < 0) return static_cast<LRESULT>(s->lines[static_cast<size_t>(LineOf(s, s->caret))].start);
    if (static_cast<size_t>(line) >= s->lines.size()) return -1;
    return static_cast<LRESULT>(s->lines[static_cast<size_t>(line)].start);
}

LRESULT GetLine(HWND hwnd, const EditState* s, WPARAM wParam, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (buffer == nullptr) return 0;
    WORD size = 0;
    // On entry the first two bytes of the buffer hold its size. They are read before the text
    // overwrites them, and by memcpy because the buffer need not be aligned.
    std::memcpy(&size, buffer, sizeof(size));
    size_t index = IsMultiLine(hwnd) ? static_cast<size_t>(wParam) : 0;
    if (index >= s->lines.size()) return 0;
    const EditLine& l = s->lines[index];
    // No NUL is added; the caller has to use the returned count.
    const size_t count = std::min<size_t>(size, l.end - l.start);
    std::memcpy(buffer, s->text.data() + l.start, count);
    return static_cast<LRESULT>(count);
}

}  // namespace

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* s = StateForMessage<EditState>(hwnd, message);
    if (s == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (Style(hwnd) & ES_PASSWORD) s->passwordChar = '*';
        s->hasVScroll = (Style(hwnd) & WS_VSCROLL) != 0;
        s->hasHScroll = (Style(hwnd) & WS_HSCROLL) != 0;
        // The name may be a resource number instead of a pointer, which must not be read as a
        // string.
        s->text = (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) ? cs->lpszName : "";
        if (!IsMultiLine(hwnd)) {
            const size_t cut = s->text.find_first_of("\r\n");
            if (cut != std::string::npos) s->text.resize(cut);
        }
        // Creation lays out the text without going through Changed, so the parent gets no
        // notifications for the initial text.
        Layout(hwnd, s);
        UpdateScrollBar(hwnd, s);
        return 0;
    }
    case WM_SIZE:
        Layout(hwnd, s);
        ScrollToCaret(hwnd, s);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        // Claims the Enter key from the dialog only for the message that carries it, so other keys
        // keep their meaning in the dialog.
        if (IsMultiLine(hwnd) && (Style(hwnd) & ES_WANTRETURN) && msg != nullptr &&
            (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        s->widthsValid = false;
        Layout(hwnd, s);
        // A caret's height is fixed when it is created, so a new font needs a new caret.
        if (s->focused) {
            DestroyCaret();
            CreateCaret(hwnd, nullptr, 1, s->lineHeight);
            ShowCaret(hwnd);
        }
        ScrollToCaret(hwnd, s);
        if (LOWORD(static_cast<DWORD>(lParam))) Repaint(hwnd, s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT:
        SetText(hwnd, s, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        // wParam counts the NUL too: a buffer of 10 gets at most 9 bytes of text.
        const size_t count = std::min<size_t>(wParam - 1, s->text.size());
        std::memcpy(buffer, s->text.data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s->text.size());
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself; erasing first would only flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc != nullptr) Paint(hwnd, hdc, s);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        s->focused = true;
        CreateCaret(hwnd, nullptr, 1, s->lineHeight);
        PlaceCaret(hwnd, s);
        ShowCaret(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Done while the control still counts as focused and has its caret, because inserting the
        // byte repaints and places the caret. The parent also gets EN_CHANGE before EN_KILLFOCUS.
        FlushPendingLead(hwnd, s);
        s->focused = false;
        s->mouseSelecting = false;
        KillTimer(hwnd, kDragScrollTimer);
        HideCaret(hwnd);
        DestroyCaret();
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hwnd, s, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(hwnd, s, wParam);
        return 0;
    case WM_LBUTTONDOWN: {
        FlushPendingLead(hwnd, s);
        if (GetFocus() != hwnd) SetFocus(hwnd);
        const size_t pos = PositionFromPoint(hwnd, s, PointFromLParam(lParam));
        s->desiredX = -1;
        SetSelection(hwnd, s, (wParam & MK_SHIFT) ? s->anchor : pos, pos);
        s->mouseSelecting = true;
        // With the capture the control still gets mouse moves when the button is held outside the
        // window.
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->mouseSelecting) {
            const POINT p = PointFromLParam(lParam);
            SetSelection(hwnd, s, s->anchor, PositionFromPoint(hwnd, s, p));
            if (!PointInRect(FormatRect(hwnd, s), p)) SetTimer(hwnd, kDragScrollTimer, kDragScrollMs, nullptr);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kDragScrollTimer) {
            if (s->mouseSelecting)
                DragScrollStep(hwnd, s);
            else
                KillTimer(hwnd, kDragScrollTimer);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->mouseSelecting) {
            KillTimer(hwnd, kDragScrollTimer);
            // Cleared before the capture is released, as releasing it sends WM_CAPTURECHANGED back
            // to this procedure.
            s->mouseSelecting = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd) {
            s->mouseSelecting = false;
            KillTimer(hwnd, kDragScrollTimer);
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        size_t pos = PositionFromPoint(hwnd, s, PointFromLParam(lParam));
        // A double click behind the end of the text takes the last character; in an empty text
        // there is nothing to select.
        if (pos >= s->text.size() && pos > 0) pos = PreviousPosition(s, pos);
        if (pos >= s->text.size()) return 0;
        size_t from = pos;
        size_t to = NextPosition(s, pos);
        const CharClass cls = ClassAt(s, pos);
        if (cls != CharClass::Wide) {
            // Grows over neighbours of the same class but stops at line breaks, although ClassAt
            // counts them as blanks, so a run of blanks is not selected across lines.
            while (from > 0 && ClassAt(s, PreviousPosition(s, from)) == cls && !IsBreakByte(s->text[from - 1]))
                from = PreviousPosition(s, from);
            while (to < s->text.size() && ClassAt(s, to) == cls && !IsBreakByte(s->text[to])) to = NextPosition(s, to);
        }
        SetSelection(hwnd, s, from, to);
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (IsMultiLine(hwnd)) {
            // The high word is signed, 120 for each notch away from the user. 240 gives two
            // notches and scrolls six lines up; the caret stays where it is in the text.
            const int notches = static_cast<int16_t>(HIWORD(static_cast<DWORD>(wParam))) / 120;
            const int maxTop = std::max(0, static_cast<int>(s->lines.size()) - VisibleLines(hwnd, s));
            s->topLine = std::clamp(s->topLine - 3 * notches, 0, maxTop);
            UpdateScrollBar(hwnd, s);
            Repaint(hwnd, s);
            NotifyParent(hwnd, EN_VSCROLL);
        }
        return 0;
    case WM_VSCROLL: {
        if (!IsMultiLine(hwnd)) return 0;
        const int visible = VisibleLines(hwnd, s);
        const int maxTop = std::max(0, static_cast<int>(s->lines.size()) - visible);
        int top = s->topLine;
        switch (LOWORD(static_cast<DWORD>(wParam))) {
        case SB_LINEUP: top -= 1; break;
        case SB_LINEDOWN: top += 1; break;
        case SB_PAGEUP: top -= std::max(1, visible - 1); break;
        case SB_PAGEDOWN: top += std::max(1, visible - 1); break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = maxTop; break;
        case SB_THUMBTRACK:
        // The thumb position arrives in 16 bits.
        case SB_THUMBPOSITION: top = static_cast<int16_t>(HIWORD(static_cast<DWORD>(wParam))); break;
        default: return 0;
        }
        s->topLine = std::clamp(top, 0, maxTop);
        UpdateScrollBar(hwnd, s);
        Repaint(hwnd, s);
        NotifyParent(hwnd, EN_VSCROLL);
        return 0;
    }
    case WM_HSCROLL: {
        if (!IsMultiLine(hwnd) || Wraps(hwnd)) return 0;
        const RECT fr = FormatRect(hwnd, s);
        // Leaves about one digit's width of the old view visible.
        const int page = std::max(1, static_cast<int>(fr.right - fr.left) - s->byteWidth['0']);
        int x = s->xOffset;
        switch (LOWORD(static_cast<DWORD>(wParam))) {
        case SB_LINELEFT: x -= std::max(1, s->byteWidth['0']); break;
        case SB_LINERIGHT: x += std::max(1, s->byteWidth['0']); break;
        case SB_PAGELEFT: x -= page; break;
        case SB_PAGERIGHT: x += page; break;
        case SB_LEFT: x = 0; break;
        case SB_RIGHT: x = MaxXOffset(hwnd, s); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = static_cast<int16_t>(HIWORD(static_cast<DWORD>(wParam))); break;
        default: return 0;
        }
        // The user cannot scroll past the widest line, unlike ScrollToCaret, which may go further.
        s->xOffset = std::clamp(x, 0, std::max(MaxXOffset(hwnd, s), 0));
        UpdateScrollBar(hwnd, s);
        Repaint(hwnd, s);
        NotifyParent(hwnd, EN_HSCROLL);
        return 0;
    }
    case WM_CUT:
        if (!IsReadOnly(hwnd) && CopySelection(hwnd, s)) DeleteRange(hwnd, s, SelMin(s), SelMax(s));
        return 0;
    case WM_COPY:
        CopySelection(hwnd, s);
        return 0;
    case WM_PASTE:
        Paste(hwnd, s);
        return 0;
    case WM_CLEAR:
        if (!IsReadOnly(hwnd) && SelMin(s) != SelMax(s)) DeleteRange(hwnd, s, SelMin(s), SelMax(s));
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        if (!s->canUndo) return FALSE;
        Undo(hwnd, s);
        return TRUE;
    case EM_CANUNDO:
        return s->canUndo ? TRUE : FALSE;
    case EM_GETSEL: {
        const auto from = static_cast<DWORD>(SelMin(s));
        const auto to = static_cast<DWORD>(SelMax(s));
        if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = from;
        if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = to;
        // The pointers receive the full offsets, while the return value has 16 bits for each and
        // caps them: 70000 is answered as 65535.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(from, 0xFFFF)),
                                             static_cast<WORD>(std::min<DWORD>(to, 0xFFFF))));
    }
    case EM_SETSEL: {
        FlushPendingLead(hwnd, s);
        const auto start = static_cast<intptr_t>(wParam);
        const auto end = static_cast<intptr_t>(lParam);
        // A negative start drops the selection at the caret. A negative end means the end of the
        // text, so 0 and -1 select everything.
        if (start < 0) {
            SetSelection(hwnd, s, s->caret, s->caret);
            return TRUE;
        }
        const size_t size = s->text.size();
        const size_t to = end < 0 ? size : std::min(size, static_cast<size_t>(end));
        SetSelection(hwnd, s, std::min(size, static_cast<size_t>(start)), to);
        return TRUE;
    }
    case EM_SCROLLCARET:
        ScrollToCaret(hwnd, s);
        Repaint(hwnd, s);
        return TRUE;
    case EM_REPLACESEL:
        FlushPendingLead(hwnd, s);
        ReplaceSelection(hwnd, s, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "", true);
        return 0;
    case EM_GETMODIFY:
        return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        s->modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(s->lines.size());
    case EM_LINEINDEX:
        return LineIndexOrCaret(s, wParam);
    case EM_LINELENGTH: {
        const auto index = static_cast<intptr_t>(wParam);
        // wParam is a character position, not a line number. The answer is the length of the
        // display line that contains it, without its line break.
        const size_t pos = index < 0 ? s->caret : std::min(s->text.size(), static_cast<size_t>(index));
        const EditLine& l = s->lines[static_cast<size_t>(LineOf(s, pos))];
        return static_cast<LRESULT>(l.end - l.start);
    }
    case EM_LINEFROMCHAR: {
        const auto index = static_cast<intptr_t>(wParam);
        const size_t pos = index < 0 ? s->caret : std::min(s->text.size(), static_cast<size_t>(index));
        return LineOf(s, pos);
    }
    case EM_GETLINE:
        return GetLine(hwnd, s, wParam, lParam);
    case EM_LIMITTEXT:
        // Affects later insertions only; text that is already longer stays.
        s->limit = wParam == 0 ? kMaximumLimit : std::min<size_t>(wParam, kMaximumLimit);
        return 0;
    case EM_GETFIRSTVISIBLELINE:
        return s->topLine;
    case EM_SETREADONLY: {
        const LONG_PTR style = GetWindowLong(hwnd, GWL_STYLE);
        // The style bit is the only record of the read-only state; IsReadOnly reads it each time.
        SetWindowLong(hwnd, GWL_STYLE, wParam ? (style | LONG_PTR{ES_READONLY}) : (style & ~LONG_PTR{ES_READONLY}));
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        s->passwordChar = static_cast<char>(wParam & 0xFF);
        // The mask changes the width of each character, so the layout and the scroll offset have
        // to be worked out again.
        Layout(hwnd, s);
        ScrollToCaret(hwnd, s);
        Repaint(hwnd, s);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The topic markup: how a topic's text is cut into lines, the one inline
// command a line may carry, the link record that footnote and hyperlink
// commands leave behind, the separator line, the hidden block and the
// picture map of jump pictures.
//
// Commands (names compared without regard to case; the argument runs to
// the first ")" after the "&"):
//
//   COMMAND                      KIND       TEXT             EXTRA
//   &(Sz:n)                      text       line w/o tag     -            height n * 10
//   &(Co:c) text &(Co)           text       line w/o tags    -            run, colour R/G/B
//   &(Mf:flags) text &()         text       line w/o tags    -            run; "X": height 30
//   &(Mf:flags:count)            text       line w/o tag     -            run of count columns
//   &(Fn:name) text &()          text       line w/o tags    (F:a:b:name) run, colour 4
//   &(Ht:name) text &()          text       line w/o tags    (H:a:b:name) run, colour 4, underline
//   &(Bm:file)caption            picture    file             caption
//   &(Bj:file:map)               picture    file             ~map
//   &(Bt:command)caption         button     caption          command
//   &(Wp:file)                   wallpaper  file             rest of line
//   &(Hd:...)                    hidden     -                -
//
// Only the command at a line's first "&" counts; a first "&" that starts no
// command leaves the whole line as plain text.  Run columns are single
// bytes: a run's first column must lie below 255 (a later start gives no
// run), and a last column at or past 255 reads as "to the end of the line".
// Captions of pictures and buttons come back whole: the caller shows them
// only up to their first ";".  Nothing is ever read past a line's own
// bytes, whatever the markup.
//
// Invalid markup is read as follows:
// - A command without a ")" after its "&" is no command: the whole line is
//   plain text (this holds for "&(Hd:" too).
// - A closing tag ("&(Co" or "&(") without a ")" after it closes nothing:
//   it stays in the text and the run reaches to the end of the line.
// - A run whose last column would be negative (a closing tag right at
//   column 0, or a count that reaches back past column 0) reaches to the
//   end of the line; any other run that ends before its first column styles
//   nothing.
// - "&(Bj:" without a ":" is a jump picture of the whole argument with an
//   empty map ("~"), which hits nothing.
// - Footnote and hyperlink names are cut to kMaxLinkTarget bytes.  Their
//   link records keep the true columns even where the run cannot hold them.
// - Numbers are read like C's atoi (blanks, tabs, sign) but stick at the
//   ends of int instead of overflowing; a height keeps the low 16 bits of
//   n * 10.
// - A NUL byte ends a line or a text, as it ends a C string.
#ifndef READER_TOPICVIEW_TOPIC_MARKUP_H
#define READER_TOPICVIEW_TOPIC_MARKUP_H

#include "topicview/text_run_attr.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class TopicLineKind : int {
    Text = 1,
    Picture = 2,
    Button = 3,
    Wallpaper = 4,
    Hidden = 5,
};

struct TopicLineParse {
    TopicLineKind kind = TopicLineKind::Text;
    // The display text (text and button lines) or the file name (picture
    // and wallpaper lines); never longer than the line.
    std::string text;
    // Link record, caption, "~" + picture map, or button command.
    std::string extra;
    // Row height the line asks for, 0 for none.
    int16_t height = 0;
    TextRunAttr run = 0;
};

// Parses one line without its line end.  Never fails: a line that matches
// no command is a text line holding the whole line.
TopicLineParse ParseTopicLine(std::string_view line);

// Whether the 24-dot font file is present decides what the "X" flag of
// "&(Mf:" does (height 30 when present, underline when not).  The answer is
// the font files' own (CheckHanzi24Available), so there is one for the
// program.

// Cuts text into lines: from pos, the next line's bytes (without its end)
// go to *line and the position after its line end is returned.  Lines end
// at CR LF, CR or LF; a line end that is the last thing in the text makes
// no further line.  A NUL ends the text: the line before it is the last,
// and the position returned after it is the text's size.  Returns npos
// (and leaves *line alone) at the end.  *line views into text.
size_t NextTopicLine(std::string_view text, size_t pos, std::string_view* line);

// Whether a line closes a hidden block: it holds the two characters "\)".
bool EndsHiddenBlock(std::string_view line);

// Whether display text is drawn as a separator rule: it begins with
// "\.SlA", compared without regard to case.
bool IsSeparatorText(std::string_view text);

// The link record of a footnote or hyperlink line:
// "(F:" or "(H:", first column, ":", last column (-1: to the line's end),
// ":", target, ")".
struct LinkRecord {
    bool footnote = false;  // "(F:", else "(H:"
    int first = 0;
    int last = -1;
    std::string target;
};
// Longest footnote or hyperlink target name kept; longer names are cut.
inline constexpr size_t kMaxLinkTarget = 19;
std::string FormatLinkRecord(const LinkRecord& record);
// Reads a link record; the first three characters compare without regard
// to case, the target runs from the third ":" to a final ")".  False for
// anything without "(F:" or "(H:" and three ":" (the record is then left
// alone).
bool ParseLinkRecord(std::string_view text, LinkRecord* record);

// The target of a point (x, y) in a jump picture of width x height pixels,
// from its picture map (the text after the "~": "T cols x rows [t]..." or
// "P n [x,y,r,t]..."; a leading "~" is skipped as well); empty when the
// point hits nothing or the map is malformed (no cells, cells under one
// pixel, missing brackets).  A grid gives nothing for points outside the
// picture; a circle group without its three commas is passed over.
std::string PictureMapTarget(std::string_view map, int x, int y, int width, int height);

#endif

// Finds the footnote and hyperlink targets a topic's markup names, read the
// way the reader parses a line: only the command at the line's first "&".
// Jump pictures name targets too: "H" (hyperlink) and "F" (footnote)
// targets of their grid or circle maps count as links.
#pragma once

#include <string>
#include <vector>

namespace mkbook {

struct MarkupLink {
    bool footnote = false;  // "&(Fn:" rather than "&(Ht:"
    std::string name;
    int line = 0;  // 1-based line of the text
    bool unclosed = false;  // the command has no ")"
    bool noMap = false;     // a jump picture without ":" and map
    bool runTooLong = false;  // a styled run reaching past column 254
};

// Scans text (GB2312, CR LF line ends) for link commands, skipping hidden
// blocks as the reader does. Faults the reader cannot show come back as
// entries too: a command without ")", a jump picture without map, and a
// styled run whose columns do not fit the one-byte fields of a run.
std::vector<MarkupLink> FindMarkupLinks(const std::string& text);

}  // namespace mkbook

// What MIRUF shows for a looked-up text, as lines of mixed text: the text,
// one line per GB2312 character (readings, Wubi codes, QuWei and GB2312
// codes), then what the dictionary book holds for the whole text, its topic
// markup interpreted line by line as the reader does (colours and styles
// kept, pictures and buttons shown by their captions, hidden blocks and
// wallpapers left out), or a line that says why there is nothing.
#ifndef MIRUF_LOOKUP_LOOKUP_PAGE_H
#define MIRUF_LOOKUP_LOOKUP_PAGE_H

#include "lookup/character_tables.h"
#include "lookup/dictionary_book.h"

#include <topicview/text_run_attr.h>

#include <string>
#include <string_view>
#include <vector>

namespace miruf {

struct PageLine {
    std::string text;     // GB2312 mixed with single bytes
    TextRunAttr run = 0;  // styles one run of its columns, as in a topic
    bool rule = false;    // a separator rule, no text
    bool operator==(const PageLine&) const = default;
};

struct LookupPage {
    std::string text;  // the looked-up text, cut at its first NUL
    LookupResult result = LookupResult::NoBook;
    std::vector<PageLine> lines;
};

// The lines of a topic's text.
std::vector<PageLine> TopicLines(std::string_view topic);

// The line that says why the book gave nothing for the text; empty for
// LookupResult::Found.
std::string ResultLine(LookupResult result, const CDictionaryBook& book, std::string_view text);

LookupPage BuildLookupPage(std::string_view text, const CCharacterTables& tables, const CDictionaryBook& book);

// The page before the first lookup: what MIRUF waits for, and the book it
// will look in (or why there is none).  Its result is NoKey when the book
// is open, else NoBook.
LookupPage BuildStartPage(const CDictionaryBook& book);

}  // namespace miruf

#endif

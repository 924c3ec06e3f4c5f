// Turning CC-CEDICT entries into a TAVRIN dictionary book: one topic per
// simplified headword (every reading and sense of that headword in it),
// indexed under the headword itself, and an About topic that credits the
// data and names its licence.
//
// A headword is kept when it is GB2312 text that can be an index key (at
// most 28 bytes, no blank, control character or double quote, not
// beginning with "=", "_", "#", a comma or a full stop, not ending with a
// comma).  Readings and senses are brought to GB2312: ASCII stays, Chinese
// characters of GB2312 become their two bytes, and every other character
// becomes "?".  References written "traditional|simplified[pinyin]" keep
// their simplified form only.
#ifndef TOOLS_CEDICT_DICTIONARY_BOOK_H
#define TOOLS_CEDICT_DICTIONARY_BOOK_H

#include "cedict_source.h"

#include <book_model.h>

#include <cstddef>
#include <string>
#include <vector>

namespace cedict {

struct BookStats {
    size_t entries = 0;        // entries read
    size_t notGb2312 = 0;      // left out: the headword is not GB2312
    size_t unusableKey = 0;    // left out: the headword cannot be a key
    size_t headwords = 0;      // topics made, one per headword kept
};

// The topic key of the About topic; headword topics get "0" and a number.
inline constexpr const char* kAboutTopicKey = "00";

// The book, its contents a single About entry.
mkbook::Book MakeDictionaryBook(const std::vector<Entry>& entries, BookStats* stats);

// UTF-8 text brought to the book's GB2312 as described above.
std::string ToBookText(std::string_view utf8);

}  // namespace cedict

#endif

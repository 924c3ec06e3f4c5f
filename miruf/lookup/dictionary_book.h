// The dictionary book MIRUF looks words up in: a TAVRIN book whose index
// keys are headwords.  An index key leads through its reference record in
// the .ref file to "referred" records in the .dat file ("->" and a topic
// key), and each topic key to its topic record (text, NUL, length byte,
// title, NUL).  A key that is a topic key itself leads to that topic.
//
// The database engine keeps one state per process and a book's files are
// always its handles 0, 1 and 2, so one book is open at a time in the
// whole program: opening one closes any other.
#ifndef MIRUF_LOOKUP_DICTIONARY_BOOK_H
#define MIRUF_LOOKUP_DICTIONARY_BOOK_H

#include <platform/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace miruf {

// One topic found: its title and its text (topic markup, GB2312).
struct DictionaryEntry {
    std::string title;
    std::string text;
};

enum class BookState {
    Closed,      // none opened, or the last open failed: no such file
    Unreadable,  // the files are there but do not open as a book
    Damaged,     // they open, but the book's records cannot be read
    Open,
};

enum class LookupResult {
    Found,
    NotFound,
    NoKey,   // the text cannot be a key: empty, too long, or with control bytes
    NoBook,  // no book is open
    Damaged, // the key is there but what it leads to cannot be read
};

// The key a text is looked up under: the text up to its first NUL, without
// blanks and control bytes at either end.  Empty when nothing is left, when
// it is longer than a key can be (28 bytes) or holds a control byte.
std::string LookupKey(std::string_view text);

// The path of the book's companion file: datPath with its extension
// replaced (an extension is the part after the file name's last full stop).
std::string CompanionPath(std::string_view datPath, std::string_view extension);

class CDictionaryBook {
public:
    CDictionaryBook() = default;
    ~CDictionaryBook();
    CDictionaryBook(const CDictionaryBook&) = delete;
    CDictionaryBook& operator=(const CDictionaryBook&) = delete;

    // Opens path.dat with its .ref and .idx.  The state tells how it went.
    BookState Open(const std::string& datPath);
    void Close();

    BookState State() const { return m_state; }
    // The path as given to Open.
    const std::string& Path() const { return m_strPath; }
    // The book's name ("#BOOKNAME"), when open.
    const std::string& Name() const { return m_strName; }

    // Looks the text up (see LookupKey) and fills entries with the topics
    // its key leads to, in order, each once.
    LookupResult Lookup(std::string_view text, std::vector<DictionaryEntry>* entries) const;

private:
    BookState m_state = BookState::Closed;
    std::string m_strPath;
    std::string m_strName;
};

}  // namespace miruf

#endif

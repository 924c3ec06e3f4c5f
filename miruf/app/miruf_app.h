// The application object of MIRUF: loads the character tables, opens the
// dictionary book and makes the main window.
//
// The book is the one named in the profile (miruf.ini, placed as the
// reader's profile is: beside the program, else in the configuration
// folder), section [Dictionary], key Book; without one, "cedict.dat" when
// it can be found, else "dictionary-sample.dat".  Bare names are looked for
// where the reader looks for its data files.
#ifndef MIRUF_APP_MIRUF_APP_H
#define MIRUF_APP_MIRUF_APP_H

#include "app/miruf_frame.h"
#include "lookup/character_tables.h"
#include "lookup/dictionary_book.h"

#include <platform/framework/framework.h>

#include <string>

inline constexpr const char* kDictionarySection = "Dictionary";
inline constexpr const char* kDictionaryBookKey = "Book";
inline constexpr const char* kDefaultBooks[] = {"cedict.dat", "dictionary-sample.dat"};

class CMirufApp : public CWinApp {
public:
    CMirufApp();
    ~CMirufApp() override;

    BOOL InitInstance() override;
    CMirufFrame* GetMainFrame() const;
    const miruf::CDictionaryBook& Book() const { return m_book; }

    // The path of the book to open, as described above; empty when no
    // book can be found.
    static std::string ChosenBookPath();

private:
    miruf::CCharacterTables m_tables;
    miruf::CDictionaryBook m_book;
};

#endif

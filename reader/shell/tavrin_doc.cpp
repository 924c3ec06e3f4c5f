#include "shell/tavrin_doc.h"

#include "db/binding.h"
#include "media/media_container.h"
#include "shell/content_block.h"
#include "shell/profile.h"
#include "shell/user_report.h"

#include <platform/framework/view.h>
#include <platform/kernel/files.h>
#include <platform/kernel/memory.h>
#include <platform/user/user.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CTavrinDoc, CDocument)

namespace {

BookOpenedFlagFn g_bookOpenedHook = nullptr;

// The book named on the command line, opened by the next OnNewDocument in
// place of the last book.
std::string g_startupBook;
bool g_hasStartupBook = false;

// A remembered book path is read whole or not at all: a cut path names some
// other file.
constexpr int kBookPathMax = 4096;

constexpr char kRedirection[] = "COUNT=";
constexpr size_t kRedirectionLength = sizeof kRedirection - 1;

// A lookup key longer than this can never be found: the index compares 29
// bytes, and a stored key has its NUL in the last of them.
constexpr size_t kLongestFindableKey = static_cast<size_t>(DB_KEY_LENGTH - 1);

// One open follows at most this many table-of-contents keys.  A sound book
// needs a handful; the bound keeps a damaged count (say COUNT=2000000000,
// or parts that redirect again at every level) from stalling the reader.
constexpr long kContentLookupBudget = 65536;

// A signed decimal number as the book's counts are written: blanks and tabs
// skipped, an optional sign, digits up to the first non-digit; 0 when there
// are none.  Values beyond int are held at its limits.
int ParseCount(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Locks a block for as long as the object lives.
class CBlockLock {
public:
    explicit CBlockLock(HGLOBAL block) : m_hBlock(block), m_pBytes(static_cast<char*>(GlobalLock(block))) {}
    ~CBlockLock() {
        if (m_pBytes != nullptr) GlobalUnlock(m_hBlock);
    }
    CBlockLock(const CBlockLock&) = delete;
    CBlockLock& operator=(const CBlockLock&) = delete;

    char* Bytes() const { return m_pBytes; }
    size_t Size() const { return m_pBytes != nullptr ? GlobalSize(m_hBlock) : 0; }

private:
    HGLOBAL m_hBlock;
    char* m_pBytes;
};

}  // namespace

void SetBookOpenedFlagHook(BookOpenedFlagFn hook) { g_bookOpenedHook = hook; }

CTavrinDoc::CTavrinDoc() {
    // The engine is set up once per process; a second document only binds
    // again.  Failure shows later, as books that do not open.
    DbInit();
    m_pContentBlocks = new CObList;
    m_pMedia = nullptr;
    m_bEngineReady = TRUE;
}

CTavrinDoc::~CTavrinDoc() {
    DbCloseBook();
    delete m_pMedia;
    DeleteContentBlocks();
    delete m_pContentBlocks;
}

void CTavrinDoc::SetBookOpened(bool opened) {
    m_bFilesOpen = opened;
    if (g_bookOpenedHook != nullptr) g_bookOpenedHook(opened);
}

void CTavrinDoc::DeleteContentBlocks() {
    for (POSITION pos = m_pContentBlocks->GetHeadPosition(); pos != nullptr;)
        delete m_pContentBlocks->GetNext(pos);
    m_pContentBlocks->RemoveAll();
}

IBookPanes* CTavrinDoc::GetBookPanes() {
    POSITION pos = GetFirstViewPosition();
    CView* view = pos != nullptr ? GetNextView(pos) : nullptr;
    if (view == nullptr) return nullptr;
    if (auto* panes = dynamic_cast<IBookPanes*>(view)) return panes;
    return dynamic_cast<IBookPanes*>(view->GetParent());
}

void CTavrinDoc::RememberBook(LPCSTR datPath) { WriteIniString("Settings", "LastBookName", datPath); }

void CTavrinDoc::SetStartupBook(LPCSTR datPath) {
    g_hasStartupBook = datPath != nullptr;
    g_startupBook = datPath != nullptr ? datPath : "";
}

BOOL CTavrinDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument() || !m_bEngineReady) return FALSE;
    std::string wanted;
    if (g_hasStartupBook) {
        wanted = g_startupBook;
        SetStartupBook(nullptr);
    } else {
        char lastBook[kBookPathMax + 1] = {};
        ReadIniLongString("Settings", "LastBookName", lastBook, static_cast<int>(sizeof lastBook));
        wanted = lastBook;
    }
    if (!wanted.empty()) {
        if (OnOpenDocument(wanted.c_str())) {
            SetBookOpened(true);
        } else if (m_bFilesOpen) {
            // A book whose files opened but whose records failed is no book
            // to start with: the start goes on as without one.
            DbCloseBook();
            SetBookOpened(false);
        }
    }
    if (!m_bFilesOpen) {
        // Without a book the window says so: no file name in its caption.
        m_strBookPath.Empty();
        SetTitle("");
    }
    // The main window is made whether or not the book came back.
    return TRUE;
}

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Why a book's file cannot be used before the engine looks at it: missing
// or unreadable; empty when it can be read.
std::string FileRefusal(const std::string& file) {
    OFSTRUCT info;
    if (OpenFile(file.c_str(), &info, OF_EXIST) == HFILE_ERROR) return "the file " + Quoted(file) + " does not exist";
    const HFILE handle = _lopen(file.c_str(), OF_READ);
    if (handle == HFILE_ERROR) return "the file " + Quoted(file) + " cannot be read";
    _lclose(handle);
    return {};
}

// Upper case for the caption: ASCII letters only, so the bytes of a
// double-byte character are never changed.
CString AsciiUpper(const CString& text) {
    std::string bytes(static_cast<LPCSTR>(text));
    for (char& c : bytes)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return CString(bytes.c_str());
}

}  // namespace

void CTavrinDoc::RefuseBook(const std::string& datPath, const std::string& reason) {
    std::string text = "The book " + Quoted(datPath) + " could not be opened because " + reason + ".";
    const std::string alerts = shell::TakeAlerts();
    if (!alerts.empty()) text += "\n\n" + alerts;
    shell::ReportToUser(text, nullptr);
    // The box names the book and why: the framework adds no second one.
    NoteFailureReported();
}

BOOL CTavrinDoc::OnOpenDocument(LPCSTR lpszPathName) {
    DbCloseBook();
    SetBookOpened(false);
    // Alerts of the engine from before this open belong to something else.
    shell::FlushAlerts();

    const std::string datPath = lpszPathName != nullptr ? lpszPathName : "";
    // The companions replace everything from the path's last full stop,
    // even one in a folder name.
    const size_t dot = datPath.rfind('.');
    if (dot == std::string::npos) {
        RefuseBook(datPath, "it is not a book: a book's file name ends in an extension such as .dat");
        return FALSE;
    }
    const std::string base = datPath.substr(0, dot);
    const std::string idxPath = base + ".idx";
    const std::string refPath = base + ".ref";
    for (const std::string* file : {&datPath, &refPath, &idxPath}) {
        const std::string refusal = FileRefusal(*file);
        if (!refusal.empty()) {
            RefuseBook(datPath, refusal);
            return FALSE;
        }
    }
    int16_t failed = -1;
    if (!DbOpenBook(datPath.c_str(), refPath.c_str(), idxPath.c_str(), &failed)) {
        const std::string& file = failed == DB_HANDLE_REF ? refPath : failed == DB_HANDLE_IDX ? idxPath : datPath;
        RefuseBook(datPath, "the file " + Quoted(file) + " is not a book file or is damaged");
        return FALSE;
    }

    SetPathName(datPath.c_str(), TRUE);
    SetTitle(AsciiUpper(GetTitle()));

    SetBookOpened(true);
    m_strBookPath = datPath.c_str();

    delete m_pMedia;
    m_pMedia = new CMediaContainer(datPath);

    if (!ReadBookName(m_strBookName)) {
        RefuseBook(datPath, "the book file is damaged: its book name cannot be read");
        return FALSE;
    }

    m_nContentLookupsLeft = kContentLookupBudget;
    m_nContentResult = ReadContent("#CONTENT");

    IBookPanes* panes = GetBookPanes();
    if (panes != nullptr) panes->ClearTopicText();
    if (m_nContentResult == 0) {
        if (panes != nullptr) panes->EmptyContent();
        RefuseBook(datPath, "the book file is damaged: its table of contents cannot be read");
        return FALSE;
    }
    if (!HandOverContent(panes)) {
        RefuseBook(datPath, "its table of contents could not be shown");
        return FALSE;
    }
    // Remembered only now, so that a book that fails (or never finishes)
    // is not opened again at the next start.
    RememberBook(datPath.c_str());
    return TRUE;
}

BOOL CTavrinDoc::HandOverContent(IBookPanes* panes) {
    auto table = std::make_unique<LPCSTR[]>(kContentTableSlots);
    std::vector<std::unique_ptr<CBlockLock>> locks;
    int count = 0;
    bool full = false;
    for (POSITION pos = m_pContentBlocks->GetHeadPosition(); pos != nullptr;) {
        auto* block = static_cast<CContentBlock*>(m_pContentBlocks->GetNext(pos));
        auto lock = std::make_unique<CBlockLock>(block->m_hText);
        const char* text = lock->Bytes();
        if (text == nullptr) {
            // The blocks stay listed; the next open adds to them.
            if (panes != nullptr) panes->EmptyContent();
            return FALSE;
        }
        // The binding leaves zero bytes after the record, so every entry,
        // even an unterminated last one, ends inside the block.
        const size_t length = std::min<size_t>(block->m_nLength, lock->Size() > 0 ? lock->Size() - 1 : 0);
        locks.push_back(std::move(lock));
        for (size_t at = 0; !full && at < length && text[at] != '\0';) {
            table[static_cast<size_t>(count++)] = text + at;
            at += strnlen(text + at, length - at) + 1;
            if (count >= kMaxContentEntries) {
                MessageBeep(0);
                full = true;
            }
        }
        if (full) break;
    }
    table[static_cast<size_t>(count++)] = kContentTerminator;
    if (panes != nullptr) panes->FillContent(table.get(), count);

    locks.clear();
    DeleteContentBlocks();
    return TRUE;
}

UINT CTavrinDoc::ReadContent(LPCSTR key) {
    // The budget is charged before anything else, for keys that cannot be
    // found too: a part loop over overlong keys must run out like any other.
    if (m_nContentLookupsLeft <= 0) return 0;
    --m_nContentLookupsLeft;
    if (key == nullptr || std::strlen(key) > kLongestFindableKey) return 0;
    const LONG position = DbFindKey(DB_HANDLE_IDX, key, nullptr);
    if (position == 0) return 0;

    HGLOBAL block = GlobalAlloc(GHND, kContentReadSize);
    if (block == nullptr) return 0;
    const UINT length = DbReadRecord(DB_HANDLE_DAT, position, &block);
    if (length == 0) {
        GlobalFree(block);
        return 0;
    }
    bool redirected = false;
    int parts = 0;
    {
        CBlockLock lock(block);
        if (lock.Bytes() == nullptr) {
            GlobalFree(block);
            return 0;
        }
        // The block holds at least 20 zero bytes after the record, so the
        // comparison and the number stay inside it.
        if (std::memcmp(lock.Bytes(), kRedirection, kRedirectionLength) == 0) {
            redirected = true;
            parts = ParseCount(lock.Bytes() + kRedirectionLength);
        }
    }
    if (redirected) {
        GlobalFree(block);
        return ReadContentParts(key, parts);
    }
    m_pContentBlocks->AddTail(new CContentBlock(block, length, key));
    return length;
}

UINT CTavrinDoc::ReadContentParts(LPCSTR key, int n) {
    // Every pass charges the budget (ReadContent does, even for a key it
    // cannot look up), so the loop ends after at most the budget's passes
    // whatever n is; the counter is wider than n and cannot overflow.
    for (long part = 1; part <= n && m_nContentLookupsLeft > 0; ++part) {
        char partNumber[24];
        std::snprintf(partNumber, sizeof partNumber, "%02ld", part);
        const std::string partKey = std::string(key) + partNumber;
        ReadContent(partKey.c_str());
    }
    return 1;
}

UINT CTavrinDoc::GetTopic(LPCSTR key, HGLOBAL* phText) {
    m_bTopicUnreadable = false;
    if (key == nullptr || phText == nullptr) return 0;
    const LONG position = DbFindKey(DB_HANDLE_IDX, key, nullptr);
    if (position == 0) return 0;
    const UINT length = DbReadRecord(DB_HANDLE_DAT, position, phText);
    if (length == 0) {
        // The index names a record that cannot be read: the book's data is
        // damaged, which the caller tells the user.
        m_bTopicUnreadable = true;
        return 0;
    }

    CBlockLock lock(*phText);
    const char* bytes = lock.Bytes();
    const size_t size = lock.Size();
    CString title;
    // text NUL, length byte, title NUL; the title counts only when its
    // length matches the byte.
    const size_t textLength = bytes != nullptr ? strnlen(bytes, size) : size;
    if (textLength + 2 < size) {
        const auto expected = static_cast<unsigned char>(bytes[textLength + 1]);
        const char* titleText = bytes + textLength + 2;
        const size_t room = size - (textLength + 2);
        const size_t titleLength = strnlen(titleText, room);
        if (titleLength < room && titleLength == expected) title = titleText;
    }
    m_strTopicTitle = title;
    return length;
}

BOOL CTavrinDoc::ReadBookName(CString& out) {
    const LONG position = DbFindKey(DB_HANDLE_IDX, "#BOOKNAME", nullptr);
    if (position == 0) return FALSE;
    HGLOBAL block = GlobalAlloc(GHND, 16);
    if (block == nullptr) return FALSE;
    BOOL ok = FALSE;
    if (DbReadRecord(DB_HANDLE_DAT, position, &block) != 0) {
        CBlockLock lock(block);
        if (lock.Bytes() != nullptr) {
            size_t length = strnlen(lock.Bytes(), lock.Size());
            while (length > 0 && (lock.Bytes()[length - 1] == '\r' || lock.Bytes()[length - 1] == '\n')) --length;
            out = std::string(lock.Bytes(), length).c_str();
            ok = TRUE;
        }
    }
    GlobalFree(block);
    return ok;
}

CString CTavrinDoc::UnreadableTopicText() const {
    CString text = "This topic could not be read because the book file \"";
    text += m_strBookPath;
    text += "\" is damaged.";
    return text;
}

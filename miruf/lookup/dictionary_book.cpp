#include "lookup/dictionary_book.h"

#include <db/binding.h>
#include <db/reference_record.h>
#include <orpex/orpex.h>

#include <platform/kernel/files.h>
#include <platform/kernel/memory.h>

#include <algorithm>
#include <cstring>

namespace miruf {
namespace {

// Longest key text of the index; longer texts would be cut by the engine
// and match a different key.
constexpr size_t kKeyText = 28;
// A headword of a dictionary leads to one topic; a damaged or strange book
// may list thousands, of which this many are shown.
constexpr size_t kMaxTopicsPerKey = 64;
constexpr const char* kReferredMarker = "->";

bool EngineReady() {
    static const bool ready = DbInit() != FALSE;
    return ready;
}

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }

// One record read into a block of its own; the bytes stay valid while the
// reader lives.
class CRecord {
public:
    CRecord() : m_hBlock(GlobalAlloc(GHND, 16)) {}
    ~CRecord() {
        if (m_pBytes != nullptr) GlobalUnlock(m_hBlock);
        if (m_hBlock != nullptr) GlobalFree(m_hBlock);
    }
    CRecord(const CRecord&) = delete;
    CRecord& operator=(const CRecord&) = delete;

    // The record's length, 0 when it cannot be read.
    UINT Read(int16_t handle, LONG position) {
        if (m_pBytes != nullptr) GlobalUnlock(m_hBlock);
        m_pBytes = nullptr;
        m_nLength = 0;
        if (m_hBlock == nullptr || position == 0) return 0;
        const UINT length = DbReadRecord(handle, position, &m_hBlock);
        if (length == 0) return 0;
        m_pBytes = static_cast<const char*>(GlobalLock(m_hBlock));
        m_nLength = m_pBytes != nullptr ? length : 0;
        return m_nLength;
    }
    std::string_view Bytes() const { return std::string_view(m_pBytes != nullptr ? m_pBytes : "", m_nLength); }

private:
    HGLOBAL m_hBlock;
    const char* m_pBytes = nullptr;
    UINT m_nLength = 0;
};

// A topic record: text, NUL, length byte, title, NUL.  The title is read
// only as far as the record goes.
bool ParseTopic(std::string_view record, DictionaryEntry* entry) {
    const size_t nul = record.find('\0');
    if (nul == std::string_view::npos) return false;
    entry->text = std::string(record.substr(0, nul));
    entry->title.clear();
    if (nul + 2 <= record.size()) {
        const std::string_view rest = record.substr(nul + 2);
        entry->title = std::string(rest.substr(0, rest.find('\0')));
    }
    return true;
}

}  // namespace

std::string LookupKey(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
    if (text.size() > kKeyText) return {};
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return {};
    return std::string(text);
}

std::string CompanionPath(std::string_view datPath, std::string_view extension) {
    std::string path(datPath);
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot >= nameStart) path.erase(dot);
    return path + std::string(extension);
}

CDictionaryBook::~CDictionaryBook() { Close(); }

void CDictionaryBook::Close() {
    if (m_state != BookState::Closed) DbCloseBook();
    m_state = BookState::Closed;
    m_strName.clear();
}

BookState CDictionaryBook::Open(const std::string& datPath) {
    Close();
    m_strPath = datPath;
    OFSTRUCT found;
    if (datPath.empty() || OpenFile(datPath.c_str(), &found, OF_EXIST) == HFILE_ERROR) return m_state;
    if (!EngineReady()) return m_state = BookState::Unreadable;
    // Open leaves the files opened before a failure open; the state keeps
    // Close closing them.
    m_state = BookState::Unreadable;
    const std::string ref = CompanionPath(datPath, ".ref"), idx = CompanionPath(datPath, ".idx");
    if (!DbOpenBook(datPath.c_str(), ref.c_str(), idx.c_str())) return m_state;
    // Every book has a name record; a book whose name cannot be read is
    // damaged through and through.
    CRecord name;
    const LONG at = DbFindKey(DB_HANDLE_IDX, "#BOOKNAME", nullptr);
    if (at == 0 || name.Read(DB_HANDLE_DAT, at) == 0) return m_state = BookState::Damaged;
    m_strName = std::string(name.Bytes().substr(0, name.Bytes().find('\0')));
    return m_state = BookState::Open;
}

LookupResult CDictionaryBook::Lookup(std::string_view text, std::vector<DictionaryEntry>* entries) const {
    entries->clear();
    if (m_state != BookState::Open) return LookupResult::NoBook;
    const std::string key = LookupKey(text);
    if (key.empty()) return LookupResult::NoKey;
    // A damaged index shows as an internal error of the engine, not as a
    // key that is missing.
    orpex_clear_internal_error();
    const LONG at = DbFindKey(DB_HANDLE_IDX, key.c_str(), nullptr);
    if (at == 0) return orpex_last_internal_error() != 0 ? LookupResult::Damaged : LookupResult::NotFound;

    // The topics the key leads to: through its reference record, or the
    // key's own record when it names a topic.
    std::vector<LONG> topics;
    CRecord record;
    const UINT refLength = record.Read(DB_HANDLE_REF, at);
    const CReferenceRecord references(record.Bytes().data(), refLength);
    if (refLength != 0 && references.IsWellFormed()) {
        CRecord referred;
        std::vector<uint32_t> seen;
        for (size_t i = 0; i < references.ReadableCount() && topics.size() < kMaxTopicsPerKey; ++i) {
            const uint32_t position = references.Position(i);
            if (std::find(seen.begin(), seen.end(), position) != seen.end()) continue;
            seen.push_back(position);
            if (position > 0x7FFFFFFFu || referred.Read(DB_HANDLE_DAT, static_cast<LONG>(position)) == 0) continue;
            std::string_view bytes = referred.Bytes();
            if (bytes.substr(0, 2) != kReferredMarker) continue;
            bytes.remove_prefix(2);
            const std::string topicKey(bytes.substr(0, bytes.find('\0')));
            if (topicKey.empty() || topicKey.size() > kKeyText) continue;
            if (const LONG topicAt = DbFindKey(DB_HANDLE_IDX, topicKey.c_str(), nullptr); topicAt != 0)
                topics.push_back(topicAt);
        }
    } else {
        topics.push_back(at);
    }

    for (const LONG topicAt : topics) {
        DictionaryEntry entry;
        if (record.Read(DB_HANDLE_DAT, topicAt) == 0 || !ParseTopic(record.Bytes(), &entry)) continue;
        entries->push_back(std::move(entry));
    }
    return entries->empty() ? LookupResult::Damaged : LookupResult::Found;
}

}  // namespace miruf

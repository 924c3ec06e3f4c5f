/*
 * Finds a named table in the expanded index, copies its keys and texts into two global memory
 * blocks, and later searches those blocks for a code. Loading runs from ExpandPackedFile or
 * ExpandPackedBytes through FindTableSlot to CopyTable, which checks the slot's numbers against
 * the data before copying. AppendExactMatch needs only the two blocks: it searches the sorted
 * keys, then follows the entry's offset into the text block. Both loaders zero the blocks first,
 * so after a failed load the key count reads 0 and lookups find nothing.
 */
#include "chinese/input/table_loader.h"

#include "chinese/input/packed_file.h"
#include "chinese/input/table_format.h"

#include <platform/kernel/memory.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavrin::input {
namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The binary search depends on this order matching that of the file: letters folded to lower case,
// bytes compared unsigned, and a prefix before the longer key, so "ni" sorts before "ni3".
int CompareNoCase(std::string_view a, std::string_view b) {
    std::size_t const n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto const ca = static_cast<unsigned char>(LowerAscii(a[i]));
        auto const cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Locks a block for the length of a scope.
class CBlockLock {
public:
    explicit CBlockLock(HGLOBAL block)
        : m_hBlock(block), m_pBytes(static_cast<BYTE*>(GlobalLock(block))), m_nSize(GlobalSize(block)) {}
    ~CBlockLock() {
        if (m_pBytes != nullptr) GlobalUnlock(m_hBlock);
    }
    CBlockLock(const CBlockLock&) = delete;
    CBlockLock& operator=(const CBlockLock&) = delete;

    BYTE* Bytes() const { return m_pBytes; }
    // Reads 0 when the lock failed, so a caller's size check also covers the null pointer.
    std::size_t Size() const { return m_pBytes != nullptr ? m_nSize : 0; }

private:
    HGLOBAL m_hBlock;
    BYTE* m_pBytes;
    std::size_t m_nSize;
};

void ZeroBlock(HGLOBAL block) {
    CBlockLock lock(block);
    if (lock.Bytes() != nullptr) std::memset(lock.Bytes(), 0, lock.Size());
}

bool CopyTable(const std::vector<BYTE>& index, const std::vector<BYTE>& text, const TableSlot& slot,
               HGLOBAL keyBlock, HGLOBAL textBlock) {
    if (slot.keyLength > kMaxKeyLength || slot.textLength > kMaxTextLength) return false;
    // The offset is tested first so that the subtraction cannot wrap. With 2000 bytes of index and
    // an offset of 1500, a length of 600 exceeds the 500 left and is refused.
    if (slot.keyOffset > index.size() || slot.keyLength > index.size() - slot.keyOffset) return false;
    if (slot.textOffset > text.size() || slot.textLength > text.size() - slot.textOffset) return false;
    CBlockLock keys(keyBlock);
    CBlockLock texts(textBlock);
    // The two extra bytes hold the length word stored in front of the text.
    if (keys.Size() < slot.keyLength || texts.Size() < std::size_t{slot.textLength} + 2) return false;
    // Clearing the whole block leaves nothing of an earlier table behind a shorter one.
    std::memset(keys.Bytes(), 0, keys.Size());
    std::memset(texts.Bytes(), 0, texts.Size());
    std::memcpy(keys.Bytes(), index.data() + slot.keyOffset, slot.keyLength);
    WriteWord(texts.Bytes(), slot.textLength);
    std::memcpy(texts.Bytes() + 2, text.data() + slot.textOffset, slot.textLength);
    return true;
}

bool LoadExpanded(const std::vector<BYTE>& index, const std::vector<BYTE>& text, std::string_view name,
                  HGLOBAL keyBlock, HGLOBAL textBlock) {
    TableSlot slot;
    return FindTableSlot(index, name, &slot) && CopyTable(index, text, slot, keyBlock, textBlock);
}

// The key of an entry: its bytes up to the NUL, at most kMaxKeyChars + 1 of
// them in a damaged entry that has no NUL in time.
std::string_view EntryKey(const BYTE* entry, bool* terminated) {
    auto const* chars = reinterpret_cast<const char*>(entry);
    std::size_t length = 0;
    while (length <= kMaxKeyChars && chars[length] != '\0') ++length;
    *terminated = length <= kMaxKeyChars;
    return std::string_view(chars, length);
}

}  // namespace

bool FindTableSlot(std::span<const BYTE> expandedIndex, std::string_view name, TableSlot* slot) {
    // The size check covers all 16 slots, so the loop reads entries without further bounds tests.
    if (expandedIndex.size() < kDirectorySize || name.empty() || name.size() > kMaxTableName) return false;
    for (std::size_t i = 0; i < kDirectorySlots; ++i) {
        const BYTE* entry = expandedIndex.data() + i * kSlotSize;
        auto const* chars = reinterpret_cast<const char*>(entry);
        std::size_t length = 0;
        while (length <= kMaxTableName && chars[length] != '\0') ++length;
        if (length > kMaxTableName) continue;  // no NUL in time: a damaged slot
        if (CompareNoCase(std::string_view(chars, length), name) != 0) continue;
        // The numbers start right after the NUL, so their place varies with the name and may be
        // unaligned; the byte-wise readers allow that. For "pinyin" they start at byte 7 of the
        // slot. A name of 19 characters puts them at 20 to 31, the last bytes of the slot.
        const BYTE* numbers = entry + length + 1;
        slot->textOffset = ReadDword(numbers);
        slot->keyOffset = ReadDword(numbers + 4);
        slot->textLength = ReadWord(numbers + 8);
        slot->keyLength = ReadWord(numbers + 10);
        return true;
    }
    return false;
}

bool LoadTable(LPCSTR indexFile, LPCSTR textFile, std::string_view name, HGLOBAL keyBlock, HGLOBAL textBlock) {
    ZeroBlock(keyBlock);
    ZeroBlock(textBlock);
    std::vector<BYTE> index;
    std::vector<BYTE> text;
    if (!ExpandPackedFile(indexFile, &index)) return false;
    TableSlot slot;
    // Looking up the name before expanding the text file spares that work for an unknown table.
    if (!FindTableSlot(index, name, &slot)) return false;
    if (!ExpandPackedFile(textFile, &text)) return false;
    return CopyTable(index, text, slot, keyBlock, textBlock);
}

bool LoadTableFromBytes(std::span<const BYTE> packedIndex, std::span<const BYTE> packedText,
                        std::string_view name, HGLOBAL keyBlock, HGLOBAL textBlock) {
    ZeroBlock(keyBlock);
    ZeroBlock(textBlock);
    std::vector<BYTE> index;
    std::vector<BYTE> text;
    return ExpandPackedBytes(packedIndex, &index) && ExpandPackedBytes(packedText, &text) &&
           LoadExpanded(index, text, name, keyBlock, textBlock);
}

// Returns whether the key exists, not whether text was added: a key with unusable text still gives
// true. The record is appended to, not cleared, so CPinyinMethod can collect five tones with five
// calls.
bool AppendExactMatch(HGLOBAL keyBlock, HGLOBAL textBlock, std::string_view code, CandidateRecord* record) {
    if (code.empty() || code.size() > kMaxKeyChars) return false;
    CBlockLock keys(keyBlock);
    CBlockLock texts(textBlock);
    if (keys.Size() < 2 || texts.Size() < 2) return false;

    // The stored count is capped by the block's size, and the division below drops a partial entry
    // at the end.
    std::size_t const entryBytes = std::min<std::size_t>(ReadWord(keys.Bytes()), keys.Size() - 2);
    std::size_t lo = 0;
    std::size_t hi = entryBytes / kKeyEntrySize;
    const BYTE* found = nullptr;
    bool terminated = false;
    // The range is half open, lo included and hi not. With N = 50 there are 5 entries, and the
    // first probe is entry 2, at byte 2 + 2 * 10 = 22 of the block.
    while (lo < hi) {
        std::size_t const mid = lo + (hi - lo) / 2;
        const BYTE* entry = keys.Bytes() + 2 + mid * kKeyEntrySize;
        int const order = CompareNoCase(EntryKey(entry, &terminated), code);
        if (order == 0) {
            found = entry;
            break;
        }
        if (order < 0) lo = mid + 1;
        else hi = mid;
    }
    if (found == nullptr) return false;
    if (!terminated) return true;  // a damaged entry has no offset to follow

    // The text lies between offset 2 and the length stored in front of it.
    std::size_t const textEnd = std::min<std::size_t>(std::size_t{ReadWord(texts.Bytes())} + 2, texts.Size());
    // The offset follows the key's NUL, so its place depends on the key's length: byte 4 of the
    // entry for "ni3", byte 8 for a key of seven characters.
    std::size_t at = ReadWord(found + code.size() + 1);
    if (at < 2) return true;
    // Steps over the repeated key and its separator. For "ni3" at offset 2 this gives 6, where any
    // padding spaces begin.
    at += code.size() + 1;
    while (at < textEnd && texts.Bytes()[at] == ' ') ++at;
    std::size_t end = at;
    while (end < textEnd && texts.Bytes()[end] != kCandidateEnd) ++end;
    if (end >= textEnd) return true;  // no CR before the end: nothing to trust
    // Append keeps whole characters only, so a long list is cut to at most 252 bytes.
    record->Append(std::string_view(reinterpret_cast<const char*>(texts.Bytes()) + at, end - at));
    return true;
}

}  // namespace tavrin::input

/*
 * Implements CString on top of one std::string, m_data, holding text in which a character is one
 * or two bytes long. Searches, most trims, reversal and replacement cut the text into characters
 * through ForEachChar, so they do not mistake half of a pair for a character of its own.
 * Positions, counts and lengths in the interface are bytes all the same, so an index need not fall
 * on a character boundary. Most edits of more than one byte build a new string and move it into
 * m_data at the end.
 */
#include <platform/framework/string.h>

#include <platform/kernel/strings.h>
#include <platform/user/resources.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One character of mixed text: its first byte and its length (1 or 2).
struct CharSpan {
    size_t first;
    size_t length;
};

// Where a walk may start so that it sees the characters at and after from:
// just after the last single byte below 0x80 before from (such a byte is
// always a character of its own, never half of a pair), else the start.
size_t SyncPoint(const char* text, size_t from) {
    for (size_t i = from; i > 0; --i)
        if (static_cast<unsigned char>(text[i - 1]) < 0x80) return i;
    return 0;
}

// Calls visit(span) for every character that begins at or after from, in
// order, until visit answers false; cut by the pairing rule of the kernel.
template <class VISIT>
void ForEachChar(const char* text, size_t size, size_t from, VISIT visit) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    bool previousWasDouble = false;
    // The walk starts at the sync point, not at from, because a byte at from may be the second
    // half of a pair. With 'A', a pair and 'B', and from = 2, it starts at byte 1, passes over the
    // pair unvisited since 1 < 2, and first visits 'B' at byte 3.
    for (size_t i = SyncPoint(text, std::min(from, size)); i < size;) {
        const size_t length = platform::kernel::MixedCharLength(bytes, i, size, previousWasDouble);
        if (i >= from && !visit(CharSpan{i, length})) return;
        previousWasDouble = length == 2;
        i += length;
    }
}

// The pointer and size are taken once, so visit must not change the length of text during the
// walk.
template <class VISIT>
void ForEachChar(const std::string& text, size_t from, VISIT visit) {
    ForEachChar(text.data(), text.size(), from, visit);
}

// Takes all the spans in advance, as offsets rather than pointers. They stay right while bytes are
// overwritten in place, but not once the length of the text changes.
std::vector<CharSpan> Characters(const std::string& text) {
    std::vector<CharSpan> chars;
    ForEachChar(text, 0, [&chars](CharSpan c) {
        chars.push_back(c);
        return true;
    });
    return chars;
}

// Whether the character text[span] occurs as a whole character of the set.
bool InSet(const std::string& text, CharSpan span, const char* set) {
    // A null set contains nothing: SpanIncluding then gives an empty string, SpanExcluding gives
    // the whole text, and the trims remove nothing.
    if (set == nullptr) return false;
    bool found = false;
    ForEachChar(set, std::strlen(set), 0, [&](CharSpan c) {
        // The lengths must agree before the bytes are compared, so a single byte never matches the
        // first half of a pair in the set.
        found = c.length == span.length && std::memcmp(set + c.first, text.data() + span.first, c.length) == 0;
        return !found;
    });
    return found;
}

// Must accept the same characters as kWhitespace: TrimRight() uses this test while TrimLeft() uses
// that list.
bool IsSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

constexpr char kWhitespace[] = " \t\r\n\v\f";

// Brings a signed argument into 0..upper. The sign is tested before the cast, since -1 as size_t
// would be a huge number and come out as upper instead of 0.
size_t Clamp(int value, size_t upper) {
    if (value < 0) return 0;
    return std::min(static_cast<size_t>(value), upper);
}

}  // namespace

// A null pointer gives an empty string; std::string itself must not be given null.
CString::CString(LPCSTR text) {
    if (text != nullptr) m_data = text;
}

// Takes at most length bytes but stops at a terminator, so ("abc", 10) gives three bytes. The text
// needs no terminator if length bytes are readable.
CString::CString(LPCSTR text, int length) {
    if (text != nullptr && length > 0) m_data.assign(text, strnlen(text, static_cast<size_t>(length)));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0) m_data.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(LPCSTR text) {
    if (text == nullptr) m_data.clear();
    else m_data = text;  // std::string copes with text pointing into m_data
    return *this;
}

CString& CString::operator=(char ch) {
    m_data.assign(1, ch);
    return *this;
}

// An index outside the text reads as '\0', and SetAt ignores one, so neither can reach past the
// end or make the string longer.
char CString::GetAt(int index) const {
    return index >= 0 && index < GetLength() ? m_data[static_cast<size_t>(index)] : '\0';
}

void CString::SetAt(int index, char ch) {
    if (index >= 0 && index < GetLength()) m_data[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text) {
    m_data += text.m_data;
    return *this;
}

CString& CString::operator+=(LPCSTR text) {
    if (text != nullptr) m_data += text;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_data += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, LPCSTR b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(LPCSTR a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, char b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(char a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

// Compares bytes up to the first terminator, with null counting as empty. The result is cut down
// to -1, 0 or 1 because strcmp promises only a sign.
int CString::Compare(LPCSTR text) const {
    const int result = std::strcmp(m_data.c_str(), text != nullptr ? text : "");
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCSTR text) const {
    const int result = lstrcmpi(m_data.c_str(), text != nullptr ? text : "");
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// The full length is more than can remain after first; the other overload cuts it down to the rest
// of the text.
CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    // The start is clamped first so that size - start cannot wrap below zero. For "hello", Mid(3,
    // 10) gives start 3 and length min(10, 2) = 2, hence "lo".
    const size_t start = Clamp(first, m_data.size());
    const size_t length = Clamp(count, m_data.size() - start);
    return CString(m_data.substr(start, length));
}

CString CString::Left(int count) const { return CString(m_data.substr(0, Clamp(count, m_data.size()))); }

CString CString::Right(int count) const {
    const size_t length = Clamp(count, m_data.size());
    return CString(m_data.substr(m_data.size() - length));
}

// end moves past each accepted character and stays put at the first one not in the set: "12ab"
// with the digits as set stops at 'a' with end = 2 and gives "12".
CString CString::SpanIncluding(LPCSTR charSet) const {
    size_t end = 0;
    for (const CharSpan c : Characters(m_data)) {
        if (!InSet(m_data, c, charSet)) break;
        end = c.first + c.length;
    }
    return CString(m_data.substr(0, end));
}

CString CString::SpanExcluding(LPCSTR charSet) const {
    size_t end = 0;
    for (const CharSpan c : Characters(m_data)) {
        if (InSet(m_data, c, charSet)) break;
        end = c.first + c.length;
    }
    return CString(m_data.substr(0, end));
}

// Converts in place over a byte count, so the length of the text stays as it was.
void CString::MakeUpper() {
    if (!m_data.empty()) AnsiUpperBuff(m_data.data(), static_cast<UINT>(m_data.size()));
}

void CString::MakeLower() {
    if (!m_data.empty()) AnsiLowerBuff(m_data.data(), static_cast<UINT>(m_data.size()));
}

// Reverses the order of the characters, not of the bytes: each span is appended with its bytes in
// their old order, so 'a', pair, 'b' becomes 'b', the same pair, 'a'.
void CString::MakeReverse() {
    const std::vector<CharSpan> chars = Characters(m_data);
    std::string reversed;
    reversed.reserve(m_data.size());
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) reversed.append(m_data, it->first, it->length);
    m_data = std::move(reversed);
}

// The searches only match whole characters: a byte or a pair never matches
// the second byte of one character together with the first of the next.
int CString::Find(char ch, int start) const {
    // found is both the result and the stop signal: the visitor answers false as soon as it is no
    // longer negative. A negative start searches from 0, and one past the end finds nothing.
    int found = -1;
    ForEachChar(m_data, Clamp(start, m_data.size()), [&](CharSpan c) {
        if (c.length == 1 && m_data[c.first] == ch) found = static_cast<int>(c.first);
        return found < 0;
    });
    return found;
}

int CString::Find(LPCSTR text, int start) const {
    if (text == nullptr) return -1;
    if (start < 0) start = 0;
    // A start equal to the size is allowed, so that empty text is found there; anything beyond is
    // a miss.
    if (static_cast<size_t>(start) > m_data.size()) return -1;
    const size_t length = std::strlen(text);
    if (length == 0) return start;
    int found = -1;
    ForEachChar(m_data, static_cast<size_t>(start), [&](CharSpan c) {
        // compare cuts the range at the end of m_data, so a tail shorter than text is unequal
        // rather than an overrun.
        if (m_data.compare(c.first, length, text) == 0) found = static_cast<int>(c.first);
        return found < 0;
    });
    return found;
}

// Walks forward even though the last match is wanted, because character boundaries can only be
// told from what comes before. The visitor never stops the walk, and later matches overwrite
// earlier ones.
int CString::ReverseFind(char ch) const {
    int found = -1;
    ForEachChar(m_data, 0, [&](CharSpan c) {
        if (c.length == 1 && m_data[c.first] == ch) found = static_cast<int>(c.first);
        return true;
    });
    return found;
}

int CString::FindOneOf(LPCSTR charSet) const {
    int found = -1;
    ForEachChar(m_data, 0, [&](CharSpan c) {
        if (InSet(m_data, c, charSet)) found = static_cast<int>(c.first);
        return found < 0;
    });
    return found;
}

void CString::TrimLeft() { TrimLeft(kWhitespace); }

void CString::TrimLeft(char ch) {
    // The set has to be a terminated string. If ch is '\0' the set is empty and nothing is
    // trimmed.
    const char set[2] = {ch, '\0'};
    TrimLeft(set);
}

void CString::TrimLeft(LPCSTR charSet) {
    // Starting at the full size means that text made up wholly of set characters is erased
    // completely.
    size_t begin = m_data.size();
    for (const CharSpan c : Characters(m_data)) {
        if (!InSet(m_data, c, charSet)) {
            begin = c.first;
            break;
        }
    }
    m_data.erase(0, begin);
}

void CString::TrimRight() {
    // Whitespace is ASCII and no byte of a double-byte character is, so
    // bytes can be looked at one by one from the end.
    size_t end = m_data.size();
    while (end > 0 && IsSpace(m_data[end - 1])) --end;
    m_data.resize(end);
}

void CString::TrimRight(char ch) {
    const char set[2] = {ch, '\0'};
    TrimRight(set);
}

// Remembers the end of the last character that is not in the set, going forward to keep pairs
// whole. "ab--" with "-" gives end = 2; if every character is in the set, end stays 0 and the
// string becomes empty.
void CString::TrimRight(LPCSTR charSet) {
    size_t end = 0;
    for (const CharSpan c : Characters(m_data))
        if (!InSet(m_data, c, charSet)) end = c.first + c.length;
    m_data.resize(end);
}

void CString::Format(LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void CString::FormatV(LPCSTR format, va_list arguments) {
    m_data.clear();
    if (format == nullptr) return;
    va_list measure;
    // vsnprintf uses up the argument list it is given, so the measuring pass runs on a copy and
    // the writing pass on the original.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // Covers both a formatting error (negative) and empty output; either way the string stays
    // empty.
    if (length <= 0) return;
    // The extra byte is for the terminator that vsnprintf writes; the resize below drops it again.
    // A result of "1234" measures 4, is written into 5 bytes and is kept as 4.
    std::string result(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(result.data(), result.size(), format, arguments);
    result.resize(static_cast<size_t>(length));
    m_data = std::move(result);
}

BOOL CString::LoadString(UINT id) {
    // The resource call copies what fits; grow until the string did fit.
    for (int size = 256; size <= 65536; size *= 2) {
        std::string buffer(static_cast<size_t>(size), '\0');
        const int length = ::LoadString(nullptr, id, buffer.data(), size);
        if (length <= 0) {
            m_data.clear();
            return FALSE;
        }
        // A length of size - 1 may be an exact fit or a cut string, so it counts as cut: 255 bytes
        // in the 256-byte buffer lead to another try with 512. Text that still fills the largest
        // buffer is a failure and leaves the string empty.
        if (length < size - 1) {
            buffer.resize(static_cast<size_t>(length));
            m_data = std::move(buffer);
            return TRUE;
        }
    }
    m_data.clear();
    return FALSE;
}

// Grows the text to minLength if needed but never shrinks it. The zero padding counts towards
// GetLength() until ReleaseBuffer sets the real length, and the pointer holds only until the
// string is next changed.
LPSTR CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) m_data.resize(static_cast<size_t>(minLength), '\0');
    return m_data.data();
}

void CString::ReleaseBuffer(int newLength) {
    // A negative length means up to the first terminator, bounded by the size in case the caller
    // filled the whole buffer. After GetBuffer(100) and a write of "abc" to an empty string, this
    // leaves 3 bytes. An explicit length can only shorten the text.
    if (newLength < 0) m_data.resize(strnlen(m_data.data(), m_data.size()));
    else m_data.resize(std::min(static_cast<size_t>(newLength), m_data.size()));
}

LPSTR CString::GetBufferSetLength(int newLength) {
    m_data.resize(newLength > 0 ? static_cast<size_t>(newLength) : 0u, '\0');
    return m_data.data();
}

int CString::Replace(char oldChar, char newChar) {
    int count = 0;
    for (const CharSpan c : Characters(m_data)) {
        if (c.length == 1 && m_data[c.first] == oldChar) {
            // One byte replaces one byte, so the spans taken before the loop remain valid.
            m_data[c.first] = newChar;
            ++count;
        }
    }
    return count;
}

// Scans the old text only, so inserted text is not searched again. copied is the offset just after
// the last match: "aaa" with "aa" to "b" matches at 0, skips byte 1, finds no match at byte 2 and
// appends the tail, giving "ba" and a count of 1. m_data is untouched until the end, so both
// arguments may point into it. A null newText deletes the matches.
int CString::Replace(LPCSTR oldText, LPCSTR newText) {
    if (oldText == nullptr || *oldText == '\0') return 0;
    const size_t oldLength = std::strlen(oldText);
    const char* replacement = newText != nullptr ? newText : "";
    std::string result;
    int count = 0;
    size_t copied = 0;
    for (const CharSpan c : Characters(m_data)) {
        if (c.first < copied) continue;  // inside a match already replaced
        if (m_data.compare(c.first, oldLength, oldText) == 0) {
            result.append(m_data, copied, c.first - copied);
            result += replacement;
            copied = c.first + oldLength;
            ++count;
        }
    }
    if (count == 0) return 0;
    result.append(m_data, copied, std::string::npos);
    m_data = std::move(result);
    return count;
}

int CString::Remove(char ch) {
    std::string result;
    result.reserve(m_data.size());
    int count = 0;
    for (const CharSpan c : Characters(m_data)) {
        if (c.length == 1 && m_data[c.first] == ch) ++count;
        else result.append(m_data, c.first, c.length);
    }
    m_data = std::move(result);
    return count;
}

// Returns the new length. A negative index inserts at the front and one past the end appends,
// unlike Delete, which ignores an index outside the text.
int CString::Insert(int index, char ch) {
    m_data.insert(Clamp(index, m_data.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCSTR text) {
    if (text != nullptr) {
        const std::string copy(text);  // text may point into this string
        m_data.insert(Clamp(index, m_data.size()), copy);
    }
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index >= 0 && count > 0 && index < GetLength())
        m_data.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

// CString: a byte string.  Text is GB2312 mixed with Windows-1252 single
// bytes and is never converted; lengths and indices are in bytes.  Storage
// is always NUL-terminated, so the string converts to LPCSTR.  Positions
// and counts out of range are clamped, never read or written past the end.
#ifndef PLATFORM_FRAMEWORK_STRING_H
#define PLATFORM_FRAMEWORK_STRING_H

#include <platform/types.h>

#include <compare>
#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCSTR text);  // null gives the empty string
    CString(LPCSTR text, int length);  // at most length bytes, up to a NUL
    explicit CString(char ch, int repeat = 1);
    explicit CString(const std::string& text) : m_data(text) {}
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR text);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_data.size()); }
    BOOL IsEmpty() const { return m_data.empty() ? TRUE : FALSE; }
    void Empty() { m_data.clear(); }

    // Out-of-range indices read as NUL and are ignored by SetAt.
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator LPCSTR() const { return m_data.c_str(); }
    LPCSTR GetString() const { return m_data.c_str(); }
    const std::string& Str() const { return m_data; }

    CString& operator+=(const CString& text);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Byte-wise comparisons (unsigned bytes, as strcmp); null counts as "".
    friend bool operator==(const CString& a, const CString& b) { return a.m_data == b.m_data; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.Compare(b) <=> 0; }
    friend std::strong_ordering operator<=>(const CString& a, LPCSTR b) { return a.Compare(b) <=> 0; }

    int Compare(LPCSTR text) const;
    int CompareNoCase(LPCSTR text) const;  // lstrcmpi: double-byte characters are not folded
    int Collate(LPCSTR text) const { return Compare(text); }

    // Substrings; first and count are clamped to the string.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    // The leading run of bytes that are (are not) in the set.
    CString SpanIncluding(LPCSTR charSet) const;
    CString SpanExcluding(LPCSTR charSet) const;

    // Case of single-byte characters only (AnsiUpper/AnsiLower).
    void MakeUpper();
    void MakeLower();
    // Reverses the characters; a double-byte character keeps its byte order.
    void MakeReverse();

    // Byte index of the first match at or after start, or -1.
    int Find(char ch) const { return Find(ch, 0); }
    int Find(char ch, int start) const;
    int Find(LPCSTR text) const { return Find(text, 0); }
    int Find(LPCSTR text, int start) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR charSet) const;

    // Whitespace (space, tab, CR, LF, VT, FF), or the given characters.
    void TrimLeft();
    void TrimLeft(char ch);
    void TrimLeft(LPCSTR charSet);
    void TrimRight();
    void TrimRight(char ch);
    void TrimRight(LPCSTR charSet);

    // printf formatting of any length.
    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR format, va_list arguments) __attribute__((format(printf, 2, 0)));
    // The string resource id; FALSE (string left empty) when there is none.
    BOOL LoadString(UINT id);

    // Direct access: GetBuffer makes room for at least minLength bytes plus
    // a NUL and answers the storage; ReleaseBuffer(-1) takes the length up
    // to the first NUL, ReleaseBuffer(n) cuts to n bytes (clamped).
    LPSTR GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    LPSTR GetBufferSetLength(int newLength);

    // Edits; each answers a count or the new length.
    int Replace(char oldChar, char newChar);
    int Replace(LPCSTR oldText, LPCSTR newText);  // empty oldText replaces nothing
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, LPCSTR text);
    int Delete(int index, int count = 1);

private:
    std::string m_data;
};

#endif

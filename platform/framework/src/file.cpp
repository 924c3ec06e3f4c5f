/*
 * Wraps the platform's _lopen family of calls in an object that owns one file handle and remembers
 * its path. The handle equals hFileNull whenever no file is open, and the operations check for
 * that first, so they fail quietly instead of using a bad handle. Errors come back as return
 * values: FALSE, -1, or 0 for counts and positions. Open closes what was open before, and the
 * destructor closes the rest.
 */
#include <platform/framework/file.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

constexpr UINT kAccessMask = 0x0003;

// OF_EXIST opens the file and closes it again, so no handle is left to release.
bool Exists(LPCSTR path) {
    OFSTRUCT info;
    return OpenFile(path, &info, OF_EXIST) != HFILE_ERROR;
}

}  // namespace

CFile::~CFile() { Close(); }

BOOL CFile::Open(LPCSTR path, UINT openFlags) {
    Close();
    if (path == nullptr || *path == '\0') return FALSE;
    const int access = static_cast<int>(openFlags & kAccessMask);
    // Without modeCreate the file must exist. With it, modeNoTruncate keeps an existing file's
    // contents and opens it for reading and writing whatever access was asked for; otherwise the
    // file is created or emptied.
    if ((openFlags & modeCreate) == 0) m_hFile = _lopen(path, access);
    else if ((openFlags & modeNoTruncate) != 0 && Exists(path)) m_hFile = _lopen(path, OF_READWRITE);
    else m_hFile = _lcreat(path, 0);
    if (m_hFile == HFILE_ERROR) {
        m_hFile = hFileNull;
        return FALSE;
    }
    m_strFilePath = path;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!IsOpen() || buffer == nullptr || count == 0) return 0;
    const UINT read = _lread(m_hFile, buffer, count);
    // An error gives 0, the same as the end of the file.
    return read == static_cast<UINT>(HFILE_ERROR) ? 0 : read;
}

BOOL CFile::Write(const void* buffer, UINT count) {
    if (!IsOpen()) return FALSE;
    // _lwrite with a count of 0 would cut the file: nothing to do instead.
    if (count == 0) return TRUE;
    if (buffer == nullptr) return FALSE;
    // A short write, as on a full disk, counts as failure although part of the data may have been
    // written.
    return _lwrite(m_hFile, buffer, count) == count ? TRUE : FALSE;
}

LONG CFile::Seek(LONG offset, UINT from) {
    if (!IsOpen() || from > end) return -1;
    const LONG position = _llseek(m_hFile, offset, static_cast<int>(from));
    return position == HFILE_ERROR ? -1 : position;
}

DWORD CFile::SeekToEnd() {
    const LONG position = Seek(0, end);
    return position < 0 ? 0 : static_cast<DWORD>(position);
}

DWORD CFile::GetPosition() const {
    if (!IsOpen()) return 0;
    const LONG position = _llseek(m_hFile, 0, FILE_CURRENT);
    return position < 0 ? 0 : static_cast<DWORD>(position);
}

DWORD CFile::GetLength() const {
    if (!IsOpen()) return 0;
    // The length is found by seeking to the end and back, so the position is the same afterwards.
    const LONG here = _llseek(m_hFile, 0, FILE_CURRENT);
    const LONG length = _llseek(m_hFile, 0, FILE_END);
    if (here >= 0) _llseek(m_hFile, here, FILE_BEGIN);
    return length < 0 ? 0 : static_cast<DWORD>(length);
}

BOOL CFile::SetLength(DWORD length) {
    // Positions are signed 32-bit values, so a greater length could not be reached by a seek.
    if (!IsOpen() || length > 0x7FFFFFFFu) return FALSE;
    const LONG here = _llseek(m_hFile, 0, FILE_CURRENT);
    const DWORD oldLength = GetLength();
    BOOL ok = FALSE;
    if (length < oldLength) {
        // A write of no bytes cuts the file at the position.
        ok = _llseek(m_hFile, static_cast<LONG>(length), FILE_BEGIN) >= 0 &&
             _lwrite(m_hFile, nullptr, 0) != static_cast<UINT>(HFILE_ERROR);
    } else if (length > oldLength) {
        const char zero = 0;
        // One byte written at the last place extends the file: to grow from 10 to 100, it goes to
        // position 99.
        ok = _llseek(m_hFile, static_cast<LONG>(length - 1), FILE_BEGIN) >= 0 && _lwrite(m_hFile, &zero, 1) == 1;
    } else {
        ok = TRUE;
    }
    // The old position is restored even when the file is now shorter than that.
    if (here >= 0) _llseek(m_hFile, here, FILE_BEGIN);
    return ok;
}

// May be called repeatedly; a closed file only has its fields reset.
void CFile::Close() {
    if (IsOpen()) _lclose(m_hFile);
    m_hFile = hFileNull;
    m_strFilePath.Empty();
}

CString CFile::GetFileName() const {
    const LPCSTR path = m_strFilePath;
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return CString(name);
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // A dot in first place is not taken for an extension: ".profile" stays whole, while "a.tar.gz"
    // becomes "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFile::Remove(LPCSTR path) {
    if (path == nullptr || *path == '\0') return FALSE;
    OFSTRUCT info;
    return OpenFile(path, &info, OF_DELETE) != HFILE_ERROR ? TRUE : FALSE;
}

// CFile: a file opened through the kernel's _lopen family.  Failures are
// answered as values (FALSE, 0 or -1), never thrown.  An open CFile closes
// its file when destroyed.
#ifndef PLATFORM_FRAMEWORK_FILE_H
#define PLATFORM_FRAMEWORK_FILE_H

#include <platform/framework/object.h>
#include <platform/framework/string.h>
#include <platform/kernel/files.h>

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)

    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,      // create, or truncate an existing file
        modeNoTruncate = 0x2000,  // with modeCreate: keep an existing file as it is
        typeText = 0x4000,        // accepted; files are always binary
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr HFILE hFileNull = HFILE_ERROR;

    CFile() = default;
    // Adopts an open handle (closed by the destructor).
    explicit CFile(HFILE file) : m_hFile(file) {}
    // Opens; check IsOpen() afterwards.
    CFile(LPCSTR path, UINT openFlags) { Open(path, openFlags); }
    ~CFile() override;

    HFILE m_hFile = hFileNull;

    BOOL Open(LPCSTR path, UINT openFlags);
    BOOL IsOpen() const { return m_hFile != hFileNull ? TRUE : FALSE; }
    // The bytes read (0 at the end or on failure).
    UINT Read(void* buffer, UINT count);
    // TRUE when all count bytes were written.
    BOOL Write(const void* buffer, UINT count);
    // The new position, or -1.
    LONG Seek(LONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd();
    DWORD GetLength() const;  // 0 when not open
    DWORD GetPosition() const;
    // Cuts or extends the file (the position stays where it was).
    BOOL SetLength(DWORD length);
    void Flush() {}
    void Close();
    void Abort() { Close(); }

    CString GetFilePath() const { return m_strFilePath; }
    // The last component of the path (after "/" or "\").
    CString GetFileName() const;
    // The file name without its extension.
    CString GetFileTitle() const;

    static BOOL Remove(LPCSTR path);

private:
    CString m_strFilePath;
};

#endif

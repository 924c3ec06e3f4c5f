// The open and save dialogs: our own modal dialog (no desktop dialog) that
// lists the files of a folder matching the chosen file type, lets the user
// browse folders, and checks the chosen name.
//
// Two ways in: the system-style calls GetOpenFileName/GetSaveFileName over
// an OPENFILENAME record, and the framework class CFileDialog, which keeps
// such a record in m_ofn.  Dialog layout:
//
//   File Name: [edit 1152]        Directories:  <folder, static 1088>
//   [files list 1120]             [folders list 1121: "[..]", "[sub]"]   [OK] [Cancel] [Help 1038]
//   List Files of Type: [drop-down list 1136]
//
// Typing a folder or a pattern ("*.srt", "books/*.dat") in the name box
// and pressing Enter goes there or lists by it; Enter or a double click in
// the folders list opens that folder; a double click on a file chooses it.
#ifndef PLATFORM_FRAMEWORK_FILE_DIALOG_H
#define PLATFORM_FRAMEWORK_FILE_DIALOG_H

#include <platform/framework/object.h>
#include <platform/framework/string.h>
#include <platform/user/user_defs.h>

// OPENFILENAME flags.
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;

// Control ids of the dialog, for tests and for code that drives it.
inline constexpr int kFileDlgNameEdit = 1152;
inline constexpr int kFileDlgFileList = 1120;
inline constexpr int kFileDlgFolderList = 1121;
inline constexpr int kFileDlgTypeCombo = 1136;
inline constexpr int kFileDlgFolderText = 1088;
inline constexpr int kFileDlgHelp = 1038;

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    // Pairs of NUL-terminated strings (description, patterns separated by
    // ';'), ended by an empty string.
    LPCSTR lpstrFilter = nullptr;
    DWORD nFilterIndex = 0;       // 1-based; 0 means the first; updated on OK
    LPSTR lpstrFile = nullptr;    // in: initial name; out: the full path
    DWORD nMaxFile = 0;           // size of lpstrFile with its NUL
    LPSTR lpstrFileTitle = nullptr;  // out: the name without its folder (may be null)
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;  // null: the folder of lpstrFile, else the current one
    LPCSTR lpstrTitle = nullptr;       // null: "Open" or "Save As"
    DWORD Flags = 0;
    WORD nFileOffset = 0;     // out: offset of the name in lpstrFile
    WORD nFileExtension = 0;  // out: offset of the extension (after the dot), 0 when none
    LPCSTR lpstrDefExt = nullptr;  // appended (with a dot) to a name typed without extension
    LPARAM lCustData = 0;
};

// TRUE when the user chose a file (and it fitted lpstrFile); FALSE for
// Cancel or a buffer too small.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

class CWnd;

class CFileDialog : public CObject {
public:
    // filter uses '|' between parts and "||" at the end:
    // "TAVRIN Files (*.dat)|*.dat|All Files (*.*)|*.*||".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                         CWnd* parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK or IDCANCEL.
    virtual int DoModal();

    CString GetPathName() const;   // "/books/poems.dat"
    CString GetFileName() const;   // "poems.dat"
    CString GetFileExt() const;    // "dat"
    CString GetFileTitle() const;  // "poems"

    // Set Flags, lpstrInitialDir, lpstrTitle, nFilterIndex before DoModal;
    // lpstrFile, lpstrFileTitle and lpstrFilter point into this object
    // unless the caller points them elsewhere.
    OPENFILENAME m_ofn;

private:
    BOOL m_bOpenFileDialog;
    HWND m_hWndParent = nullptr;
    char m_szFileName[1024] = {};
    char m_szFileTitle[256] = {};
    CString m_strFilter;  // the '|' filter with NULs in place of the bars
    CString m_strDefExt;
};

#endif

/*
 * Holds the notes text and moves it between memory and text files. Creating or opening a document
 * replaces the text and then tells the views to reload it.
 */
#include "demo_document.h"

#include <vector>

IMPLEMENT_DYNCREATE(CDemoDoc, CDocument)

BOOL CDemoDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    m_strText = "Welcome to the TAVRIN platform demo.\r\n"
                "Everything you see is drawn by our own window system.\r\n";
    UpdateAllViews(nullptr);
    return TRUE;
}

BOOL CDemoDoc::OnOpenDocument(LPCSTR lpszPathName) {
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeRead)) return FALSE;
    const auto length = file.GetLength();
    // A refused file leaves the current text untouched, since m_strText is assigned only after
    // reading.
    if (length > kMaxTextBytes) return FALSE;
    std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
    const UINT read = file.Read(bytes.data(), static_cast<UINT>(length));
    // Lines end in CR LF in the edit; files from this desktop use LF alone.
    CString text;
    for (UINT i = 0; i < read; ++i) {
        const char c = bytes[i];
        if (c == '\0') break;
        // A lone LF gains a CR, so "a\nb" becomes "a\r\nb", while an existing CR LF pair stays as
        // it is. The test for i == 0 keeps bytes[i - 1] inside the buffer.
        if (c == '\n' && (i == 0 || bytes[i - 1] != '\r')) text += '\r';
        text += c;
    }
    m_strText = text;
    UpdateAllViews(nullptr);
    return TRUE;
}

BOOL CDemoDoc::WriteTextFile(LPCSTR lpszPathName, const CString& text) {
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    return file.Write(static_cast<LPCSTR>(text), static_cast<UINT>(text.GetLength()));
}

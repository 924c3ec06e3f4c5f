// CDemoDoc: the demo's document, a piece of text shown in the notes pane.
// A new document holds a greeting; opening a file reads its text.
#ifndef TOOLS_DEMO_DEMO_DOCUMENT_H
#define TOOLS_DEMO_DEMO_DOCUMENT_H

#include <platform/framework/framework.h>

class CDemoDoc : public CDocument {
    DECLARE_DYNCREATE(CDemoDoc)

public:
    // Files longer than this are refused: the notes pane is a small edit.
    static constexpr UINT kMaxTextBytes = 60000;

    const CString& GetText() const { return m_strText; }
    void SetText(const CString& text) { m_strText = text; }

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    // Writes text to the file; FALSE when it cannot be written.
    static BOOL WriteTextFile(LPCSTR lpszPathName, const CString& text);

private:
    CString m_strText;
};

#endif

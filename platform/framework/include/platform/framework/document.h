// CDocument: the data a program shows, apart from the views that show it.
// A document lives from its template's first OpenDocumentFile until it is
// closed (OnCloseDocument, e.g. when the main frame closes) or its template
// is destroyed.  Documents here are read-only: nothing is saved, and
// SaveModified always lets a frame close.
#ifndef PLATFORM_FRAMEWORK_DOCUMENT_H
#define PLATFORM_FRAMEWORK_DOCUMENT_H

#include <platform/framework/cmd_target.h>
#include <platform/framework/collections.h>
#include <platform/framework/string.h>

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument();
    ~CDocument() override;  // detaches the views and leaves the template

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);  // also updates the frames' captions
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path, the title (the file's name) and, with bAddToMRU, the
    // application's recent-file list.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Views register themselves when created with a CCreateContext naming
    // this document, and leave when destroyed.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& rPosition) const;
    // Calls OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // Clears the document's data (the default does nothing).
    virtual void DeleteContents();
    // A new, empty document (the file-new command): DeleteContents and no
    // path.  FALSE stops the command.
    virtual BOOL OnNewDocument();
    // Load the file (the default: DeleteContents, TRUE).  FALSE tells the
    // template that nothing was opened: it keeps the document as it was and
    // tells the user, unless the document told them why itself (see
    // NoteFailureReported).  A document that sets its own path name here
    // keeps the title it chose; the template sets the path only otherwise.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    // Destroys the frames showing this document, DeleteContents, and deletes
    // the document when m_bAutoDelete.
    virtual void OnCloseDocument();
    virtual BOOL SaveModified() { return TRUE; }
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void OnChangedViewList();
    // Sends the command to the document's own map.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;

protected:
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    CPtrList m_viewList;
    BOOL m_bModified = FALSE;

    // The caption of every frame showing a view of this document.
    void UpdateFrameCounts();
    // Called by an OnOpenDocument that failed after showing its own
    // message: the template then shows no second, generic one.
    void NoteFailureReported() { m_bFailureReported = TRUE; }
    BOOL m_bFailureReported = FALSE;

    friend class CDocTemplate;
    friend class CSingleDocTemplate;
};

#endif

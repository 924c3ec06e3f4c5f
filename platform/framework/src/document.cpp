// CDocument: title, path, views and the open/close protocol.
#include <platform/framework/document.h>

#include <platform/framework/doc_template.h>
#include <platform/framework/frame_wnd.h>
#include <platform/framework/view.h>
#include <platform/framework/win_app.h>

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() = default;

CDocument::~CDocument() {
    // Views outliving their document (the template went first) must not
    // call back into it.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;) {
        auto* view = static_cast<CView*>(m_viewList.GetNext(pos));
        // The pointer is cleared directly instead of through RemoveView, which would call
        // OnChangedViewList and update frame titles in the middle of destruction.
        view->m_pDocument = nullptr;
    }
    m_viewList.RemoveAll();
    if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle != nullptr ? lpszTitle : "";
    // The frames show the title, so each change has to be passed on to them.
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
    m_strPathName = lpszPathName != nullptr ? lpszPathName : "";
    // The title is the file's name: after the last "/" (or "\", for names
    // that came from elsewhere).
    const int slash = std::max(m_strPathName.ReverseFind('/'), m_strPathName.ReverseFind('\\'));
    // For "/docs/a.txt" the last separator is at 5 and the title is "a.txt". Without a separator
    // slash is -1, and Mid(0) takes the whole name.
    SetTitle(m_strPathName.Mid(slash + 1));
    if (bAddToMRU && !m_strPathName.IsEmpty()) {
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
    }
}

void CDocument::AddView(CView* pView) {
    // A view already in this document is left alone, so the list holds no duplicates.
    if (pView == nullptr || pView->m_pDocument == this) return;
    // A view belongs to one document at a time; it leaves the old list before it joins this one.
    if (pView->m_pDocument != nullptr) pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    if (pView == nullptr || pView->m_pDocument != this) return;
    if (POSITION pos = m_viewList.Find(pView)) m_viewList.RemoveAt(pos);
    // Cleared before the notification, so OnChangedViewList sees list and view in agreement.
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }

// Returns the view at the position and moves the position on; it becomes null after the last view,
// which is what ends the callers' loops.
CView* CDocument::GetNextView(POSITION& rPosition) const {
    if (rPosition == nullptr) return nullptr;
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* view = GetNextView(pos);
        // The sender has normally drawn its own change already. A null sender updates all views.
        // The position has moved on by now, so a view may take itself off the list here.
        if (view != pSender) view->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    // Comes after DeleteContents, since an override that empties the data may mark the document as
    // changed.
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Reads nothing from the path: it only clears the old contents and the changed mark. An override
// does the loading and returns FALSE to report failure.
BOOL CDocument::OnOpenDocument(LPCSTR) {
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // The frames go first (each destroys its views, which leave the list);
    // the document must survive that even when it would delete itself.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // Handles are collected instead of pointers, because destroying one frame may delete others; a
    // handle whose object is gone simply finds none below.
    std::vector<HWND> frames;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* view = GetNextView(pos);
        CFrameWnd* frame = view->GetParentFrame();
        // Several views can share a frame, which must be destroyed only once.
        if (frame != nullptr && std::find(frames.begin(), frames.end(), frame->m_hWnd) == frames.end())
            frames.push_back(frame->m_hWnd);
    }
    for (HWND frame : frames) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(frame)) wnd->DestroyWindow();
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // The object may be gone after this, so neither this function nor its caller may touch the
    // document afterwards.
    if (m_bAutoDelete) delete this;
}

// FALSE keeps the frame open, for instance when the user cancels the question about saving.
BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

void CDocument::OnChangedViewList() { UpdateFrameCounts(); }

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::UpdateFrameCounts() {
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* view = GetNextView(pos);
        // A view whose window is not made yet, or already gone, has no frame to look up.
        if (view->m_hWnd == nullptr) continue;
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
    }
}

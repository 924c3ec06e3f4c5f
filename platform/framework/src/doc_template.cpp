// Document templates: the document strings and the single-document
// open protocol.
#include <platform/framework/doc_template.h>

#include <platform/framework/document.h>
#include <platform/framework/frame_wnd.h>
#include <platform/framework/view.h>
#include <platform/framework/win_app.h>

#include <algorithm>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

namespace {
CString LoadResourceString(UINT id) {
    std::vector<char> buffer(1024, '\0');
    // A missing resource gives length 0 and so an empty string. The buffer holds 1023 characters
    // and the terminator; longer text is cut.
    const int length = ::LoadString(AfxGetInstanceHandle(), id, buffer.data(), static_cast<int>(buffer.size()));
    return CString(buffer.data(), std::max(length, 0));
}
}  // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass),
      m_strDocStrings(LoadResourceString(nIDResource)) {}

CDocTemplate::~CDocTemplate() = default;

// The resource is one string with parts separated by newlines, and index counts them from 0. FALSE
// means the part is missing or empty; rString is empty in both cases.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    // The strings may have been registered after the template was made.
    const CString strings = m_strDocStrings.IsEmpty() ? LoadResourceString(m_nIDResource) : m_strDocStrings;
    const std::string all = static_cast<LPCSTR>(strings);
    size_t start = 0;
    // Each turn steps over one newline. For "Main\nUntitled\nText" and index 1, start moves from 0
    // to 5 and the part read is "Untitled".
    for (int part = 0; part < static_cast<int>(index); ++part) {
        const size_t newline = all.find('\n', start);
        if (newline == std::string::npos) {
            rString.Empty();
            return FALSE;
        }
        start = newline + 1;
    }
    // The last part has no newline after it and runs to the end of the string.
    const size_t end = all.find('\n', start);
    rString = all.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str();
    return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    // The document's destructor uses this back pointer to unregister itself.
    if (pDoc != nullptr) pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    // A document that now belongs to another template keeps that link.
    if (pDoc != nullptr && pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (m_pDocClass == nullptr) return nullptr;
    auto* document = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
    if (document == nullptr) return nullptr;
    // Registered before it is returned, so a caller that gives up can simply delete it: its
    // destructor takes it off the template again.
    AddDocument(document);
    return document;
}

// Makes the frame object and its window together. Returns null when either fails, with nothing
// left for the caller to free.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    if (m_pFrameClass == nullptr) return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (frame == nullptr) {
        delete object;
        return nullptr;
    }
    // The context goes along with LoadFrame, so the code that fills the frame can learn which view
    // class to make and which document to connect it to.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    // The frame deletes itself once its window is gone, but only after it
    // was made: a failed LoadFrame leaves the object to us.
    frame->m_bAutoDelete = FALSE;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // LoadFrame can fail after the window was made. The window goes first, while automatic
        // deletion is off, so the delete below frees the object exactly once.
        if (frame->m_hWnd != nullptr) frame->DestroyWindow();
        delete frame;
        return nullptr;
    }
    // From here the frame belongs to its window: callers get rid of it with DestroyWindow, not
    // delete.
    frame->m_bAutoDelete = TRUE;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    if (pFrame != nullptr) pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
    CDocument* document = GetFirstDocument();
    // FALSE means the user kept the document from closing, or saving failed. With no document
    // there is nothing to ask.
    return document == nullptr || document->SaveModified();
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // OnCloseDocument may delete the document, so the loop asks for the first one anew and only
    // compares the old pointer, without following it.
    while (CDocument* document = GetFirstDocument()) {
        document->OnCloseDocument();
        // A document that does not delete itself stays registered; stop.
        if (GetFirstDocument() == document) break;
    }
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    if (pDocument == nullptr) return;
    CString title;
    // A template without a document name falls back to a fixed title.
    if (!GetDocString(title, docName) || title.IsEmpty()) title = "Untitled";
    pDocument->SetTitle(title);
}

// ---- CSingleDocTemplate ---------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// The document has to go here rather than in the base destructor, because its own destructor calls
// back into this template's RemoveDocument.
CSingleDocTemplate::~CSingleDocTemplate() {
    // Deleting the document runs RemoveDocument, which clears the pointer.
    delete m_pOnlyDoc;
    m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    // Replaces the pointer without deleting a previous document; OpenDocumentFile creates one only
    // when there is none.
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

// Opens into the one existing document, or makes document and frame on first use. A null path
// means a new, untitled document. Null is returned on failure, after undoing just what this call
// created.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* document = m_pOnlyDoc;
    bool createdDocument = false;
    if (document == nullptr) {
        document = CreateNewDocument();
        if (document == nullptr) return nullptr;
        createdDocument = true;
    }

    // The frame showing the document: the parent frame of its first view.
    CFrameWnd* frame = nullptr;
    // A document without views has no frame, and gets a new one below.
    if (POSITION pos = document->GetFirstViewPosition(); pos != nullptr) {
        if (CView* view = document->GetNextView(pos)) frame = view->GetParentFrame();
    }
    bool createdFrame = false;
    if (frame == nullptr) {
        frame = CreateNewFrame(document, nullptr);
        if (frame == nullptr) {
            if (createdDocument) delete document;
            return nullptr;
        }
        createdFrame = true;
    }

    // The frame goes before the document, so its views can leave the document's list while that
    // still exists.
    auto undoCreation = [&]() {
        if (createdFrame) frame->DestroyWindow();  // deletes the frame and its views
        if (createdDocument) delete document;
    };

    if (lpszPathName == nullptr) {
        // Set before OnNewDocument, so the document can still choose another title there.
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            undoCreation();
            return nullptr;
        }
    } else {
        const CString path = lpszPathName;
        // Cleared first, so only a message shown during this attempt suppresses the general one.
        document->m_bFailureReported = FALSE;
        if (!document->OnOpenDocument(path)) {
            // Nothing was opened: say so (once: a document may have said
            // why already), and leave the document as it was.
            if (!document->m_bFailureReported) {
                CString prompt = "The file could not be opened:\n";
                prompt += path;
                AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
            }
            document->m_bFailureReported = FALSE;
            // A document already on screen keeps its frame after a failed open; only a frame made
            // for this call is taken down.
            if (createdFrame) undoCreation();
            return nullptr;
        }
        // A document that took the path itself chose its title with it.
        if (document->GetPathName() != path) document->SetPathName(path);
    }

    CWinApp* app = AfxGetApp();
    // The first frame becomes the main window, before the views get their first update, so code
    // run from there can already find it.
    if (createdFrame && app != nullptr && app->m_pMainWnd == nullptr) app->m_pMainWnd = frame;
    // Also done for a frame that was already there, so its views are brought up to date with the
    // newly opened contents.
    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}

// Document templates: which document, frame and view classes make up one
// kind of document, and the resources they share (menu, accelerators,
// icon and the "\n"-separated document strings under one id).
//
// CSingleDocTemplate keeps one document.  OpenDocumentFile(path) creates
// the document and its frame the first time, then runs OnNewDocument
// (path null) or OnOpenDocument(path).  On success the path goes to the
// recent-file list and the frame is shown with its views initialised; when
// OnOpenDocument fails the document keeps its previous state and the user
// is told ("The file could not be opened:" and the path) unless the
// document showed its own message.
#ifndef PLATFORM_FRAMEWORK_DOC_TEMPLATE_H
#define PLATFORM_FRAMEWORK_DOC_TEMPLATE_H

#include <platform/framework/cmd_target.h>
#include <platform/framework/string.h>

class CDocument;
class CFrameWnd;
class CView;
class CDocTemplate;

// What a frame needs to make its views (passed as the frame's and the
// views' creation parameter).
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)

public:
    // The parts of the document string, in order.
    enum DocStringIndex {
        windowTitle,   // the frame's caption
        docName,       // the default title of a new document
        fileNewName,
        filterName,    // "TAVRIN Files (*.dat)"
        filterExt,     // ".dat"
        regFileTypeId,
        regFileTypeName,
    };

    ~CDocTemplate() override;  // deletes its documents

    // The part of the document string (string resource m_nIDResource);
    // FALSE (and empty) when there is no such part.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;

    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual CDocument* GetFirstDocument() const = 0;  // null when none
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    virtual CDocument* CreateNewDocument();
    // A frame for the document, loaded from m_nIDResource, with its view;
    // null on failure.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual void SetDefaultTitle(CDocument* pDocument);

    UINT GetResourceId() const { return m_nIDResource; }

protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass);

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)

public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    CDocument* GetFirstDocument() const override { return m_pOnlyDoc; }
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;

protected:
    CDocument* m_pOnlyDoc = nullptr;
};

#endif

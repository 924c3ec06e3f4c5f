// A small single-document program for the framework tests: an application,
// a document, a frame with a stand-in message bar and a view, each handling
// a share of the test commands, plus the resources they load.
#ifndef TESTS_PLATFORM_FRAMEWORK_APP_APP_FIXTURE_H
#define TESTS_PLATFORM_FRAMEWORK_APP_APP_FIXTURE_H

#include <platform/framework/framework.h>
#include <platform/headless/headless_backend.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace app_test {

// Resource and command ids.
inline constexpr UINT kDocResource = 2;
inline constexpr UINT kCmdAll = 200;        // handled by view, document, frame and application
inline constexpr UINT kCmdDocFrameApp = 201;
inline constexpr UINT kCmdFrameApp = 202;
inline constexpr UINT kCmdAppOnly = 203;
inline constexpr UINT kCmdGreyed = 204;     // its update handler disables it
inline constexpr UINT kCmdChecked = 205;    // its update handler checks it
inline constexpr UINT kCmdUnhandled = 206;  // no handler anywhere
inline constexpr UINT kCmdRetitled = 207;   // its update handler changes the text

// Which handler ran, in order ("view:200", "app:203" ...).
std::vector<std::string>& Log();

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)

public:
    // Paths containing "bad" cannot be opened.
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    int m_nOpened = 0;

protected:
    afx_msg void OnAll() { Log().push_back("doc:200"); }
    afx_msg void OnDocFrameApp() { Log().push_back("doc:201"); }
    DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)

public:
    void OnDraw(CDC* pDC) override;
    int m_nInitialUpdates = 0;
    void OnInitialUpdate() override {
        ++m_nInitialUpdates;
        CView::OnInitialUpdate();
    }

protected:
    afx_msg void OnAll() { Log().push_back("view:200"); }
    afx_msg void OnUpdateGreyed(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnGreyed() { Log().push_back("view:204"); }
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnChecked() { Log().push_back("view:205"); }
    afx_msg void OnUpdateRetitled(CCmdUI* pCmdUI) { pCmdUI->SetText("Renamed"); }
    afx_msg void OnRetitled() { Log().push_back("view:207"); }
    DECLARE_MESSAGE_MAP()
};

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)

public:
    // Stands in for a status bar: a child with the status bar's id whose
    // window text is the message pane, docked at the bottom.
    CWnd m_wndMessageBar;
    static constexpr int kBarHeight = 20;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnAll() { Log().push_back("frame:200"); }
    afx_msg void OnDocFrameApp() { Log().push_back("frame:201"); }
    afx_msg void OnFrameApp() { Log().push_back("frame:202"); }
    DECLARE_MESSAGE_MAP()
};

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(nullptr) {}

protected:
    afx_msg void OnAll() { Log().push_back("app:200"); }
    afx_msg void OnDocFrameApp() { Log().push_back("app:201"); }
    afx_msg void OnFrameApp() { Log().push_back("app:202"); }
    afx_msg void OnAppOnly() { Log().push_back("app:203"); }
    DECLARE_MESSAGE_MAP()
};

// Registers the resources: strings, menu and accelerators of kDocResource.
void RegisterTestResources();

// A running program: the application with its template, after the
// file-new command made the document, frame and view.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CTestFrame* Frame() const { return static_cast<CTestFrame*>(m_app->m_pMainWnd); }
    CTestDoc* Doc() const { return static_cast<CTestDoc*>(Frame()->GetActiveDocument()); }
    CTestView* View() const { return static_cast<CTestView*>(Frame()->GetActiveView()); }
    // The popup at that position of the frame's menu bar.
    HMENU Popup(int position) const { return ::GetSubMenu(::GetMenu(Frame()->m_hWnd), position); }
    std::string MessageBarText() const;
    // The caption of the active window (a message box or dialog) and its
    // children's texts, joined by newlines; empty when none.
    static std::string ActiveDialogTexts();

    CHeadlessBackend* m_hb = nullptr;
    std::unique_ptr<CTestApp> m_app;
    std::string m_strProfile;
};

}  // namespace app_test

#endif

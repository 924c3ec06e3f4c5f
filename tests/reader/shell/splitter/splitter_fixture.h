// A frame of the tests' own that hosts the reader's splitter like the main
// frame does (client creation, key routing, the focus, the entry blocks and
// the text drawer), on the headless screen, with the reader's document
// opened on a book compiled by tavrin-mkbook.
#ifndef TESTS_READER_SHELL_SPLITTER_SPLITTER_FIXTURE_H
#define TESTS_READER_SHELL_SPLITTER_SPLITTER_FIXTURE_H

#include "chinese/text/text_drawer.h"
#include "shell/split_view.h"
#include "shell/tavrin_doc.h"

#include <platform/framework/framework.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

class CHeadlessBackend;

namespace splitter_test {

class CHostFrame : public CFrameWnd, public ISplitViewHost {
public:
    CHostFrame();
    ~CHostFrame() override;

    CTextDrawer* GetTextDrawer() const override { return m_pDrawer.get(); }
    HGLOBAL GetHistoryBlock() override { return m_hHistory; }
    HGLOBAL GetBookmarkBlock() override { return m_hBookmarks; }
    void NotifyTopicShown(LPCSTR key) override { m_strLastNotified = key; ++m_nNotified; }

    std::string HistoryText() const;

    CSplitView m_wndSplitter;
    std::unique_ptr<CTextDrawer> m_pDrawer;
    HGLOBAL m_hHistory = nullptr;
    HGLOBAL m_hBookmarks = nullptr;
    std::string m_strLastNotified;
    int m_nNotified = 0;
    int m_nContentWidth = 0;  // given to CreatePanes (0: the profile's)

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    afx_msg LRESULT OnPaneKey(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()
};

// Compiles the book, opens it in a CTavrinDoc and shows it in a 640 x 480
// host frame.
class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rebuilds the frame with the content pane contentWidth wide.
    void MakeFrame(int contentWidth);
    void DestroyFrame();
    void OpenBook(const std::map<std::string, std::string>& sources);

    CSplitView& Splitter() { return m_pFrame->m_wndSplitter; }
    CContentList& Content() { return Splitter().m_wndContent; }
    CTopicWnd& Topic() { return Splitter().m_wndTopic; }
    int ColumnWidth(int col);
    int SplitterWidth();
    void Key(UINT vk);  // the frame's key routing, as the application sends it
    // A screen point of a client point of a window.
    static POINT OnScreen(CWnd& w, POINT client);
    COLORREF Pixel(POINT screen);

    std::filesystem::path m_dir;
    std::string m_strProgram;
    CHeadlessBackend* m_pBackend = nullptr;
    std::unique_ptr<CWinApp> m_pApp;  // title bars paint only under a main window
    CTavrinDoc* m_pDoc = nullptr;  // owned
    CHostFrame* m_pFrame = nullptr;  // owned
};

// Runs tavrin-mkbook on the sources; the .dat path.
std::string CompileBook(const std::filesystem::path& dir, const std::map<std::string, std::string>& sources);
// Level 1 heading "Poems" (0) with "Moon" (101, 60 lines) and "River"
// (102); level 1 "Essays" (201) with "On Reading" (202); level 1 "Appendix"
// (301).
std::map<std::string, std::string> PoemBookSources();

}  // namespace splitter_test

#endif

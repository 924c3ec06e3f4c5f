// A parent window with a topic window in it on the headless screen, a text
// drawer over hand-made fonts (every ASCII byte 8 pixels wide in simple
// drawing, the Chinese character B0 A1 inked on its left column and
// diagonal), a topic host answering with that drawer, a search term, a book
// and its media, and pictures written into the media directory.
#ifndef TESTS_READER_TOPICVIEW_WINDOW_TOPIC_WINDOW_FIXTURE_H
#define TESTS_READER_TOPICVIEW_WINDOW_TOPIC_WINDOW_FIXTURE_H

#include "chinese/text/text_drawer.h"
#include "media/media_container.h"
#include "topicview/topic_host.h"
#include "topicview/topic_wnd.h"

#include <platform/framework/framework.h>
#include <platform/headless/headless_backend.h>

#include <bmp_bytes.h>
#include <text_test_support.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// count copies of word, one space between them.
std::string Words(int count, const std::string& word);

class CFakeTopicHost : public CTopicHost {
public:
    CTextDrawer* m_pDrawer = nullptr;
    std::string m_strTerm;
    std::string m_strBook;
    std::string m_strProfile;
    const CMediaContainer* m_pMedia = nullptr;
    CTextDrawer* TextDrawer() override { return m_pDrawer; }
    std::string SearchTerm() override { return m_strTerm; }
    std::string BookPath() override { return m_strBook; }
    const CMediaContainer* MediaContainer() override { return m_pMedia; }
    std::string ProfilePath() override { return m_strProfile; }
};

// Counts the clicks the window hands on.
class CCountingTopicWnd : public CTopicWnd {
public:
    int m_nClicks = 0;

protected:
    void OnClick(UINT, CPoint) override { ++m_nClicks; }
};

// Records the commands its children send it.
class CRecordingParent : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> m_commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        m_commands.emplace_back(wParam, lParam);
        return TRUE;
    }
};

class TopicWindowTest : public CFontDirectoryTest {
protected:
    static constexpr int kWidth = 305;   // lays out 300 pixels wide
    static constexpr int kHeight = 200;  // ten rows
    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    static constexpr COLORREF kBlack = RGB(0, 0, 0);
    static constexpr COLORREF kGrey = RGB(192, 192, 192);

    void SetUp() override;
    void TearDown() override;

    // Loads a topic (lines joined by CR LF) and lets it paint.
    void Load(const std::vector<std::string>& lines);
    void Resize(int width, int height);
    void Pump() { m_hb->PumpUntilIdle(); }
    COLORREF Pixel(int x, int y) { return m_hb->ScreenPixel(x, y); }
    // Whole rows of the topic's screen area, for comparing two paints.
    std::vector<COLORREF> Screen();

    void WritePicture(const std::string& name, int width, int height, tavrin_test::BmpColour colour = {0, 0, 200});
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes);
    void MakeContainer(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items);

    // The top-level lines and all rows in document order.
    std::vector<CTopicLine*> Lines() const;
    std::vector<CTopicLine*> Rows() const;
    std::string RowString(int row) const;
    int VPos() const { return m_pTopic->GetScrollPos(SB_VERT); }
    void VScroll(UINT code, UINT pos = 0) { m_pTopic->SendMessage(WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0); }

    CHeadlessBackend* m_hb = nullptr;
    CFakeTopicHost m_host;
    std::unique_ptr<CTextDrawer> m_pDrawer;
    std::unique_ptr<CRecordingParent> m_pParent;
    std::unique_ptr<CCountingTopicWnd> m_pTopic;
    std::unique_ptr<CMediaContainer> m_pMedia;
};

#endif

// Any bytes as a topic: loaded, laid out at a width and height taken from
// the input, painted into a memory bitmap, and asked for rows, columns and
// text at points, on an object without window and on a window of the
// headless screen.  Input: byte 0 flags (bit 0 simple drawing, bit 1 a
// window), byte 1 the width, byte 2 the height (both in 4-pixel steps),
// then the topic text.
#include "chinese/text/text_drawer.h"
#include "topicview/topic_wnd.h"

#include <platform/framework/framework.h>
#include <platform/headless/headless_backend.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

struct Session {
    Session() {
        CHeadlessBackend::Install();
        parent = std::make_unique<CWnd>();
        parent->CreateEx(0, nullptr, "fuzz", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1100, 1100), nullptr, 0);
    }
    CTextDrawer drawer;
    std::unique_ptr<CWnd> parent;
};

// A small memory bitmap per input: painting beyond it is clipped, and the
// graphics handles it holds are gone when the input is done.
class CCanvas {
public:
    CCanvas() : m_hDC(CreateCompatibleDC(nullptr)), m_hBitmap(CreateBitmap(256, 256, 1, 32, nullptr)) {
        m_hOld = SelectObject(m_hDC, m_hBitmap);
    }
    ~CCanvas() {
        SelectObject(m_hDC, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hDC);
    }
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;
    HDC Dc() const { return m_hDC; }

private:
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HBITMAP m_hOld = nullptr;
};

void Exercise(CTopicWnd& topic, int width, int height, HDC dc) {
    topic.RecalcLayout(width, height);
    const int rows = topic.TotalRows();
    const int total = topic.RowsHeight(0, rows);
    topic.PaintRange(CDC::FromHandle(dc), 0, 0, 0, height);
    topic.PaintRange(CDC::FromHandle(dc), 0, 0, total / 2, height);
    topic.PaintRows(CDC::FromHandle(dc), 0, 0, rows / 2, 3);
    for (int y : {-5, 0, 1, 19, 20, 21, total / 3, total, total + 50}) {
        CTopicLine* line = nullptr;
        const int row = topic.RowAt(y, &line);
        char text[64];
        topic.RowText(row, text, static_cast<int>(sizeof text));
        topic.SnapColumn(row, y % 97);
        topic.RowsHeight(row, rows - row + 2);
        topic.TextAt(CPoint(y % 301, y), 40);
    }
    topic.MakeSelection(CPoint(3, 5), CPoint(width / 2, height - 1));
    topic.ClearSelection();
    topic.MaxIndent();
    topic.HideChildWindows();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session session;
    if (size < 3) return 0;
    const int flags = data[0];
    const int width = data[1] * 4;
    const int height = data[2] * 4;
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    session.drawer.SetSimple((flags & 1) != 0 ? TRUE : FALSE);
    CCanvas canvas;
    session.drawer.AttachDC(canvas.Dc());
    if ((flags & 2) != 0) {
        CTopicWnd topic;
        topic.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, width, height), session.parent.get(), 100);
        topic.SetDrawer(&session.drawer);
        topic.SetTopicText(text.c_str());
        Exercise(topic, width, height, canvas.Dc());
        for (UINT code : {SB_LINEDOWN, SB_PAGEDOWN, SB_LINEUP, SB_BOTTOM, SB_LINEUP, SB_TOP})
            topic.SendMessage(WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(code), 0), 0);
        topic.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0);
        topic.DestroyWindow();
    } else {
        CTopicWnd topic;
        topic.SetDrawer(&session.drawer);
        topic.SetTopicText(text.c_str());
        Exercise(topic, width, height, canvas.Dc());
    }
    session.drawer.DetachDC(canvas.Dc());
    return 0;
}

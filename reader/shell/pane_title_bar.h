// CPaneTitleBar: the 20-pixel bar at the top of each pane.  The bar whose
// window text is "BookName" belongs to the content pane and shows the open
// book's name; any other bar is the topic bar and shows its own window
// text (the path title of the shown topic), wrapped onto as many 16-pixel
// lines as it needs.  Painting the topic bar fixes its height (16 per line
// plus 4, or 20 without a line), so whoever sets its text repaints it at
// once and then places what lies below it.
//
// The bar is green while its pane is the active one, light grey otherwise;
// which pane is active is asked of the splitter above the bar's view.
#ifndef READER_SHELL_PANE_TITLE_BAR_H
#define READER_SHELL_PANE_TITLE_BAR_H

#include <platform/framework/string.h>
#include <platform/framework/wnd.h>
#include <platform/types.h>

#include <vector>

class CTextDrawer;
class CSplitView;

class CPaneTitleBar : public CWnd {
    DECLARE_DYNAMIC(CPaneTitleBar)

public:
    static constexpr int kHeight = 20;          // height of a bar without wrapping
    static constexpr int kLineHeight = 16;      // one wrapped line of the topic bar
    static constexpr int kMaxTitleBytes = 1023; // of the window text, the part shown
    static constexpr LPCSTR kBookBarName = "BookName";
    static constexpr COLORREF kActiveColour = RGB(125, 255, 125);
    static constexpr COLORREF kInactiveColour = RGB(192, 192, 192);
    static constexpr COLORREF kTextColour = RGB(125, 125, 125);

    CPaneTitleBar() = default;
    ~CPaneTitleBar() override;

    // A child bar of the framework's window class.
    using CWnd::Create;
    BOOL Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    bool IsBookBar() const;
    // The bar's pane is the active one (green).
    bool IsPaneActive() const;

    // Breaks a title into the lines a bar of width pixels shows, counting 8
    // pixels a byte.  Units (a double-byte character, or single bytes up to
    // and including a blank, comma or full stop, or up to the next
    // double-byte character) are added while the line stays narrower than
    // width; a line whose first unit does not fit ends the wrapping, the
    // rest is not shown.
    static std::vector<CString> WrapTitle(LPCSTR title, int width);
    // The bar height for n lines: 16 n + 4, or 20 for none.
    static int HeightForLines(int lines) { return lines > 0 ? kLineHeight * lines + 4 : kHeight; }

    CTextDrawer* m_pDrawer = nullptr;  // the main frame's, taken at the first paint; not owned

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    CSplitView* FindSplitter() const;
};

#endif

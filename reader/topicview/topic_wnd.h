// CTopicWnd: the child window that shows one topic, and the layout engine
// that printing and footnote popups use on an object whose window was never
// created.
//
// A topic's text becomes a list of top-level lines (CTopicLine), one per
// markup line that shows; each line wraps into rows for the window width,
// the rows after the first hanging off the line.  Rows stack downwards from
// document position 0, each its own height (20, 30 or a picture's), except
// that a picture's caption flows beside the picture at 20-pixel steps.
//
// The vertical scroll position is a document position in pixels (multiples
// of 20); the horizontal one is in pixels and only moves when a picture is
// wider than the window.
//
// Children: picture and button lines own a CBmpButton child window each,
// identifiers 1000 upward in line order; they are shown as their rows are
// painted and hidden before scrolling.
//
// The window knows nothing of the panes around it: it tells its parent
// that it got the focus with a WM_COMMAND notification (its id, code
// kNotifySetFocus), and takes the drawer, the search term and the book's
// media from the topic host (topic_host.h) unless handed a drawer.
//
// Clicks: a click on the run of a footnote or hyperlink line (its first
// row only: continuation rows carry no link record) fetches the target's
// text from the application's main window (message 4864) and shows it in
// a popup (topic_popup.h) or asks the main window to show that topic
// (4865).  Clicks on picture and button children arrive as commands and
// play a sound, start a clip's player, show a picture or follow a hot spot
// of a jump picture (topic_commands.cpp).  From the first focus on, timer
// 10 turns the cursor into a pointing hand over whatever answers a click.
#ifndef READER_TOPICVIEW_TOPIC_WND_H
#define READER_TOPICVIEW_TOPIC_WND_H

#include "topicview/topic_line.h"
#include "topicview/topic_selection.h"

#include <platform/framework/collections.h>
#include <platform/framework/string.h>
#include <platform/framework/wnd.h>
#include <platform/types.h>

#include <string>
#include <vector>

class CDC;
class CTextDrawer;

class CTopicWnd : public CWnd {
    DECLARE_DYNAMIC(CTopicWnd)

public:
    static constexpr int kRowUnit = 20;
    static constexpr UINT kFirstChildId = 1000;
    // Notification code sent to the parent when the window gets the focus
    // (the value edit controls use for the same news).
    static constexpr UINT kNotifySetFocus = 0x0100;
    // The hover feedback's timer and its period in milliseconds.
    static constexpr UINT kHoverTimer = 10;
    static constexpr UINT kHoverInterval = 100;
    // Children whose clicks are carried out (the 102nd and later are not).
    static constexpr UINT kLastCommandId = 1100;
    // Cursors of the program's resources shown over what answers a click.
    static constexpr UINT kFootnoteCursor = 5;
    static constexpr UINT kHyperlinkCursor = 6;

    // Registers the window class (CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, no
    // cursor, no background brush, no icon) and keeps its name; notes
    // whether the 24-dot font file exists (CheckHanzi24Available).
    CTopicWnd();
    ~CTopicWnd() override;

    // Creates the window of the registered class as a child of pParent.
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    // Replaces the topic by text (NUL-terminated, may be null): lines,
    // rows, child windows, pictures and wallpaper; lays out for the current
    // client size and scrolls to the top.  Always TRUE.
    BOOL SetTopicText(LPCSTR text);
    // Lays the lines out for a client area of width x height (0: the
    // current client size) and sets both scroll ranges.  Drops the
    // selection without repainting.
    void RecalcLayout(int width = 0, int height = 0);
    // Wraps every line to width and numbers the rows; FALSE, doing nothing,
    // when the client area is narrower than 20 pixels.
    BOOL LayoutLines(int width);
    // The trial pass: whether the rows laid out for width overflow a page
    // of pageHeight pixels.
    BOOL RowsOverflow(int width, int pageHeight);
    // Wraps one line into rows numbered from startRow; the number of rows.
    // A separator line stays one row: only its rule is shown.
    int WrapLine(int width, int startRow, CTopicLine* line);

    int TotalRows() const;
    int RowsHeight(int first, int count) const;
    // The row at document position y and its line (*line may be null);
    // -1 at or above the first row's top, the last row below the last.
    int RowAt(int y, CTopicLine** line) const;
    BOOL RowText(int row, LPSTR buffer, int size) const;
    // A line's display text (a caption up to its first ";").
    CString DisplayText(const CTopicLine* line) const;
    int SnapColumn(int row, int column) const;
    // The row under a client point, the character-aligned column under it
    // and up to length bytes of the row's text from there.
    struct TextAtResult {
        int row = -1;
        int column = 0;
        CString text;
    };
    TextAtResult TextAt(CPoint point, int length) const;
    int MaxIndent() const;
    void HideChildWindows();

    // Draws the topic from document position top over height pixels with
    // the document's top at window y - top and its left edge at x; dc null
    // means the window's own context.
    void PaintRange(CDC* pDC, int x, int y, long top, long height);
    void PaintRows(CDC* pDC, int x, int y, int firstRow, int count);

    // The selection's text ("" when nothing is selected), CR LF after each
    // row.
    CString SelectedText() const { return m_selection.m_strText; }
    void ClearSelection();
    void MakeSelection(CPoint from, CPoint to);
    const CTopicSelection& Selection() const { return m_selection; }

    // The lines of the topic (of CTopicLine), null before the first topic.
    const CObList* Lines() const { return m_pLines; }
    int RowsPerPage() const { return m_nRowsPerPage; }
    HBITMAP Wallpaper() const { return m_hWallpaper; }
    LPCSTR WallpaperName() const { return m_strWallpaperName; }

    // The text drawer used for layout and painting; while none is set the
    // first paint takes the host's.  Not owned.
    void SetDrawer(CTextDrawer* pDrawer) { m_pDrawer = pDrawer; }
    CTextDrawer* GetDrawer() const { return m_pDrawer; }

    LPCSTR GetWindowClassName() const { return m_strWindowClass; }

    // The width of a row's text drawn with its run and level; 0 without a
    // drawer.
    int MeasureRow(int row) const;

    // What a client point of a row hits among the row's link record.
    struct LinkHit {
        enum class Kind { None, Footnote, Hyperlink };
        Kind kind = Kind::None;
        std::string target;
    };
    LinkHit LinkAt(int row, CPoint point) const;
    // The click part of the left-button handler: follows a footnote or
    // hyperlink run under the client point.  TRUE when one was hit.
    BOOL FollowLinkAt(CPoint point);
    // A footnote's text in a popup 20 pixels below the cursor, or "Foot
    // note not found."; a hyperlink's topic shown, or "Hyper Link can not
    // be resolved.".
    void OpenFootnote(const std::string& name);
    void FollowHyperlink(const std::string& name);
    // A record's text as the main window fetches it ("" when there is no
    // such record or no main window).
    static std::string FetchRecordText(const std::string& name);

    // Carries out a click on child id (1000 to 1100): the line's command or
    // the hot spot of its picture map under the cursor.  FALSE when the
    // default command handling is to be skipped (a hyperlink hot spot).
    BOOL OnChildClicked(UINT id);
    // Shows the picture file at path (w x h) in a popup by the cursor;
    // FALSE when it cannot be loaded.
    BOOL ShowPicturePopup(const std::string& path, int w, int h);

    // One tick of the hover feedback (timer 10).
    void HoverTick();
    // The hand cursor shown by the hover feedback, null while none is.
    HCURSOR HoverCursor() const { return m_hHoverCursor; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg UINT OnGetDlgCode();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnTimer(UINT nIDEvent);

    DECLARE_MESSAGE_MAP()

    // A press released where it began: a click, which follows a link.
    virtual void OnClick(UINT nFlags, CPoint point);

private:
    // Where a row lies in the document, derived from the lines by each
    // layout (or by loading a topic when no layout could run).  A picture
    // line with a caption puts its first rows beside the picture: row k of
    // that band has the top top + 20 (k - 1), and "reach" is how far down
    // the row answers RowAt.
    struct RowGeometry {
        CTopicLine* row = nullptr;   // the line itself or a continuation row
        CTopicLine* line = nullptr;  // the top-level line
        int firstOfLine = 0;         // the row number of the line's first row
        int top = 0;                 // document position of the row's top
        int height = 0;              // drawn height (a picture line's first row: H)
        int reach = 0;               // RowAt: positions up to here belong to this row
        int beside = 0;              // 1-based place in a picture band, 0 outside one
        int lineRows = 0;            // rows of the line
    };

    void FreeLines();
    int WrapRows(int width, int startRow, CTopicLine* line);
    CString FullText(const CTopicLine* line) const;
    static int LineExtent(const CTopicLine* line);
    void RebuildRowTable();
    void LoadWallpaper();
    bool AddPictureLine(const std::string& name, const std::string& extra, int* counter, int index);
    void AddButtonLine(const std::string& caption, const std::string& command, int* counter, int index);
    // The client size: the window's, or the last size laid out for when
    // there is no window.
    CSize ClientSize() const;
    int ScrollPosition(int bar) const;
    int ColumnAt(int row, int x) const;
    int RowContribution(int row, int first, int last) const;
    void DrawRow(CDC* pDC, int row, int x, int y, TextRunAttr run, const std::string& term);
    void PlaceChild(const RowGeometry& geometry, int x, int y);
    void PlaceVisibleChildren();
    void LineScroll(int oldPos, int newPos);
    CString SelectionText() const;
    void RepaintSelectionRows();

    std::vector<RowGeometry> m_rows;
    int m_nLayoutWidth = 0;
    int m_nLayoutHeight = 0;
    int m_nWheelDelta = 0;
    CObList* m_pLines = nullptr;
    int m_nRowUnit = kRowUnit;
    int m_nRowsPerPage = 0;
    CTopicSelection m_selection{this};
    CTextDrawer* m_pDrawer = nullptr;
    HCURSOR m_hHoverCursor = nullptr;
    BOOL m_bHoverTimer = FALSE;
    CString m_strWindowClass;
    CString m_strWallpaperName;
    HBITMAP m_hWallpaper = nullptr;
};

#endif

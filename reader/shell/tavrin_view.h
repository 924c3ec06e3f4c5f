// CTavrinView: the view in each of the splitter's two panes.  The view in
// pane (0, 0) holds the book's title bar over the content list, the view in
// pane (0, 1) the topic title bar over the topic window; the windows
// themselves are members of the splitter, the view creates and places them.
//
// Printing (tavrin_view_print.cpp).  PrintText keeps a copy of the text and
// runs the framework's print command, which calls the hooks below:
//
//   PrintText -> OnPreparePrinting (layout, page count, destination)
//             -> OnBeginPrinting -> per page: OnPrepareDC, OnPrint
//             -> OnEndPrinting (layout and text released)
//
// The text is laid out by a CTopicWnd that never becomes a window, as a
// topic window 673 pixels wide wraps it (42 cells of 16 pixels and one
// pixel more; single bytes measured in the half cells they are printed
// in), and printed 49 rows to an A4 page in tenths of a millimetre: 20 mm
// margins, glyph cells 4 mm wide, rows 5.2 mm apart.
#ifndef READER_SHELL_TAVRIN_VIEW_H
#define READER_SHELL_TAVRIN_VIEW_H

#include <platform/framework/collections.h>
#include <platform/framework/view.h>

#include <cstdint>
#include <memory>
#include <string>

class CSplitView;
class CTavrinDoc;
class CTextDrawer;
class CTopicWnd;

// The text of the topic under key as printing takes it: the record's text
// up to its NUL with CR LF appended.
enum class TopicFetch { Found, NoMemory, NotFound };
TopicFetch FetchTopicForPrinting(CTavrinDoc& doc, const char* key, std::string* text);

class CTavrinView : public CView {
    DECLARE_DYNCREATE(CTavrinView)

public:
    CTavrinView();
    ~CTavrinView() override;

    // The splitter the view is a pane of; null when it is not in one.
    CSplitView* GetSplitter() const;
    // Whether this is the view of pane (0, 0).
    bool IsContentView() const;
    CTavrinDoc* GetTavrinDoc() const;

    void OnDraw(CDC* pDC) override;

    // ---- Printing (tavrin_view_print.cpp) ----
    static constexpr int16_t kMargin = 20;       // millimetres, every side
    static constexpr int16_t kCharWidth = 4;     // millimetres per 16-pixel cell
    static constexpr int16_t kLineGap = 3;
    static constexpr int16_t kPageWidth = 210;   // A4, millimetres
    static constexpr int16_t kPageHeight = 297;

    // Prints text (NUL-terminated mixed text with CR LF lines) through the
    // framework's print command; the view keeps its own copy for the job.
    void PrintText(const char* text);

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // After the base: tenths of a millimetre, y growing upwards.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // The printing state, set when a print starts.  Counts of rows and
    // pages are plain ints: a long topic has more rows than 16 bits hold.
    int16_t m_nMarginLeft = 0;    // millimetres
    int16_t m_nMarginRight = 0;
    int16_t m_nMarginTop = 0;
    int16_t m_nMarginBottom = 0;
    int16_t m_nGlyphScale = 0;    // tenths: 25 draws 16-dot glyphs 2.5 times enlarged
    int16_t m_nCharWidth = 0;     // millimetres
    int16_t m_nLineGap = 0;
    int16_t m_nCharsPerLine = 0;  // 16-pixel cells per row
    int16_t m_nLinesPerPage = 0;
    int16_t m_nLineHeight = 0;    // tenths of a millimetre
    int m_nTotalRows = 0;
    int m_nPages = 0;
    int16_t m_nPageWidth = 0;     // millimetres
    int16_t m_nPageHeight = 0;
    // Where the previous page stopped: the row the next page begins with,
    // the top-level line holding it (null: none yet in this job) and that
    // row's place among the line's rows (0: the line's first row).
    int m_nNextRow = 0;
    POSITION m_posLine = nullptr;
    int m_nLastRow = 0;
    std::unique_ptr<CTopicWnd> m_pLayout;  // layout only, never a window
    std::unique_ptr<char[]> m_pszText;     // the text being printed

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnTopicFocus();

private:
    // The drawer printing lays out and measures with: the program's shared
    // one.
    static CTextDrawer* PrintDrawer();
    void ReleasePrintJob();

    DECLARE_MESSAGE_MAP()
};

#endif

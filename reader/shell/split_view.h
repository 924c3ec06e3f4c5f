// CSplitView: the main frame's client, a static splitter of one row and two
// columns.  Column 0 is the content pane (book title bar over the table of
// contents), column 1 the topic pane (topic title bar over the topic
// window); both are CTavrinViews.  The splitter owns the four windows of
// the panes, knows which pane is active, turns a chosen table-of-contents
// entry into the shown topic, and writes the history entry of the topic
// being left.
//
// The frame's part (the blocks of history and bookmark entries, the text
// drawer, the add-ons) is reached through ISplitViewHost, which the frame
// implements; without a host (a bare test frame) those parts are skipped.
// The document is the views' document.
//
// Active pane.  m_bTopicActive says which pane is active.  It changes only
// through ToggleActivePane and NoteFocus (the content list and the topic
// window report getting the focus); both repaint the two title bars.
#ifndef READER_SHELL_SPLIT_VIEW_H
#define READER_SHELL_SPLIT_VIEW_H

#include "shell/content_list.h"
#include "shell/pane_title_bar.h"
#include "shell/reading_position.h"
#include "shell/tavrin_doc.h"
#include "topicview/topic_wnd.h"

#include <platform/framework/splitter_wnd.h>
#include <platform/framework/string.h>
#include <platform/types.h>

class CTavrinView;
class CTextDrawer;
class CContentNode;

// Window ids of the panes' windows.
inline constexpr UINT kContentListId = 4096;
inline constexpr UINT kTopicWndId = 4097;
inline constexpr UINT kBookBarId = 4098;
inline constexpr UINT kTopicBarId = 4099;
// The list double-click notification code the content list sends.
inline constexpr UINT kChooseEntryCode = 2;
// Main-frame message: key routing of the panes (wParam = virtual key).
inline constexpr UINT kKeyRoutingMessage = 2025;
// The frame's commands handled here.
inline constexpr UINT kCmdTopicOnly = 2064;
inline constexpr UINT kCmdContentOnly = 2065;
inline constexpr UINT kCmdContentAndTopic = 2066;
inline constexpr UINT kCmdNextTopic = 2078;
inline constexpr UINT kCmdPreviousTopic = 2079;
// Add-on notification: a topic is shown.
inline constexpr UINT kNotifyTopicShown = 4097;
// Sizes of the frame's entry blocks.
inline constexpr DWORD kHistoryBlockSize = 61440;
inline constexpr DWORD kBookmarkBlockSize = 32512;

// What the splitter needs of the main frame.  The blocks are the frame's
// moveable blocks of entries (NUL-terminated text, entries directly after
// one another); the splitter locks them only while appending.
class ISplitViewHost {
public:
    virtual ~ISplitViewHost() = default;
    virtual CTextDrawer* GetTextDrawer() const = 0;  // null when there is none
    virtual HGLOBAL GetHistoryBlock() = 0;     // kHistoryBlockSize bytes
    virtual HGLOBAL GetBookmarkBlock() = 0;    // kBookmarkBlockSize bytes
    // Tells the add-ons that the topic under key is shown (notification 4097).
    virtual void NotifyTopicShown(LPCSTR key) = 0;
    // An entry was appended to the block (history or bookmarks): the frame
    // keeps its file up to date.
    virtual void EntryBlockChanged(HGLOBAL /*block*/) {}
};

class CSplitView : public CSplitterWnd, public IBookPanes {
    DECLARE_DYNAMIC(CSplitView)

public:
    CSplitView();
    ~CSplitView() override;

    // The frame's client creation: the splitter (1 x 2, id AFX_IDW_PANE_FIRST)
    // in pParent's client area, a CTavrinView in each column, the content
    // pane contentWidth wide (0 or less: Settings/ContentWidth, and when that
    // is 0 or less one third of the client width); then the topic pane
    // becomes active.
    BOOL CreatePanes(CWnd* pParent, CCreateContext* pContext, int contentWidth = 0);

    // ---- Views and panes --------------------------------------------------
    // View modes (frame commands 2066, 2064, 2065).
    void ShowContentAndTopic();
    void ShowTopicOnly();
    void ShowContentOnly();
    // Gives the focus to the other pane; repaints both title bars.
    void ToggleActivePane();
    // pWnd got the focus: the content list makes the content pane active,
    // any other window the topic pane.  Null (the frame got the focus): the
    // active pane's window gets it.
    void NoteFocus(CWnd* pWnd);
    // The content pane or the topic pane is 9 pixels wide or less.
    BOOL OneColumnHidden() const;
    // The view mode the panes show now, as the command that makes it
    // (kCmdTopicOnly, kCmdContentOnly or kCmdContentAndTopic).  A pane
    // dragged down to 9 pixels or less counts as hidden, as for Tab.
    UINT CurrentViewMode() const;
    // The frame's message 2025: keys of the panes.  Answers 0.
    LRESULT RouteKey(UINT nVirtKey);

    // ---- Topics -------------------------------------------------------------
    // Shows the topic under key for the content-list row (-1: find the
    // entry by key).  FALSE, changing nothing, when row is -1 and no entry
    // has the key.
    BOOL ShowTopic(LPCSTR key, int row);
    // Sends the splitter the list double-click notification of control
    // 4096, which shows the selected row's topic.
    void ChooseSelectedEntry();
    // Frame commands 2078 (F8) and 2079 (F7).
    void NextTopic();
    void PreviousTopic();
    // The topic bar's text becomes empty; the frame is repainted.
    void ClearTopicTitle();

    // ---- Reading position -------------------------------------------------------
    // Stores the book the content shows with its current topic and scroll
    // position (or without a topic when none is current) for the next
    // start; done when the frame closes and when another book's content
    // replaces this one.  TRUE when there is no book or it was stored.
    BOOL RememberReadingPosition();
    // Shows the stored topic as a choice of its entry would, the tree
    // opened down to it and the topic scrolled to where it was.  FALSE,
    // showing nothing, when the content has no entry with the stored key.
    BOOL ResumeReading(const shell::ReadingPosition& where);

    // ---- Entries --------------------------------------------------------------
    // "\t" book file name "\t" path title "\t(ID=" key ") " and the reading
    // position "Pos=%d/%d; " (or "Pos=0; " when the scroll range is 0), the
    // tail shared by history and bookmark entries.
    CString EntryTail(LPCSTR key, LPCSTR pathTitle) const;
    // Appends the history entry of the topic being left to the host's
    // history block and tells the host; FALSE when there is no host or the
    // entry would not fit.
    BOOL AddHistoryEntry(LPCSTR key, LPCSTR pathTitle);
    // Appends comment + EntryTail of the current node to the bookmark
    // block and tells the host; FALSE without a current node, host, or room.
    BOOL AddBookmarkEntry(LPCSTR comment);
    // Appends text to the block's text when the total stays within limit.
    static BOOL AppendToBlock(HGLOBAL hBlock, DWORD limit, LPCSTR text);

    // ---- The document's panes (IBookPanes) -------------------------------------
    void ClearTopicText() override;
    void EmptyContent() override;
    void FillContent(LPCSTR* table, int count) override;

    // ---- Wiring ---------------------------------------------------------------------
    ISplitViewHost* GetHost() const;
    CTavrinDoc* GetTavrinDoc() const;
    CTextDrawer* GetTextDrawer() const;
    // Repaints both title bars.
    void RepaintTitleBars();
    // Places the topic window directly below the topic bar's height.
    void PlaceTopicWindow();

    // Fields, in the order the rest of the reader knows them.
    CContentList m_wndContent;
    CTopicWnd m_wndTopic;
    CPaneTitleBar m_wndBookBar;
    CPaneTitleBar m_wndTopicBar;
    int m_nLastShownRow = -1;
    CTavrinView* m_pContentView = nullptr;
    CTavrinView* m_pTopicView = nullptr;
    int m_nContentWidth = 0;
    BOOL m_bTopicActive = TRUE;

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    afx_msg void OnChooseEntry();

    DECLARE_MESSAGE_MAP()

private:
    // The book whose content the list shows (its path when it was filled).
    CString m_strContentBook;

    int ClientWidth() const;
    // Remembers column 0's current width unless it is 0 or the full width.
    void RememberContentWidth();
    // The window of the active pane.
    CWnd* ActivePaneWindow();
};

#endif

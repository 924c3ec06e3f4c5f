// CTavrinFrame: the reader's main window.  Its client is the splitter with
// the content pane and the topic pane; it owns the shared text drawer, the
// text stores shared with the navigation dialogs (result list, history,
// bookmarks), one pointer per modeless dialog and the add-ons.  It carries
// the command table (menu, accelerators, toolbar), the status bar with the
// date, time and elapsed-time panes, the messages through which other
// windows reach the open book (4864 fetch text, 4865 show topic, 2025 key
// routing), and saves the window placement and content width on close.
//
// The global search (command 2067) runs here: the Search Global dialog,
// the walk with its progress dialog, and the result kept for the "Result
// of last Search" command and handed to the search-result dialog.  While
// the walk pumps messages, commands that would replace the book or end the
// program stop the search and run after it; a second search waits for the
// first.  The frame is the list dialogs' host (IListDialogHost).
//
// History and bookmarks are the user's own data and outlive a run: each
// store is kept in a file beside the profile (entry_store_file.h), read
// when the frame is made, and rewritten as a whole, through a replacing
// write, whenever an entry is added, a list dialog rewrites the store, and
// when the frame closes.  Entries of other books stay in the stores; Go To
// on one opens its book first when the file can be found.
#ifndef READER_SHELL_TAVRIN_FRAME_H
#define READER_SHELL_TAVRIN_FRAME_H

#include "split_view.h"
#include "addons/dictionary_messages.h"
#include "dialogs/list_dialog_host.h"
#include "resources/tavrin_ids.h"
#include "topicview/topic_host.h"

#include <platform/framework/framework.h>

#include <cstdint>
#include <string>

class CTextDrawer;
class CTavrinDoc;

// Status-bar indicators beside the message pane.
inline constexpr UINT ID_INDICATOR_DATE = 500;
inline constexpr UINT ID_INDICATOR_TIME = 501;
inline constexpr UINT ID_INDICATOR_ELAPSED = 502;

class CTavrinFrame : public CFrameWnd, public ISplitViewHost, public CTopicHost, public IListDialogHost {
    DECLARE_DYNCREATE(CTavrinFrame)

public:
    static constexpr DWORD kHistorySize = 61440;
    static constexpr DWORD kBookmarkSize = 32512;
    static constexpr DWORD kResultListSize = 16;
    static constexpr UINT kStatusTimer = 1;

    CTavrinFrame();
    ~CTavrinFrame() override;

    // Fields, in the order the rest of the reader knows them.
    CSplitView m_wndSplitter;
    CDialog* m_pSearchResultDlg = nullptr;
    CDialog* m_pHistoryDlg = nullptr;
    CDialog* m_pBookmarkListDlg = nullptr;
    CDialog* m_pIndexSearchDlg = nullptr;
    CTextDrawer* m_pTextDrawer = nullptr;  // owned; "hza.16" and "ascii.bin"
    HGLOBAL m_hResultList = nullptr;       // 16 bytes at start
    CString m_strLastQuery;                // empty: no search yet
    BOOL m_bLastScopeEntire = FALSE;
    HGLOBAL m_hHistory = nullptr;    // 61440 bytes of history entries
    HGLOBAL m_hBookmarks = nullptr;  // 32512 bytes of bookmark entries
    int32_t m_tStarted = 0;          // calendar time of the frame's creation
    CObList* m_pAddOns = nullptr;    // owned; null while no add-on is loaded
    HWND m_hWndDictionary = nullptr;
    CString m_strAnnouncedBook;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

    // ISplitViewHost: the shared text drawer (never null while the frame
    // exists), the entry blocks, the add-ons' topic notification.
    CTextDrawer* GetTextDrawer() const override { return m_pTextDrawer; }
    HGLOBAL GetHistoryBlock() override { return m_hHistory; }
    HGLOBAL GetBookmarkBlock() override { return m_hBookmarks; }
    void NotifyTopicShown(LPCSTR key) override;
    // An entry was appended: its store's file is rewritten.
    void EntryBlockChanged(HGLOBAL block) override { SaveStore(block); }

    // CTopicHost, installed for the program while the frame's window
    // exists: the drawer, the last query, the open book and its media.
    // (The drawer serves the list dialogs as well.)
    CTextDrawer* TextDrawer() override { return m_pTextDrawer; }
    std::string SearchTerm() override { return std::string(static_cast<LPCSTR>(m_strLastQuery)); }
    std::string BookPath() override;
    const CMediaContainer* MediaContainer() override;
    std::string ProfilePath() override;

    // IListDialogHost: the stores, the open book, the topic pane and the
    // dialogs' pointers.
    CWnd* MainWindow() override { return this; }
    HGLOBAL ResultStore() override { return m_hResultList; }
    // A loaded result file: the frame frees the old store, owns the new.
    void ReplaceResultStore(HGLOBAL block) override;
    HGLOBAL HistoryStore() override { return m_hHistory; }
    HGLOBAL BookmarkStore() override { return m_hBookmarks; }
    // The open book's file name without folder and extension; empty
    // without a book.
    CString BookFileTitle() override;
    CString BookFilePath() override { return CString(BookPath().c_str()); }
    // The panes' ShowTopic(key, -1).
    BOOL TopicPathTitle(LPCSTR key, CString& path) override;
    void ShowTopic(LPCSTR key) override;
    BOOL GetTopicScroll(int* position, int* rangeMax) override;
    // Clamped to the range; redraws the bar and the topic.
    void SetTopicScrollPos(int position) override;
    // Forgets the pointer that is dialog.
    void ListDialogClosed(CDialog* dialog) override;
    // A list dialog rewrote the store: its file is rewritten.
    void StoreChanged(HGLOBAL store) override { SaveStore(store); }
    // Opens the entry's book when it is not the open one: the file of that
    // name beside the open book, else the first recent file of that name.
    BOOL OpenBookOfEntry(LPCSTR bookFileName) override;

    // The files of the history and bookmark stores, beside the profile.
    std::string HistoryFilePath();
    std::string BookmarkFilePath();
    // Reads both files into the stores (a missing file leaves a store
    // empty); writes one store's file, or both.  FALSE when a file could
    // not be written.
    void LoadStores();
    BOOL SaveStore(HGLOBAL store);
    BOOL SaveStores();

    CTavrinDoc* GetTavrinDoc();

    // The walk of a confirmed Search Global dialog (steps after the dialog:
    // progress dialog, walk, result stored, result dialog shown).  query as
    // typed; entire: the whole book, else the selected row's branch.
    void RunGlobalSearch(LPCSTR query, BOOL entire);
    // Whether a search's walk is under way.
    BOOL IsSearching() const { return m_bSearching; }

    // Appends the history entry of the topic being left: TAB, the book's
    // file name, TAB, path title, "\t(ID=" key ") " and "Pos=%d/%d; " (or
    // "Pos=0; ").  Dropped when the store would exceed 61440 bytes.
    BOOL AddHistoryEntry(LPCSTR key, LPCSTR pathTitle);
    // The topic bar's text becomes empty and the frame repaints.
    void ClearTopicTitle();
    // ---- Add-ons and the dictionary (add_ons.cpp) ----
    // Loads the libraries `System`/`AddOnDll` names (see add_on.h for the
    // name rules and the folders searched) and initialises each; unloads
    // those loaded before.  Without a value nothing is loaded.
    void LoadAddOns();
    // Notification 4098 to every add-on, then every library freed and the
    // list deleted.
    void UnloadAddOns();
    // "OnParentNotification" of every add-on, in load order.
    void NotifyAddOns(WORD code, const void* pointer);
    // "OnParentNotificationWM" of the add-ons in load order until one
    // answers non-zero: that answer, else 0.
    LRESULT OfferMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Tells the add-ons about the current book and remembers the path.
    void AnnounceBook();
    // Shows a command to the add-ons before its normal routing.  Add-ons
    // watch commands but never take them: always FALSE.
    virtual BOOL OfferCommandToAddOns(WPARAM wParam, LPARAM lParam);
    // Message 5120, the add-on services (wParam the service, lParam the
    // caller's buffer).
    afx_msg LRESULT OnAddOnService(WPARAM wParam, LPARAM lParam);
    // The first top-level window whose title names the dictionary (not one
    // of the reader's own); remembered in m_hWndDictionary.  Null when none.
    HWND FindDictionary();
    // Finds the dictionary, starting it from `System`/`MIRUF` when it does
    // not run, and hands it text: quiet (service 259) the given text with
    // message 5202, else the topic's selection with message 5200.  A
    // dictionary just started is waited for (a timer, up to
    // kDictionaryWaitMs) and gets the text once its window shows.
    void StartDictionary(BOOL quiet, LPCSTR quietText);
    static constexpr UINT kDictionaryWaitTimer = 2077;
    static constexpr UINT kDictionaryWaitStepMs = 100;
    static constexpr DWORD kDictionaryWaitMs = 5000;
    // ---- end of add-ons ----

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT nIDEvent);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnFetchText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowTopic(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPaneKey(WPARAM wParam, LPARAM lParam);

    afx_msg void OnOpen();
    afx_msg void OnTopicOnly();
    afx_msg void OnContentOnly();
    afx_msg void OnContentAndTopic();
    // The three view-mode items carry a check mark at the mode shown.
    afx_msg void OnUpdateViewMode(CCmdUI* pCmdUI);
    afx_msg void OnNextTopic();
    afx_msg void OnPreviousTopic();
    afx_msg void OnSearchGlobal();
    afx_msg void OnLastResult();
    afx_msg void OnHelp();
    afx_msg void OnSetBookmark();
    afx_msg void OnBookmarkList();
    afx_msg void OnHistoryList();
    afx_msg void OnSearchIndex();
    // ---- Copy and print commands (copy_print.cpp) ----
    afx_msg void OnCopySelection();
    afx_msg void OnCopyTopic();
    afx_msg void OnPrintTopic();
    afx_msg void OnPrintSelection();
    // Prints text through the topic pane's view; the page count goes to
    // the status bar, a failure the framework did not show to a box.
    void PrintThroughView(const char* text);
    // ---- end of copy and print ----
    // ---- Add-on commands (add_ons.cpp) ----
    afx_msg void OnStartDictionary();
    // The text waiting for a dictionary that was just started.
    struct PendingLookup {
        BOOL active = FALSE;
        BOOL hasText = FALSE;  // FALSE: the start only had to make it run
        BOOL quiet = FALSE;
        std::string text;
        DWORD since = 0;  // tick count of the start
    };
    PendingLookup m_pendingLookup;
    // Hands the dictionary the text now; FALSE when it has no window.
    BOOL SendLookup(BOOL quiet, const std::string& text);
    // The wait's timer: sends the pending text once the dictionary shows,
    // gives up after kDictionaryWaitMs.
    static void DictionaryWaitTick(HWND hwnd, UINT message, UINT id, DWORD time);
    void StopDictionaryWait();
    // ---- end of add-on commands ----
    afx_msg void OnUpdateDatePane(CCmdUI* pCmdUI);
    afx_msg void OnUpdateTimePane(CCmdUI* pCmdUI);
    afx_msg void OnUpdateElapsedPane(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The result text with its NUL becomes the result store.
    void StoreResult(const std::string& result);
    // Refreshes the existing search-result dialog and focuses it, or makes
    // a new one over the stored result.
    void ShowSearchResults(LPCSTR query, WORD scope, BOOL refresh);
    // Focuses the modeless dialog in slot, or makes a Dialog there.
    template <typename Dialog>
    void ShowListDialog(CDialog*& slot);
    // During the walk: a command that must not run in the middle of it.
    BOOL DeferDuringSearch(WPARAM wParam, LPARAM lParam);
    BOOL m_bSearching = FALSE;
    void SizeStatusPanes();
    CTopicHost* m_pPreviousTopicHost = nullptr;
    void PlaceFromProfile();
    void SaveSettings();
};

#endif

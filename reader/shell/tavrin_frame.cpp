/*
 * Wires the main window to the open book, the two panes and the list dialogs. OnCreate builds the
 * bars, installs the frame as the topic host, loads the add-ons and the saved stores, then places
 * the window; OnClose saves while the windows still live, and OnDestroy undoes the rest. Commands
 * pass through OnCommand, where a running search can hold them back before add-ons and the message
 * map see them. A search result travels from the walk through StoreResult into a global block, and
 * ShowSearchResults then opens or refreshes the dialog over it. The destructor frees the blocks.
 */
#include "tavrin_frame.h"

#include "content_node.h"
#include "global_search.h"
#include "profile.h"
#include "search_global_dlg.h"
#include "search_progress_dlg.h"
#include "status_clock.h"
#include "tavrin_doc.h"
#include "tavrin_view.h"

#include <chinese/text/text_drawer.h>
#include <dialogs/bookmark_list_dlg.h>
#include <dialogs/entry_store_file.h>
#include <dialogs/history_dlg.h>
#include <dialogs/index_search_dlg.h>
#include <dialogs/search_result_dlg.h>
#include <dialogs/set_bookmark_dlg.h>

#include <platform/kernel/debug.h>
#include <platform/kernel/files.h>
#include <platform/kernel/memory.h>
#include <platform/kernel/strings.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>

using namespace tavrin_cmd;

namespace {

// The toolbar's slots from the left, with the strip image of each button.
struct ToolbarSlot {
    UINT id;
    // Unused for a separator, whose entry OnCreate recognises by its id.
    int image;
};
// The order here is the order on screen, and OnCreate sizes its id array from this table, so a new
// button needs no other count changed.
const ToolbarSlot kToolbarSlots[] = {
    {kOpen, 0},          {ID_SEPARATOR, 0},   {kContentOnly, 9},   {kContentAndTopic, 10}, {kTopicOnly, 11},
    {ID_SEPARATOR, 0},   {kSearchGlobal, 13}, {kSearchIndex, 15},  {kSetBookmark, 17},     {kBookmarkList, 14},
    {ID_SEPARATOR, 0},   {kHistoryList, 16},  {kCopySelection, 4}, {kPrintTopic, 6},       {ID_SEPARATOR, 0},
    {kPreviousTopic, 18}, {kNextTopic, 20},   {ID_SEPARATOR, 0},   {ID_APP_ABOUT, 25},     {kHelp, 7},
};
// SetButtonInfo takes a separator's width in the argument that carries the image index for a
// button.
constexpr int kSeparatorWidth = 6;

// The first entry is the message pane. SizeStatusPanes addresses the clock panes by position, 1 to
// 3, so this order must match the order of its texts.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_DATE, ID_INDICATOR_TIME, ID_INDICATOR_ELAPSED};

// The walk reads topics through the document.  The document's GetTopic
// also sets its current topic title, which belongs to the topic shown: the
// search leaves it as it was.
class CDocumentTopicFetcher : public ITopicFetcher {
public:
    explicit CDocumentTopicFetcher(CTavrinDoc* doc) : m_pDoc(doc) {}
    // Returns the length GetTopic reports, or 0 without a document. The title is copied before the
    // call and put back after it, so a walk over many topics leaves no trace in the document.
    UINT FetchTopic(LPCSTR key, HGLOBAL* phText) override {
        if (m_pDoc == nullptr) return 0;
        const CString title = m_pDoc->m_strTopicTitle;
        const UINT length = m_pDoc->GetTopic(key, phText);
        m_pDoc->m_strTopicTitle = title;
        return length;
    }

private:
    // Not owned. The document has to outlive the walk, which is why commands that replace the book
    // are held back meanwhile.
    CTavrinDoc* m_pDoc;
};

// Commands that replace the book or end the program: run in the middle of
// the walk they would pull the tree or the frame from under it.
bool ReplacesBookOrEnds(UINT id) {
    // The recent-file commands count as opening a book, hence the range. Any further command that
    // swaps the document needs its id here, or it would run in the middle of a walk.
    return id == kOpen || id == ID_FILE_OPEN || id == ID_FILE_NEW || id == ID_APP_EXIT ||
           (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4);
}

}  // namespace

// The framework creates the frame from its runtime class, so the constructor must stay callable
// without arguments.
IMPLEMENT_DYNCREATE(CTavrinFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CTavrinFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_TAVRIN_FETCHTEXT, OnFetchText)
    ON_MESSAGE(WM_TAVRIN_SHOWTOPIC, OnShowTopic)
    ON_MESSAGE(WM_TAVRIN_KEY, OnPaneKey)
    ON_MESSAGE(kAddOnService, OnAddOnService)
    ON_COMMAND(kOpen, OnOpen)
    ON_COMMAND(kTopicOnly, OnTopicOnly)
    ON_COMMAND(kContentOnly, OnContentOnly)
    ON_COMMAND(kContentAndTopic, OnContentAndTopic)
    ON_UPDATE_COMMAND_UI(kTopicOnly, OnUpdateViewMode)
    ON_UPDATE_COMMAND_UI(kContentOnly, OnUpdateViewMode)
    ON_UPDATE_COMMAND_UI(kContentAndTopic, OnUpdateViewMode)
    ON_COMMAND(kNextTopic, OnNextTopic)
    ON_COMMAND(kPreviousTopic, OnPreviousTopic)
    ON_COMMAND(kLastResult, OnLastResult)
    ON_COMMAND(kHelp, OnHelp)
    ON_COMMAND(kSearchGlobal, OnSearchGlobal)
    ON_COMMAND(kSearchIndex, OnSearchIndex)
    ON_COMMAND(kSetBookmark, OnSetBookmark)
    ON_COMMAND(kBookmarkList, OnBookmarkList)
    ON_COMMAND(kHistoryList, OnHistoryList)
    ON_COMMAND(kCopySelection, OnCopySelection)
    ON_COMMAND(kCopyTopic, OnCopyTopic)
    ON_COMMAND(kPrintTopic, OnPrintTopic)
    ON_COMMAND(kPrintSelection, OnPrintSelection)
    ON_COMMAND(kStartDictionary, OnStartDictionary)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_DATE, OnUpdateDatePane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_TIME, OnUpdateTimePane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_ELAPSED, OnUpdateElapsedPane)
END_MESSAGE_MAP()

CTavrinFrame::CTavrinFrame()
    : m_pTextDrawer(new CTextDrawer("hza.16", "ascii.bin", "")),
      m_hResultList(GlobalAlloc(GHND, kResultListSize)),
      m_hHistory(GlobalAlloc(GHND, kHistorySize)),
      m_hBookmarks(GlobalAlloc(GHND, kBookmarkSize)) {}

// The blocks were allocated with GHND, so they began zeroed and read as empty text. They live
// until here, longer than the window, so dialogs destroyed in OnDestroy can still reach them.
CTavrinFrame::~CTavrinFrame() {
    if (m_hResultList != nullptr) GlobalFree(m_hResultList);
    if (m_hHistory != nullptr) GlobalFree(m_hHistory);
    if (m_hBookmarks != nullptr) GlobalFree(m_hBookmarks);
    m_hResultList = m_hHistory = m_hBookmarks = nullptr;
    delete m_pAddOns;
    m_pAddOns = nullptr;
    delete m_pTextDrawer;
    m_pTextDrawer = nullptr;
}

// Null when no document is active or when it is of another class; the callers here test for that
// or pass the null on to code that does.
CTavrinDoc* CTavrinFrame::GetTavrinDoc() { return dynamic_cast<CTavrinDoc*>(GetActiveDocument()); }

// Returning -1 makes the creation of the window fail. The base call comes first because it creates
// the client, through OnCreateClient, and the steps below expect a finished frame window.
int CTavrinFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;

    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR)) return -1;
    m_wndToolBar.SetSizes(SIZE{kToolbarButtonWidth, kToolbarButtonHeight}, SIZE{kToolbarImageWidth, kToolbarImageHeight});
    if (!m_wndToolBar.LoadBitmap(IDR_TAVRIN_MAINFRAME)) return -1;
    // SetButtons wants a plain array of ids, so they are copied out of the table.
    UINT ids[std::size(kToolbarSlots)];
    for (size_t i = 0; i < std::size(kToolbarSlots); ++i) ids[i] = kToolbarSlots[i].id;
    if (!m_wndToolBar.SetButtons(ids, static_cast<int>(std::size(ids)))) return -1;
    // SetButtons hands out images in sequence, but the strip is not in toolbar order: the third
    // slot, for example, shows image 9. Each slot is therefore set again with its own image.
    for (size_t i = 0; i < std::size(kToolbarSlots); ++i) {
        const ToolbarSlot& slot = kToolbarSlots[i];
        if (slot.id == ID_SEPARATOR)
            m_wndToolBar.SetButtonInfo(static_cast<int>(i), ID_SEPARATOR, TBBS_SEPARATOR, kSeparatorWidth);
        else
            m_wndToolBar.SetButtonInfo(static_cast<int>(i), slot.id, TBBS_BUTTON, slot.image);
    }

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    // The widths can be measured only once SetIndicators has made the panes.
    SizeStatusPanes();
    SetMessageText(AFX_IDS_IDLEMESSAGE);

    // The elapsed-time pane counts from this moment.
    m_tStarted = static_cast<int32_t>(std::time(nullptr));
    // The host installed before is remembered so that OnDestroy can put it back.
    m_pPreviousTopicHost = SetTopicHost(this);
    LoadAddOns();
    LoadStores();
    PlaceFromProfile();
    StartClockTimer(this);
    // The bars were added after the client was made, so the layout is computed again to give each
    // its room.
    RecalcLayout();
    return 0;
}

void CTavrinFrame::SizeStatusPanes() {
    // Each clock pane is as wide as its text now, measured in the frame's
    // client context (date, time, and an elapsed time of ten hours, so that
    // a long session's two-digit hours still fit).
    char texts[3][kClockTextSize] = {};
    // texts[0] to texts[2] belong to panes 1 to 3; pane 0 holds the messages and keeps its own
    // size.
    GetDateText(texts[0]);
    GetTimeText(texts[1]);
    // 10 * 60 * 60 is 36000 seconds, which is ten hours.
    FormatElapsed(10L * 60 * 60, texts[2]);
    CClientDC dc(this);
    for (int pane = 1; pane <= 3; ++pane) {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        // The id and style are read first so that SetPaneInfo can hand them back unchanged; the
        // width read here is overwritten by the next line.
        m_wndStatusBar.GetPaneInfo(pane, id, style, width);
        width = dc.GetTextExtent(texts[pane - 1], lstrlen(texts[pane - 1])).cx;
        m_wndStatusBar.SetPaneInfo(pane, id, style, width);
    }
}

// Uses the saved rectangle when it has a positive width and height. Otherwise the window takes the
// full screen width and the top four fifths of its height.
void CTavrinFrame::PlaceFromProfile() {
    RECT rect = ReadWindowRect(0);
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        // Multiplying before dividing keeps the integer result exact to the pixel: a height of
        // 1080 gives 4320 / 5 = 864.
        rect = RECT{0, 0, width, height * 4 / 5};
    }
    MoveWindow(&rect);
    // A window closed maximised comes back maximised, over the rectangle
    // above as its normal place; the first show of the main window is the
    // framework's, which takes the show state from the application.
    if (ReadIniInt("Settings", "WindowMaximized") == 1)
        if (CWinApp* app = AfxGetApp()) app->m_nCmdShow = SW_SHOWMAXIMIZED;
}

BOOL CTavrinFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    return m_wndSplitter.CreatePanes(this, pContext);
}

void CTavrinFrame::OnClose() {
    if (m_bSearching) {
        // The walk stops at its next branch; the close comes after it.
        SetSearchCancelled(TRUE);
        // The message is posted, not sent, so this call returns and the walk can unwind. If it is
        // handled while the walk is still running, it comes through here and is posted once more.
        PostMessage(WM_CLOSE);
        return;
    }
    // Everything is saved before the base handler, which goes on to destroy the window: the
    // settings are read from live windows.
    SaveSettings();
    SaveStores();
    m_wndSplitter.RememberReadingPosition();
    CFrameWnd::OnClose();
}

void CTavrinFrame::SaveSettings() {
    // The stored rectangle is the normal one, not the maximised or minimised;
    // whether it was maximised is kept beside it.  A minimised window comes
    // back restored.
    const bool maximised = IsZoomed() != FALSE;
    // The zoomed state was noted just above because restoring the window clears it. After this,
    // GetWindowRect measures the restored window.
    if (IsZoomed() || IsIconic()) {
        ShowWindow(SW_RESTORE);
        UpdateWindow();
    }
    RECT rect{};
    GetWindowRect(&rect);
    CString value;
    value.Format("%d,%d,%d,%d", static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                 static_cast<int>(rect.bottom));
    WriteIniString("Settings", "WindowSize", value);
    WriteIniString("Settings", "WindowMaximized", maximised ? "1" : "0");
    value.Format("%d", m_wndSplitter.m_nContentWidth);
    WriteIniString("Settings", "ContentWidth", value);
}

void CTavrinFrame::OnDestroy() {
    KillTimer(kStatusTimer);
    // The modeless dialogs die with the frame; each clears its own pointer
    // when it is gone, so every pointer is read afresh.
    CDialog** dialogs[] = {&m_pSearchResultDlg, &m_pHistoryDlg, &m_pBookmarkListDlg, &m_pIndexSearchDlg};
    // The slot is emptied before the window is destroyed, so a dialog reporting its own end
    // through ListDialogClosed finds nothing left to clear, and the local copy is not used after
    // DestroyWindow.
    for (CDialog** slot : dialogs) {
        CDialog* dialog = *slot;
        *slot = nullptr;
        if (dialog != nullptr && dialog->m_hWnd != nullptr) dialog->DestroyWindow();
    }
    UnloadAddOns();
    // The earlier host returns only if this frame is still the one installed; a host set since
    // then is left in place.
    if (&TopicHost() == this) SetTopicHost(m_pPreviousTopicHost);
    CFrameWnd::OnDestroy();
}

// A tick does nothing itself: after it idle time refreshes the clock panes.
void CTavrinFrame::OnTimer(UINT) {}

// Focus can reach the frame before the splitter has a window, hence the test. The base handler is
// not called.
void CTavrinFrame::OnSetFocus(CWnd*) {
    if (m_wndSplitter.m_hWnd != nullptr) m_wndSplitter.NoteFocus(nullptr);
}

// The search check comes first, so a command that is put off is not shown to the add-ons until it
// arrives again after being posted. Otherwise they would see it twice.
BOOL CTavrinFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_bSearching && DeferDuringSearch(wParam, lParam)) return TRUE;
    if (OfferCommandToAddOns(wParam, lParam)) return TRUE;
    return CFrameWnd::OnCommand(wParam, lParam);
}

// The sender supplies the block in wParam and the topic key in lParam. The answer is 1 in every
// case, so it does not tell whether any text was fetched.
LRESULT CTavrinFrame::OnFetchText(WPARAM wParam, LPARAM lParam) {
    HGLOBAL block = reinterpret_cast<HGLOBAL>(wParam);
    LPCSTR key = reinterpret_cast<LPCSTR>(lParam);
    CTavrinDoc* doc = GetTavrinDoc();
    if (doc != nullptr && block != nullptr && key != nullptr) doc->GetTopic(key, &block);
    return 1;
}

LRESULT CTavrinFrame::OnShowTopic(WPARAM wParam, LPARAM lParam) {
    // wParam is unsigned, so the second argument of ShowTopic goes through a signed type of the
    // same width: a sender's -1 arrives as -1 again.
    LPCSTR key = reinterpret_cast<LPCSTR>(lParam);
    if (key != nullptr && m_wndSplitter.m_hWnd != nullptr)
        m_wndSplitter.ShowTopic(key, static_cast<int>(static_cast<intptr_t>(wParam)));
    return 1;
}

LRESULT CTavrinFrame::OnPaneKey(WPARAM wParam, LPARAM) {
    if (m_wndSplitter.m_hWnd != nullptr) m_wndSplitter.RouteKey(static_cast<UINT>(wParam));
    return 0;
}

BOOL CTavrinFrame::AddHistoryEntry(LPCSTR key, LPCSTR pathTitle) {
    return m_wndSplitter.AddHistoryEntry(key, pathTitle);
}

void CTavrinFrame::ClearTopicTitle() {
    if (m_wndSplitter.m_hWnd != nullptr) m_wndSplitter.ClearTopicTitle();
}

std::string CTavrinFrame::BookPath() {
    const CTavrinDoc* doc = GetTavrinDoc();
    return doc != nullptr ? std::string(static_cast<LPCSTR>(doc->m_strBookPath)) : std::string();
}

const CMediaContainer* CTavrinFrame::MediaContainer() {
    const CTavrinDoc* doc = GetTavrinDoc();
    return doc != nullptr ? doc->m_pMedia : nullptr;
}

// A length of zero or less from GetIniPath gives an empty string.
std::string CTavrinFrame::ProfilePath() {
    char path[1024] = {};
    const int length = GetIniPath(path, static_cast<int>(sizeof path));
    return std::string(path, length > 0 ? static_cast<size_t>(length) : 0);
}

void CTavrinFrame::OnOpen() {
    // Sent rather than posted, so the open command has been dealt with before the title is cleared
    // and the book announced. It passes through OnCommand like a command from the menu.
    SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    ClearTopicTitle();
    AnnounceBook();
}

void CTavrinFrame::OnTopicOnly() { m_wndSplitter.ShowTopicOnly(); }
void CTavrinFrame::OnContentOnly() { m_wndSplitter.ShowContentOnly(); }
void CTavrinFrame::OnContentAndTopic() { m_wndSplitter.ShowContentAndTopic(); }

void CTavrinFrame::OnUpdateViewMode(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    // Until the splitter has a window, the mode with both panes counts as the current one.
    const UINT mode = m_wndSplitter.GetSafeHwnd() != nullptr ? m_wndSplitter.CurrentViewMode() : kContentAndTopic;
    pCmdUI->SetCheck(pCmdUI->m_nID == mode ? 1 : 0);
}
void CTavrinFrame::OnNextTopic() { m_wndSplitter.NextTopic(); }
void CTavrinFrame::OnPreviousTopic() { m_wndSplitter.PreviousTopic(); }

void CTavrinFrame::OnLastResult() {
    // RunGlobalSearch records the query after each walk, so an empty string stands for no search
    // yet.
    if (m_strLastQuery.IsEmpty()) {
        AfxMessageBox("No Search Result Found.", MB_OK);
        return;
    }
    // FALSE leaves an already open result dialog as the user has it and just brings it forward.
    ShowSearchResults(m_strLastQuery, static_cast<WORD>(m_bLastScopeEntire ? 1 : 0), FALSE);
}

// ---- Global search -------------------------------------------------------------------

BOOL CTavrinFrame::DeferDuringSearch(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    if (id == kSearchGlobal) {
        MessageBeep(0);
        return TRUE;
    }
    if (!ReplacesBookOrEnds(id)) return FALSE;
    SetSearchCancelled(TRUE);
    // If the walk is still unwinding when this message is handled, the command lands here again
    // and is posted anew, until m_bSearching is clear.
    PostMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

void CTavrinFrame::OnSearchGlobal() {
    if (m_bSearching) return;
    CSearchGlobalDlg dialog(m_pTextDrawer, this);
    if (dialog.DoModal() != IDOK) return;
    OutputDebugString("SearchGlobal 100\r\n");
    RunGlobalSearch(dialog.m_strQuery, dialog.m_bEntire);
}

// The walk pumps messages, so other handlers run while this method is still on the stack.
// m_bSearching covers that whole stretch, and the query and scope are recorded only after the walk
// has returned.
void CTavrinFrame::RunGlobalSearch(LPCSTR query, BOOL entire) {
    if (m_bSearching || query == nullptr) return;
    // A copy is taken because the walk lets other handlers run, and the string behind the caller's
    // pointer might change meanwhile. It also keeps the spelling as typed; the walk gets the
    // lowered text.
    const CString typed = query;
    // Set before the progress dialog appears, so that commands are already held back when the
    // first message is pumped.
    m_bSearching = TRUE;
    CSearchProgressDlg progress;
    progress.Create(this);

    CTavrinDoc* doc = GetTavrinDoc();
    const CString title = SearchBookTitle(doc != nullptr ? static_cast<LPCSTR>(doc->m_strBookPath) : "");
    const std::string lowered = LowerSearchQuery(typed);
    CDocumentTopicFetcher fetcher(doc);
    const SearchCallback pump = [] { return PumpAndAnimate(); };
    std::string result;

    OutputDebugString("SearchGlobal 101\r\n");
    CContentList& list = m_wndSplitter.m_wndContent;
    // With no row selected in branch scope neither search runs; the result stays empty and the
    // result dialog still opens.
    if (entire) {
        SearchEntireBook(lowered.c_str(), result, title, pump, list.m_pRoots, fetcher);
    } else if (CContentNode* node = list.NodeOfRow(list.GetCurSel())) {
        SearchNode(lowered.c_str(), result, title, pump, node, fetcher);
    }
    OutputDebugString("SearchGlobal 102\r\n");

    // The progress window may be absent here, for instance when it could not be made.
    if (progress.GetSafeHwnd() != nullptr) progress.DestroyWindow();
    // Whatever text the walk has gathered is stored, also after it was stopped early.
    StoreResult(result);
    m_strLastQuery = typed;
    m_bLastScopeEntire = entire ? TRUE : FALSE;
    // Cleared before the results are shown, so commands from here on take their normal route.
    m_bSearching = FALSE;
    ShowSearchResults(typed, static_cast<WORD>(entire ? 1 : 0), TRUE);
}

// The size includes the closing NUL, so an empty result takes one byte and "ab" takes three.
void CTavrinFrame::StoreResult(const std::string& result) {
    const DWORD size = static_cast<DWORD>(result.size() + 1);
    // When GlobalReAlloc fails, the old block stays valid and owned, so the member is replaced
    // only after the null test below. The handle may change on success, so no one should keep a
    // copy of it.
    HGLOBAL block = m_hResultList != nullptr ? GlobalReAlloc(m_hResultList, size, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                             : GlobalAlloc(GHND, size);
    if (block == nullptr) {
        // No room for the text: the store keeps an empty result rather
        // than the last one, which would belong to another query.
        if (m_hResultList != nullptr) {
            if (auto* old = static_cast<char*>(GlobalLock(m_hResultList))) {
                old[0] = '\0';
                GlobalUnlock(m_hResultList);
            }
        }
        return;
    }
    m_hResultList = block;
    if (auto* bytes = static_cast<char*>(GlobalLock(m_hResultList))) {
        std::memcpy(bytes, result.c_str(), size);
        GlobalUnlock(m_hResultList);
    }
}

void CTavrinFrame::ShowSearchResults(LPCSTR query, WORD scope, BOOL refresh) {
    // The slot must hold null or a live dialog, because the cast reads the object.
    // ListDialogClosed is what empties it when a dialog goes away.
    auto* existing = dynamic_cast<CSearchResultDlg*>(m_pSearchResultDlg);
    if (existing != nullptr && existing->GetSafeHwnd() != nullptr) {
        if (refresh) existing->ShowResults(query, scope);
        existing->ShowWindow(SW_SHOW);
        existing->SetFocus();
        return;
    }
    // A missing template ends the call here, before a dialog object is allocated.
    if (FindDialogResource(MAKEINTRESOURCE(CSearchResultDlg::kTemplateId)) == nullptr) return;
    auto* dialog = new CSearchResultDlg(this, query, scope);
    // Stored before Create so that a dialog which ends during its own creation can already be
    // found and cleared by ListDialogClosed.
    m_pSearchResultDlg = dialog;
    if (!dialog->Create()) {
        // With its template there, a dialog fails only when its window
        // could not be made, and then may already have deleted itself: the
        // pointer is dropped, never freed here.
        if (m_pSearchResultDlg == dialog) m_pSearchResultDlg = nullptr;
        return;
    }
    dialog->ShowWindow(SW_SHOW);
    dialog->UpdateWindow();
}

// ---- The list dialogs' host -----------------------------------------------------------

void CTavrinFrame::ReplaceResultStore(HGLOBAL block) {
    // Being given the current block again must not free it. A null block is accepted too: the
    // store is then null, and StoreResult allocates a new one for the next search.
    if (block == m_hResultList) return;
    if (m_hResultList != nullptr) GlobalFree(m_hResultList);
    m_hResultList = block;
}

// Goes through the same function that supplies the title for a search, so both name a book in the
// same way.
CString CTavrinFrame::BookFileTitle() {
    const CTavrinDoc* doc = GetTavrinDoc();
    if (doc == nullptr || doc->m_strBookPath.IsEmpty()) return CString();
    return SearchBookTitle(doc->m_strBookPath);
}

// On FALSE, when the key is not in the content tree or no book pane exists, path is left
// untouched.
BOOL CTavrinFrame::TopicPathTitle(LPCSTR key, CString& path) {
    if (key == nullptr || m_wndSplitter.m_hWnd == nullptr) return FALSE;
    const CContentNode* node = m_wndSplitter.m_wndContent.FindNodeInTree(key);
    if (node == nullptr) return FALSE;
    path = node->PathTitle();
    return TRUE;
}

void CTavrinFrame::ShowTopic(LPCSTR key) {
    if (key != nullptr && m_wndSplitter.m_hWnd != nullptr) m_wndSplitter.ShowTopic(key, -1);
}

// Either pointer may be null when the caller does not need that value. On FALSE neither is
// written.
BOOL CTavrinFrame::GetTopicScroll(int* position, int* rangeMax) {
    CTopicWnd& topic = m_wndSplitter.m_wndTopic;
    if (topic.GetSafeHwnd() == nullptr) return FALSE;
    int minPos = 0;
    int maxPos = 0;
    topic.GetScrollRange(SB_VERT, &minPos, &maxPos);
    if (position != nullptr) *position = topic.GetScrollPos(SB_VERT);
    if (rangeMax != nullptr) *rangeMax = maxPos;
    return TRUE;
}

void CTavrinFrame::SetTopicScrollPos(int position) {
    CTopicWnd& topic = m_wndSplitter.m_wndTopic;
    if (topic.GetSafeHwnd() == nullptr) return;
    int minPos = 0;
    int maxPos = 0;
    topic.GetScrollRange(SB_VERT, &minPos, &maxPos);
    // std::clamp requires its lower bound not to exceed the upper, which the inner max guarantees.
    // With a range of 0 to 120, a position of 500 becomes 120 and -5 becomes 0.
    const int pos = std::clamp(position, minPos, std::max(minPos, maxPos));
    // Picture and button children come back as their rows are painted.
    topic.HideChildWindows();
    topic.SetScrollPos(SB_VERT, pos, TRUE);
    topic.Invalidate(TRUE);
}

void CTavrinFrame::ListDialogClosed(CDialog* dialog) {
    if (dialog == nullptr) return;
    // OnDestroy walks the same four slots, so a new modeless dialog has to be added to both lists.
    // The argument is merely compared, never dereferenced, so a dialog may report itself while it
    // is being torn down.
    CDialog** slots[] = {&m_pSearchResultDlg, &m_pHistoryDlg, &m_pBookmarkListDlg, &m_pIndexSearchDlg};
    for (CDialog** slot : slots)
        if (*slot == dialog) *slot = nullptr;
}

// ---- History and bookmarks -----------------------------------------------------------

namespace {

// The file name part of a path: after its last separator.
CString FileNameOf(const CString& path) {
    // ReverseFind gives -1 for a separator that is absent, so the larger value is the last
    // separator of either kind. In "C:\books/a.dat" they stand at 2 and 8, and the name starts at
    // 9.
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return slash < 0 ? path : path.Mid(slash + 1);
}

bool FileExists(LPCSTR path) {
    OFSTRUCT info;
    // OF_EXIST opens the file and closes it again, so no handle is left to release.
    return path != nullptr && *path != '\0' && OpenFile(path, &info, OF_EXIST) != HFILE_ERROR;
}

// The scan for the NUL stops at the size of the block, so text without one is not read past its
// end. The caller gets a copy and needs no lock.
std::string BlockText(HGLOBAL block) {
    if (block == nullptr) return std::string();
    const auto* text = static_cast<const char*>(GlobalLock(block));
    if (text == nullptr) return std::string();
    std::string copy(text, strnlen(text, GlobalSize(block)));
    GlobalUnlock(block);
    return copy;
}

// The text fills the block from its start, NUL-terminated; it is cut to
// the block's size (the loader already keeps it within).
void SetBlockText(HGLOBAL block, const std::string& text) {
    if (block == nullptr) return;
    const DWORD size = GlobalSize(block);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (bytes == nullptr || size == 0) return;
    // One byte is kept for the NUL: a block of 32512 bytes takes at most 32511 of text.
    const size_t length = std::min<size_t>(text.size(), size - 1);
    // Clearing the whole block first removes what remained of longer earlier text and supplies the
    // NUL.
    std::memset(bytes, 0, size);
    std::memcpy(bytes, text.data(), length);
    GlobalUnlock(block);
}

}  // namespace

std::string CTavrinFrame::HistoryFilePath() { return entrystore::StorePathBesideProfile(ProfilePath(), ".history"); }

std::string CTavrinFrame::BookmarkFilePath() {
    return entrystore::StorePathBesideProfile(ProfilePath(), ".bookmarks");
}

void CTavrinFrame::LoadStores() {
    const struct {
        HGLOBAL block;
        std::string path;
        size_t size;
    } stores[] = {
        {m_hHistory, HistoryFilePath(), kHistorySize},
        {m_hBookmarks, BookmarkFilePath(), kBookmarkSize},
    };
    for (const auto& store : stores) {
        // The store's size is passed as the limit, so the loader can keep whole entries rather
        // than have SetBlockText cut one in half.
        const entrystore::LoadResult loaded = entrystore::LoadEntryStore(store.path.c_str(), store.size);
        if (loaded.status == entrystore::LoadStatus::kDamaged)
            OutputDebugString("Entry store damaged; its whole entries were kept\r\n");
        SetBlockText(store.block, loaded.text);
    }
}

// A store is recognised by its handle, so the history and bookmark blocks must keep theirs for the
// life of the frame. Another block, such as the result list, has no file, and leaving it alone
// counts as success. The null tests stop a null argument from matching a store that was never
// allocated.
BOOL CTavrinFrame::SaveStore(HGLOBAL store) {
    std::string path;
    if (store != nullptr && store == m_hHistory)
        path = HistoryFilePath();
    else if (store != nullptr && store == m_hBookmarks)
        path = BookmarkFilePath();
    else
        return TRUE;
    return entrystore::SaveEntryStore(path.c_str(), BlockText(store));
}

BOOL CTavrinFrame::SaveStores() {
    // Both saves run before their results are combined, so a failed history file does not keep the
    // bookmarks from being written.
    const BOOL history = SaveStore(m_hHistory);
    const BOOL bookmarks = SaveStore(m_hBookmarks);
    return history && bookmarks;
}

// TRUE means the wanted book is the open one on return. An entry without a book name also gives
// TRUE, since there is nothing to open.
BOOL CTavrinFrame::OpenBookOfEntry(LPCSTR bookFileName) {
    if (bookFileName == nullptr || *bookFileName == '\0') return TRUE;
    const CString wanted = bookFileName;
    const CString current = BookFilePath();
    if (!current.IsEmpty() && FileNameOf(current) == wanted) return TRUE;
    // The entry knows the file name only: beside the open book, else among
    // the books opened lately.
    CString found;
    if (!current.IsEmpty()) {
        // Taking the file name's length off the path leaves the folder with its separator:
        // "C:\books\a.dat" has 14 characters and its name 5, so the first 9, "C:\books\", are
        // joined to the wanted name.
        const CString beside = current.Left(current.GetLength() - FileNameOf(current).GetLength()) + wanted;
        if (FileExists(beside)) found = beside;
    }
    CWinApp* app = AfxGetApp();
    // The loop is skipped when the file was found beside the open book, and otherwise stops at the
    // first recent file that has the name and still exists.
    for (int i = 0; found.IsEmpty() && app != nullptr && i < app->GetRecentFileCount(); ++i) {
        const CString recent = app->GetRecentFile(i);
        if (FileNameOf(recent) == wanted && FileExists(recent)) found = recent;
    }
    if (found.IsEmpty() || app == nullptr) return FALSE;
    app->OpenDocumentFile(found);
    ClearTopicTitle();
    AnnounceBook();
    // Success is judged by the book that is open now, not by what OpenDocumentFile returned.
    return FileNameOf(BookFilePath()) == wanted ? TRUE : FALSE;
}

void CTavrinFrame::OnSetBookmark() {
    if (FindDialogResource(MAKEINTRESOURCE(CSetBookmarkDlg::kTemplateId)) == nullptr) return;
    CSetBookmarkDlg dialog(m_pTextDrawer, this);
    // 1 is the value of IDOK; any other answer leaves the bookmarks unchanged.
    if (dialog.DoModal() != 1) return;
    // Without a current topic there is nothing to mark; a full store drops
    // the entry, as the history does.
    m_wndSplitter.AddBookmarkEntry(dialog.m_strComment);
}

// Dialog needs a kTemplateId, a constructor taking this frame as its host, and a Create without
// arguments. The body stands in this source file, so the calls that instantiate it belong here
// too.
template <typename Dialog>
void CTavrinFrame::ShowListDialog(CDialog*& slot) {
    if (slot != nullptr && slot->GetSafeHwnd() != nullptr) {
        slot->ShowWindow(SW_SHOW);
        slot->SetFocus();
        return;
    }
    if (FindDialogResource(MAKEINTRESOURCE(Dialog::kTemplateId)) == nullptr) return;
    auto* dialog = new Dialog(this);
    // slot refers to the frame's own member, so a dialog that clears it through ListDialogClosed
    // during Create is noticed by the comparison below.
    slot = dialog;
    if (!dialog->Create()) {
        // As with the search results: the dialog may have deleted itself.
        if (slot == dialog) slot = nullptr;
        return;
    }
    dialog->ShowWindow(SW_SHOW);
    dialog->UpdateWindow();
}

void CTavrinFrame::OnBookmarkList() { ShowListDialog<CBookmarkListDlg>(m_pBookmarkListDlg); }

void CTavrinFrame::OnHistoryList() { ShowListDialog<CHistoryDlg>(m_pHistoryDlg); }
void CTavrinFrame::OnSearchIndex() { ShowListDialog<CIndexSearchDlg>(m_pIndexSearchDlg); }

void CTavrinFrame::OnHelp() {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_INDEX);
}


void CTavrinFrame::OnUpdateDatePane(CCmdUI* pCmdUI) { UpdateDatePane(pCmdUI); }
void CTavrinFrame::OnUpdateTimePane(CCmdUI* pCmdUI) { UpdateTimePane(pCmdUI); }
// The start time is kept in 32 bits and widened here to the type the clock code takes.
void CTavrinFrame::OnUpdateElapsedPane(CCmdUI* pCmdUI) { UpdateElapsedPane(pCmdUI, static_cast<time_t>(m_tStarted)); }

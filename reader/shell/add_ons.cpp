// Add-on libraries and the companion dictionary: the main frame's and the
// application's add-on members.
//
// The dictionary is another program.  When Ctrl+D (or an add-on's service
// 259) finds no dictionary window, the command line of the profile starts
// it; its window shows some time later.  Rather than block the reader
// until then, the text to look up waits in m_pendingLookup while a timer
// looks for the window:
//
//   idle --started, no window yet--> waiting --window found--> idle, text sent
//                                    waiting --kDictionaryWaitMs--> idle, text dropped
//
// A second request while waiting replaces the text and starts nothing new.
#include "add_on.h"
#include "profile.h"
#include "tavrin_app.h"
#include "tavrin_doc.h"
#include "tavrin_frame.h"
#include "user_report.h"

#include "addons/dictionary_messages.h"
#include "addons/include/tavrin_addon.h"

#include <platform/kernel/files.h>
#include <platform/kernel/module.h>
#include <platform/kernel/process.h>
#include <platform/kernel/text_encoding.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr WORD kNotifyBook = TAVRIN_NOTIFY_BOOK;
constexpr WORD kNotifyTopic = TAVRIN_NOTIFY_TOPIC;
constexpr WORD kNotifyUnload = TAVRIN_NOTIFY_UNLOAD;
constexpr WORD kNotifyForeignKey = TAVRIN_NOTIFY_FOREIGN_KEY;
// The command line used when the profile names no dictionary: our own,
// found by the program search like any bare name.
constexpr char kBuiltInDictionary[] = "miruf";

std::string ProgramFilePath() {
    char path[1024] = {};
    const int length = GetModuleFileName(static_cast<HINSTANCE>(nullptr), path, static_cast<int>(sizeof path));
    return std::string(path, length > 0 ? static_cast<size_t>(length) : 0);
}

// The file a library name stands for in the first folder that has one;
// empty when the name is refused or no folder has it.
std::string FindAddOnFile(const std::string& name, const std::vector<std::string>& folders) {
    if (!addons::IsPlainLibraryName(name)) return {};
    for (const std::string& folder : folders) {
        for (const std::string& file : addons::LibraryFilesIn(folder, name)) {
            // The name found is the one to load: OFSTRUCT's copy of the
            // path is cut at 128 bytes.
            OFSTRUCT info;
            if (OpenFile(file.c_str(), &info, OF_EXIST) != HFILE_ERROR) return file;
        }
    }
    return {};
}

std::vector<std::string> SearchedFolders() {
    char profile[1024] = {};
    GetIniPath(profile, static_cast<int>(sizeof profile));
    // The environment names folders as the OS spells them; inside the
    // reader a path is text.
    const char* extra = std::getenv("TAVRIN_ADDONS");
    const std::string extraText = extra != nullptr ? platform::kernel::TextFromOsPath(extra) : std::string();
    return addons::AddOnFolders(ProgramFilePath(), profile, extraText);
}

bool IsKeyDown(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

}  // namespace

// ---- Loading and notifying ----------------------------------------------------------

void CTavrinFrame::LoadAddOns() {
    char value[INI_STRING_MAX + 1] = {};
    ReadIniString("System", "AddOnDll", value, static_cast<int>(sizeof value));
    if (value[0] == '\0') return;
    if (m_pAddOns != nullptr) UnloadAddOns();
    m_pAddOns = new CObList;
    const std::vector<std::string> folders = SearchedFolders();
    for (const std::string& piece : addons::SplitAddOnList(value)) {
        const std::string file = FindAddOnFile(addons::LibraryNameOf(piece), folders);
        if (file.empty()) continue;
        auto* addOn = new CAddOn(file.c_str(), m_hWnd, AfxGetInstanceHandle());
        if (!addOn->Load()) {
            delete addOn;
            continue;
        }
        addOn->Init();
        m_pAddOns->AddTail(addOn);
    }
}

void CTavrinFrame::UnloadAddOns() {
    StopDictionaryWait();
    if (m_pAddOns == nullptr) return;
    NotifyAddOns(kNotifyUnload, nullptr);
    CObList* list = m_pAddOns;
    m_pAddOns = nullptr;
    POSITION position = list->GetHeadPosition();
    while (position != nullptr) delete static_cast<CAddOn*>(list->GetNext(position));
    delete list;
}

void CTavrinFrame::NotifyAddOns(WORD code, const void* pointer) {
    if (m_pAddOns == nullptr) return;
    POSITION position = m_pAddOns->GetHeadPosition();
    while (position != nullptr) static_cast<CAddOn*>(m_pAddOns->GetNext(position))->Notify(code, pointer);
}

LRESULT CTavrinFrame::OfferMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pAddOns == nullptr) return 0;
    POSITION position = m_pAddOns->GetHeadPosition();
    while (position != nullptr) {
        const LRESULT answer = static_cast<CAddOn*>(m_pAddOns->GetNext(position))->OfferMessage(message, wParam, lParam);
        if (answer != 0) return answer;
    }
    return 0;
}

void CTavrinFrame::AnnounceBook() {
    CTavrinDoc* doc = GetTavrinDoc();
    m_strAnnouncedBook = doc != nullptr ? doc->m_strBookPath : CString();
    NotifyAddOns(kNotifyBook, static_cast<LPCSTR>(m_strAnnouncedBook));
}

void CTavrinFrame::NotifyTopicShown(LPCSTR key) { NotifyAddOns(kNotifyTopic, key); }

BOOL CTavrinFrame::OfferCommandToAddOns(WPARAM wParam, LPARAM lParam) {
    if (m_pAddOns == nullptr) return FALSE;
    POSITION position = m_pAddOns->GetHeadPosition();
    while (position != nullptr)
        if (static_cast<CAddOn*>(m_pAddOns->GetNext(position))->OfferCommand(wParam, lParam) != 0) break;
    return FALSE;
}

BOOL CTavrinApp::OfferToAddOns(MSG* pMsg) {
    CTavrinFrame* frame = GetMainFrame();
    if (frame == nullptr || pMsg == nullptr) return FALSE;
    const HWND main = frame->m_hWnd;
    if (IsKeyDown(pMsg->message)) {
        // System keys of the main window's family come here too; only
        // windows outside it are the add-ons' business.
        if (pMsg->hwnd != main && !IsChild(main, pMsg->hwnd)) frame->NotifyAddOns(kNotifyForeignKey, pMsg);
    } else if (pMsg->message == WM_RBUTTONDOWN) {
        frame->OfferMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
    }
    // The reader handles the message as usual, whatever the add-ons said.
    return FALSE;
}

// ---- Services ------------------------------------------------------------------------

LRESULT CTavrinFrame::OnAddOnService(WPARAM wParam, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    switch (wParam) {
        case kServiceTopicTitle: {
            // The title of a topic record is at most 255 bytes; a caller's
            // buffer of kTopicTitleBytes always holds it.
            if (buffer == nullptr) return 0;
            const CTavrinDoc* doc = GetTavrinDoc();
            const std::string_view title = doc != nullptr ? static_cast<LPCSTR>(doc->m_strTopicTitle) : "";
            const size_t length = platform::kernel::TextPrefixLength(title, kTopicTitleBytes - 1);
            std::memcpy(buffer, title.data(), length);
            buffer[length] = '\0';
            return 1;
        }
        case kServiceTextUnderMouse: {
            CTopicWnd& topic = m_wndSplitter.m_wndTopic;
            if (buffer == nullptr || topic.GetSafeHwnd() == nullptr || !topic.IsWindowVisible()) return 0;
            POINT cursor{};
            ::GetCursorPos(&cursor);
            CRect window;
            topic.GetWindowRect(&window);
            if (!window.PtInRect(cursor)) return 0;
            topic.ScreenToClient(&cursor);
            const CTopicWnd::TextAtResult found = topic.TextAt(CPoint(cursor.x, cursor.y), 4);
            char row[512] = {};
            if (found.row >= 0) topic.RowText(found.row, row, static_cast<int>(sizeof row));
            char answer[addons::kTextUnderMouseSize];
            addons::FormatTextUnderMouse(static_cast<LPCSTR>(found.text), row, found.column, answer);
            static_assert(sizeof answer == kTextUnderMouseBytes);
            std::memcpy(buffer, answer, sizeof answer);
            return 1;
        }
        case kServiceDictionary:
            StartDictionary(TRUE, buffer);
            return 1;
        default:
            return OfferMessage(kAddOnService, wParam, lParam);
    }
}

// ---- The dictionary ------------------------------------------------------------------

HWND CTavrinFrame::FindDictionary() {
    struct Search {
        HWND self;
        HWND found = nullptr;
    } search{m_hWnd};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            // The reader's own windows may carry the name too (a book or a
            // query called so): they are never the dictionary.
            if (hwnd == s->self || (s->self != nullptr && ::GetParent(hwnd) == s->self)) return TRUE;
            char title[256] = {};
            const int length = ::GetWindowText(hwnd, title, static_cast<int>(sizeof title));
            if (!addons::IsDictionaryTitle(std::string_view(title, length > 0 ? static_cast<size_t>(length) : 0)))
                return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    m_hWndDictionary = search.found;
    return m_hWndDictionary;
}

void CTavrinFrame::OnStartDictionary() { StartDictionary(FALSE, nullptr); }

void CTavrinFrame::StartDictionary(BOOL quiet, LPCSTR quietText) {
    if (m_hWndDictionary != nullptr && !::IsWindow(m_hWndDictionary)) m_hWndDictionary = nullptr;
    if (m_hWndDictionary == nullptr) FindDictionary();
    if (m_hWndDictionary == nullptr && !m_pendingLookup.active) {
        char command[INI_STRING_MAX + 1] = {};
        // Without a MIRUF line the dictionary that comes with the reader is
        // started; "MIRUF=" with nothing after it turns the command off.
        ReadIniStringOr("System", "MIRUF", kBuiltInDictionary, command, static_cast<int>(sizeof command));
        if (command[0] == '\0') {
            shell::ReportToUser("MIRUF not found", nullptr);
            return;
        }
        // A command line that starts nothing leaves the dictionary absent,
        // without a further word.
        if (WinExec(command, SW_SHOWNORMAL) < 32) return;
        if (FindDictionary() == nullptr) {
            // Waiting for its window, with nothing to send until a text
            // below is taken.
            m_pendingLookup = PendingLookup{};
            m_pendingLookup.active = TRUE;
            m_pendingLookup.since = GetTickCount();
            SetTimer(kDictionaryWaitTimer, kDictionaryWaitStepMs, DictionaryWaitTick);
        }
    }
    std::string text;
    if (quiet) {
        // Service 259 with no text only makes sure the dictionary runs.
        if (quietText == nullptr) return;
        const std::string_view given(quietText, strnlen(quietText, kLookupTextBytes - 1));
        text.assign(given.substr(0, platform::kernel::TextPrefixLength(given, given.size())));
    } else {
        const CTopicSelection& selection = m_wndSplitter.m_wndTopic.Selection();
        if (!selection.m_bActive || !addons::LookupTextOfSelection(static_cast<LPCSTR>(selection.m_strText), &text)) {
            shell::ReportToUser("No Valid Selection.", nullptr);
            return;
        }
    }
    if (m_hWndDictionary != nullptr) {
        SendLookup(quiet, text);
        return;
    }
    m_pendingLookup.hasText = TRUE;
    m_pendingLookup.quiet = quiet;
    m_pendingLookup.text = text;
}

BOOL CTavrinFrame::SendLookup(BOOL quiet, const std::string& text) {
    if (m_hWndDictionary == nullptr) return FALSE;
    const LPARAM lParam = reinterpret_cast<LPARAM>(text.c_str());
    if (quiet)
        ::SendMessage(m_hWndDictionary, kDictionaryService, kServiceDictionary, lParam);
    else
        ::SendMessage(m_hWndDictionary, kDictionaryLookup, 0, lParam);
    return TRUE;
}

void CTavrinFrame::DictionaryWaitTick(HWND hwnd, UINT, UINT, DWORD) {
    auto* frame = dynamic_cast<CTavrinFrame*>(CWnd::FromHandle(hwnd));
    if (frame == nullptr) return;
    PendingLookup& pending = frame->m_pendingLookup;
    if (!pending.active) {
        frame->StopDictionaryWait();
        return;
    }
    if (frame->FindDictionary() != nullptr) {
        const PendingLookup lookup = pending;
        frame->StopDictionaryWait();
        if (lookup.hasText) frame->SendLookup(lookup.quiet, lookup.text);
        return;
    }
    if (GetTickCount() - pending.since >= kDictionaryWaitMs) frame->StopDictionaryWait();
}

void CTavrinFrame::StopDictionaryWait() {
    if (m_pendingLookup.active && m_hWnd != nullptr) KillTimer(kDictionaryWaitTimer);
    m_pendingLookup = PendingLookup{};
}

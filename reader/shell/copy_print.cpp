// Copying the topic pane's text to the clipboard and printing the topic or
// the selection: the main frame's commands.
//
// Text goes onto the clipboard as the program holds it (GB2312 mixed with
// single bytes, CR LF lines); the platform hands it to the desktop as
// UTF-8.  A copy takes everything asked for, up to kClipboardLimit bytes.
#include "tavrin_frame.h"

#include "shell/tavrin_doc.h"
#include "shell/tavrin_view.h"
#include "shell/user_report.h"
#include "topicview/topic_line.h"

#include <platform/framework/print.h>
#include <platform/kernel/memory.h>
#include <platform/user/user.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kClipboardLimit = 1u << 20;

bool IsHigh(char c) { return (static_cast<unsigned char>(c) & 0x80u) != 0; }

// At most limit bytes of text, never ending inside a double-byte character
// or between the CR and the LF of a line end.
std::string Bounded(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = 0;
    while (end < text.size()) {
        const size_t step = IsHigh(text[end]) && end + 1 < text.size() && IsHigh(text[end + 1]) ? 2 : 1;
        if (end + step > limit) break;
        end += step;
    }
    if (end > 0 && text[end - 1] == '\r' && text[end] == '\n') --end;
    return text.substr(0, end);
}

// Replaces the clipboard's contents by text; FALSE when the clipboard or
// the memory for it could not be had.
bool PutOnClipboard(HWND owner, const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(text.size() + 1));
    if (block == nullptr) return false;
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, text.data(), text.size());
        GlobalUnlock(block);
    } else {
        GlobalFree(block);
        return false;
    }
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_TEXT, block) != nullptr;
    if (!placed) GlobalFree(block);
    CloseClipboard();
    return placed;
}

// Each top-level line's whole display text (its rows put back together),
// CR LF after each; empty when the window shows no topic.
std::string TopicDisplayText(const CTopicWnd& topic) {
    std::string text;
    const CObList* lines = topic.Lines();
    if (lines == nullptr) return text;
    for (POSITION position = lines->GetHeadPosition(); position != nullptr;) {
        const auto* line = static_cast<const CTopicLine*>(lines->GetNext(position));
        text += topic.DisplayText(line).Str();
        for (int i = 0; i < line->ContinuationCount(); ++i)
            if (const CTopicLine* row = line->Continuation(i)) text += topic.DisplayText(row).Str();
        text += "\r\n";
        if (text.size() > kClipboardLimit) break;
    }
    return text;
}

void Report(const char* text) { shell::ReportToUser(text, nullptr); }

}  // namespace

void CTavrinFrame::OnCopySelection() {
    const CTopicWnd& topic = m_wndSplitter.m_wndTopic;
    if (!topic.Selection().m_bActive) {
        Report("No valid selection.");
        return;
    }
    if (!PutOnClipboard(m_hWnd, Bounded(topic.SelectedText().Str(), kClipboardLimit))) MessageBeep(0);
}

void CTavrinFrame::OnCopyTopic() {
    const std::string text = TopicDisplayText(m_wndSplitter.m_wndTopic);
    if (text.empty() || !PutOnClipboard(m_hWnd, Bounded(text, kClipboardLimit))) MessageBeep(0);
}

void CTavrinFrame::OnPrintTopic() {
    // The topic the pane shows, however it got there (the contents, a
    // link, a list dialog).
    const CString key = m_wndSplitter.m_wndContent.m_strCurrentKey;
    CTavrinDoc* doc = GetTavrinDoc();
    if (key.IsEmpty() || doc == nullptr) {
        Report("Nothing to print.");
        return;
    }
    std::string text;
    switch (FetchTopicForPrinting(*doc, key, &text)) {
    case TopicFetch::NoMemory:
        Report("Unable to print.");
        return;
    case TopicFetch::NotFound:
        Report("Nothing to print.");
        return;
    case TopicFetch::Found:
        break;
    }
    PrintThroughView(text.c_str());
}

void CTavrinFrame::OnPrintSelection() {
    const CTopicWnd& topic = m_wndSplitter.m_wndTopic;
    if (!topic.Selection().m_bActive) {
        Report("No valid selection.");
        return;
    }
    PrintThroughView(topic.SelectedText());
}

void CTavrinFrame::PrintThroughView(const char* text) {
    CTavrinView* view = m_wndSplitter.m_pTopicView != nullptr ? m_wndSplitter.m_pTopicView : m_wndSplitter.m_pContentView;
    if (view == nullptr) {
        Report("Unable to print.");
        return;
    }
    view->PrintText(text);
    const PrintJobResult& job = AfxGetLastPrintJob();
    if (job.outcome == PrintJobResult::Outcome::Printed) {
        char message[96];
        std::snprintf(message, sizeof message, job.pages == 1 ? "Printed %u page." : "Printed %u pages.", job.pages);
        SetMessageText(message);
    } else if (job.outcome == PrintJobResult::Outcome::Failed &&
               AfxGetPrintDestination().kind != PrintDestination::Kind::Default) {
        // The framework keeps quiet about a fixed destination's failures.
        Report(job.message.IsEmpty() ? "Unable to print." : static_cast<LPCSTR>(job.message));
    }
}

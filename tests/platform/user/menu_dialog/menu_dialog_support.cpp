/*
 * Gives the menu and dialog tests a window whose messages they can check and screen points they
 * can click. RecordingProc appends to g_messages, one list shared by the whole process, and
 * CRecordingFrame reads it back and clears it when a frame is built or destroyed, so two live
 * frames would mix their records. The point helpers turn item rectangles from the menu records
 * into screen coordinates, so the bar or popup must have been laid out first.
 */
#include "menu_dialog_support.h"

#include "menu/menu_object.h"
#include "menu/menu_popup_window.h"

namespace {

std::vector<RecordedMessage> g_messages;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_MENUSELECT:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_ENTERIDLE:
        g_messages.push_back(RecordedMessage{message, wParam, lParam});
        return 0;
    // The system uses the low four bits of wParam itself, so they are masked off before the
    // comparison.
    case WM_SYSCOMMAND:
        // Recorded and kept from closing the frame; the rest (the keyboard
        // menu above all) takes its usual way.
        if ((wParam & 0xFFF0) != SC_CLOSE) return DefWindowProc(hwnd, message, wParam, lParam);
        g_messages.push_back(RecordedMessage{message, wParam, lParam});
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

CRecordingFrame::CRecordingFrame(HMENU menu) {
    // Stays false when RegisterClass fails, so the next frame tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc;
        wc.lpfnWndProc = RecordingProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = "MenuTestFrame";
        registered = RegisterClass(&wc) != 0;
    }
    m_hwnd = CreateWindow("MenuTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                          menu, nullptr, nullptr);
    UpdateWindow(m_hwnd);
    // Creation and the first paint may already have recorded something; a test starts from an
    // empty list.
    g_messages.clear();
}

CRecordingFrame::~CRecordingFrame() {
    DestroyWindow(m_hwnd);
    g_messages.clear();
}

const std::vector<RecordedMessage>& CRecordingFrame::Messages() const { return g_messages; }

void CRecordingFrame::ClearMessages() { g_messages.clear(); }

std::vector<UINT> CRecordingFrame::Commands() const {
    std::vector<UINT> ids;
    for (const RecordedMessage& m : g_messages) {
        if (m.message == WM_COMMAND) ids.push_back(LOWORD(static_cast<DWORD>(m.wParam)));
    }
    return ids;
}

POINT CRecordingFrame::BarItemCentre(int index) const {
    HMENU__* menu = MenuFromHandle(GetMenu(m_hwnd));
    if (menu == nullptr || index < 0 || static_cast<size_t>(index) >= menu->items.size()) return POINT{-1, -1};
    // The bar lies right above the client area.
    POINT client{0, 0};
    ClientToScreen(m_hwnd, &client);
    const RECT& item = menu->items[static_cast<size_t>(index)].rect;
    // The last item lies in the lowest row, so its bottom is the full bar height. With the client
    // origin at (54, 90), a height of 20 and an item at 0..40 by 0..20, the centre is (74, 80).
    const LONG barHeight = menu->items.back().rect.bottom;
    return POINT{client.x + (item.left + item.right) / 2, client.y - barHeight + (item.top + item.bottom) / 2};
}

bool PopupWindowRect(HMENU menu, RECT* rect) {
    HWND popup = PopupWindowOfMenu(menu);
    return popup != nullptr && GetWindowRect(popup, rect);
}

POINT PopupItemCentre(HMENU menu, int index) {
    RECT window{};
    HMENU__* record = MenuFromHandle(menu);
    // The record is used only after an open popup was found, so a dead menu ends at (-1, -1)
    // before the dereference.
    if (!PopupWindowRect(menu, &window) || index < 0 || static_cast<size_t>(index) >= record->items.size())
        return POINT{-1, -1};
    const RECT& item = record->items[static_cast<size_t>(index)].rect;
    return POINT{window.left + (item.left + item.right) / 2, window.top + (item.top + item.bottom) / 2};
}

void PumpWithAccelerators(CHeadlessBackend& hb, HWND frame, HACCEL table) {
    for (;;) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!TranslateAccelerator(frame, table, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        // Checked only with the queue empty, since messages may still wait after the last step.
        // WaitMessage is then reached only while steps are pending.
        if (hb.PendingSteps() == 0) return;
        WaitMessage();
    }
}

// Shared pieces of the menu and dialog tests: a frame window that records
// the messages the menu code sends it, and helpers to aim at menu items.
#ifndef TESTS_PLATFORM_USER_MENU_DIALOG_SUPPORT_H
#define TESTS_PLATFORM_USER_MENU_DIALOG_SUPPORT_H

#include <platform/headless/headless_backend.h>
#include <platform/user/user.h>

#include <vector>

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A top-level window at (50, 50), 400 x 300, with the given menu bar,
// recording WM_COMMAND, WM_ENTERIDLE and the menu-loop messages.
class CRecordingFrame {
public:
    explicit CRecordingFrame(HMENU menu);
    ~CRecordingFrame();
    CRecordingFrame(const CRecordingFrame&) = delete;
    CRecordingFrame& operator=(const CRecordingFrame&) = delete;

    HWND Handle() const { return m_hwnd; }
    const std::vector<RecordedMessage>& Messages() const;
    void ClearMessages();
    // The WM_COMMAND ids received, in order.
    std::vector<UINT> Commands() const;
    // The bar item's centre on the screen.
    POINT BarItemCentre(int index) const;

private:
    HWND m_hwnd = nullptr;
};

// The centre of an item of an open popup menu showing menu; (-1, -1) when
// that menu is not open.
POINT PopupItemCentre(HMENU menu, int index);
// The screen rectangle of the open popup window showing menu.
bool PopupWindowRect(HMENU menu, RECT* rect);

// Runs a message loop that translates accelerators of table for frame,
// until the script is used up and the queue is empty.
void PumpWithAccelerators(CHeadlessBackend& hb, HWND frame, HACCEL table);

#endif

// The modal menu loop shared by the menu bar and TrackPopupMenu.
//
// Design: a stack of levels, the bar (when tracking one) at the bottom and
// one level per open popup above it.  Each level knows its menu, its window
// (none for the bar) and its highlighted item.  Highlighting an item closes
// every level above it; opening a submenu pushes a level.  The loop takes
// every mouse and key message from the queue itself and dispatches the
// rest (painting, timers, posted messages), so it runs nested in dialogs
// and other modal loops.  It ends when an item is chosen (m_command), when
// the user clicks outside, presses Escape at the bottom level, Alt or F10,
// or when nothing can arrive any more.
#ifndef PLATFORM_USER_MENU_MENU_TRACKER_H
#define PLATFORM_USER_MENU_MENU_TRACKER_H

#include "menu/menu_object.h"

#include <vector>

class CMenuTracker {
public:
    enum class BarStart { Mouse, KeyboardClosed, KeyboardOpen };

    CMenuTracker(HWND owner, bool popupOnly);
    CMenuTracker(const CMenuTracker&) = delete;
    CMenuTracker& operator=(const CMenuTracker&) = delete;

    // Both answer whether a command was chosen and store it in *command.
    bool TrackBar(HMENU bar, int item, BarStart start, UINT* command);
    bool TrackPopup(HMENU popup, POINT screen, UINT flags, UINT* command);

    // One loop at a time: menus do not nest.
    static bool Active();

private:
    struct Level {
        HMENU menu = nullptr;
        HWND window = nullptr;  // null for the bar
        int selected = -1;
    };

    void Enter(HMENU root);
    void Leave();
    void Loop();

    void Highlight(size_t level, int item, bool byMouse);
    void CloseFrom(size_t level);
    bool OpenSubmenu(size_t level, bool selectFirst);
    void Choose(size_t level, int item);
    void MoveOnBar(int step, bool open);
    void Repaint(size_t level);

    void OnMouse(const MSG& msg);
    void OnKeyDown(UINT virtualKey);
    void OnChar(char c);
    bool LevelAt(POINT screen, size_t* level, int* item);
    bool IsBarLevel(size_t level) const { return m_hasBar && level == 0; }

    HWND m_owner;
    bool m_popupOnly;
    bool m_hasBar = false;
    std::vector<Level> m_levels;
    bool m_done = false;
    bool m_haveCommand = false;
    UINT m_command = 0;
    bool m_altDown = false;
    bool m_mouseTracking = false;
};

#endif

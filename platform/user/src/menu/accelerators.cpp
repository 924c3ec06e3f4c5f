// Accelerator tables and their translation into WM_COMMAND.
#include "menu/menu_bar.h"
#include "menu/menu_object.h"

#include <platform/user/user.h>

#include <unordered_set>
#include <vector>

struct HACCEL__ {
    std::vector<ACCEL> entries;
};

namespace {

// Tables still alive when the program ends (loaded resources are never
// destroyed by their users) go with the registry.
struct AcceleratorRegistry {
    std::unordered_set<HACCEL__*> tables;
    AcceleratorRegistry() = default;
    AcceleratorRegistry(const AcceleratorRegistry&) = delete;
    AcceleratorRegistry& operator=(const AcceleratorRegistry&) = delete;
    ~AcceleratorRegistry() {
        for (HACCEL__* table : tables) delete table;
    }
};

std::unordered_set<HACCEL__*>& LiveTables() {
    static AcceleratorRegistry registry;
    return registry.tables;
}

bool KeyDown(UINT virtualKey) { return GetKeyState(static_cast<int>(virtualKey)) < 0; }

bool Matches(const ACCEL& entry, const MSG& msg) {
    const bool alt = msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR ||
                     (msg.lParam & KF_ALTDOWN_BIT) != 0 || KeyDown(VK_MENU);
    if ((entry.fVirt & FVIRTKEY) != 0) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        if (entry.key != static_cast<WORD>(msg.wParam)) return false;
        return ((entry.fVirt & FSHIFT) != 0) == KeyDown(VK_SHIFT) &&
               ((entry.fVirt & FCONTROL) != 0) == KeyDown(VK_CONTROL) && ((entry.fVirt & FALT) != 0) == alt;
    }
    // A character entry matches the character a key produced.
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
    if (entry.key != static_cast<WORD>(msg.wParam & 0xFF)) return false;
    return ((entry.fVirt & FALT) != 0) == alt;
}

// Sends WM_INITMENUPOPUP for every popup on the way from menu down to the
// one that holds the command; answers whether the way was found.
bool InitPopupsOnPath(HWND hwnd, HMENU menu, HMENU holder, int depth) {
    HMENU__* record = MenuFromHandle(menu);
    if (record == nullptr || depth > 16) return false;
    for (size_t i = 0; i < record->items.size(); ++i) {
        const HMENU popup = record->items[i].popup;
        if (popup == nullptr) continue;
        bool onPath = popup == holder;
        if (!onPath) {
            // Does this popup lead to the holder?
            std::vector<HMENU> stack{popup};
            while (!stack.empty() && !onPath) {
                HMENU__* sub = MenuFromHandle(stack.back());
                stack.pop_back();
                if (sub == nullptr) continue;
                for (const MenuItem& item : sub->items) {
                    if (item.popup == holder) onPath = true;
                    else if (item.popup != nullptr) stack.push_back(item.popup);
                }
            }
        }
        if (!onPath) continue;
        SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(static_cast<WORD>(i), 0));
        return popup == holder || InitPopupsOnPath(hwnd, popup, holder, depth + 1);
    }
    return false;
}

// Lets the owner bring the menu's command states up to date as if the menu
// were opened, then answers whether the command may run.
bool CommandAllowed(HWND hwnd, WORD command) {
    HMENU menu = MenuOfWindow(hwnd);
    if (menu == nullptr || IsIconic(hwnd)) return true;
    HMENU holder = nullptr;
    if (FindMenuItem(menu, command, MF_BYCOMMAND, &holder) < 0) return true;
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    if (holder != menu) InitPopupsOnPath(hwnd, menu, holder, 0);
    bool found = false;
    return MenuCommandEnabled(MenuOfWindow(hwnd), command, &found);
}

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    if (count < 0 || (entries == nullptr && count > 0)) return nullptr;
    auto* table = new HACCEL__;
    table->entries.assign(entries, entries + count);
    LiveTables().insert(table);
    return table;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    if (table == nullptr || LiveTables().erase(table) == 0) return FALSE;
    delete table;
    return TRUE;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
    if (msg == nullptr || table == nullptr || LiveTables().count(table) == 0 || !IsWindow(hwnd)) return 0;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR &&
        msg->message != WM_SYSCHAR) {
        return 0;
    }
    for (const ACCEL& entry : table->entries) {
        if (!Matches(entry, *msg)) continue;
        // A disabled menu item blocks its accelerator; the key is still used up.
        if (CommandAllowed(hwnd, entry.cmd) && IsWindow(hwnd)) {
            SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        }
        return 1;
    }
    return 0;
}

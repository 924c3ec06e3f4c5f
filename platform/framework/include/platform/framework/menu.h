// CMenu: owner of a menu handle.  A CMenu destroys the menu it holds when
// destroyed (DestroyMenu or Detach first to keep it).  FromHandle answers
// the permanent CMenu holding the handle or a temporary wrapper that never
// destroys it, valid until DeleteTempMap (called when the application is
// idle); GetSubMenu answers such wrappers.
#ifndef PLATFORM_FRAMEWORK_MENU_H
#define PLATFORM_FRAMEWORK_MENU_H

#include <platform/framework/dc.h>
#include <platform/framework/object.h>
#include <platform/framework/string.h>
#include <platform/user/user.h>

class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
    CMenu() = default;
    ~CMenu() override;

    HMENU m_hMenu = nullptr;

    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    static CMenu* FromHandle(HMENU menu);
    static void DeleteTempMap();

    BOOL Attach(HMENU menu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCSTR name);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCSTR text = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCSTR text = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCSTR text = nullptr);
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags);

    UINT CheckMenuItem(UINT item, UINT check);    // previous state or (UINT)-1
    UINT EnableMenuItem(UINT item, UINT enable);  // previous state or (UINT)-1
    UINT GetMenuState(UINT item, UINT flags) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    int GetMenuString(UINT item, LPSTR buffer, int size, UINT flags) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    // A temporary wrapper for the popup at position, or null.
    CMenu* GetSubMenu(int position) const;

    // Runs the popup at screen (x, y); commands go to owner (any framework
    // window, or a handle).
    BOOL TrackPopupMenu(UINT flags, int x, int y, HWND owner, const RECT* rect = nullptr);
    template <HasSafeHwnd W>
    BOOL TrackPopupMenu(UINT flags, int x, int y, W* owner, const RECT* rect = nullptr) {
        return TrackPopupMenu(flags, x, y, owner != nullptr ? owner->GetSafeHwnd() : HWND{}, rect);
    }
};

#endif

// CCmdTarget: the base of every object that receives commands through a
// message map (windows, documents, the application).  CCmdUI: the state of
// one user-interface item (menu item, toolbar button, status pane) while the
// framework asks the command's update handler how it should look.
#ifndef PLATFORM_FRAMEWORK_CMD_TARGET_H
#define PLATFORM_FRAMEWORK_CMD_TARGET_H

#include <platform/framework/message_map.h>
#include <platform/framework/object.h>

class CMenu;
class CWnd;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Looks the command up in this object's map (and, in overrides, in the
    // objects it routes to).  nCode: CN_COMMAND, CN_UPDATE_COMMAND_UI (pExtra
    // is the CCmdUI*) or a control notification.  With pHandlerInfo the
    // handler is not called: the info is filled and TRUE says one exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The entry for a window message (nCode and nID zero) or a command, or
    // null; searched from map up through the base maps.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

    // The hourglass while a long operation runs; the calls nest.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;
    CCmdUI(const CCmdUI&) = delete;
    CCmdUI& operator=(const CCmdUI&) = delete;

    UINT m_nID = 0;       // the command
    UINT m_nIndex = 0;    // position of the item in its menu, bar or status line
    UINT m_nIndexMax = 0; // number of items there (menus: may change while updating)
    // For a menu item: the menu holding it (temporary wrapper, valid during
    // the update); otherwise null.
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    // For an item that is a window (a control, a status bar): the window.
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;  // Enable was called during the update
    BOOL m_bContinueRouting = FALSE;

    // Each changes the item; bars derive their own CCmdUI and override them.
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);  // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    // An update handler that wants the next target in the route to decide.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Runs the update handler of m_nID found through pTarget's routing.  When
    // no handler called Enable and bDisableIfNoHandler is set, the item is
    // enabled exactly when some target handles the command itself.  Answers
    // whether an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);
};

#endif

// Message maps: the tables that tie window messages, commands and control
// notifications to member functions.
//
// A class that handles messages says DECLARE_MESSAGE_MAP() in its
// declaration and lists its entries between BEGIN_MESSAGE_MAP(theClass,
// baseClass) and END_MESSAGE_MAP() in its source file:
//
//     BEGIN_MESSAGE_MAP(CMyView, CView)
//         ON_WM_PAINT()
//         ON_WM_LBUTTONDOWN()
//         ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
//         ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
//     END_MESSAGE_MAP()
//
// Each class has one static map holding a pointer to its base class's map;
// lookup walks from the object's most derived class to CCmdTarget, so an
// entry of a derived class hides the same entry of a base.  Every entry
// carries a small thunk (a captureless lambda) that unpacks the message
// parameters and calls the handler; the handler is named through a
// pointer-to-member cast to the exact signature the message expects, so a
// handler with the wrong signature does not compile.
//
// The parameters follow the 32-bit packing of user_defs.h.  The thunks use
// CWnd, CDC, CMenu, CPoint and the control classes, which the file that
// expands the macros includes (platform/framework/framework.h has them all).
#ifndef PLATFORM_FRAMEWORK_MESSAGE_MAP_H
#define PLATFORM_FRAMEWORK_MESSAGE_MAP_H

#include <platform/user/user_defs.h>

class CCmdTarget;
class CCmdUI;

// Marks message handlers in class declarations; expands to nothing.
#define afx_msg

// The notification codes of OnCmdMsg besides control notifications.
inline constexpr int CN_COMMAND = 0;             // a menu item, accelerator or button (BN_CLICKED is 0 too)
inline constexpr int CN_UPDATE_COMMAND_UI = -1;  // pExtra is a CCmdUI*

// What a thunk gets: the message and, for commands, the id and extra data.
struct AFX_MSGCALL {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT nID = 0;            // the command or control id (commands and notifications)
    void* pExtra = nullptr;  // CCmdUI* for update handlers
};
using AFX_MSGTHUNK = LRESULT (*)(CCmdTarget* target, const AFX_MSGCALL& call);

// One entry.  Window messages have nMessage set and nCode/nID zero;
// commands and notifications have nMessage WM_COMMAND, the code (CN_* or
// the control's notification code) and an id range.  A null thunk ends the
// table.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    AFX_MSGTHUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for CCmdTarget's own map
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};

#define DECLARE_MESSAGE_MAP()                           \
public:                                                 \
    static const AFX_MSGMAP* GetThisMessageMap();       \
    const AFX_MSGMAP* GetMessageMap() const override;   \
                                                        \
protected:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                     \
        using ThisClass = theClass;                                                       \
        using TheBaseClass = baseClass;                                                   \
        static const AFX_MSGMAP_ENTRY afxMessageEntries[] = {

#define END_MESSAGE_MAP()                                                                  \
    {0, 0, 0, 0, nullptr}                                                                  \
    }                                                                                      \
    ;                                                                                      \
    static const AFX_MSGMAP afxMessageMap = {&TheBaseClass::GetThisMessageMap, &afxMessageEntries[0]}; \
    return &afxMessageMap;                                                                 \
    }

// ---- Building blocks ------------------------------------------------------
// The handler as a pointer to member of the exact type `pmfType` (which
// names ThisClass); a mismatch is a compile error.
#define AFX_PMF(pmfType, memberFxn) static_cast<pmfType>(&ThisClass::memberFxn)
#define AFX_SELF static_cast<ThisClass*>(afxTarget)

// A window-message entry whose thunk runs the statements given.  Inside,
// `afxCall` is the call, `afxFn` the handler and AFX_SELF the object.
#define AFX_WM_ENTRY(msg, pmfType, memberFxn, ...)                                  \
    {msg, 0, 0, 0, [](CCmdTarget* afxTarget, const AFX_MSGCALL& afxCall) -> LRESULT { \
         [[maybe_unused]] const WPARAM wParam_ = afxCall.wParam;                    \
         [[maybe_unused]] const LPARAM lParam_ = afxCall.lParam;                    \
         const auto afxFn = AFX_PMF(pmfType, memberFxn);                            \
         __VA_ARGS__                                                                \
     }},

// Helpers the thunks use to unpack parameters; they name CWnd and CPoint,
// complete wherever the map is expanded.
#define AFX_LOW(v) LOWORD(static_cast<DWORD>(v))
#define AFX_HIGH(v) HIWORD(static_cast<DWORD>(v))
#define AFX_POINT(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))
#define AFX_WND(h) CWnd::FromHandle(reinterpret_cast<HWND>(h))

// ---- Window messages --------------------------------------------------------
#define ON_WM_CREATE()                                                                              \
    AFX_WM_ENTRY(WM_CREATE, int (ThisClass::*)(LPCREATESTRUCT), OnCreate,                           \
                 return (AFX_SELF->*afxFn)(reinterpret_cast<LPCREATESTRUCT>(lParam_));)
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, void (ThisClass::*)(), OnDestroy, (AFX_SELF->*afxFn)(); return 0;)
#define ON_WM_NCDESTROY() \
    AFX_WM_ENTRY(WM_NCDESTROY, void (ThisClass::*)(), OnNcDestroy, (AFX_SELF->*afxFn)(); return 0;)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, void (ThisClass::*)(), OnClose, (AFX_SELF->*afxFn)(); return 0;)
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, void (ThisClass::*)(), OnPaint, (AFX_SELF->*afxFn)(); return 0;)
#define ON_WM_NCPAINT() AFX_WM_ENTRY(WM_NCPAINT, void (ThisClass::*)(), OnNcPaint, (AFX_SELF->*afxFn)(); return 0;)
#define ON_WM_SIZE()                                                                                 \
    AFX_WM_ENTRY(WM_SIZE, void (ThisClass::*)(UINT, int, int), OnSize,                               \
                 (AFX_SELF->*afxFn)(static_cast<UINT>(wParam_), static_cast<int16_t>(AFX_LOW(lParam_)), \
                                    static_cast<int16_t>(AFX_HIGH(lParam_)));                        \
                 return 0;)
#define ON_WM_MOVE()                                                                                  \
    AFX_WM_ENTRY(WM_MOVE, void (ThisClass::*)(int, int), OnMove,                                     \
                 (AFX_SELF->*afxFn)(GET_X_LPARAM(lParam_), GET_Y_LPARAM(lParam_));                   \
                 return 0;)
#define ON_WM_TIMER()                                                                                 \
    AFX_WM_ENTRY(WM_TIMER, void (ThisClass::*)(UINT), OnTimer, (AFX_SELF->*afxFn)(static_cast<UINT>(wParam_)); \
                 return 0;)
#define ON_WM_ERASEBKGND()                                                                            \
    AFX_WM_ENTRY(WM_ERASEBKGND, BOOL (ThisClass::*)(CDC*), OnEraseBkgnd,                             \
                 return (AFX_SELF->*afxFn)(CDC::FromHandle(reinterpret_cast<HDC>(wParam_)));)
#define ON_WM_SETCURSOR()                                                                             \
    AFX_WM_ENTRY(WM_SETCURSOR, BOOL (ThisClass::*)(CWnd*, UINT, UINT), OnSetCursor,                  \
                 return (AFX_SELF->*afxFn)(AFX_WND(wParam_), static_cast<UINT>(static_cast<int16_t>(AFX_LOW(lParam_))), \
                                           AFX_HIGH(lParam_));)
#define ON_WM_SETFOCUS()                                                                              \
    AFX_WM_ENTRY(WM_SETFOCUS, void (ThisClass::*)(CWnd*), OnSetFocus, (AFX_SELF->*afxFn)(AFX_WND(wParam_)); \
                 return 0;)
#define ON_WM_KILLFOCUS()                                                                             \
    AFX_WM_ENTRY(WM_KILLFOCUS, void (ThisClass::*)(CWnd*), OnKillFocus, (AFX_SELF->*afxFn)(AFX_WND(wParam_)); \
                 return 0;)
#define ON_WM_ENABLE() \
    AFX_WM_ENTRY(WM_ENABLE, void (ThisClass::*)(BOOL), OnEnable, (AFX_SELF->*afxFn)(static_cast<BOOL>(wParam_)); return 0;)
#define ON_WM_SHOWWINDOW()                                                                           \
    AFX_WM_ENTRY(WM_SHOWWINDOW, void (ThisClass::*)(BOOL, UINT), OnShowWindow,                      \
                 (AFX_SELF->*afxFn)(static_cast<BOOL>(wParam_), static_cast<UINT>(lParam_)); return 0;)
#define ON_WM_ACTIVATE()                                                                             \
    AFX_WM_ENTRY(WM_ACTIVATE, void (ThisClass::*)(UINT, CWnd*, BOOL), OnActivate,                   \
                 (AFX_SELF->*afxFn)(AFX_LOW(wParam_), AFX_WND(lParam_), static_cast<BOOL>(AFX_HIGH(wParam_))); \
                 return 0;)
#define ON_WM_ACTIVATEAPP()                                                                          \
    AFX_WM_ENTRY(WM_ACTIVATEAPP, void (ThisClass::*)(BOOL, DWORD), OnActivateApp,                   \
                 (AFX_SELF->*afxFn)(static_cast<BOOL>(wParam_), static_cast<DWORD>(lParam_)); return 0;)
#define ON_WM_MOUSEACTIVATE()                                                                        \
    AFX_WM_ENTRY(WM_MOUSEACTIVATE, int (ThisClass::*)(CWnd*, UINT, UINT), OnMouseActivate,          \
                 return (AFX_SELF->*afxFn)(AFX_WND(wParam_), static_cast<UINT>(static_cast<int16_t>(AFX_LOW(lParam_))), \
                                           AFX_HIGH(lParam_));)
#define ON_WM_GETMINMAXINFO()                                                                        \
    AFX_WM_ENTRY(WM_GETMINMAXINFO, void (ThisClass::*)(MINMAXINFO*), OnGetMinMaxInfo,               \
                 (AFX_SELF->*afxFn)(reinterpret_cast<MINMAXINFO*>(lParam_)); return 0;)
#define ON_WM_WINDOWPOSCHANGED()                                                                     \
    AFX_WM_ENTRY(WM_WINDOWPOSCHANGED, void (ThisClass::*)(WINDOWPOS*), OnWindowPosChanged,          \
                 (AFX_SELF->*afxFn)(reinterpret_cast<WINDOWPOS*>(lParam_)); return 0;)
#define ON_WM_SYSCOMMAND()                                                                           \
    AFX_WM_ENTRY(WM_SYSCOMMAND, void (ThisClass::*)(UINT, LPARAM), OnSysCommand,                    \
                 (AFX_SELF->*afxFn)(static_cast<UINT>(wParam_), lParam_); return 0;)
#define ON_WM_SYSCOLORCHANGE() \
    AFX_WM_ENTRY(WM_SYSCOLORCHANGE, void (ThisClass::*)(), OnSysColorChange, (AFX_SELF->*afxFn)(); return 0;)
#define ON_WM_GETDLGCODE() \
    AFX_WM_ENTRY(WM_GETDLGCODE, UINT (ThisClass::*)(), OnGetDlgCode, return static_cast<LRESULT>((AFX_SELF->*afxFn)());)
#define ON_WM_NCHITTEST() \
    AFX_WM_ENTRY(WM_NCHITTEST, LRESULT (ThisClass::*)(CPoint), OnNcHitTest, return (AFX_SELF->*afxFn)(AFX_POINT(lParam_));)
#define ON_WM_CAPTURECHANGED()                                                                       \
    AFX_WM_ENTRY(WM_CAPTURECHANGED, void (ThisClass::*)(CWnd*), OnCaptureChanged,                   \
                 (AFX_SELF->*afxFn)(AFX_WND(lParam_)); return 0;)

// Mouse: (flags, client point).
#define AFX_MOUSE_ENTRY(msg, memberFxn)                                                              \
    AFX_WM_ENTRY(msg, void (ThisClass::*)(UINT, CPoint), memberFxn,                                 \
                 (AFX_SELF->*afxFn)(static_cast<UINT>(wParam_), AFX_POINT(lParam_)); return 0;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_ENTRY(WM_MBUTTONUP, OnMButtonUp)
// Wheel: (key flags, signed delta, screen point); answers whether it scrolled.
#define ON_WM_MOUSEWHEEL()                                                                           \
    AFX_WM_ENTRY(WM_MOUSEWHEEL, BOOL (ThisClass::*)(UINT, short, CPoint), OnMouseWheel,             \
                 return (AFX_SELF->*afxFn)(AFX_LOW(wParam_), static_cast<short>(AFX_HIGH(wParam_)),  \
                                           AFX_POINT(lParam_));)
// Non-client mouse: (hit-test code, screen point).
#define AFX_NCMOUSE_ENTRY(msg, memberFxn)                                                            \
    AFX_WM_ENTRY(msg, void (ThisClass::*)(UINT, CPoint), memberFxn,                                 \
                 (AFX_SELF->*afxFn)(static_cast<UINT>(wParam_), AFX_POINT(lParam_)); return 0;)
#define ON_WM_NCMOUSEMOVE() AFX_NCMOUSE_ENTRY(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() AFX_NCMOUSE_ENTRY(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONDBLCLK() AFX_NCMOUSE_ENTRY(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)

// Keys: (virtual key or character, repeat count, flags = high word of lParam).
#define AFX_KEY_ENTRY(msg, memberFxn)                                                                \
    AFX_WM_ENTRY(msg, void (ThisClass::*)(UINT, UINT, UINT), memberFxn,                             \
                 (AFX_SELF->*afxFn)(static_cast<UINT>(wParam_), AFX_LOW(lParam_), AFX_HIGH(lParam_)); \
                 return 0;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_ENTRY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_ENTRY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_KEY_ENTRY(WM_SYSCHAR, OnSysChar)

// Scrolling: (code, position, the scroll-bar control or null for the
// window's own bar).
#define AFX_SCROLL_ENTRY(msg, memberFxn)                                                             \
    AFX_WM_ENTRY(msg, void (ThisClass::*)(UINT, UINT, CScrollBar*), memberFxn,                      \
                 (AFX_SELF->*afxFn)(AFX_LOW(wParam_), AFX_HIGH(wParam_),                             \
                                    CScrollBar::FromHandleScrollBar(reinterpret_cast<HWND>(lParam_))); \
                 return 0;)
#define ON_WM_VSCROLL() AFX_SCROLL_ENTRY(WM_VSCROLL, OnVScroll)
#define ON_WM_HSCROLL() AFX_SCROLL_ENTRY(WM_HSCROLL, OnHScroll)

// Colours: every WM_CTLCOLOR* message; nCtlColor is CTLCOLOR_MSGBOX ..
// CTLCOLOR_STATIC (the offset of the message from WM_CTLCOLORMSGBOX).
#define AFX_CTLCOLOR_ENTRY(msg)                                                                      \
    AFX_WM_ENTRY(msg, HBRUSH (ThisClass::*)(CDC*, CWnd*, UINT), OnCtlColor,                         \
                 return reinterpret_cast<LRESULT>((AFX_SELF->*afxFn)(                                \
                     CDC::FromHandle(reinterpret_cast<HDC>(wParam_)), AFX_WND(lParam_),              \
                     afxCall.message - WM_CTLCOLORMSGBOX));)
#define ON_WM_CTLCOLOR()                          \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORMSGBOX)         \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLOREDIT)           \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORLISTBOX)        \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORBTN)            \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORDLG)            \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORSCROLLBAR)      \
    AFX_CTLCOLOR_ENTRY(WM_CTLCOLORSTATIC)
inline constexpr UINT CTLCOLOR_MSGBOX = 0;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_SCROLLBAR = 5;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// Owner draw, at the parent (after the control's own OnChildNotify passed).
#define ON_WM_DRAWITEM()                                                                             \
    AFX_WM_ENTRY(WM_DRAWITEM, void (ThisClass::*)(int, LPDRAWITEMSTRUCT), OnDrawItem,               \
                 (AFX_SELF->*afxFn)(static_cast<int>(wParam_), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam_)); \
                 return TRUE;)
#define ON_WM_MEASUREITEM()                                                                          \
    AFX_WM_ENTRY(WM_MEASUREITEM, void (ThisClass::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem,      \
                 (AFX_SELF->*afxFn)(static_cast<int>(wParam_), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam_)); \
                 return TRUE;)
#define ON_WM_COMPAREITEM()                                                                          \
    AFX_WM_ENTRY(WM_COMPAREITEM, int (ThisClass::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem,       \
                 return (AFX_SELF->*afxFn)(static_cast<int>(wParam_), reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam_));)
#define ON_WM_DELETEITEM()                                                                           \
    AFX_WM_ENTRY(WM_DELETEITEM, void (ThisClass::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem,         \
                 (AFX_SELF->*afxFn)(static_cast<int>(wParam_), reinterpret_cast<LPDELETEITEMSTRUCT>(lParam_)); \
                 return TRUE;)
// (key, list box, caret index) → -1 default action, -2 handled, else the item.
#define ON_WM_VKEYTOITEM()                                                                           \
    AFX_WM_ENTRY(WM_VKEYTOITEM, int (ThisClass::*)(UINT, CListBox*, UINT), OnVKeyToItem,            \
                 return (AFX_SELF->*afxFn)(AFX_LOW(wParam_), CListBox::FromHandleListBox(reinterpret_cast<HWND>(lParam_)), \
                                           AFX_HIGH(wParam_));)
#define ON_WM_CHARTOITEM()                                                                           \
    AFX_WM_ENTRY(WM_CHARTOITEM, int (ThisClass::*)(UINT, CListBox*, UINT), OnCharToItem,            \
                 return (AFX_SELF->*afxFn)(AFX_LOW(wParam_), CListBox::FromHandleListBox(reinterpret_cast<HWND>(lParam_)), \
                                           AFX_HIGH(wParam_));)

// Menus.
#define ON_WM_INITMENU()                                                                             \
    AFX_WM_ENTRY(WM_INITMENU, void (ThisClass::*)(CMenu*), OnInitMenu,                              \
                 (AFX_SELF->*afxFn)(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam_))); return 0;)
#define ON_WM_INITMENUPOPUP()                                                                        \
    AFX_WM_ENTRY(WM_INITMENUPOPUP, void (ThisClass::*)(CMenu*, UINT, BOOL), OnInitMenuPopup,        \
                 (AFX_SELF->*afxFn)(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam_)), AFX_LOW(lParam_), \
                                    static_cast<BOOL>(AFX_HIGH(lParam_)));                           \
                 return 0;)
// (item id or popup index, MF_* flags, menu); (0, 0xFFFF, null) when the menu closes.
#define ON_WM_MENUSELECT()                                                                           \
    AFX_WM_ENTRY(WM_MENUSELECT, void (ThisClass::*)(UINT, UINT, HMENU), OnMenuSelect,               \
                 (AFX_SELF->*afxFn)(AFX_LOW(wParam_), AFX_HIGH(wParam_), reinterpret_cast<HMENU>(lParam_)); \
                 return 0;)
#define ON_WM_ENTERIDLE()                                                                            \
    AFX_WM_ENTRY(WM_ENTERIDLE, void (ThisClass::*)(UINT, CWnd*), OnEnterIdle,                       \
                 (AFX_SELF->*afxFn)(static_cast<UINT>(wParam_), AFX_WND(lParam_)); return 0;)

// (event: WM_CREATE, WM_DESTROY or a button-down message; for creation and
// destruction lParam is the child, for buttons the point).
#define ON_WM_PARENTNOTIFY()                                                                         \
    AFX_WM_ENTRY(WM_PARENTNOTIFY, void (ThisClass::*)(UINT, LPARAM), OnParentNotify,                \
                 (AFX_SELF->*afxFn)(AFX_LOW(wParam_), lParam_); return 0;)

// Any message: LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    AFX_WM_ENTRY(message, LRESULT (ThisClass::*)(WPARAM, LPARAM), memberFxn, return (AFX_SELF->*afxFn)(wParam_, lParam_);)

// ---- Commands and notifications ------------------------------------------
#define AFX_CMD_ENTRY(code, first, last, pmfType, memberFxn, ...)                                     \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last),           \
     [](CCmdTarget* afxTarget, const AFX_MSGCALL& afxCall) -> LRESULT {                               \
         [[maybe_unused]] const AFX_MSGCALL& afxUnused = afxCall;                                     \
         const auto afxFn = AFX_PMF(pmfType, memberFxn);                                              \
         __VA_ARGS__                                                                                  \
         return TRUE;                                                                                 \
     }},

#define ON_COMMAND(id, memberFxn) \
    AFX_CMD_ENTRY(CN_COMMAND, id, id, void (ThisClass::*)(), memberFxn, (AFX_SELF->*afxFn)();)
#define ON_COMMAND_RANGE(first, last, memberFxn) \
    AFX_CMD_ENTRY(CN_COMMAND, first, last, void (ThisClass::*)(UINT), memberFxn, (AFX_SELF->*afxFn)(afxCall.nID);)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                          \
    AFX_CMD_ENTRY(CN_UPDATE_COMMAND_UI, id, id, void (ThisClass::*)(CCmdUI*), memberFxn, \
                  (AFX_SELF->*afxFn)(static_cast<CCmdUI*>(afxCall.pExtra));)
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, memberFxn)                                   \
    AFX_CMD_ENTRY(CN_UPDATE_COMMAND_UI, first, last, void (ThisClass::*)(CCmdUI*), memberFxn, \
                  (AFX_SELF->*afxFn)(static_cast<CCmdUI*>(afxCall.pExtra));)

// A control's notification code from the control with that id.
#define ON_CONTROL(code, id, memberFxn) \
    AFX_CMD_ENTRY(code, id, id, void (ThisClass::*)(), memberFxn, (AFX_SELF->*afxFn)();)
#define ON_CONTROL_RANGE(code, first, last, memberFxn) \
    AFX_CMD_ENTRY(code, first, last, void (ThisClass::*)(UINT), memberFxn, (AFX_SELF->*afxFn)(afxCall.nID);)

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

#endif

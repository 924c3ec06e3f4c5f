// Pieces every standard control shares: its state in the window's extra
// bytes, notifications to the parent, fonts, the colours the parent picks
// through WM_CTLCOLOR*, 3-D frames and text labels with "&" mnemonics.
// Everything here is built on the public user and gdi interfaces only.
#ifndef PLATFORM_USER_CONTROLS_CONTROL_SUPPORT_H
#define PLATFORM_USER_CONTROLS_CONTROL_SUPPORT_H

#include <platform/user/user.h>

#include <string>
#include <string_view>

namespace controls {

// Every control class reserves one pointer of extra bytes for its state.
inline constexpr int kStateExtraBytes = static_cast<int>(sizeof(LONG_PTR));

template <class State>
State* GetState(HWND hwnd) {
    return reinterpret_cast<State*>(GetWindowLong(hwnd, 0));
}
inline void SetState(HWND hwnd, void* state) { SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(state)); }

// The state of a control for this message: made on WM_NCCREATE, freed on
// WM_NCDESTROY.  Null when there is none (before WM_NCCREATE, on
// WM_NCCREATE itself and on WM_NCDESTROY): the message then goes to
// DefWindowProc.
template <class State>
State* StateForMessage(HWND hwnd, UINT message) {
    auto* s = GetState<State>(hwnd);
    if (s == nullptr) {
        if (message == WM_NCCREATE) SetState(hwnd, new State);
        return nullptr;
    }
    if (message == WM_NCDESTROY) {
        SetState(hwnd, nullptr);
        delete s;
        return nullptr;
    }
    return s;
}

inline DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
inline bool HasStyle(HWND hwnd, DWORD bits) { return (Style(hwnd) & bits) == bits; }

// WM_COMMAND (id, code) to the parent (the owner of a popup).
void NotifyParent(HWND hwnd, WORD code);

// The font a control uses until WM_SETFONT gives it another.
HFONT DefaultControlFont();

// Asks the parent for the control's brush with message (WM_CTLCOLOR*); the
// DC carries the default colours first so that a parent that only sets some
// of them keeps the rest.  A parent that answers no brush gets the
// system's defaults.
HBRUSH QueryControlColors(HWND hwnd, HDC hdc, UINT message, HWND asked = nullptr);  // null: the parent

// The combo box whose drop-down list is being created: the list box made
// next takes it as the window it reports to (a popup's owner is always a
// top-level window, so the list could not find its combo box otherwise).
void SetComboListOwner(HWND combo);
HWND TakeComboListOwner();

// The text of a window (through WM_GETTEXT, so controls that keep their
// own text answer it).
std::string WindowText(HWND hwnd);

int LineHeight(HDC hdc);
int TextWidth(HDC hdc, std::string_view text);

void FillSolid(HDC hdc, const RECT& rect, COLORREF colour);
// A one-pixel frame: top and left in topLeft, bottom and right in
// bottomRight.
void Draw3dFrame(HDC hdc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// A two-pixel sunken well (edit fields, list boxes, combo faces).
void DrawSunkenEdge(HDC hdc, const RECT& rect);
// A raised push-button edge; pushed draws it flat and sunk.
void DrawButtonEdge(HDC hdc, const RECT& rect, bool pushed);
void DrawArrow(HDC hdc, const RECT& rect, int direction, COLORREF colour);  // 0 up, 1 down, 2 left, 3 right

// Label drawing flags (a small subset of DrawText's, with our own meaning
// of the prefix rule: "&x" underlines x, "&&" is a literal "&").
inline constexpr UINT kLabelLeft = 0x0;
inline constexpr UINT kLabelCenter = 0x1;
inline constexpr UINT kLabelRight = 0x2;
inline constexpr UINT kLabelVCenter = 0x4;
inline constexpr UINT kLabelWrap = 0x10;
inline constexpr UINT kLabelNoPrefix = 0x800;
inline constexpr UINT kLabelMeasure = 0x400;  // compute only; rect's bottom and right receive the extent
inline constexpr UINT kLabelExpandTabs = 0x40;

// Draws text in rect (transparent background, current text colour);
// answers the height of the text.  With kLabelMeasure nothing is drawn and
// rect becomes the text's bounding rectangle.
int DrawLabel(HDC hdc, std::string_view text, RECT* rect, UINT flags);

// Removes the mnemonic marks; *underline receives the index of the
// underlined character in the result, or npos.
std::string StripPrefix(std::string_view text, size_t* underline);

// RAII for a DC of a window with the control's font selected.
class CControlDC {
public:
    CControlDC(HWND hwnd, HFONT font);
    ~CControlDC();
    CControlDC(const CControlDC&) = delete;
    CControlDC& operator=(const CControlDC&) = delete;
    HDC Get() const { return m_hdc; }
    operator HDC() const { return m_hdc; }

private:
    HWND m_hwnd;
    HDC m_hdc;
    HFONT m_oldFont = nullptr;
};

inline RECT Shifted(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
inline bool PointInRect(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
inline POINT PointFromLParam(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
inline bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace controls

#endif

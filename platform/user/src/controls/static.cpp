// STATIC: text labels, filled rectangles and frames, icons and owner-drawn
// placeholders.  Without SS_NOTIFY a static lets clicks through to the
// window below it (usually its dialog).
#include "control_procs.h"
#include "control_support.h"

#include <cstdlib>

using namespace controls;

namespace {

// Both handles are only borrowed: nothing here destroys them, even when they are replaced.
struct StaticState {
    HFONT font = nullptr;
    HICON icon = nullptr;
};

// The type is a number in the low style bits, to be compared whole after masking; SS_NOTIFY and
// SS_NOPREFIX are separate flags above it. SS_LEFT is zero, so a static with no type given is
// left-aligned text.
DWORD StaticType(HWND hwnd) { return Style(hwnd) & SS_TYPEMASK; }

// Text starting with # names a numeric resource, so "#12" loads icon 12, while other text is used
// as the resource name. Empty text gives no icon.
HICON LoadIconByText(HWND hwnd, const std::string& text) {
    if (text.empty()) return nullptr;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLong(hwnd, GWL_HINSTANCE));
    if (text[0] == '#') return LoadIcon(instance, MAKEINTRESOURCE(std::atoi(text.c_str() + 1)));
    return LoadIcon(instance, text.c_str());
}

void PaintStatic(HWND hwnd, HDC hdc, StaticState* s) {
    RECT client;
    GetClientRect(hwnd, &client);
    const DWORD type = StaticType(hwnd);
    switch (type) {
    case SS_BLACKRECT: FillSolid(hdc, client, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillSolid(hdc, client, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: FillSolid(hdc, client, GetSysColor(COLOR_WINDOW)); return;
    // Giving the same colour for the light and the shadow edges turns the raised frame into a flat
    // outline.
    case SS_BLACKFRAME: Draw3dFrame(hdc, client, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: Draw3dFrame(hdc, client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: Draw3dFrame(hdc, client, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)); return;
    case SS_OWNERDRAW: {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = client;
        HWND parent = GetParent(hwnd);
        // The structure lives on the stack, which works because SendMessage returns only after the
        // parent has finished drawing.
        if (parent != nullptr) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    default:
        break;
    }
    HBRUSH brush = QueryControlColors(hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, brush);
    if (type == SS_ICON) {
        if (s->icon != nullptr) DrawIcon(hdc, 0, 0, s->icon);
        return;
    }
    HFONT oldFont = SelectObject(hdc, s->font != nullptr ? s->font : DefaultControlFont());
    // Must come after QueryControlColors, so that grey replaces any text colour chosen there.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    UINT flags = (Style(hwnd) & SS_NOPREFIX) ? kLabelNoPrefix : 0;
    // Types not named here, such as SS_LEFTNOWORDWRAP, get no wrap flag. SS_CENTER with
    // SS_NOPREFIX ends up with the no-prefix, centre, wrap and tab flags together.
    if (type == SS_CENTER) flags |= kLabelCenter | kLabelWrap;
    else if (type == SS_RIGHT) flags |= kLabelRight | kLabelWrap;
    else if (type == SS_LEFT) flags |= kLabelWrap;
    flags |= kLabelExpandTabs;
    DrawLabel(hdc, WindowText(hwnd), &client, flags);
    // The old font goes back so that the control's own font is not left selected in the caller's
    // DC.
    SelectObject(hdc, oldFont);
}

}  // namespace

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* s = StateForMessage<StaticState>(hwnd, message);
    if (s == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        if (StaticType(hwnd) == SS_ICON) {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (cs != nullptr && cs->lpszName != nullptr) {
                // The name may be a resource number packed into the pointer, which must not be
                // read as a string, so this is tested before LoadIconByText.
                s->icon = IS_INTRESOURCE(cs->lpszName)
                              ? LoadIcon(cs->hInstance, cs->lpszName)
                              : LoadIconByText(hwnd, cs->lpszName);
                // An icon static takes the icon's size.
                if (s->icon != nullptr)
                    SetWindowPos(hwnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON) > 0 ? GetSystemMetrics(SM_CXICON) : 32,
                                 GetSystemMetrics(SM_CYICON) > 0 ? GetSystemMetrics(SM_CYICON) : 32,
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        return 0;
    case WM_NCHITTEST:
        if (!(Style(hwnd) & SS_NOTIFY)) return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // HTTRANSPARENT above already keeps real clicks away without SS_NOTIFY; this test covers
        // button messages sent directly to the window.
        if (Style(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    // The caller gets the previous icon back and decides what becomes of it. Unlike WM_CREATE,
    // this does not resize the window to the icon.
    case STM_SETICON: {
        HICON previous = s->icon;
        s->icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s->icon);
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the caller's redraw flag; without it the new font shows at the
        // next paint.
        if (LOWORD(static_cast<DWORD>(lParam))) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
        // Runs first because it stores the text that WindowText reads back below. For an icon
        // static the new text names the new icon, and if none loads, only the background is drawn.
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        if (StaticType(hwnd) == SS_ICON) s->icon = LoadIconByText(hwnd, WindowText(hwnd));
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return result;
    }
    case WM_ENABLE:
        // The enabled state shows in the picture: text turns grey, and an owner-drawn static
        // receives ODS_DISABLED.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase without drawing; for text and icons PaintStatic fills the background
        // itself.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc != nullptr) PaintStatic(hwnd, hdc, s);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

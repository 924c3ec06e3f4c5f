// CDC: a device context and every drawing call of the graphics layer.
// CPaintDC, CClientDC and CWindowDC borrow a window's context for their
// lifetime.
//
// A CDC deletes the context it holds when destroyed (CreateCompatibleDC);
// a context obtained by Attach is deleted too unless Detach comes first.
// FromHandle answers the permanent CDC holding a handle or a temporary
// wrapper that never deletes it (see gdi_objects.h; DeleteTempMap at idle).
//
// SelectObject answers the previously selected object as a C++ object: the
// permanent object holding that handle, else a temporary wrapper; null when
// the selection failed.
//
// Not offered because the graphics layer has no such calls: SaveDC and
// RestoreDC, ExtTextOut, hatched brushes, printing escapes.
#ifndef PLATFORM_FRAMEWORK_DC_H
#define PLATFORM_FRAMEWORK_DC_H

#include <platform/framework/gdi_objects.h>
#include <platform/framework/geometry.h>
#include <platform/framework/object.h>
#include <platform/framework/string.h>
#include <platform/gdi/gdi.h>
#include <platform/user/user.h>

#include <concepts>

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
    CDC() = default;
    ~CDC() override;

    HDC m_hDC = nullptr;
    // The context attributes are asked from; the same as m_hDC here.
    HDC m_hAttribDC = nullptr;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    static CDC* FromHandle(HDC hdc);
    static void DeleteTempMap();

    // Takes ownership; FALSE when one is held already or hdc is null.
    BOOL Attach(HDC hdc);
    HDC Detach();
    // A memory context compatible with dc (the screen when null).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // ---- Objects ----
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    // Regions become the clip: answers the region kind (ERROR on failure).
    int SelectObject(CRgn* region);
    CGdiObject* SelectStockObject(int index);
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette();
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    CPalette* GetCurrentPalette() const;

    // ---- Colours and modes ----
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetROP2(int mode);
    int GetROP2() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const;

    // ---- Coordinates ----
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);  // answers the previous origin
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint GetWindowOrg() const;
    CPoint OffsetWindowOrg(int dx, int dy);
    BOOL LPtoDP(POINT* points, int count = 1) const;
    BOOL LPtoDP(RECT* rect) const;
    BOOL DPtoLP(POINT* points, int count = 1) const;
    BOOL DPtoLP(RECT* rect) const;
    int GetDeviceCaps(int index) const;

    // ---- Clipping ----
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT* rect);
    int GetClipBox(RECT* rect) const;
    int SelectClipRgn(CRgn* region);  // null removes the clip

    // ---- Text ----
    BOOL TextOut(int x, int y, LPCSTR text, int length);
    BOOL TextOut(int x, int y, const CString& text);
    CSize GetTextExtent(LPCSTR text, int length) const;
    CSize GetTextExtent(const CString& text) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    // length -1: up to the NUL.  Answers the height of the text.
    int DrawText(LPCSTR text, int length, RECT* rect, UINT format);
    int DrawText(const CString& text, RECT* rect, UINT format);

    // ---- Copies and fills ----
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sourceWidth,
                    int sourceHeight, DWORD rop);
    BOOL ScrollDC(int dx, int dy, const RECT* scroll, const RECT* clip, CRgn* updateRegion, RECT* update);

    // ---- Shapes ----
    void FillRect(const RECT* rect, CBrush* brush);
    void FrameRect(const RECT* rect, CBrush* brush);
    void InvertRect(const RECT* rect);
    void DrawFocusRect(const RECT* rect);
    // A solid fill that leaves the selected brush alone.
    void FillSolidRect(const RECT* rect, COLORREF colour);
    void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* rect);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT* rect);
    CPoint MoveTo(int x, int y);  // answers the previous position
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF SetPixel(POINT point, COLORREF colour) { return SetPixel(point.x, point.y, colour); }
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT point, HICON icon) { return DrawIcon(point.x, point.y, icon); }
};

// The window classes of the framework offer GetSafeHwnd(); the window
// constructors below take any such object (a CWnd and everything derived).
template <class W>
concept HasSafeHwnd = requires(W* window) {
    { window->GetSafeHwnd() } -> std::convertible_to<HWND>;
};

// BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
    explicit CPaintDC(HWND hwnd);
    template <HasSafeHwnd W>
    explicit CPaintDC(W* window) : CPaintDC(window != nullptr ? window->GetSafeHwnd() : HWND{}) {}
    ~CPaintDC() override;

    HWND m_hWnd = nullptr;
    PAINTSTRUCT m_ps{};
};

// GetDC in the constructor (the screen for a null window), ReleaseDC in the
// destructor.
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
    explicit CClientDC(HWND hwnd);
    template <HasSafeHwnd W>
    explicit CClientDC(W* window) : CClientDC(window != nullptr ? window->GetSafeHwnd() : HWND{}) {}
    ~CClientDC() override;

    HWND m_hWnd = nullptr;
};

// GetWindowDC in the constructor, ReleaseDC in the destructor.
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
    explicit CWindowDC(HWND hwnd);
    template <HasSafeHwnd W>
    explicit CWindowDC(W* window) : CWindowDC(window != nullptr ? window->GetSafeHwnd() : HWND{}) {}
    ~CWindowDC() override;

    HWND m_hWnd = nullptr;
};

#endif

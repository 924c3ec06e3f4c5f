// CPoint, CSize and CRect: the platform's POINT, SIZE and RECT with their
// arithmetic.  A rectangle includes its left and top edges and excludes its
// right and bottom ones; it is empty when its width or height is <= 0.
#ifndef PLATFORM_FRAMEWORK_GEOMETRY_H
#define PLATFORM_FRAMEWORK_GEOMETRY_H

#include <platform/types.h>

// Pointer names of the classic interfaces (wnd.h may say the same again).
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;
using LPSIZE = SIZE*;

class CSize : public SIZE {
public:
    constexpr CSize() = default;
    constexpr CSize(int cxValue, int cyValue) : SIZE{cxValue, cyValue} {}
    constexpr CSize(SIZE size) : SIZE(size) {}
    constexpr CSize(POINT point) : SIZE{point.x, point.y} {}
    // Low word cx, high word cy, as GetTextExtent answers.
    constexpr explicit CSize(DWORD packed)
        : SIZE{static_cast<int16_t>(LOWORD(packed)), static_cast<int16_t>(HIWORD(packed))} {}

    constexpr bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
    constexpr bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
    constexpr CSize& operator+=(SIZE other) { cx += other.cx; cy += other.cy; return *this; }
    constexpr CSize& operator-=(SIZE other) { cx -= other.cx; cy -= other.cy; return *this; }
    constexpr CSize operator+(SIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
    constexpr CSize operator-(SIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
    constexpr CSize operator-() const { return CSize(-cx, -cy); }
};

class CPoint : public POINT {
public:
    constexpr CPoint() = default;
    constexpr CPoint(int xValue, int yValue) : POINT{xValue, yValue} {}
    constexpr CPoint(POINT point) : POINT(point) {}
    constexpr CPoint(SIZE size) : POINT{size.cx, size.cy} {}
    // Signed low word x, high word y, as in a mouse message or MoveTo's answer.
    constexpr explicit CPoint(DWORD packed)
        : POINT{static_cast<int16_t>(LOWORD(packed)), static_cast<int16_t>(HIWORD(packed))} {}

    constexpr void Offset(int dx, int dy) { x += dx; y += dy; }
    constexpr void Offset(POINT point) { Offset(point.x, point.y); }
    constexpr void Offset(SIZE size) { Offset(size.cx, size.cy); }

    constexpr bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
    constexpr bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    constexpr CPoint& operator+=(SIZE size) { Offset(size); return *this; }
    constexpr CPoint& operator-=(SIZE size) { Offset(-size.cx, -size.cy); return *this; }
    constexpr CPoint& operator+=(POINT point) { Offset(point); return *this; }
    constexpr CPoint& operator-=(POINT point) { Offset(-point.x, -point.y); return *this; }
    constexpr CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    constexpr CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    constexpr CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // The difference of two points is a size.
    constexpr CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
    constexpr CPoint operator-() const { return CPoint(-x, -y); }
};

class CRect : public RECT {
public:
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rect) : RECT(rect) {}
    constexpr CRect(const RECT* rect) : RECT(rect != nullptr ? *rect : RECT{}) {}
    constexpr CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // For the platform calls that take a RECT pointer.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    constexpr BOOL IsRectEmpty() const { return (right <= left || bottom <= top) ? TRUE : FALSE; }
    constexpr BOOL IsRectNull() const { return (left == 0 && top == 0 && right == 0 && bottom == 0) ? TRUE : FALSE; }
    constexpr BOOL PtInRect(POINT point) const {
        return (point.x >= left && point.x < right && point.y >= top && point.y < bottom) ? TRUE : FALSE;
    }
    constexpr BOOL EqualRect(const RECT* other) const { return (other != nullptr && *this == *other) ? TRUE : FALSE; }

    constexpr void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    constexpr void CopyRect(const RECT* source) {
        if (source != nullptr) *static_cast<RECT*>(this) = *source;
    }

    constexpr void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    constexpr void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    constexpr void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    constexpr void OffsetRect(int dx, int dy) { left += dx; top += dy; right += dx; bottom += dy; }
    constexpr void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    constexpr void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    // Swaps edges so that left <= right and top <= bottom.
    constexpr void NormalizeRect() {
        if (left > right) { const LONG t = left; left = right; right = t; }
        if (top > bottom) { const LONG t = top; top = bottom; bottom = t; }
    }

    // The overlap of a and b; empty (all zero) and FALSE when they do not
    // overlap.  Null arguments count as empty rectangles.
    BOOL IntersectRect(const RECT* a, const RECT* b);
    // The smallest rectangle holding both, empty ones ignored; FALSE (and
    // all zero) when both are empty.
    BOOL UnionRect(const RECT* a, const RECT* b);
    // a minus b when b covers a whole side of a, else a; FALSE when empty.
    BOOL SubtractRect(const RECT* a, const RECT* b);

    constexpr bool operator==(const RECT& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    constexpr bool operator==(const CRect& other) const { return *this == static_cast<const RECT&>(other); }
    constexpr CRect& operator=(const RECT& other) { *static_cast<RECT*>(this) = other; return *this; }
    constexpr CRect& operator+=(POINT point) { OffsetRect(point); return *this; }
    constexpr CRect& operator+=(SIZE size) { OffsetRect(size); return *this; }
    constexpr CRect& operator-=(POINT point) { OffsetRect(-point.x, -point.y); return *this; }
    constexpr CRect& operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); return *this; }
    CRect& operator&=(const RECT& other) { IntersectRect(this, &other); return *this; }
    CRect& operator|=(const RECT& other) { UnionRect(this, &other); return *this; }
    constexpr CRect operator+(POINT point) const { CRect r(*this); r.OffsetRect(point); return r; }
    constexpr CRect operator+(SIZE size) const { CRect r(*this); r.OffsetRect(size); return r; }
    constexpr CRect operator-(POINT point) const { CRect r(*this); r.OffsetRect(-point.x, -point.y); return r; }
    constexpr CRect operator-(SIZE size) const { CRect r(*this); r.OffsetRect(-size.cx, -size.cy); return r; }
    CRect operator&(const RECT& other) const { CRect r; r.IntersectRect(this, &other); return r; }
    CRect operator|(const RECT& other) const { CRect r; r.UnionRect(this, &other); return r; }
};

#endif

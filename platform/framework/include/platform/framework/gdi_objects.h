// Graphics objects: C++ owners of the graphics layer's handles.  An object
// deletes the handle it holds when it is destroyed (DeleteObject or Detach
// first to keep it).
//
// Wrappers for handles: FromHandle answers the object that holds the handle
// (one that Attach or a Create call gave it), or else a temporary wrapper
// owned by the framework that never deletes the handle.  Temporary wrappers
// live until DeleteTempMap, which the application calls when idle; do not
// keep their pointers beyond the message being handled.
#ifndef PLATFORM_FRAMEWORK_GDI_OBJECTS_H
#define PLATFORM_FRAMEWORK_GDI_OBJECTS_H

#include <platform/framework/object.h>
#include <platform/gdi/gdi.h>

class CDC;

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
    CGdiObject() = default;
    ~CGdiObject() override;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    static CGdiObject* FromHandle(HGDIOBJ handle);
    static void DeleteTempMap();

    // Takes ownership of a handle; FALSE when the object holds one already
    // or handle is null.
    BOOL Attach(HGDIOBJ handle);
    // Gives up ownership and answers the handle.
    HGDIOBJ Detach();
    // Deletes the handle (FALSE when there is none or the graphics layer
    // refuses, e.g. while it is selected).
    BOOL DeleteObject();

    // Fills a BITMAP (bitmaps) or LOGFONT (fonts); bytes written or 0.
    int GetObject(int size, void* buffer) const;
    // Holds a stock object (never deleted).
    BOOL CreateStockObject(int index);

protected:
    // Finds the permanent object holding handle when it is of the kind, else
    // makes a temporary one of that kind.
    static CGdiObject* FromHandleOfKind(HGDIOBJ handle, CRuntimeClass* kind, CGdiObject* (*make)());
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }

    static CPen* FromHandle(HPEN handle);
    operator HPEN() const { return FromGdiObject<HPEN>(m_hObject); }

    BOOL CreatePen(int style, int width, COLORREF colour);
    BOOL CreatePenIndirect(const LOGPEN* logPen);
};

class CBitmap;

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    explicit CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }

    static CBrush* FromHandle(HBRUSH handle);
    operator HBRUSH() const { return FromGdiObject<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF colour);
    // The brush keeps its own copy of the monochrome bitmap's pixels.
    BOOL CreatePatternBrush(CBitmap* bitmap);
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
    CFont() = default;

    static CFont* FromHandle(HFONT handle);
    operator HFONT() const { return FromGdiObject<HFONT>(m_hObject); }

    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR faceName);
    // The font's description; bytes written or 0.
    int GetLogFont(LOGFONT* logFont) const;
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
    CBitmap() = default;

    static CBitmap* FromHandle(HBITMAP handle);
    operator HBITMAP() const { return FromGdiObject<HBITMAP>(m_hObject); }

    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // The bitmap resource of that id or name.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);

    int GetBitmap(BITMAP* bitmap) const;
    DWORD SetBitmapBits(DWORD size, const void* bits);
    DWORD GetBitmapBits(DWORD size, void* bits) const;
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
    CPalette() = default;

    static CPalette* FromHandle(HPALETTE handle);
    operator HPALETTE() const { return FromGdiObject<HPALETTE>(m_hObject); }

    BOOL CreatePalette(const LOGPALETTE* logPalette);
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    UINT GetNearestPaletteIndex(COLORREF colour) const;
    // The number of entries (GetPaletteEntries with no buffer).
    int GetEntryCount() const;
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
    CRgn() = default;

    static CRgn* FromHandle(HRGN handle);
    operator HRGN() const { return FromGdiObject<HRGN>(m_hObject); }

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT* rect);
};

#endif

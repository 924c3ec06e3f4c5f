/*
 * Checks the framework's wrappers for device contexts, GDI objects and menus. The theme throughout
 * is who owns a handle: an object that owns one is found again through it, while a handle without
 * an owner gets a temporary wrapper that may vanish without harming the handle. Drawing is
 * verified by reading single pixels back from small memory bitmaps or a test window.
 */
#include <platform/framework/dc.h>
#include <platform/framework/menu.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A colour memory context drawing into an 8 x 8 bitmap, both owned by the
// framework objects under test.
class CMemoryDc {
public:
    explicit CMemoryDc(COLORREF fill) {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateBitmap(8, 8, 1, 32, nullptr);
        // The previous bitmap is kept, because the destructor needs it to release m_bitmap from
        // the context.
        m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, 8, 8, fill);
    }
    // Members are destroyed in reverse order, m_bitmap before m_dc, so without this the bitmap
    // would be deleted while still selected.
    ~CMemoryDc() { m_dc.SelectObject(m_pOldBitmap); }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
};

// Clears the temporary wrappers after each test, when its local objects are already gone, so that
// none carries over to a later test.
class CDCTest : public ::testing::Test {
protected:
    void TearDown() override {
        CGdiObject::DeleteTempMap();
        CDC::DeleteTempMap();
    }
};

// SelectObject must answer the owning object where there is one and a temporary wrapper otherwise;
// callers pass that answer back to restore the context.
TEST_F(CDCTest, SelectionAnswersThePreviousObject) {
    CMemoryDc canvas(RGB(255, 255, 255));
    // The context's initial bitmap has no owner: a temporary wrapper.
    ASSERT_NE(canvas.m_pOldBitmap, nullptr);
    EXPECT_NE(canvas.m_pOldBitmap, &canvas.m_bitmap);
    EXPECT_TRUE(canvas.m_pOldBitmap->IsKindOf(RUNTIME_CLASS(CBitmap)));
    EXPECT_EQ(canvas.m_dc.GetCurrentBitmap(), &canvas.m_bitmap);

    CPen red(PS_SOLID, 1, kRed);
    CPen* stockPen = canvas.m_dc.SelectObject(&red);
    ASSERT_NE(stockPen, nullptr);
    EXPECT_EQ(stockPen->m_hObject, ::GetStockObject(BLACK_PEN));
    EXPECT_EQ(CPen::FromHandle(FromGdiObject<HPEN>(stockPen->m_hObject)), stockPen);  // one wrapper per handle
    EXPECT_EQ(canvas.m_dc.SelectObject(stockPen), &red);  // the owner itself, not a wrapper

    CBrush brush(kGreen);
    // The cast calls the overload for the base class, which still has to put the object in the
    // brush's place.
    CGdiObject* previous = canvas.m_dc.SelectObject(static_cast<CGdiObject*>(&brush));
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->m_hObject, ::GetStockObject(WHITE_BRUSH));
    // Selecting the stock brush also releases brush from the context before it is destroyed.
    EXPECT_EQ(canvas.m_dc.SelectStockObject(WHITE_BRUSH), &brush);
}

TEST_F(CDCTest, TemporaryWrappersNeverDeleteTheirHandles) {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 1, nullptr));
    HBITMAP handle = bitmap;
    BITMAP info;
    {
        // After Detach the object no longer answers for the handle, so FromHandle has to make a
        // separate wrapper.
        HBITMAP detached = FromGdiObject<HBITMAP>(bitmap.Detach());
        CBitmap* wrapper = CBitmap::FromHandle(detached);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_NE(wrapper, &bitmap);
        CGdiObject::DeleteTempMap();
        // The wrapper is gone at this point and must not be used; a full-size answer proves that
        // the bitmap itself survived.
        EXPECT_EQ(::GetObject(detached, static_cast<int>(sizeof info), &info), static_cast<int>(sizeof info));
        EXPECT_TRUE(bitmap.Attach(AsGdiObject(detached)));
    }
    EXPECT_EQ(CBitmap::FromHandle(handle), &bitmap);
    EXPECT_FALSE(bitmap.Attach(AsGdiObject(handle)));  // holds one already
    EXPECT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_TRUE(bitmap.DeleteObject());
    EXPECT_EQ(bitmap.m_hObject, nullptr);
    // The handle's object really was deleted, so the query answers 0.
    EXPECT_EQ(::GetObject(handle, static_cast<int>(sizeof info), &info), 0);
    EXPECT_EQ(CBitmap::FromHandle(nullptr), nullptr);
}

// A 2 x 2 packed DIB of 1 bit per pixel: black and white palette, rows
// bottom-up and padded to 4 bytes; the top row is white then black.
std::vector<BYTE> TwoByTwoDib() {
    BITMAPINFOHEADER header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biBitCount = 1;
    std::vector<BYTE> dib(sizeof header);
    std::memcpy(dib.data(), &header, sizeof header);
    // Two palette entries of four bytes each: index 0 is black, index 1 white.
    const BYTE colours[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    const BYTE rows[8] = {0x00, 0, 0, 0, 0x80, 0, 0, 0};  // bottom row black, top row white-black
    // A packed DIB has no gaps: header, palette and pixel rows follow one another directly.
    dib.insert(dib.end(), colours, colours + 8);
    dib.insert(dib.end(), rows, rows + 8);
    return dib;
}

TEST_F(CDCTest, LoadBitmapFromResourcesRefusesDamage) {
    std::vector<BYTE> dib = TwoByTwoDib();
    RegisterBitmapResource(61101, dib);
    // The header takes 40 bytes, so 30 cannot hold it.
    dib.resize(30);  // cut inside the header
    RegisterBitmapResource(61102, dib);

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(61101));
    BITMAP info;
    ASSERT_EQ(bitmap.GetBitmap(&info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    // Rows are stored bottom-up, so the second stored row, 0x80, appears at y = 0: its top bit
    // makes the left pixel white.
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 1), RGB(0, 0, 0));
    dc.SelectObject(old);
    EXPECT_FALSE(bitmap.LoadBitmap(61101));  // holds one already

    CBitmap damaged;
    EXPECT_FALSE(damaged.LoadBitmap(61102));
    EXPECT_FALSE(damaged.LoadBitmap(61199));  // not registered
    // The refused loads must leave the object empty.
    EXPECT_EQ(damaged.m_hObject, nullptr);
}

TEST_F(CDCTest, BitBltSrcAndThroughTheWrapper) {
    CMemoryDc source(kCyan);
    CMemoryDc target(kYellow);
    // Cyan 00FFFF AND yellow FFFF00 gives 00FF00, green. The 4 x 4 block covers 2 to 5 both ways,
    // so its neighbours stay yellow.
    EXPECT_TRUE(target.m_dc.BitBlt(2, 2, 4, 4, &source.m_dc, 0, 0, SRCAND));
    EXPECT_EQ(target.m_dc.GetPixel(2, 2), kGreen);
    EXPECT_EQ(target.m_dc.GetPixel(5, 5), kGreen);
    EXPECT_EQ(target.m_dc.GetPixel(1, 2), kYellow);
    EXPECT_EQ(target.m_dc.GetPixel(6, 5), kYellow);

    // Monochrome to colour: 0 bits take the text colour, 1 bits the
    // background colour.
    CDC monoDc;
    ASSERT_TRUE(monoDc.CreateCompatibleDC(nullptr));
    CBitmap mono;
    const BYTE rows[4] = {0x80, 0, 0x00, 0};  // (0,0) white, (0,1) black; rows padded to 2 bytes
    ASSERT_TRUE(mono.CreateBitmap(1, 2, 1, 1, rows));
    CBitmap* old = monoDc.SelectObject(&mono);
    target.m_dc.SetTextColor(kRed);
    target.m_dc.SetBkColor(kCyan);
    EXPECT_TRUE(target.m_dc.BitBlt(0, 0, 1, 2, &monoDc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.m_dc.GetPixel(0, 0), kCyan);
    EXPECT_EQ(target.m_dc.GetPixel(0, 1), kRed);
    monoDc.SelectObject(old);
}

TEST_F(CDCTest, ShapesPositionsAndOrigins) {
    CMemoryDc canvas(RGB(255, 255, 255));
    CDC& dc = canvas.m_dc;
    CBrush brush(kGreen);
    // The right and bottom edges are excluded: the box covers 1 and 2, and (3, 3) stays white.
    const CRect box(1, 1, 3, 3);
    dc.FillRect(box, &brush);
    EXPECT_EQ(dc.GetPixel(1, 1), kGreen);
    EXPECT_EQ(dc.GetPixel(2, 2), kGreen);
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(255, 255, 255));

    CPen pen(PS_SOLID, 1, kRed);
    CPen* oldPen = dc.SelectObject(&pen);
    // MoveTo answers the position before the move, which after LineTo is the end of that line.
    EXPECT_EQ(dc.MoveTo(0, 6), CPoint(0, 0));
    EXPECT_TRUE(dc.LineTo(4, 6));
    EXPECT_EQ(dc.MoveTo(CPoint(7, 7)), CPoint(4, 6));
    EXPECT_EQ(dc.GetPixel(0, 6), kRed);
    EXPECT_EQ(dc.GetPixel(3, 6), kRed);
    EXPECT_EQ(dc.GetPixel(4, 6), RGB(255, 255, 255));  // the end point stays out
    dc.SelectObject(oldPen);

    EXPECT_EQ(dc.SetViewportOrg(2, 3), CPoint(0, 0));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(2, 3));
    // The offset adds to the origin, (2, 3) + (1, 1) = (3, 4), but the answer is the old origin.
    EXPECT_EQ(dc.OffsetViewportOrg(1, 1), CPoint(2, 3));
    CPoint logical(0, 0);
    dc.LPtoDP(&logical);
    EXPECT_EQ(logical, CPoint(3, 4));
    CRect rect(0, 0, 1, 1);
    dc.LPtoDP(&rect);
    EXPECT_EQ(rect, CRect(3, 4, 4, 5));
    // Drawn at logical (0, 0) with the origin at (3, 4); the origin is then reset so that the read
    // uses plain device coordinates.
    dc.SetPixel(0, 0, kCyan);
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(3, 4), kCyan);

    EXPECT_EQ(dc.GetTextExtent(CString()), CSize(0, 0));
    EXPECT_EQ(CDC::FromHandle(dc.m_hDC), &dc);
}

TEST_F(CDCTest, FromHandleWrapsForeignContexts) {
    HDC foreign = ::CreateCompatibleDC(nullptr);
    CDC* wrapper = CDC::FromHandle(foreign);
    ASSERT_NE(wrapper, nullptr);
    // A second lookup must find the same wrapper, not make another.
    EXPECT_EQ(CDC::FromHandle(foreign), wrapper);
    EXPECT_EQ(wrapper->m_hDC, foreign);
    CDC::DeleteTempMap();
    EXPECT_TRUE(::DeleteDC(foreign));  // still alive: the wrapper did not delete it
}

// Stands in for a framework window: the window DCs take anything that
// answers GetSafeHwnd.
class CTestWindow {
public:
    CTestWindow() {
        // The window is created visible and with a class brush, so that it can be painted and its
        // pixels read back.
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "FrameworkBaseTestWnd";
        wc.hbrBackground = GetStockBrush(WHITE_BRUSH);
        RegisterClass(&wc);
        m_hWnd = CreateWindow("FrameworkBaseTestWnd", "test", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 120, 90, nullptr,
                              nullptr, nullptr, nullptr);
    }
    ~CTestWindow() { DestroyWindow(m_hWnd); }
    HWND GetSafeHwnd() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
};

// Each context lives in its own block, so that its destructor gives it back before the next one is
// taken.
TEST_F(CDCTest, WindowContextsBorrowAndGiveBack) {
    CTestWindow window;
    ASSERT_NE(window.GetSafeHwnd(), nullptr);
    // Marks the whole client area as needing paint; otherwise the rectangle handed to CPaintDC
    // could be empty.
    InvalidateRect(window.GetSafeHwnd(), nullptr, FALSE);
    {
        CPaintDC dc(&window);
        ASSERT_NE(dc.m_hDC, nullptr);
        EXPECT_EQ(dc.m_ps.hdc, dc.m_hDC);
        EXPECT_EQ(dc.m_hWnd, window.GetSafeHwnd());
        EXPECT_FALSE(CRect(dc.m_ps.rcPaint).IsRectEmpty());
        dc.SetPixel(3, 4, kRed);
    }
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(window.GetSafeHwnd(), &update, FALSE));  // EndPaint validated it
    {
        CClientDC dc(&window);
        ASSERT_NE(dc.m_hDC, nullptr);
        // The pixel set while painting is still there for a context taken later.
        EXPECT_EQ(dc.GetPixel(3, 4), kRed);
    }
    {
        CWindowDC dc(window.GetSafeHwnd());
        EXPECT_NE(dc.m_hDC, nullptr);
    }
    // A null window stands for the whole screen.
    CClientDC screen(nullptr);
    EXPECT_NE(screen.m_hDC, nullptr);
}

TEST(CMenuTest, BuildsQueriesAndWrapsSubMenus) {
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    ASSERT_TRUE(popup.AppendMenu(MF_STRING, 101, "&Open"));
    ASSERT_TRUE(popup.AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(popup.AppendMenu(MF_STRING | MF_GRAYED, 102, "E&xit"));
    // Without Detach, the destructor of popup would destroy a menu that the bar also owns.
    HMENU popupHandle = popup.Detach();  // the bar owns it from here on
    ASSERT_TRUE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popupHandle), "&File"));

    EXPECT_EQ(bar.GetMenuItemCount(), 1);
    CMenu* sub = bar.GetSubMenu(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->m_hMenu, popupHandle);
    EXPECT_EQ(sub->GetMenuItemCount(), 3);
    EXPECT_EQ(sub->GetMenuItemID(0), 101u);
    CString text;
    // The answer is the text's length, with the ampersand counted: "E&xit" has 5 characters.
    EXPECT_EQ(sub->GetMenuString(102, text, MF_BYCOMMAND), 5);
    EXPECT_EQ(text, "E&xit");
    EXPECT_NE(sub->GetMenuState(102, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // CheckMenuItem answers the state before the change, hence unchecked.
    EXPECT_EQ(sub->CheckMenuItem(101, MF_CHECKED), MF_UNCHECKED);
    EXPECT_NE(sub->GetMenuState(101, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // Position 1 is the separator, so the two commands remain.
    EXPECT_TRUE(sub->DeleteMenu(1, MF_BYPOSITION));
    EXPECT_EQ(sub->GetMenuItemCount(), 2);
    CMenu::DeleteTempMap();  // the wrapper goes, the popup stays
    EXPECT_EQ(::GetMenuItemCount(popupHandle), 2);
}

}  // namespace

// Statics (clicks only with SS_NOTIFY, mnemonic underline) and the
// stand-alone scroll bar (requests to the parent with itself in lParam).
#include "control_test_fixture.h"

namespace {

using StaticTest = ControlTest;
using ScrollBarControlTest = ControlTest;

TEST_F(StaticTest, NotifiesClicksOnlyWithSsNotify) {
    HWND quiet = Make(kStaticClass, "Quiet", SS_LEFT, 10, 10, 100, 20, 60);
    HWND loud = Make(kStaticClass, "Loud", SS_LEFT | SS_NOTIFY, 10, 40, 100, 20, 61);
    hb->Click(Centre(quiet));
    hb->Click(Centre(loud));
    Pump();
    EXPECT_EQ(CountOf(STN_CLICKED, 60), 0);
    EXPECT_EQ(CountOf(STN_CLICKED, 61), 1);
}

TEST_F(StaticTest, MnemonicIsUnderlinedAndDoubleAmpersandIsLiteral) {
    // "&&" draws an ampersand and no underline; "&W" underlines the W.
    HWND plain = Make(kStaticClass, "W&&W", SS_LEFT, 10, 10, 100, 20, 62);
    HWND marked = Make(kStaticClass, "&WW", SS_LEFT, 10, 40, 100, 20, 63);
    // Counts the pure black pixels across the 100-pixel width. toRow is not included, so the calls
    // below with ascent + 1 and ascent + 2 read a single row.
    auto darkPixelsInRows = [&](HWND hwnd, int fromRow, int toRow) {
        int dark = 0;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < 100; ++x) {
                const POINT p = Screen(hwnd, x, y);
                if (hb->ScreenPixel(p.x, p.y) == RGB(0, 0, 0)) ++dark;
            }
        return dark;
    };
    EXPECT_EQ(Text(plain), "W&&W");
    HDC dc = GetDC(marked);
    // The metrics are those of the font selected into the DC, so this must come before
    // GetTextMetrics for tmAscent to give the system font's baseline.
    SelectObject(dc, GetStockFont(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(marked, dc);
    // The underline sits just below the baseline, where plain letters leave no ink.
    EXPECT_GT(darkPixelsInRows(marked, tm.tmAscent + 1, tm.tmAscent + 2), 0);
    EXPECT_EQ(darkPixelsInRows(plain, tm.tmAscent + 1, tm.tmAscent + 2), 0);
}

TEST_F(StaticTest, OwnerDrawnPlaceholderAsksTheParent) {
    HWND placeholder = Make(kStaticClass, "", SS_OWNERDRAW, 10, 10, 120, 40, 66);
    // Nothing is pumped after Make, so the request must have come by the time it returns. The
    // assertion also guards the back() below, which needs at least one record.
    ASSERT_FALSE(draws.empty());
    const DrawRequest& d = draws.back();
    EXPECT_EQ(d.ctlType, ODT_STATIC);
    EXPECT_EQ(d.ctlId, 66u);
    EXPECT_EQ(d.action, ODA_DRAWENTIRE);
    EXPECT_EQ(d.item, placeholder);
    EXPECT_EQ(d.rect.right, 120);
    EXPECT_EQ(d.rect.bottom, 40);
}

TEST_F(StaticTest, ColoursComeFromTheParentsAnswer) {
    const COLORREF pink = RGB(255, 192, 203);
    const COLORREF green = RGB(0, 160, 0);
    // The colours must be in place before the controls are made, so that their first painting
    // already gets them.
    staticBrush = CreateSolidBrush(pink);
    staticText = green;
    HWND label = Make(kStaticClass, "WWWW", SS_LEFT, 10, 10, 100, 20, 64);
    HWND check = Make(kButtonClass, "WWWW", BS_AUTOCHECKBOX, 10, 40, 100, 20, 65);
    for (HWND hwnd : {label, check}) {
        // Near the right edge and above the letters, where only the background brush shows.
        const POINT corner = Screen(hwnd, 98, 1);
        EXPECT_EQ(hb->ScreenPixel(corner.x, corner.y), pink);
        bool greenInk = false;
        for (int x = 0; x < 100 && !greenInk; ++x)
            for (int y = 0; y < 20 && !greenInk; ++y) {
                const POINT p = Screen(hwnd, x, y);
                greenInk = hb->ScreenPixel(p.x, p.y) == green;
            }
        EXPECT_TRUE(greenInk);
    }
    // The controls go before the brush, since a repaint would ask for it again. The pointer is
    // then cleared so that a deleted brush is not handed out.
    DestroyWindow(label);
    DestroyWindow(check);
    DeleteObject(staticBrush);
    staticBrush = nullptr;
}

TEST_F(ScrollBarControlTest, ArrowAndThumbRequestsReachTheParent) {
    HWND bar = Make(kScrollBarClass, "", SBS_VERT, 10, 10, 16, 150, 70);
    SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
    SetScrollPos(bar, SB_CTL, 3, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 3);
    int lo = -1;
    int hi = -1;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);

    hb->Click(Screen(bar, 8, 150 - 8));  // the down arrow
    Pump();
    // The first request is the arrow's and the last marks the release. The arrow may repeat in
    // between while the button is down, so the count has only a lower bound.
    ASSERT_GE(scrolls.size(), 2u);
    EXPECT_EQ(scrolls.front().message, WM_VSCROLL);
    EXPECT_EQ(scrolls.front().code, SB_LINEDOWN);
    EXPECT_EQ(scrolls.front().control, bar);
    EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 3);  // only the parent moves it

    scrolls.clear();
    // The thumb still stands for position 3, since the test has not moved it, and covers y = 46 to
    // 61. The click at 120 lies below it and above the down arrow, which begins at 134.
    hb->Click(Screen(bar, 8, 140 - 20));  // the shaft below the thumb
    Pump();
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.front().code, SB_PAGEDOWN);

    // Dragging the thumb (at 16 + 3/10 of the travel) to the bottom.
    scrolls.clear();
    // The thumb can move over what two arrows and its own length leave, all 16 pixels: 150 - 48 =
    // 102. Position 3 of 10 puts its top at 16 + 30 = 46 and its middle at 54.
    const int travel = 150 - 3 * 16;
    const int thumbMiddle = 16 + 3 * travel / 10 + 8;
    // The release at y = 200 is past the bar's end at 150, so the position must stop at the
    // range's maximum, 10.
    hb->Drag(Screen(bar, 8, thumbMiddle), Screen(bar, 8, 200));
    Pump();
    bool tracked = false;
    int finalPos = -1;
    for (const ScrollRequest& r : scrolls) {
        if (r.code == SB_THUMBTRACK) tracked = true;
        if (r.code == SB_THUMBPOSITION) finalPos = r.pos;
    }
    EXPECT_TRUE(tracked);
    EXPECT_EQ(finalPos, 10);
}

}  // namespace

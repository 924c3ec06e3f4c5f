// Printer contexts: pages drawn through the ordinary graphics calls come
// out of the PDF (rendered back by poppler) where, how and in the colours
// they were drawn; the file appears whole or not at all.
#include <platform/gdi/gdi.h>

#include "pdf_tools.h"
#include "test_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/resource.h>

namespace fs = std::filesystem;
using tavrin_test::PageImage;

namespace {

// A 16 x 16 monochrome bitmap, 0 bits inked: the top `inkRows` rows.
HBITMAP TopInkBitmap(int inkRows) {
    uint8_t bits[32];
    for (int y = 0; y < 16; ++y) bits[2 * y] = bits[2 * y + 1] = y < inkRows ? 0x00 : 0xFF;
    return CreateBitmap(16, 16, 1, 1, bits);
}

// A printer context with its document open on a file of the test's folder.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tavrin_test::FreshTestDirectory();
        pdf = dir / "out.pdf";
        dc = CreatePrinterDC();
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override {
        if (dc != nullptr) DeleteDC(dc);
    }
    void Open() { ASSERT_GT(StartDoc(dc, pdf.c_str(), "test"), 0) << GetPrinterDCError(dc); }
    void Close() { ASSERT_GT(EndDoc(dc), 0) << GetPrinterDCError(dc); }
    // A monochrome bitmap stretched onto the page, as the glyph drawer does.
    void StretchMono(HBITMAP bitmap, int x, int y, int w, int h, DWORD rop) {
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP old = SelectObject(mem, bitmap);
        SetStretchBltMode(dc, WHITEONBLACK);
        EXPECT_TRUE(StretchBlt(dc, x, y, w, h, mem, 0, 0, 16, 16, rop));
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    PageImage Render(int page, int dpi, bool grey = true) {
        auto image = tavrin_test::RenderPdfPage(pdf, page, dpi, grey, dir);
        EXPECT_TRUE(image.has_value()) << "pdftoppm could not render page " << page;
        return image.value_or(PageImage{});
    }
    static int Px(int tenthsMm, int dpi) { return static_cast<int>(std::lround(tenthsMm * dpi / 254.0)); }

    fs::path dir;
    fs::path pdf;
    HDC dc = nullptr;
};

TEST_F(PrinterTest, PageIsA4AndTheDeviceSaysSoConsistently) {
    EXPECT_TRUE(IsPrinterDC(dc));
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    EXPECT_EQ(dpiX, kPrinterDpi);
    EXPECT_EQ(dpiY, kPrinterDpi);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 297);
    // Dots and millimetres describe the same sheet to within a dot.
    EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), 210 / 25.4 * dpiX, 1.0);
    EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), 297 / 25.4 * dpiY, 1.0);
    // So does the map mode: the page's far corner is 2100 x -2970 tenths.
    SetMapMode(dc, MM_LOMETRIC);
    POINT corner{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    DPtoLP(dc, &corner, 1);
    EXPECT_NEAR(corner.x, 2100, 1);
    EXPECT_NEAR(corner.y, -2970, 1);

    Open();
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    Close();
    EXPECT_EQ(tavrin_test::PdfPageCount(pdf), 1);
    EXPECT_NE(tavrin_test::PdfInfoField(pdf, "Page size").find("(A4)"), std::string::npos)
        << tavrin_test::PdfInfoField(pdf, "Page size");
}

struct PlacementCase {
    const char* name;
    int mapMode;
    int x, y, w, h;  // logical destination
    // Where the bitmap's ink (its top half) must land, in tenths of a
    // millimetre from the page's top left corner.
    int left, top, right, bottom;
    POINT windowOrg{0, 0};    // logical
    POINT viewportOrg{0, 0};  // device dots
};

class PrinterPlacement : public PrinterTest, public ::testing::WithParamInterface<PlacementCase> {};

// The bitmap's top half is inked; a destination whose height runs up the
// page (a positive height under MM_LOMETRIC) mirrors it, as on a screen.
TEST_P(PrinterPlacement, StretchedMonochromeBitmapLandsInItsBox) {
    const PlacementCase& c = GetParam();
    Open();
    ASSERT_GT(StartPage(dc), 0);
    SetMapMode(dc, c.mapMode);
    SetWindowOrgEx(dc, c.windowOrg.x, c.windowOrg.y, nullptr);
    SetViewportOrgEx(dc, c.viewportOrg.x, c.viewportOrg.y, nullptr);
    HBITMAP bitmap = TopInkBitmap(8);
    StretchMono(bitmap, c.x, c.y, c.w, c.h, SRCAND);
    ASSERT_GT(EndPage(dc), 0);
    Close();
    DeleteObject(bitmap);
    for (const int dpi : {72, 150}) {
        const PageImage page = Render(1, dpi);
        const PageImage::Box box = page.InkBox();
        // Within a pixel of the expected box at either resolution.
        EXPECT_NEAR(box.left, Px(c.left, dpi), 1) << dpi;
        EXPECT_NEAR(box.top, Px(c.top, dpi), 1) << dpi;
        EXPECT_NEAR(box.right, Px(c.right, dpi), 1) << dpi;
        EXPECT_NEAR(box.bottom, Px(c.bottom, dpi), 1) << dpi;
        // And the box is solid: the image is not smoothed or thinned.
        const int inside = page.InkIn(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
        EXPECT_EQ(inside, (box.right - box.left - 2) * (box.bottom - box.top - 2)) << dpi;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PrinterPlacement,
    ::testing::Values(
        // Height down the page: no mirror, ink in the top half 20..40 mm.
        PlacementCase{"LometricDownwards", MM_LOMETRIC, 200, -200, 400, -400, 200, 200, 600, 400},
        // The glyph drawer's call: a positive height runs up from y, so the
        // box is 60..100 mm and the ink the mirrored lower half.
        PlacementCase{"LometricUpwards", MM_LOMETRIC, 200, -1000, 400, 400, 200, 800, 600, 1000},
        // Scale 2.5 as printing uses it: 4 mm cells.
        PlacementCase{"LometricGlyphCell", MM_LOMETRIC, 1000, -2000, 40, -40, 1000, 2000, 1040, 2020},
        // Device dots: 300 dots = one inch = 254 tenths.
        PlacementCase{"TextDots", MM_TEXT, 300, 600, 600, 600, 254, 508, 762, 762},
        // Origins move the logical page: (0, 0) lands 20 mm right and down.
        PlacementCase{"LometricWindowOrigin", MM_LOMETRIC, 0, 0, 400, -400, 200, 200, 600, 400, {-200, 200}},
        PlacementCase{"TextViewportOrigin", MM_TEXT, 0, 0, 600, 600, 254, 254, 762, 508, {0, 0}, {300, 300}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrinterTest, GlyphsBecomeOneScaledImageMaskNotAPageImage) {
    Open();
    ASSERT_GT(StartPage(dc), 0);
    SetMapMode(dc, MM_LOMETRIC);
    HBITMAP bitmap = TopInkBitmap(5);
    // A row of the same glyph, 4 mm each, as a printed line of text.
    for (int i = 0; i < 40; ++i) StretchMono(bitmap, 200 + 40 * i, -200, 40, 40, SRCAND);
    ASSERT_GT(EndPage(dc), 0);
    Close();
    DeleteObject(bitmap);
    const std::vector<tavrin_test::PdfImage> images = tavrin_test::PdfImages(pdf);
    // Stored once, at its own 16 x 16 pixels, as a stencil mask.
    ASSERT_EQ(images.size(), 40u);  // pdfimages lists each use
    for (const auto& image : images) {
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 16);
        EXPECT_EQ(image.type, "stencil");  // an image mask
        EXPECT_FALSE(image.interpolated);
        EXPECT_EQ(image.object, images.front().object);
    }
    EXPECT_LT(fs::file_size(pdf), 40u * 1024u);
    // 40 cells of ink, each 5/16 of 4 mm high, side by side over 160 mm.
    const PageImage page = Render(1, 150);
    const PageImage::Box box = page.InkBox();
    EXPECT_NEAR(box.left, Px(200, 150), 1);
    EXPECT_NEAR(box.right, Px(1800, 150), 1);
}

TEST_F(PrinterTest, ThreePagesWithAnEmptyMiddleOneAndNothingDrawnBetweenPages) {
    HBRUSH black = GetStockBrush(BLACK_BRUSH);
    const RECT square{100, 100, 400, 400};
    Open();
    // Between pages nothing lands anywhere.
    FillRect(dc, &square, black);
    for (int page = 1; page <= 3; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        if (page != 2) FillRect(dc, &square, black);
        ASSERT_GT(EndPage(dc), 0);
        FillRect(dc, &square, black);
    }
    EXPECT_EQ(GetPrinterDCPageCount(dc), 3);
    Close();
    ASSERT_EQ(tavrin_test::PdfPageCount(pdf), 3);
    const int expected = Px(254, 72) * Px(254, 72);  // a square of 300 dots
    for (int page = 1; page <= 3; ++page) {
        const PageImage image = Render(page, 72);
        if (page == 2) EXPECT_EQ(image.InkTotal(), 0);
        else EXPECT_NEAR(image.InkTotal(), expected, 2 * Px(254, 72) + 1) << page;
    }
}

TEST_F(PrinterTest, TextOutIsTextOnThePageWhereItsExtentSaysAt) {
    Open();
    ASSERT_GT(StartPage(dc), 0);
    SetMapMode(dc, MM_LOMETRIC);
    LOGFONT lf{};
    lf.lfHeight = 50;  // a 5 mm cell
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, AsGdiObject(font));
    SetBkMode(dc, TRANSPARENT);
    const char text[] = "Printed words";
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint(dc, text, static_cast<int>(std::strlen(text)), &extent));
    ASSERT_TRUE(TextOut(dc, 300, -500, text, static_cast<int>(std::strlen(text))));
    SelectObject(dc, old);
    DeleteObject(font);
    ASSERT_GT(EndPage(dc), 0);
    Close();
    EXPECT_NE(tavrin_test::PdfText(pdf).find("Printed words"), std::string::npos) << tavrin_test::PdfText(pdf);
    // No image stands in for the text.
    EXPECT_TRUE(tavrin_test::PdfImages(pdf).empty());
    EXPECT_NEAR(extent.cy, 50, 1);
    const PageImage page = Render(1, 150);
    const PageImage::Box box = page.InkBox();
    // The ink starts at the text's origin and spans (nearly) its extent,
    // inside its cell.
    EXPECT_NEAR(box.left, Px(300, 150), 2);
    EXPECT_NEAR(box.right - box.left, Px(extent.cx, 150), Px(extent.cx, 150) / 10 + 2);
    EXPECT_GE(box.top, Px(500, 150) - 1);
    EXPECT_LE(box.bottom, Px(550, 150) + 1);
}

TEST_F(PrinterTest, ChineseTextStaysTextAndAPairWithoutCharacterIsItsBox) {
    Open();
    ASSERT_GT(StartPage(dc), 0);
    SetMapMode(dc, MM_LOMETRIC);
    LOGFONT lf{};
    lf.lfHeight = 60;
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, AsGdiObject(font));
    // GB2312 for "中文", then a pair of an unassigned row: no character.
    const char text[] = "\xD6\xD0\xCE\xC4 \xAA\xA1";
    ASSERT_TRUE(TextOut(dc, 300, -500, text, static_cast<int>(std::strlen(text))));
    SelectObject(dc, old);
    DeleteObject(font);
    ASSERT_GT(EndPage(dc), 0);
    Close();
    // The characters come from the CJK face as text; the box, having no
    // outline, as its bitmap.
    EXPECT_NE(tavrin_test::PdfText(pdf).find("\xE4\xB8\xAD\xE6\x96\x87"), std::string::npos) << tavrin_test::PdfText(pdf);
    const auto images = tavrin_test::PdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].type, "stencil");
    EXPECT_GT(Render(1, 150).InkTotal(), 0);
}

struct ColourCase {
    const char* name;
    DWORD rop;
    COLORREF text, background, under;  // under: the page's fill before the copy
    COLORREF ink, paper;               // expected where the bitmap is 0 and 1
};

class PrinterColours : public PrinterTest, public ::testing::WithParamInterface<ColourCase> {};

// 0 bits take the text colour, 1 bits the background colour, combined with
// what is on the page by the raster operation.
TEST_P(PrinterColours, MonochromeCopyTakesTheContextColours) {
    const ColourCase& c = GetParam();
    Open();
    ASSERT_GT(StartPage(dc), 0);
    HBRUSH under = CreateSolidBrush(c.under);
    const RECT area{0, 0, 900, 900};
    FillRect(dc, &area, under);
    DeleteObject(under);
    SetTextColor(dc, c.text);
    SetBkColor(dc, c.background);
    HBITMAP bitmap = TopInkBitmap(8);
    StretchMono(bitmap, 300, 300, 300, 300, c.rop);  // one inch from the corner
    DeleteObject(bitmap);
    ASSERT_GT(EndPage(dc), 0);
    Close();
    const PageImage page = Render(1, 72, false);
    auto near = [](COLORREF a, COLORREF b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 3) return false;
        return true;
    };
    // 72 dpi: the inch square is pixels 72..144; ink is its top half.
    EXPECT_PRED2(near, page.Colour(108, 90), c.ink);
    EXPECT_PRED2(near, page.Colour(108, 126), c.paper);
    EXPECT_PRED2(near, page.Colour(200, 200), c.under);  // outside the copy
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhiteC = RGB(255, 255, 255);
constexpr COLORREF kBlackC = RGB(0, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

INSTANTIATE_TEST_SUITE_P(
    Rops, PrinterColours,
    ::testing::Values(ColourCase{"CopyPaintsBoth", SRCCOPY, kBlue, kYellow, kWhiteC, kBlue, kYellow},
                      // The glyph drawer's AND: white keeps the page, ink darkens it.
                      ColourCase{"AndKeepsThePageUnderWhite", SRCAND, kRed, kWhiteC, kCyan, kBlackC, kCyan},
                      ColourCase{"AndOnPaper", SRCAND, kRed, kWhiteC, kWhiteC, kRed, kWhiteC},
                      ColourCase{"OrBrightens", SRCPAINT, kRed, kBlackC, kCyan, kWhiteC, kCyan},
                      ColourCase{"XorFlips", SRCINVERT, kWhiteC, kBlackC, kCyan, kRed, kCyan},
                      ColourCase{"NotCopyInverts", NOTSRCCOPY, kBlackC, kWhiteC, kWhiteC, kWhiteC, kBlackC},
                      ColourCase{"AndUnderColouredBackground", SRCAND, kBlackC, kYellow, kCyan, kBlackC, kGreen}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrinterTest, FillsAreVectorRectanglesInTheirColours) {
    Open();
    ASSERT_GT(StartPage(dc), 0);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT area{300, 300, 600, 600};
    FillRect(dc, &area, red);
    DeleteObject(red);
    HPEN pen = CreatePen(PS_SOLID, 3, kBlue);
    HGDIOBJ oldPen = SelectObject(dc, AsGdiObject(pen));
    MoveToEx(dc, 0, 900, nullptr);
    LineTo(dc, 1200, 900);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    ASSERT_GT(EndPage(dc), 0);
    Close();
    EXPECT_TRUE(tavrin_test::PdfImages(pdf).empty());
    const PageImage page = Render(1, 72, false);
    EXPECT_EQ(page.Colour(100, 100), kRed);
    EXPECT_EQ(page.Colour(20, 20), kWhiteC);
    EXPECT_EQ(page.Colour(150, 150), kWhiteC);
    // The line lies at 216 px (3 inches down) from 0 to 288 px.
    int blue = 0;
    for (int y = 214; y <= 218; ++y) blue += page.Colour(100, y) == kBlue ? 1 : 0;
    EXPECT_GE(blue, 1);
    EXPECT_EQ(page.Colour(300, 216), kWhiteC);
}

TEST_F(PrinterTest, ClipLimitsWhatLandsOnThePage) {
    Open();
    ASSERT_GT(StartPage(dc), 0);
    IntersectClipRect(dc, 300, 300, 600, 600);
    const RECT whole{0, 0, 1200, 1200};
    FillRect(dc, &whole, GetStockBrush(BLACK_BRUSH));
    ASSERT_GT(EndPage(dc), 0);
    Close();
    const PageImage::Box box = Render(1, 72).InkBox();
    EXPECT_EQ(box.left, 72);
    EXPECT_EQ(box.top, 72);
    EXPECT_EQ(box.right, 144);
    EXPECT_EQ(box.bottom, 144);
}

// ---- The file: whole or nothing ----

std::vector<std::string> FolderEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void DrawOnePage(HDC dc) {
    ASSERT_GT(StartPage(dc), 0);
    const RECT area{100, 100, 900, 900};
    FillRect(dc, &area, GetStockBrush(GRAY_BRUSH));
    ASSERT_GT(EndPage(dc), 0);
}

TEST_F(PrinterTest, CompleteDocumentLeavesOnlyTheTarget) {
    std::ofstream(pdf) << "old";
    Open();
    // Until the end the old file stands.
    DrawOnePage(dc);
    std::ifstream stillOld(pdf);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stillOld), {}), "old");
    Close();
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(tavrin_test::PdfPageCount(pdf), 1);
    EXPECT_TRUE(GetPrinterDCError(dc).empty());
}

TEST_F(PrinterTest, FolderThatCannotHoldFilesFailsNamingTheFile) {
    // A parent that is a regular file stops root as well as anyone.
    std::ofstream(dir / "plain") << "x";
    const fs::path target = dir / "plain" / "out.pdf";
    EXPECT_EQ(StartDoc(dc, target.c_str(), "t"), SP_ERROR);
    EXPECT_NE(GetPrinterDCError(dc).find(target.string()), std::string::npos) << GetPrinterDCError(dc);
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"plain"});
    // The context stays usable.
    Open();
    DrawOnePage(dc);
    Close();
    EXPECT_EQ(tavrin_test::PdfPageCount(pdf), 1);
}

TEST_F(PrinterTest, WriteFailureLikeAFullDiskLeavesNoFileAndTheOldOneStanding) {
    std::ofstream(pdf) << "old";
    // A file-size limit fails writes the way a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    Open();
    rlimit small = saved;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    for (int i = 0; i < 4 && !failed; ++i) {
        failed = StartPage(dc) <= 0;
        const RECT area{100, 100, 900, 900};
        FillRect(dc, &area, GetStockBrush(GRAY_BRUSH));
        failed = failed || EndPage(dc) <= 0;
    }
    if (!failed) failed = EndDoc(dc) <= 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_TRUE(failed);
    EXPECT_NE(GetPrinterDCError(dc).find(pdf.string()), std::string::npos) << GetPrinterDCError(dc);
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"out.pdf"});
    std::ifstream stillOld(pdf);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stillOld), {}), "old");
}

struct AbandonCase {
    const char* name;
    bool deleteContext;  // else AbortDoc
};

class PrinterAbandon : public PrinterTest, public ::testing::WithParamInterface<AbandonCase> {};

TEST_P(PrinterAbandon, AbandonedDocumentLeavesNothing) {
    Open();
    DrawOnePage(dc);
    ASSERT_GT(StartPage(dc), 0);
    if (GetParam().deleteContext) {
        DeleteDC(dc);
        dc = nullptr;
    } else {
        EXPECT_GT(AbortDoc(dc), 0);
        EXPECT_EQ(EndDoc(dc), SP_ERROR);  // nothing left to end
    }
    EXPECT_TRUE(FolderEntries(dir).empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, PrinterAbandon,
                         ::testing::Values(AbandonCase{"AbortDoc", false}, AbandonCase{"DeleteDC", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrinterTest, PageControlOutOfOrderIsRefused) {
    EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    Open();
    EXPECT_EQ(StartDoc(dc, pdf.c_str(), "again"), SP_ERROR);
    EXPECT_EQ(EndPage(dc), SP_ERROR);  // no page
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    ASSERT_GT(EndPage(dc), 0);
    Close();
    // Calls on a screen context are refused too.
    HDC mem = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(IsPrinterDC(mem));
    EXPECT_EQ(StartDoc(mem, pdf.c_str(), "x"), SP_ERROR);
    DeleteDC(mem);
}

}  // namespace

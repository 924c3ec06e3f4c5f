// The view's printing hooks called one by one on a page of memory at five
// dots per millimetre: the page count, where each row's ink lands on its
// page, pages that continue a line, wrapping as a 673-pixel topic window,
// upright glyphs, and texts too long or too wide for any page.
//
// Row k of a page has its top 20 + 5.2 k mm below the page's top and is
// 4 mm high: device rows 100 + 26 k to 120 + 26 k here.  Glyph cells are
// 4 mm (20 dots) wide from the 20 mm margin (dot 100) on.
#include <chinese/fonts/font_files.h>
#include <chinese/text/text_drawer.h>
#include <shell/tavrin_view.h>
#include <topicview/topic_host.h>
#include <topicview/topic_wnd.h>

#include <platform/framework/framework.h>
#include <platform/framework/print.h>
#include <platform/gdi/bitmap.h>
#include <platform/gdi/blit.h>
#include <platform/gdi/dc.h>
#include <platform/headless/headless_backend.h>

#include "test_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDpi = 127;  // five dots per millimetre
constexpr int kPageWidth = 1050;
constexpr int kPageHeight = 1485;
constexpr int kFirstBandTop = 100;
constexpr int kBandPitch = 26;
constexpr int kBandHeight = 20;
constexpr int kLeft = 100;
constexpr int kCell = 20;

// "中" in GB2312.
const std::string kHan = "\xD6\xD0";

std::string Repeat(const std::string& piece, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += piece;
    return text;
}

// n lines "Row i", CR LF after each.
std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "Row " + std::to_string(i) + "\r\n";
    return text;
}

struct PageInk {
    std::vector<uint32_t> pixels;
    std::map<int, int> bandLeft;   // band -> leftmost inked dot
    std::map<int, int> bandRight;  // band -> rightmost inked dot + 1
    int stray = 0;                 // inked dots outside every band

    std::vector<int> Bands() const {
        std::vector<int> bands;
        for (const auto& [band, right] : bandRight) bands.push_back(band);
        return bands;
    }
    // Cells from the margin to the band's rightmost ink, rounded up.
    int Cells(int band) const {
        auto it = bandRight.find(band);
        return it == bandRight.end() ? 0 : (it->second - kLeft + kCell - 1) / kCell;
    }
    bool Inked(int x, int y) const {
        return (pixels[static_cast<size_t>(y) * kPageWidth + static_cast<size_t>(x)] & 0xFFFFFFu) != 0xFFFFFFu;
    }
};

std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

class TestHost : public CTopicHost {
public:
    CTextDrawer* drawer = nullptr;
    CTextDrawer* TextDrawer() override { return drawer; }
};

class PrintPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TAVRIN_DATA", TAVRIN_PROGRAM_DIR, 1);
        CHeadlessBackend::Install();
        OpenFontFiles();
        m_drawer = std::make_unique<CTextDrawer>();
        m_host.drawer = m_drawer.get();
        m_pPreviousHost = SetTopicHost(&m_host);
        m_dir = tavrin_test::FreshTestDirectory();
        // Whatever preparation asks of the framework, no printer is looked
        // for: jobs would go to a file of the test's own.
        PrintDestination destination;
        destination.kind = PrintDestination::Kind::PdfFile;
        destination.target = (m_dir / "page.pdf").string().c_str();
        AfxSetPrintDestination(destination);
    }
    void TearDown() override {
        view.OnEndPrinting(nullptr, info.get());
        AfxSetPrintDestination(PrintDestination{});
        SetTopicHost(m_pPreviousHost);
        m_drawer.reset();
        CloseFontFiles();
        CHeadlessBackend::Uninstall();
    }

    // A new job for text, prepared as the framework would.
    void Prepare(const std::string& text) {
        view.OnEndPrinting(nullptr, info.get());
        view.m_pszText = std::make_unique<char[]>(text.size() + 1);
        std::copy(text.begin(), text.end(), view.m_pszText.get());
        view.m_pszText[text.size()] = '\0';
        info = std::make_unique<CPrintInfo>();
        view.OnPreparePrinting(info.get());
    }

    PageInk Print(UINT page) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(kPageWidth, kPageHeight, 1, 32, nullptr);
        HBITMAP old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, kPageWidth, kPageHeight, WHITENESS);
        SetDeviceResolution(dc, kDpi, kDpi);
        CDC cdc;
        cdc.Attach(dc);
        info->m_nCurPage = page;
        view.OnPrepareDC(&cdc, info.get());
        view.OnPrint(&cdc, info.get());
        cdc.Detach();
        PageInk ink;
        ink.pixels.resize(static_cast<size_t>(kPageWidth) * kPageHeight);
        SelectObject(dc, old);
        GetBitmapBits(bitmap, static_cast<LONG>(ink.pixels.size() * sizeof(uint32_t)), ink.pixels.data());
        DeleteObject(bitmap);
        DeleteDC(dc);
        for (int y = 0; y < kPageHeight; ++y) {
            const int offset = y - kFirstBandTop;
            // One dot of rounding either way at the band's edges.
            const int band = offset >= -1 ? (offset + 1) / kBandPitch : -1;
            const int into = offset - band * kBandPitch;
            const bool inBand = band >= 0 && into >= -1 && into <= kBandHeight;
            for (int x = 0; x < kPageWidth; ++x) {
                if (!ink.Inked(x, y)) continue;
                if (!inBand) {
                    ++ink.stray;
                    continue;
                }
                auto left = ink.bandLeft.find(band);
                ink.bandLeft[band] = left == ink.bandLeft.end() ? x : std::min(left->second, x);
                ink.bandRight[band] = std::max(ink.bandRight[band], x + 1);
            }
        }
        return ink;
    }

    CTavrinView view;
    std::unique_ptr<CPrintInfo> info;
    TestHost m_host;

private:
    std::unique_ptr<CTextDrawer> m_drawer;
    CTopicHost* m_pPreviousHost = nullptr;
    std::filesystem::path m_dir;
};

TEST_F(PrintPageTest, StateIsTheA4GridAndPagesFollowTheRows) {
    struct Case {
        int rows;
        int pages;
    } cases[] = {{1, 1}, {48, 1}, {49, 2}, {50, 2}, {98, 3}, {40000, 817}};
    for (const Case& c : cases) {
        Prepare(Lines(c.rows));
        EXPECT_EQ(view.m_nTotalRows, c.rows);
        EXPECT_EQ(view.m_nPages, c.pages) << c.rows;
        EXPECT_EQ(info->GetMinPage(), 1u);
        EXPECT_EQ(info->GetMaxPage(), static_cast<UINT>(c.pages)) << c.rows;
        EXPECT_TRUE(info->m_bDirect);
    }
    EXPECT_EQ(view.m_nMarginLeft, 20);
    EXPECT_EQ(view.m_nMarginRight, 20);
    EXPECT_EQ(view.m_nMarginTop, 20);
    EXPECT_EQ(view.m_nMarginBottom, 20);
    EXPECT_EQ(view.m_nCharWidth, 4);
    EXPECT_EQ(view.m_nLineGap, 3);
    EXPECT_EQ(view.m_nCharsPerLine, 42);
    EXPECT_EQ(view.m_nLineHeight, 52);
    EXPECT_EQ(view.m_nLinesPerPage, 49);
    EXPECT_EQ(view.m_nGlyphScale, 25);
    EXPECT_EQ(view.m_nPageWidth, 210);
    EXPECT_EQ(view.m_nPageHeight, 297);
}

TEST_F(PrintPageTest, EachRowInksItsBandOfItsPageAndNothingElse) {
    struct Case {
        int rows;
        UINT page;
        std::vector<int> bands;
    } cases[] = {
        {1, 1, {0}},
        {49, 1, Range(0, 48)},
        {49, 2, {}},  // a full page still gets an empty page after it
        {50, 1, Range(0, 48)},
        {50, 2, {0}},
        {100, 3, {0, 1}},
    };
    for (const Case& c : cases) {
        Prepare(Lines(c.rows));
        // The pages before, in turn, as the framework prints them.
        for (UINT p = 1; p < c.page; ++p) Print(p);
        const PageInk ink = Print(c.page);
        EXPECT_EQ(ink.Bands(), c.bands) << c.rows << " rows, page " << c.page;
        EXPECT_EQ(ink.stray, 0) << c.rows << " rows, page " << c.page;
        for (const auto& [band, left] : ink.bandLeft) EXPECT_GE(left, kLeft) << band;
    }
}

TEST_F(PrintPageTest, LineAcrossThePageEndGoesOnWithItsRowsOnTheNextPage) {
    // 48 rows, then a line of 100 Chinese characters: rows of 42, 42, 16.
    const std::string text = Lines(48) + Repeat(kHan, 100) + "\r\n";
    Prepare(text);
    const PageInk first = Print(1);
    const PageInk second = Print(2);
    EXPECT_EQ(first.Bands(), Range(0, 48));
    EXPECT_EQ(first.Cells(48), 42);
    EXPECT_EQ(second.Bands(), (std::vector<int>{0, 1}));
    EXPECT_EQ(second.Cells(0), 42);
    EXPECT_EQ(second.Cells(1), 16);
    // A page asked for out of turn walks from the first line to the same rows.
    Prepare(text);
    const PageInk alone = Print(2);
    EXPECT_EQ(alone.pixels == second.pixels, true);
    // So does one asked for again after the pages behind it.
    Prepare(text);
    Print(1);
    Print(2);
    EXPECT_EQ(Print(1).pixels == first.pixels, true);
}

TEST_F(PrintPageTest, RowsWrapAsInATopicWindow673PixelsWide) {
    // 42 cells of 16 pixels fit, since the width has one pixel more.
    Prepare(Repeat(kHan, 100) + "\r\n");
    const PageInk ink = Print(1);
    EXPECT_EQ(ink.Bands(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ink.Cells(0), 42);
    EXPECT_EQ(ink.Cells(1), 42);
    EXPECT_EQ(ink.Cells(2), 16);

    // Words break by their printed width, every single byte half a cell,
    // as a 673-pixel layout in fixed cells breaks them: even the screen
    // font's narrowest letters stay inside the right margin on paper.
    const std::string words = Repeat("illicit lilies fill little hills; ", 20);
    Prepare(words + "\r\n");
    CTextDrawer cells;
    cells.SetSimple(TRUE);
    CTopicWnd reference;
    reference.SetDrawer(&cells);
    reference.SetTopicText((words + "\r\n").c_str());
    ASSERT_TRUE(reference.LayoutLines(673));
    ASSERT_GT(reference.TotalRows(), 3);
    EXPECT_EQ(view.m_nTotalRows, reference.TotalRows());
    const PageInk page = Print(1);
    EXPECT_EQ(page.Bands(), Range(0, reference.TotalRows() - 1));
    for (const auto& [band, right] : page.bandRight) {
        EXPECT_LE(right, kLeft + 42 * kCell) << band;
        if (band + 1 < reference.TotalRows()) {
            EXPECT_GE(right, kLeft + 38 * kCell) << band;
        }
    }
}

TEST_F(PrintPageTest, GlyphsStandUpright) {
    // A "T": its bar is at the top of the band, the stem below.
    Prepare("T\r\n");
    const PageInk ink = Print(1);
    ASSERT_EQ(ink.Bands(), (std::vector<int>{0}));
    int widestRow = -1;
    int widest = 0;
    for (int y = kFirstBandTop - 1; y <= kFirstBandTop + kBandHeight; ++y) {
        int width = 0;
        for (int x = kLeft; x < kLeft + kCell; ++x) width += ink.Inked(x, y) ? 1 : 0;
        if (width > widest) {
            widest = width;
            widestRow = y;
        }
    }
    EXPECT_LT(widestRow, kFirstBandTop + kBandHeight / 2);
    EXPECT_GT(widest, 4);
}

TEST_F(PrintPageTest, SeparatorPrintsAsARuleAcrossTheText) {
    Prepare("Above\r\n\\.SlA and whatever follows\r\nBelow\r\n");
    const PageInk ink = Print(1);
    ASSERT_EQ(ink.Bands(), (std::vector<int>{0, 1, 2}));
    EXPECT_LE(std::abs(ink.bandLeft.at(1) - kLeft), 1);
    EXPECT_GE(ink.bandRight.at(1), kPageWidth - kLeft - 1);
    EXPECT_LE(ink.bandRight.at(1), kPageWidth - kLeft + 1);
    // One or two dots thick, none of the markup's letters.
    int inkedRows = 0;
    for (int y = kFirstBandTop + kBandPitch - 1; y <= kFirstBandTop + kBandPitch + kBandHeight; ++y) {
        int dots = 0;
        for (int x = 0; x < kPageWidth; ++x) dots += ink.Inked(x, y) ? 1 : 0;
        if (dots > 0) {
            ++inkedRows;
            EXPECT_GT(dots, 800) << y;
        }
    }
    EXPECT_GE(inkedRows, 1);
    EXPECT_LE(inkedRows, 2);
}

TEST_F(PrintPageTest, EndlessWordAndMegabyteTopicPrintWithinThePage) {
    // A word of 100,000 letters takes rows of its own (the drawer's runs
    // are cut at 16 bits), each drawn up to the page's edge.
    Prepare(std::string(100000, 'x') + "\r\n");
    ASSERT_GE(view.m_nTotalRows, 1);
    ASSERT_LE(view.m_nTotalRows, 2);
    PageInk ink = Print(1);
    EXPECT_EQ(ink.Bands(), Range(0, view.m_nTotalRows - 1));
    for (const auto& [band, right] : ink.bandRight) EXPECT_GE(right, kPageWidth - kCell) << band;
    EXPECT_EQ(ink.stray, 0);

    // A megabyte of lines of 200 Chinese characters: 5 rows each.
    const std::string line = Repeat(kHan, 200) + "\r\n";
    std::string topic;
    while (topic.size() + line.size() <= (1u << 20)) topic += line;
    ASSERT_EQ(topic.size() / line.size(), 2608u);
    Prepare(topic);
    EXPECT_EQ(view.m_nTotalRows, 13040);
    EXPECT_EQ(view.m_nPages, 267);
    ink = Print(267);
    EXPECT_EQ(ink.Bands(), Range(0, 5));
    EXPECT_EQ(ink.stray, 0);
}

TEST_F(PrintPageTest, TextWithoutLinesGetsOnePageAndNoGrid) {
    // A hidden block shows nothing.
    Prepare("&(Hd:)\r\nnot shown\r\n\\)\r\n");
    EXPECT_EQ(view.m_nPages, 0);
    EXPECT_EQ(Print(1).Bands(), std::vector<int>{});
    EXPECT_TRUE(info->m_bContinuePrinting);
    Print(2);
    EXPECT_FALSE(info->m_bContinuePrinting);
}

}  // namespace

// Widths of mixed text at both levels, in full and simple mode, with and
// without a styled run; the fitting count against its definition.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chinese/text/text_drawer.h"
#include "text_test_support.h"

namespace {

using textrun::Make;

// The extent of a text in a font made like the drawer's level fonts.
int Extent(HDC dc, const std::string& text, int height, int weight = FW_NORMAL, bool italic = false) {
    LOGFONT lf;
    GetObject(GetStockFont(ANSI_VAR_FONT), static_cast<int>(sizeof lf), &lf);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    HFONT font = CreateFontIndirect(&lf);
    HFONT old = SelectObject(dc, font);
    SIZE size;
    GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    return size.cx;
}

class MeasureTest : public ::testing::Test {
protected:
    MeasureTest() : m_canvas(8, 8, RGB(255, 255, 255)) { m_drawer.AttachDC(m_canvas.Dc()); }
    int Measure(const std::string& text, int level, TextRunAttr run = 0) {
        return m_drawer.MeasureText(text.c_str(), -1, level, run);
    }

    CCanvas m_canvas;
    CTextDrawer m_drawer;
};

TEST_F(MeasureTest, ChineseCharactersTakeTheirGlyphSize) {
    EXPECT_EQ(Measure(kHanzi, kTextLevel16), 16);
    EXPECT_EQ(Measure(kHanzi, kTextLevel24), 24);
    EXPECT_EQ(Measure(std::string(kHanzi) + kHanzi, kTextLevel24), 48);
}

TEST_F(MeasureTest, WordsTakeTheirFontExtentAtEachLevel) {
    const HDC dc = m_canvas.Dc();
    for (const auto& [level, height] : {std::pair{kTextLevel16, 16}, std::pair{kTextLevel24, 24}}) {
        EXPECT_EQ(Measure("ab cd", level), Extent(dc, "ab ", height) + Extent(dc, "cd", height)) << level;
        EXPECT_EQ(Measure(std::string("ab ") + kHanzi + "cd", level),
                  Extent(dc, "ab ", height) + 2 * TextCellWidth(level) + Extent(dc, "cd", height))
            << level;
        // The umlaut pair after a letter is measured through the font.
        EXPECT_EQ(Measure("g\xE4\xDF", level), Extent(dc, "g", height) + Extent(dc, "\xE4\xDF", height)) << level;
    }
    EXPECT_GT(Measure("ab cd", kTextLevel24), Measure("ab cd", kTextLevel16));
}

TEST_F(MeasureTest, LengthLimitsTheText) {
    const std::string text = std::string("ab") + kHanzi;
    EXPECT_EQ(m_drawer.MeasureText(text.c_str(), 2, kTextLevel16, 0), Measure("ab", kTextLevel16));
    EXPECT_EQ(m_drawer.MeasureText(text.c_str(), 0, kTextLevel16, 0), 0);
    // A length past the NUL stops at the NUL.
    EXPECT_EQ(m_drawer.MeasureText("ab", 40, kTextLevel16, 0), Measure("ab", kTextLevel16));
}

TEST_F(MeasureTest, TabsGoToTheNextMultipleOf32) {
    struct Case {
        std::string text;
        int width;
    };
    const int a = Measure("a", kTextLevel16);
    ASSERT_LT(a, 31);
    const std::vector<Case> cases = {
        {"\t", 32},
        {"\t\t", 64},
        {"a\t", 32},
        {"a\tb", 32 + Measure("b", kTextLevel16)},
        {std::string(kHanzi) + kHanzi + "\t", 64},  // from exactly 32
    };
    for (const Case& c : cases) EXPECT_EQ(Measure(c.text, kTextLevel16), c.width) << c.text;
}

TEST_F(MeasureTest, SimpleModeGivesEveryByteACell) {
    EXPECT_FALSE(m_drawer.SetSimple(TRUE));
    EXPECT_EQ(Measure("hello", kTextLevel16), 40);
    EXPECT_EQ(Measure("hello", kTextLevel24), 60);
    EXPECT_EQ(Measure(std::string("a ") + kHanzi + "\x01", kTextLevel16), 5 * 8);
    // A tab still measures as a tab stop.
    EXPECT_EQ(Measure("a\t", kTextLevel16), 32);
    EXPECT_TRUE(m_drawer.SetSimple(FALSE));
    EXPECT_FALSE(m_drawer.IsSimple());
}

TEST_F(MeasureTest, StyledRunsMeasureTheirUnitsInTheStyledFont) {
    const HDC dc = m_canvas.Dc();
    // Bold over "bold " only: the word is in range, "rest" is not.
    EXPECT_EQ(Measure("bold rest", kTextLevel16, Make(0, 4, 0, textrun::kBold)),
              Extent(dc, "bold ", 16, FW_BOLD) + Extent(dc, "rest", 16));
    // A run ending inside a word cuts it: "wi" bold, "de" plain.
    EXPECT_EQ(Measure("wide", kTextLevel24, Make(0, 1, 0, textrun::kBold)),
              Extent(dc, "wi", 24, FW_BOLD) + Extent(dc, "de", 24));
    // A run beginning inside a word does not style it.
    EXPECT_EQ(Measure("abcdef", kTextLevel16, Make(2, 9, 1, textrun::kBold)), Extent(dc, "abcdef", 16));
    // Colour alone changes no width, and Chinese characters keep their cell.
    EXPECT_EQ(Measure("ab cd", kTextLevel16, Make(0, 255, 1)), Measure("ab cd", kTextLevel16));
    EXPECT_EQ(Measure(kHanzi, kTextLevel16, Make(0, 255, 0, textrun::kBold | textrun::kItalic)), 16);
}

TEST_F(MeasureTest, FitCountsTheBytesThatFit) {
    const int ab = Measure("AB", kTextLevel16);
    EXPECT_EQ(m_drawer.FitText("ABC", ab, kTextLevel16), 2);
    EXPECT_EQ(m_drawer.FitText("ABC", ab - 1, kTextLevel16), 1);
    EXPECT_EQ(m_drawer.FitText("ABC", 0, kTextLevel16), 0);
    EXPECT_EQ(m_drawer.FitText("ABC", 10000, kTextLevel16), 3);
    EXPECT_EQ(m_drawer.FitText("", 100, kTextLevel16), 0);
    m_drawer.SetSimple(TRUE);
    EXPECT_EQ(m_drawer.FitText("ABCDEF", 36, kTextLevel24), 3);
}

// Every prefix of every text, at every width up to past its end, against
// the definition: the first prefix whose measure exceeds the width.
TEST_F(MeasureTest, FitAgreesWithMeasuringEachPrefix) {
    const std::vector<std::string> texts = {
        "ABC", "ab cd ef", std::string("x") + kHanzi + "y z", std::string(kHanzi) + "\xB0",
        "g\xE4\xDF" "e", std::string(kHanzi) + "\xE4\xDF", "a\tb\t\tc", "\x01\x02 q",
    };
    for (const BOOL simple : {FALSE, TRUE}) {
        m_drawer.SetSimple(simple);
        for (const int level : {kTextLevel16, kTextLevel24}) {
            for (const std::string& text : texts) {
                const int length = static_cast<int>(text.size());
                const int total = m_drawer.MeasureText(text.c_str(), length, level, 0);
                for (int width = 0; width <= total + 3; ++width) {
                    int expected = 0;
                    if (width != 0) {
                        expected = length;
                        for (int i = 1; i <= length; ++i) {
                            if (m_drawer.MeasureText(text.c_str(), i, level, 0) > width) {
                                expected = i - 1;
                                break;
                            }
                        }
                    }
                    ASSERT_EQ(m_drawer.FitText(text.c_str(), width, level), expected)
                        << "text " << text << " width " << width << " level " << level << " simple " << simple;
                }
            }
        }
    }
}

TEST_F(MeasureTest, FreeOperationsUseTheSharedFonts) {
    const std::string text = std::string("ab ") + kHanzi + "cd";
    EXPECT_EQ(MeasureText(m_canvas.Dc(), text.c_str(), -1, kTextLevel24, 0), Measure(text, kTextLevel24));
    EXPECT_EQ(FitText(m_canvas.Dc(), text.c_str(), Measure("ab ", kTextLevel16), kTextLevel16), 3);
}

TEST(TextDrawerTest, DetachesOnlyItsOwnContext) {
    CCanvas first(4, 4, 0);
    CCanvas second(4, 4, 0);
    CTextDrawer drawer;
    EXPECT_EQ(drawer.GetDC(), nullptr);
    EXPECT_NE(drawer.GetSmallFont(), nullptr);
    EXPECT_NE(drawer.GetLargeFont(), nullptr);
    EXPECT_TRUE(drawer.IsKindOf(RUNTIME_CLASS(CTextDrawer)));
    drawer.AttachDC(first.Dc());
    drawer.DetachDC(second.Dc());
    EXPECT_EQ(drawer.GetDC(), first.Dc());
    drawer.DetachDC(first.Dc());
    EXPECT_EQ(drawer.GetDC(), nullptr);
    // Without a context nothing is drawn and fonts measure nothing, but the
    // bitmap cells still count.
    EXPECT_TRUE(drawer.DrawText(0, 0, "ab\xB0\xA1", 4, kTextLevel16, SRCAND, 0));
    EXPECT_EQ(drawer.MeasureText("ab\xB0\xA1", -1, kTextLevel24, 0), 24);
}

class TextDrawerFilesTest : public CFontDirectoryTest {};

TEST_F(TextDrawerFilesTest, OpensTheNamedFilesThatExist) {
    {
        // Bare names go through the search, which also matches case.
        CTextDrawer drawer("hza.16", "ascii.bin", "");
        EXPECT_GT(drawer.GetHanziFile(), 0);
        EXPECT_GT(drawer.GetAsciiFile(), 0);
    }
    {
        CTextDrawer drawer("HZA.16", "nothing.bin", m_dir.c_str());
        EXPECT_GT(drawer.GetHanziFile(), 0);
        EXPECT_EQ(drawer.GetAsciiFile(), 0);
    }
    {
        CTextDrawer drawer("HZA.16", "ASCII.bin", (m_dir / "elsewhere").c_str());
        EXPECT_EQ(drawer.GetHanziFile(), 0);
        EXPECT_EQ(drawer.GetAsciiFile(), 0);
    }
    CTextDrawer plain;
    EXPECT_EQ(plain.GetHanziFile(), 0);
}

}  // namespace

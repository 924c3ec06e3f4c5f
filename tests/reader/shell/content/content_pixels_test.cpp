// What the rows look like: level colours, the state pictures, the title's
// Chinese glyph combined by AND.
#include "content_fixture.h"

#include "shell/content_pictures.h"

namespace content_test {
namespace {

// Rows of levels 1 to 4, each opened, titled with the hand-made character
// followed by an "M" whose ink shows the text colour.
class ContentPixelsTest : public ContentListTest {
protected:
    void SetUp() override {
        ContentListTest::SetUp();
        const std::string title = std::string(kHanzi) + "M";
        Fill({Entry(1, title, "a"), Entry(2, title, "b"), Entry(3, title, "c"), Entry(4, title, "d")});
        for (int row = 0; row < 3; ++row) m_list->ToggleNode(Row(row), row);
        Pump();
        ASSERT_EQ(m_list->GetCount(), 4);
    }

    // Whether any pixel of the row's title right of the glyph has the colour.
    bool TitleHasColour(int row, COLORREF colour) const {
        const CRect& title = Row(row)->m_rcText;
        for (int y = title.top; y < title.bottom; ++y)
            for (int x = title.left + 17; x < title.right; ++x)
                if (Pixel(x, y) == colour) return true;
        return false;
    }
    // The glyph's top left corner (the title is drawn one pixel inside its
    // box, at the row's top).
    POINT GlyphOrigin(int row) const {
        CRect item;
        m_list->GetItemRect(row, &item);
        return {Row(row)->m_rcText.left + 1, item.top};
    }
    // Whether the drawn state picture of a row is the strip's at offset.
    bool ShowsPicture(int row, int offset) const {
        CRect item;
        m_list->GetItemRect(row, &item);
        const int left = Row(row)->m_rcText.left - 20;  // the picture sits 20 pixels left of the title box
        for (int y = 0; y < kStatePictureSize && y < item.Height() - 2; ++y)
            for (int x = 0; x < kStatePictureSize; ++x)
                if (Pixel(left + x, item.top + 1 + y) != StripPixel(offset, x, y)) return false;
        return true;
    }
};

TEST_F(ContentPixelsTest, TitlesTakeTheColourOfTheirLevel) {
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(112, 44, 61), RGB(4, 26, 98)};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(TitleHasColour(row, colours[row]));
        for (int other = 0; other < 4; ++other) {
            if (other != row) {
                EXPECT_FALSE(TitleHasColour(row, colours[other]));
            }
        }
    }
}

TEST_F(ContentPixelsTest, GlyphIsDrawnInTheTextColourByAnd) {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const POINT origin = GlyphOrigin(row);
        const COLORREF ink = row == 0 ? RGB(255, 0, 0) : row == 1 ? RGB(0, 0, 255) : row == 2 ? RGB(112, 44, 61) : RGB(4, 26, 98);
        for (int y = 1; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(Pixel(origin.x + x, origin.y + y), HanziInk(x, y) ? ink : window) << x << "," << y;
    }
    // A selected row copies the glyph in the window colour onto the
    // active-caption colour.
    m_list->SetCurSel(1);
    Pump();
    const POINT origin = GlyphOrigin(1);
    EXPECT_EQ(Pixel(origin.x, origin.y + 5), window);
    EXPECT_EQ(Pixel(origin.x + 3, origin.y + 5), static_cast<COLORREF>(GetSysColor(COLOR_ACTIVECAPTION)));
}

TEST_F(ContentPixelsTest, TheCurrentRowShowsItsStatePicture) {
    // Rows 0-2 are open topics with children, row 3 a topic without.
    EXPECT_TRUE(ShowsPicture(0, kPicBranchOpen));
    EXPECT_TRUE(ShowsPicture(3, kPicTopic));
    m_list->SetCurrentTopic(Row(3), "d");
    Pump();
    EXPECT_TRUE(ShowsPicture(3, kPicTopicCurrent));
    EXPECT_FALSE(ShowsPicture(3, kPicTopic));
    m_list->SetCurrentTopic(Row(0), "a");
    Pump();
    EXPECT_TRUE(ShowsPicture(0, kPicBranchOpenCurrent));
    EXPECT_TRUE(ShowsPicture(3, kPicTopic));
    m_list->ToggleNode(Row(0), 0);
    Pump();
    EXPECT_TRUE(ShowsPicture(0, kPicBranchClosedCurrent));
}

TEST(ContentPicturesTest, TheStripIsAPacked16ColourBitmapOfTenPictures) {
    const std::vector<BYTE> dib = MakeContentStatePicturesDib();
    ASSERT_EQ(dib.size(), 40u + 64u + 80u * 16u);
    HBITMAP bitmap = CreateDIBitmapFromPacked(nullptr, dib.data(), dib.size(), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObject(AsGdiObject(bitmap), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, kStatePictureSize * kStatePictureCount);
    EXPECT_EQ(info.bmHeight, kStatePictureSize);
    DeleteObject(AsGdiObject(bitmap));
    // Every picture a row can show differs from every other.
    std::vector<std::vector<BYTE>> cells;
    for (int cell = 1; cell < kStatePictureCount; ++cell) {
        std::vector<BYTE> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) pixels.push_back(dib[104 + static_cast<size_t>(y * 80 + cell * 8 + x)]);
        for (const auto& earlier : cells) EXPECT_NE(pixels, earlier) << cell;
        cells.push_back(pixels);
    }
}

}  // namespace
}  // namespace content_test

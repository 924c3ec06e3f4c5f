// Topic lines and layout: row heights, pictures and their captions,
// buttons, wrapping, the scroll bar's width and the lookups on rows.  The
// drawer draws simply here, so every byte is 8 pixels wide at the 16-dot
// level and 12 at the 24-dot level, and a window 305 wide lays out 300.
#include "topic_window_fixture.h"

#include "chinese/text/text_runs.h"
#include "topicview/bmp_button.h"

#include <open_files.h>
#include <bmp_bytes.h>
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A blank line takes 10 pixels, plain text 20 and a sized line ten times its number, so Sz:3 gives
// 30. The hidden block and the wallpaper line add no entry to the list. With 3277 the product
// 32770 becomes -32766 in 16 bits and the line falls back to the height of ordinary text, while
// 3276 gives 32760 and still fits.
TEST_F(TopicWindowTest, LineHeightsFollowTheirKind) {
    const struct {
        std::vector<std::string> lines;
        std::vector<int> heights;
    } cases[] = {
        {{"", "", ""}, {10, 10, 10}},
        {{"&(Sz:3)"}, {30}},
        {{"plain", "", "&(Sz:3)large"}, {20, 10, 30}},
        {{"&(Hd:)", "hidden", "also\\)", "shown"}, {20}},
        {{"&(Wp:none.bmp)", "x"}, {20}},
        // Sizes that come out negative in 16 bits ask for no height.
        {{"&(Sz:-3)x", "&(Sz:3277)x", "&(Sz:99999999999)x", "&(Sz:-3)", "&(Sz:3276)x"}, {20, 20, 20, 10, 32760}},
    };
    for (const auto& c : cases) {
        Load(c.lines);
        std::vector<int> heights;
        for (CTopicLine* line : Lines()) heights.push_back(line->m_nHeight);
        EXPECT_EQ(heights, c.heights) << c.lines.front();
        // No line here wraps, so the height over all rows must equal the plain sum of the line
        // heights.
        int total = 0;
        for (int h : c.heights) total += h;
        EXPECT_EQ(m_pTopic->RowsHeight(0, m_pTopic->TotalRows()), total);
    }
}

// The picture is 47 high. Alone it takes 47 + 20 = 67; with a caption the line takes 60, a whole
// number of 20-pixel rows, so that caption rows can stand beside it. The Bj line takes 60 too,
// although its text stays empty and it shares no rows.
TEST_F(TopicWindowTest, PictureHeightRoundsOnlyWithACaption) {
    WritePicture("p.bmp", 100, 47);
    const struct {
        std::string line;
        int height;
        int shared;
        std::string text;
    } cases[] = {
        {"&(Bm:p.bmp)A caption", 60, 3, "A caption"},
        {"&(Bm:p.bmp)", 67, 0, ""},
        {"&(Bj:p.bmp:T 2 2 [a][b][c][d])", 60, 0, ""},
    };
    for (const auto& c : cases) {
        Load({c.line});
        ASSERT_EQ(Lines().size(), 1u) << c.line;
        const CTopicLine* line = Lines()[0];
        EXPECT_EQ(line->m_nHeight, c.height) << c.line;
        EXPECT_EQ(line->SharedRows(), c.shared) << c.line;
        // The upper 16 bits of the run hold 1 for all three picture lines, caption or not.
        EXPECT_EQ(line->m_run >> 16, 1u) << c.line;
        // The indent is the picture's width plus 10, here 100 + 10, even where no caption makes
        // use of it.
        EXPECT_EQ(line->m_nIndent, 110) << c.line;
        EXPECT_EQ(std::string(line->m_strText), c.text) << c.line;
        ASSERT_NE(line->m_pWindow, nullptr);
        // Child windows are numbered from 1000, and the count starts over with each topic loaded.
        EXPECT_EQ(line->m_pWindow->GetDlgCtrlID(), 1000);
        EXPECT_NE(line->m_hPicture, nullptr);
        EXPECT_EQ(line->m_pWindow->GetPicture(), line->m_hPicture);
    }
}

// A picture line is as tall as the picture the loader gives; a file it
// refuses makes no line, whatever size its header claims.
TEST_F(TopicWindowTest, PictureLinesTakeTheirSizeFromWhatLoads) {
    using tavrin_test::BmpLayout;
    auto layout = [](int bits, bool core) {
        BmpLayout l;
        l.width = 100;
        l.height = 47;
        l.bitsPerPixel = bits;
        l.coreHeader = core;
        // An indexed picture gets a full palette, 256 entries at 8 bits, all of the same blue. The
        // pixel checks below can then expect one colour for the indexed and the 24-bit forms
        // alike.
        if (bits <= 8) l.colours.resize(size_t{1} << bits, tavrin_test::BmpColour{0, 0, 200});
        l.pixel = [](int, int) { return 0x0000C8u; };  // index 0, or blue at 24 bits
        return l;
    };
    // Works on its own copy of the bytes and writes the value low byte first, as BMP headers store
    // numbers: -47 becomes D1 FF FF FF. Nothing checks the offset, so the bytes must reach at
    // least four past it.
    auto patched = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    // Offsets for a file with the 40-byte info header: 14 bytes of file header, then the width at
    // 4, the height at 8 and the compression at 16. The older core header is laid out differently,
    // so that case must not be patched with them.
    constexpr size_t kWidthAt = 18, kHeightAt = 22, kCompressionAt = 30;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int height;  // of the picture line, 0: no line
    } cases[] = {
        {"sound", tavrin_test::EncodeBmp(layout(24, false)), 67},
        {"older header form", tavrin_test::EncodeBmp(layout(8, true)), 67},
        {"top-down rows", patched(tavrin_test::EncodeBmp(layout(24, false)), kHeightAt, static_cast<uint32_t>(-47)), 0},
        {"compressed rows", patched(tavrin_test::EncodeBmp(layout(8, false)), kCompressionAt, 1), 0},
        {"16 bits a pixel", tavrin_test::EncodeBmp(layout(16, false)), 0},
        {"wider than any picture", patched(tavrin_test::EncodeBmp(layout(24, false)), kWidthAt, 16385), 0},
        // Within the side bounds, but its rows would not fit one block.
        {"too many bytes", patched(patched(tavrin_test::EncodeBmp(layout(24, false)), kWidthAt, 4096), kHeightAt, 1500), 0},
    };
    for (const auto& c : cases) {
        WriteBytes("pic.bmp", c.bytes);
        Load({"&(Bm:pic.bmp)", "AAAA"});
        std::vector<int> heights;
        for (CTopicLine* line : Lines()) heights.push_back(line->m_nHeight);
        // A refused picture leaves only the text line of 20; an accepted one stands before it as a
        // line of 47 + 20 = 67.
        const std::vector<int> expected = c.height != 0 ? std::vector<int>{c.height, 20} : std::vector<int>{20};
        EXPECT_EQ(heights, expected) << c.name;
        EXPECT_EQ(m_pTopic->RowsHeight(0, m_pTopic->TotalRows()), c.height + 20) << c.name;
        // With the picture refused the first line is the text, so the checks on the handle and the
        // pixels do not apply.
        if (c.height == 0) continue;
        ASSERT_NE(Lines()[0]->m_hPicture, nullptr) << c.name;
        m_hb->Compose();
        // The picture is drawn from y 10 and its 47 rows end at 56, so 55 is close to its lower
        // edge. The next line starts at 67, and 69 lies in the ink of its first A.
        EXPECT_EQ(Pixel(50, 55), RGB(0, 0, 200)) << c.name << ": the picture's bottom rows show";
        EXPECT_EQ(Pixel(2, 69), kBlack) << c.name << ": the next line below it";
    }
}

TEST_F(TopicWindowTest, LongCaptionFlowsBesideThePictureThenBelowIt) {
    WritePicture("p.bmp", 100, 47);
    // 190 pixels beside the picture hold four words of 40 pixels.
    Load({"&(Bm:p.bmp)" + Words(20, "AAAA")});
    // Twenty words at four to a row make five rows. The line is 60 high beside the picture, so
    // three rows are indented by 110 and the last two start at the left edge. Those two still
    // break after four words: the wrap width stays the 190 pixels beside the picture, though 300
    // are free there.
    const std::vector<CTopicLine*> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    const int indents[] = {110, 110, 110, 0, 0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(rows[k]->m_nIndent, indents[k]) << k;
        EXPECT_EQ(rows[k]->m_nRow, k);
        // A broken row keeps the blank it was broken after, so only the last row ends without one.
        EXPECT_EQ(RowString(k), k < 4 ? "AAAA AAAA AAAA AAAA " : "AAAA AAAA AAAA AAAA") << k;
    }
    // Rows 1 to 3 lie at 20-pixel steps from the top, 4 and 5 below the picture.
    const struct {
        int y;
        int row;
    } at[] = {{0, -1}, {1, 0}, {20, 0}, {21, 1}, {41, 2}, {60, 2}, {61, 3}, {81, 4}, {100, 4}, {5000, 4}};
    // A row owns the pixels below its top up to and including its bottom edge: 20 is still row 0
    // and 21 is row 1. Zero lies in no row, and a point far below the text gives the last row.
    for (const auto& a : at) EXPECT_EQ(m_pTopic->RowAt(a.y, nullptr), a.row) << a.y;
    // The three rows beside the picture count 60 and the two below it 20 each, which makes 100.
    EXPECT_EQ(m_pTopic->RowsHeight(0, 5), 100);
    EXPECT_EQ(m_pTopic->RowsHeight(0, 2), 40) << "ending beside the picture counts rows";
    EXPECT_EQ(m_pTopic->RowsHeight(0, 3), 60);
    EXPECT_EQ(m_pTopic->RowsHeight(3, 2), 40);
    EXPECT_EQ(m_pTopic->RowsHeight(4, 3), 60) << "rows past the end count 20";
}

// A caption of one row does not shrink the line. The picture keeps its 60 pixels, the next line
// starts below them, and both together take 60 + 20 = 80.
TEST_F(TopicWindowTest, ShortCaptionLeavesTheFullPictureHeight) {
    WritePicture("p.bmp", 100, 47, {0, 0, 200});
    Load({"&(Bm:p.bmp)A", "AAAA"});
    EXPECT_EQ(m_pTopic->TotalRows(), 2);
    EXPECT_EQ(m_pTopic->RowAt(60, nullptr), 0);
    EXPECT_EQ(m_pTopic->RowAt(61, nullptr), 1);
    EXPECT_EQ(m_pTopic->RowsHeight(0, 2), 80);
    // The next line is painted at 60, the picture at (5, 10).
    m_hb->Compose();
    EXPECT_EQ(Pixel(2, 61), kBlack);
    EXPECT_EQ(Pixel(2, 58), kWhite);
    EXPECT_EQ(Pixel(50, 30), RGB(0, 0, 200));
    EXPECT_EQ(Pixel(50, 58), kWhite) << "the picture ends at 57";
}

TEST_F(TopicWindowTest, WrappingByWords) {
    const struct {
        int width;
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        // A word wider than the row stands alone; the text goes on after it.
        {105, "AAAAAAAAAAAAAAAAAAAA BB CC", {"AAAAAAAAAAAAAAAAAAAA ", "BB CC"}},
        // A unit that would exactly fill the row starts the next one.
        {85, "AAA AAAAA B", {"AAA ", "AAAAA B"}},
        {305, Words(10, "AAAA"), {Words(7, "AAAA") + " ", Words(3, "AAAA")}},
    };
    for (const auto& c : cases) {
        // Layout has 5 pixels less than the window. In the second case 80 remain: "AAA " takes 32
        // and "AAAAA " 48, which reach 80 exactly, so the second word moves down. In the third,
        // seven words take 280 of 300 and an eighth would not fit.
        Resize(c.width, kHeight);
        Load({c.text});
        std::vector<std::string> rows;
        for (int r = 0; r < m_pTopic->TotalRows(); ++r) rows.push_back(RowString(r));
        EXPECT_EQ(rows, c.rows) << c.text;
    }
    // Chinese characters break anywhere: 16 pixels each, 80 to a row.
    Resize(85, kHeight);
    std::string hanzi;
    for (int i = 0; i < 7; ++i) hanzi += kHanzi;
    Load({hanzi});
    // Seven characters need 112 pixels. The fifth would bring the row to exactly 80 and moves
    // down, which leaves four of two bytes each in row 0 and three in row 1.
    ASSERT_EQ(m_pTopic->TotalRows(), 2);
    EXPECT_EQ(RowString(0).size(), 8u) << "four whole characters, the fifth would fill the row";
    EXPECT_EQ(RowString(1).size(), 6u);
}

TEST_F(TopicWindowTest, RowsRewrapOnResize) {
    Load({Words(10, "AAAA"), "AAAA"});
    // Seven words of 40 pixels fit in 300, so ten words take two rows and the second line starts
    // at row 2. At 100 pixels two words fit, the ten take five rows, and the second line moves to
    // row 5.
    EXPECT_EQ(m_pTopic->TotalRows(), 3);
    EXPECT_EQ(Lines()[1]->m_nRow, 2);
    Resize(105, kHeight);  // two words a row
    EXPECT_EQ(m_pTopic->TotalRows(), 6);
    EXPECT_EQ(Lines()[1]->m_nRow, 5);
    EXPECT_EQ(Rows()[4]->m_nIndex, 5) << "continuation rows count from 2";
    Resize(kWidth, kHeight);
    // Going back to the old width must also drop the continuation rows that the narrow layout
    // added.
    EXPECT_EQ(m_pTopic->TotalRows(), 3);
    EXPECT_EQ(RowString(0), Words(7, "AAAA") + " ");
}

TEST_F(TopicWindowTest, NarrowRowsHoldWholeLines) {
    // 70 pixels less the button's indent of 50 leave 20: no wrapping.
    Resize(75, kHeight);
    Load({"&(Bt:x.wav)AA BB CC DD EE", "AAAA AAAA"});
    // Text is not wrapped when 20 pixels or fewer are left for it, so the button's caption stays
    // whole. The plain line has all 70 pixels, and its 72 pixels of text need a second row.
    EXPECT_EQ(Lines()[0]->ContinuationCount(), 0);
    EXPECT_EQ(Lines()[1]->ContinuationCount(), 1);
    // A width of 19 is refused and the old rows stand. A width of 20 is accepted, but is too
    // narrow for wrapping, so the second row of the plain line goes away.
    EXPECT_FALSE(m_pTopic->LayoutLines(19));
    EXPECT_EQ(Lines()[1]->ContinuationCount(), 1) << "a refused layout changes nothing";
    EXPECT_TRUE(m_pTopic->LayoutLines(20));
    EXPECT_EQ(Lines()[1]->ContinuationCount(), 0);
}

TEST_F(TopicWindowTest, ButtonCaptionKeepsItsIndentOnEveryRow) {
    Load({"&(Bt:song.wav)" + Words(14, "AAAA"), "&(Bt:clip.avi)x", "&(Bt:pic.bmp)y"});
    const std::vector<CTopicLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0]->ContinuationCount(), 2);  // six words in 250 pixels
    // Six words take 240 of the 250 pixels, so the fourteen split into 6, 6 and 2. No row of a
    // button's caption returns to the left edge, unlike the rows of a picture's caption that fall
    // below the picture.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(lines[0]->Continuation(i)->m_nIndent, 50);
    EXPECT_EQ(lines[0]->m_nIndent, 50);
    EXPECT_EQ(std::string(lines[0]->m_strExtra), "song.wav");
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(lines[static_cast<size_t>(i)]->m_pWindow, nullptr);
        EXPECT_EQ(lines[static_cast<size_t>(i)]->m_pWindow->GetDlgCtrlID(), 1000 + i);
        EXPECT_EQ(lines[static_cast<size_t>(i)]->m_nHeight, 20);
    }
    EXPECT_EQ(m_pTopic->MaxIndent(), 50);
}

TEST_F(TopicWindowTest, WideningRemovesTheBarAndUsesItsWidth) {
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The bar must be wider than 4 pixels for this test to show anything: 300 - 4 = 296 would
    // still hold the last line in one row.
    ASSERT_GT(bar, 4);
    // 296 pixels: one row in 300, two when the bar takes its share.
    std::vector<std::string> lines(12, "AAAA");
    lines.push_back(std::string(33, 'A') + " AAA");
    Load(lines);
    int minPos = 0;
    int maxPos = 0;
    m_pTopic->GetScrollRange(SB_VERT, &minPos, &maxPos);
    // Twelve short lines and the two rows of the last one make 14 rows, 280 pixels in all.
    EXPECT_EQ(maxPos, 280 - 8 * 20);
    EXPECT_NE(m_pTopic->GetStyle() & WS_VSCROLL, 0u);
    EXPECT_EQ(Lines().back()->ContinuationCount(), 1);

    Resize(kWidth, 400);
    m_pTopic->GetScrollRange(SB_VERT, &minPos, &maxPos);
    EXPECT_EQ(maxPos, 0);
    EXPECT_EQ(m_pTopic->GetStyle() & WS_VSCROLL, 0u);
    // At 400 high the text needs no bar. The lines must then be wrapped again at the full width,
    // or the last one would stay in two rows although its 296 pixels fit in 300.
    EXPECT_EQ(Lines().back()->ContinuationCount(), 0);
}

TEST_F(TopicWindowTest, ManyPictureAndButtonLinesNumberTheirWindows) {
    WritePicture("p.bmp", 8, 4);
    std::vector<std::string> lines;
    for (int i = 0; i < 75; ++i) {
        lines.push_back("&(Bt:x" + std::to_string(i) + ".wav)b");
        lines.push_back("&(Bm:p.bmp)");
    }
    Load(lines);
    const std::vector<CTopicLine*> made = Lines();
    ASSERT_EQ(made.size(), 150u);
    // Buttons and pictures share one count in line order: button i gets 1000 + 2i and the picture
    // after it the next number, up to 1149. The same picture file used 75 times still gives each
    // line a window of its own.
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_NE(made[i]->m_pWindow, nullptr);
        EXPECT_EQ(made[i]->m_pWindow->GetDlgCtrlID(), static_cast<int>(1000 + i));
        EXPECT_EQ(made[i]->m_nIndex, static_cast<int>(i));
    }
    EXPECT_NE(m_pTopic->GetDlgItem(1149), nullptr);
    Load({"x"});
    EXPECT_EQ(m_pTopic->GetDlgItem(1000), nullptr) << "a new topic destroys the old windows";
}

TEST_F(TopicWindowTest, MissingPicturesFallBackToTheContainersPlaceholder) {
    Load({"&(Bm:gone.bmp)caption", "after"});
    // The caption goes with its picture, and the line after it takes index 0.
    EXPECT_EQ(Lines().size(), 1u) << "no container: the picture makes no line";
    EXPECT_EQ(Lines()[0]->m_nIndex, 0);

    MakeContainer({{"fires.bmp", tavrin_test::SolidBmp(30, 10, {200, 0, 0})},
                   {"inside.bmp", tavrin_test::SolidBmp(12, 21, {0, 200, 0})}});
    Load({"&(Bm:gone.bmp)", "&(Bm:inside.bmp)", "&(Wp:gone.bmp)"});
    ASSERT_EQ(Lines().size(), 2u);
    // The container has no gone.bmp, so fires.bmp, 30 by 10, is shown: height 10 + 20, indent 30 +
    // 10. The second picture is found under its own name and gives 21 + 20 = 41.
    EXPECT_EQ(Lines()[0]->m_nHeight, 30);
    EXPECT_EQ(Lines()[0]->m_nIndent, 40);
    EXPECT_EQ(Lines()[1]->m_nHeight, 41);
    EXPECT_EQ(m_pTopic->Wallpaper(), nullptr) << "a wallpaper has no placeholder";
    EXPECT_EQ(std::string(m_pTopic->WallpaperName()), "gone.bmp");
}

TEST_F(TopicWindowTest, PicturesOfAReadOnlyContainerAreShownAndTheContainerIsLeftAsItWas) {
    // Root may open a 0444 file for writing all the same, so the way the
    // book's container is held open is checked as well.
    namespace fs = std::filesystem;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "reached through a link" : "read-only file");
        // The host holds a bare pointer to the container, so it is cleared before the container is
        // destroyed, here and further down.
        m_host.m_pMedia = nullptr;
        m_pMedia.reset();
        fs::remove(m_dir / "BOOK.mmd");
        MakeContainer({{"inside.bmp", tavrin_test::SolidBmp(100, 47, {0, 200, 0})}});
        // The container is closed before its file is moved and made read-only, so that the one
        // opened below meets the file in that state.
        m_host.m_pMedia = nullptr;
        m_pMedia.reset();
        fs::path file = m_dir / "BOOK.mmd";
        if (linked) {
            fs::create_directories(m_dir / "shelf");
            file = m_dir / "shelf" / "real.mmd";
            fs::remove(file);
            // The real file moves away first and the link then takes its old name. The book's path
            // stays the same while the bytes lie elsewhere, and the permissions, content and time
            // are read from the real file.
            fs::rename(m_dir / "BOOK.mmd", file);
            fs::create_symlink(file, m_dir / "BOOK.mmd");
        }
        fs::permissions(file, readOnly);
        // Content and time are taken before the container is opened and compared after it is
        // closed, so a write made while opening, painting or closing would show.
        const std::string before = tavrin_test::FileContents(file);
        const auto modified = fs::last_write_time(file);

        m_pMedia = std::make_unique<CMediaContainer>(m_host.m_strBook);
        m_host.m_pMedia = m_pMedia.get();
        ASSERT_NE(m_pMedia->FileHandle(), 0);
        EXPECT_EQ(tavrin_test::AccessModeOf(m_pMedia->FileHandle()), O_RDONLY);
        Load({"&(Bm:inside.bmp)A", "AAAA"});
        ASSERT_EQ(Lines().size(), 2u);
        m_hb->Compose();
        EXPECT_EQ(Pixel(50, 30), RGB(0, 200, 0));
        EXPECT_FALSE(fs::exists(m_dir / "inside.bmp")) << "shown in place, not copied";

        // Another topic replaces the picture line before the container it was read from is closed.
        Load({"x"});
        m_host.m_pMedia = nullptr;
        m_pMedia.reset();
        EXPECT_EQ(tavrin_test::FileContents(file), before);
        EXPECT_EQ(fs::last_write_time(file), modified);
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, readOnly);
        // On the second pass this removes the link and not the file it points to.
        fs::remove(m_dir / "BOOK.mmd");
    }
}

TEST_F(TopicWindowTest, RowTextSnapColumnAndTextAt) {
    const std::string text = std::string("AB") + kHanzi + "CD";
    Load({text, "x"});
    const struct {
        int size;
        std::string expected;
    } cut[] = {{512, text}, {7, text}, {6, text.substr(0, 4)}, {4, "AB"}, {2, ""}, {1, ""}};
    // The size counts the terminator, so 7 just holds the six bytes. A text that does not fit is
    // cut to two bytes less than the size: 6 gives four bytes, 4 gives "AB" and 2 gives nothing.
    for (const auto& c : cut) {
        // The fill makes a terminator put too late show up as '#' characters in the comparison.
        std::vector<char> buffer(static_cast<size_t>(c.size) + 4, '#');
        ASSERT_TRUE(m_pTopic->RowText(0, buffer.data(), c.size));
        EXPECT_EQ(std::string(buffer.data()), c.expected) << c.size;
    }
    char buffer[8];
    EXPECT_FALSE(m_pTopic->RowText(2, buffer, 8));
    EXPECT_FALSE(m_pTopic->RowText(-1, buffer, 8));

    // Bytes 2 and 3 form one character, so column 3 moves on to 4, behind it. Columns outside the
    // row are held to 0 and to 6, its length in bytes.
    const int snapped[][2] = {{-3, 0}, {0, 0}, {2, 2}, {3, 4}, {4, 4}, {5, 5}, {6, 6}, {99, 6}};
    for (const auto& s : snapped) EXPECT_EQ(m_pTopic->SnapColumn(0, s[0]), s[1]) << s[0];

    const struct {
        int x;
        int y;
        int length;
        int row;
        int column;
        std::string bytes;
    } at[] = {
        {1, 5, 2, 0, 0, "AB"},
        {22, 5, 9, 0, 2, text.substr(2)},
        {26, 5, 3, 0, 4, "CD"},  // inside the character: after it
        {200, 5, 3, 0, 6, ""},
        {0, 30, 5, 1, 0, "x"},
        {0, 0, 5, -1, 0, ""},
    };
    // The Chinese character covers x 16 to 31: 22 lies in its left half and gives column 2, 26 in
    // its right half and gives 4. A length of 9 is cut to the four bytes left in the row, and a
    // point in no row gives row -1 and no text.
    for (const auto& a : at) {
        const CTopicWnd::TextAtResult r = m_pTopic->TextAt(CPoint(a.x, a.y), a.length);
        EXPECT_EQ(r.row, a.row) << a.x << "," << a.y;
        EXPECT_EQ(r.column, a.column) << a.x << "," << a.y;
        EXPECT_EQ(std::string(r.text), a.bytes) << a.x << "," << a.y;
    }
}

// The wrap measures its segment unit by unit; it must break exactly where
// measuring the whole segment again for every unit would, with the
// scalable font, tab stops, runs and the Chinese state in play.
TEST_F(TopicWindowTest, IncrementalWrapEqualsMeasuringEverySegment) {
    m_pDrawer->SetSimple(FALSE);
    // The canvas only lends its DC for measuring; nothing is drawn on it.
    CCanvas canvas(4, 4, kWhite);
    const std::string tabbed = "one\ttwo three\t\tfour\tfive six\tseven eight nine\tten";
    const std::string mixed = std::string("Fu\xE4\xDF ") + kHanzi + "\xE4\xDF" + kHanzi + " gr\xFC\xDF" + " words " +
                              kHanzi + kHanzi + kHanzi + " end of it all";
    const struct {
        std::string text;
        TextRunAttr run;
        int indent;
        int height;
    } cases[] = {
        {tabbed, 0, 0, 20},
        {tabbed + " " + tabbed, textrun::Make(2, 30, 1, textrun::kBold), 0, 20},
        {mixed, 0, 0, 20},
        {mixed + mixed, textrun::Make(5, 9, 0, textrun::kItalic | textrun::kUnderline), 37, 30},
        {std::string(600, 'w') + " tail\tafter", textrun::Make(0, 255, 2, textrun::kBold), 0, 20},
    };
    // At width 60 the indent of 37 leaves 23 pixels, just over the 20 at which wrapping stops, so
    // that case is tried with very narrow rows.
    for (int width : {60, 97, 150, 233}) {
        for (const auto& c : cases) {
            CTopicLine line;
            line.m_strText = CString(c.text);
            line.m_run = c.run;
            line.m_nIndent = c.indent;
            line.m_nHeight = c.height;
            // WrapLine cuts the line's own text down to its first row and moves the rest into
            // continuations. The expected rows are therefore worked out from c.text and not from
            // the line.
            const int rows = m_pTopic->WrapLine(width, 0, &line);

            // The rows the wrap rule gives when every segment is measured whole.
            m_pDrawer->AttachDC(canvas.Dc());
            const int level = line.Level();
            const int available = width - c.indent;
            std::vector<std::string> expected;
            const char* s = c.text.c_str();
            const int whole = m_pDrawer->MeasureText(s, -1, level, c.run);
            // Text stays in one piece when it has no width, when it fits, or when 20 pixels or
            // fewer are available.
            if (whole == 0 || available >= whole || available <= 20) {
                expected.push_back(c.text);
            } else {
                int start = 0;
                int length = 0;
                int pos = 0;
                // The state passes from unit to unit through the whole text and is not reset where
                // a row breaks.
                WORD state = 0;
                for (int n; (n = NextTextRun(s + pos, &state)) != 0;) {
                    const int segment = m_pDrawer->MeasureText(s + start, length, level, c.run);
                    const int with = m_pDrawer->MeasureText(s + start, length + n, level, c.run);
                    // A unit that makes the segment reach the width exactly already breaks it. An
                    // empty segment ends no row, so a wide unit at the start adds no blank row
                    // before it.
                    if (segment <= available && with >= available) {
                        if (length > 0) {
                            expected.push_back(c.text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
                            start = pos;
                            length = 0;
                        }
                        // A unit as wide as the row gets a row to itself and the next segment
                        // starts behind it. The position has then moved already, so the loop goes
                        // on without the additions at its end.
                        if (m_pDrawer->MeasureText(s + pos, n, level, c.run) >= available) {
                            expected.push_back(c.text.substr(static_cast<size_t>(pos), static_cast<size_t>(n)));
                            pos += n;
                            start = pos;
                            continue;
                        }
                    }
                    length += n;
                    pos += n;
                }
                // Nothing remains when the text ended with such a unit, and no empty row may be
                // added then.
                if (length > 0) expected.push_back(c.text.substr(static_cast<size_t>(start)));
            }
            m_pDrawer->DetachDC(canvas.Dc());

            std::vector<std::string> got{std::string(line.m_strText)};
            for (int i = 0; i < line.ContinuationCount(); ++i) got.emplace_back(line.Continuation(i)->m_strText);
            EXPECT_EQ(rows, static_cast<int>(got.size()));
            EXPECT_EQ(got, expected) << "width " << width << ": " << c.text.substr(0, 30);
        }
    }
}

}  // namespace

// The font files the build generates beside the program, checked against
// the Unifont source they come from and against the table's corners.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "chinese/fonts/font_files.h"
#include "font_dir.h"

namespace {

// The rows of a Unifont glyph as stored in its .hex file, widened to 16
// bits with the leftmost pixel in bit 15; nullopt when the font lacks it.
std::optional<std::array<uint16_t, 16>> UnifontRows(unsigned codePoint) {
    std::ifstream in(TAVRIN_UNIFONT_HEX);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04X:", codePoint);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        const std::string digits = line.substr(std::strlen(prefix));
        const size_t perRow = digits.size() / 16;
        std::array<uint16_t, 16> rows{};
        for (size_t y = 0; y < 16; ++y) {
            const auto bits = std::stoul(digits.substr(y * perRow, perRow), nullptr, 16);
            rows[y] = static_cast<uint16_t>(perRow == 2 ? bits << 8 : bits);
        }
        return rows;
    }
    return std::nullopt;
}

std::array<uint16_t, 16> Inked16(const std::array<BYTE, 32>& glyph) {
    std::array<uint16_t, 16> rows{};
    for (size_t y = 0; y < 16; ++y) rows[y] = static_cast<uint16_t>(~(glyph[2 * y] << 8 | glyph[2 * y + 1]));
    return rows;
}

class GeneratedFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshTestDirectory();  // an empty data directory for the search
        m_cwd = std::make_unique<CCurrentDirectory>(TAVRIN_PROGRAM_DIR);
        OpenFontFiles();
    }
    void TearDown() override {
        CloseFontFiles();
        m_cwd.reset();
    }
    std::array<BYTE, 32> Read16(BYTE first, BYTE second, BOOL bottomUp = FALSE) {
        std::array<BYTE, 32> glyph;
        glyph.fill(0x5A);
        const BYTE code[2] = {first, second};
        EXPECT_TRUE(ReadHanzi16(code, 2, glyph.data(), bottomUp));
        return glyph;
    }

    std::unique_ptr<CCurrentDirectory> m_cwd;
};

TEST_F(GeneratedFontsTest, FilesHaveTheirFullSizes) {
    const std::filesystem::path dir(TAVRIN_PROGRAM_DIR);
    EXPECT_EQ(std::filesystem::file_size(dir / "HZA.16"), 261696u);
    EXPECT_EQ(std::filesystem::file_size(dir / "ASCII.bin"), 4096u);
    EXPECT_EQ(std::filesystem::file_size(dir / "cclib.24"), (7u + 72u) * 94u * 72u);
}

TEST_F(GeneratedFontsTest, HanziMatchUnifont) {
    struct Case {
        BYTE first, second;
        unsigned codePoint;
    };
    // The first cell (ideographic space), the first hanzi, the last cell of
    // the table, and a common hanzi.
    const Case cases[] = {{0xA1, 0xA1, 0x3000}, {0xB0, 0xA1, 0x554A}, {0xF7, 0xFE, 0x9F44}, {0xD6, 0xD0, 0x4E2D}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.codePoint);
        const auto source = UnifontRows(c.codePoint);
        ASSERT_TRUE(source.has_value());
        EXPECT_EQ(Inked16(Read16(c.first, c.second)), *source);
        auto bottomUp = Inked16(Read16(c.first, c.second, TRUE));
        std::reverse(bottomUp.begin(), bottomUp.end());
        EXPECT_EQ(bottomUp, *source);
    }
    // 啊 really has ink, so the comparison above is not of two blanks.
    const auto glyph = Inked16(Read16(0xB0, 0xA1));
    EXPECT_GT(std::count_if(glyph.begin(), glyph.end(), [](uint16_t row) { return row != 0; }), 8);
}

TEST_F(GeneratedFontsTest, CodesBeyondTheTableLeaveTheBuffer) {
    // Row 88 onward (F8..FE) lies past the end of a full file.
    for (const BYTE first : {BYTE{0xF8}, BYTE{0xFE}, BYTE{0x20}}) {
        auto glyph = Read16(first, 0xA1);
        std::array<BYTE, 32> untouched;
        untouched.fill(0x5A);
        EXPECT_EQ(glyph, untouched) << std::hex << int(first);
    }
}

TEST_F(GeneratedFontsTest, AsciiMatchesUnifont) {
    std::array<BYTE, 32> strip;
    strip.fill(0x5A);
    ReadAsciiGlyphs(reinterpret_cast<const BYTE*>("A"), 1, strip.data(), 1, FALSE);
    const auto source = UnifontRows('A');
    ASSERT_TRUE(source.has_value());
    for (size_t y = 0; y < 16; ++y) {
        EXPECT_EQ(static_cast<BYTE>(~strip[2 * y]), (*source)[y] >> 8) << "row " << y;
        EXPECT_EQ(strip[2 * y + 1], 0x5A) << "row " << y;
    }
}

TEST_F(GeneratedFontsTest, Hanzi24IsAvailableAndInked) {
    EXPECT_TRUE(CheckHanzi24Available());
    const BYTE hanzi[2] = {0xB0, 0xA1};
    const BYTE space[2] = {0xA1, 0xA1};
    const BYTE row8[2] = {0xA8, 0xA1};
    std::array<BYTE, 96> glyph{};
    std::array<BYTE, 96> blank{};
    std::array<BYTE, 96> alias{};
    ASSERT_TRUE(ReadHanzi24(hanzi, 2, glyph.data()));
    ASSERT_TRUE(ReadHanzi24(space, 2, blank.data()));
    ASSERT_TRUE(ReadHanzi24(row8, 2, alias.data()));
    int ink = 0;
    for (size_t y = 0; y < 24; ++y) {
        for (size_t b = 0; b < 3; ++b) {
            ink += 8 - std::popcount(static_cast<unsigned>(glyph[y * 4 + b]));
            EXPECT_EQ(blank[y * 4 + b], 0xFF) << "ideographic space, row " << y;
            EXPECT_EQ(alias[y * 4 + b], glyph[y * 4 + b]) << "row 8 reads row 16, row " << y;
        }
    }
    EXPECT_GT(ink, 60);
    EXPECT_LT(ink, 24 * 24 / 2);
}

}  // namespace

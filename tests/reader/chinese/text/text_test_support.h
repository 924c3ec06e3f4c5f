// Test helpers for the text drawer: a small colour canvas, and hand-made
// font files with glyphs whose every pixel is known, written into a fresh
// directory that is made current so the bare-name search finds them first.
#ifndef TESTS_READER_CHINESE_TEXT_TEXT_TEST_SUPPORT_H
#define TESTS_READER_CHINESE_TEXT_TEXT_TEST_SUPPORT_H

#include <platform/gdi/gdi.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chinese/fonts/font_files.h"
#include "test_dir.h"

// A memory context over a 32-bit bitmap of its own.
class CCanvas {
public:
    CCanvas(int width, int height, COLORREF background) : m_nWidth(width), m_nHeight(height) {
        m_hdc = CreateCompatibleDC(nullptr);
        m_hBitmap = CreateBitmap(width, height, 1, 32, nullptr);
        m_hOld = SelectObject(m_hdc, m_hBitmap);
        Fill(background);
    }
    ~CCanvas() {
        SelectObject(m_hdc, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hdc);
    }
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    HDC Dc() const { return m_hdc; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    COLORREF At(int x, int y) const { return GetBitmapSurface(m_hBitmap)->Pixel(x, y); }
    void Fill(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT all{0, 0, m_nWidth, m_nHeight};
        FillRect(m_hdc, &all, brush);
        DeleteObject(brush);
    }
    // Whether every pixel equals that of another canvas of the same size.
    bool SameAs(const CCanvas& other) const {
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                if (At(x, y) != other.At(x, y)) return false;
        return true;
    }
    // Pixels of the colour inside [left, right) x [top, bottom).
    int Count(COLORREF colour, int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += At(x, y) == colour ? 1 : 0;
        return count;
    }
    int Count(COLORREF colour) const { return Count(colour, 0, 0, m_nWidth, m_nHeight); }

private:
    int m_nWidth;
    int m_nHeight;
    HDC m_hdc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hOld = nullptr;
};

// The hand-made glyphs.  Hanzi B0 A1 at both sizes: the left column and the
// diagonal from the top left, so a flip or a shift shows.  B0 A2 is blank.
// ASCII "A" is a solid cell, "T" has its top eight rows inked, every other
// byte is blank.
inline bool Hanzi16Ink(int x, int y) { return x == 0 || x == y; }
inline bool Hanzi24Ink(int x, int y) { return x == 0 || x == y; }
inline bool AsciiInk(unsigned char byte, int, int y) { return byte == 'A' || (byte == 'T' && y < 8); }

inline constexpr char kHanzi[] = "\xB0\xA1";       // the patterned character
inline constexpr char kBlankHanzi[] = "\xB0\xA2";  // a character with no ink

inline void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Writes "HZA.16", "cclib.24" and "ASCII.bin" into dir.
inline void WriteHandMadeFonts(const std::filesystem::path& dir) {
    std::vector<unsigned char> hanzi16(45120 + 2 * 32, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (Hanzi16Ink(x, y)) hanzi16[45120 + 2 * y + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    WriteFile(dir / "HZA.16", hanzi16);

    std::vector<unsigned char> hanzi24(47376 + 2 * 72, 0);
    for (int x = 0; x < 24; ++x)
        for (int y = 0; y < 24; ++y)
            if (Hanzi24Ink(x, y)) hanzi24[47376 + 3 * x + y / 8] |= static_cast<unsigned char>(0x80 >> (y % 8));
    WriteFile(dir / "cclib.24", hanzi24);

    std::vector<unsigned char> ascii(256 * 16, 0);
    for (int v = 0; v < 256; ++v)
        for (int y = 0; y < 16; ++y)
            if (AsciiInk(static_cast<unsigned char>(v), 0, y)) ascii[v * 16 + y] = 0xFF;
    WriteFile(dir / "ASCII.bin", ascii);
}

// Runs a test inside a fresh directory, with the hand-made fonts in it
// unless the test asks for none.  The data directory of the search points
// at an empty folder, so installed fonts never stand in.
class CFontDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path root = tavrin_test::FreshTestDirectory();
        m_dir = root / "cwd";
        std::filesystem::create_directories(m_dir);
        std::filesystem::create_directories(root / "data");
        setenv("TAVRIN_DATA", (root / "data").c_str(), 1);
        if (WithFonts()) WriteHandMadeFonts(m_dir);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        OpenFontFiles();
    }
    void TearDown() override {
        CloseFontFiles();
        std::filesystem::current_path(m_previous);
    }
    virtual bool WithFonts() const { return true; }

    std::filesystem::path m_dir;
    std::filesystem::path m_previous;
};

// A writable copy of a text, for the drawing calls that put a NUL at its end.
inline std::vector<char> Writable(const std::string& text) {
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return copy;
}

#endif

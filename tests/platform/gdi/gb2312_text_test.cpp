// Mixed text: GB2312 pairs among Windows-1252 single bytes, measured and
// drawn as characters, with the CJK fallback face and the replacement box.
#include "memory_canvas.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kTang = "\xCC\xC6";   // 唐 U+5510
constexpr const char* kShi = "\xCA\xAB";    // 诗 U+8BD7
constexpr const char* kAlpha = "\xA6\xC1";  // α U+03B1, which DejaVu Sans has
constexpr const char* kWqy = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kEm = 16;

// An em-sized (negative height) DejaVu Sans, so a full-width character's
// advance is known: kEm pixels.
HFONT EmFont(int em = kEm) {
    LOGFONT lf;
    lf.lfHeight = -em;
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, "DejaVu Sans", LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

int Width(HDC hdc, const std::string& text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint(hdc, text.data(), static_cast<int>(text.size()), &size));
    return size.cx;
}

// A character rendered by FreeType itself, monochrome, from a given face at
// an em size: what the platform must reproduce pixel for pixel.
struct Reference {
    int advance = 0;
    int left = 0;
    int top = 0;
    std::vector<std::string> rows;  // '#' ink, '.' none
};

Reference RenderReference(const char* path, int faceIndex, char32_t character, int em) {
    Reference ref;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return ref;
    if (FT_New_Face(library, path, faceIndex, &face) == 0 && FT_Set_Char_Size(face, 0, em * 64, 72, 72) == 0 &&
        FT_Load_Glyph(face, FT_Get_Char_Index(face, character), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        ref.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        ref.left = slot->bitmap_left;
        ref.top = slot->bitmap_top;
        for (unsigned y = 0; y < slot->bitmap.rows; ++y) {
            std::string row;
            const unsigned char* bits = slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * std::abs(slot->bitmap.pitch);
            for (unsigned x = 0; x < slot->bitmap.width; ++x) {
                const bool on = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((bits[x >> 3] >> (7 - (x & 7))) & 1) != 0
                                                                               : bits[x] >= 128;
                row += on ? '#' : '.';
            }
            ref.rows.push_back(row);
        }
    }
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ref;
}

// Points an environment variable somewhere for the life of a test.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const std::string& value) : m_name(name) { setenv(name, value.c_str(), 1); }
    ~EnvironmentOverride() { unsetenv(m_name); }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* m_name;
};

std::filesystem::path EmptyFolder(const char* name) {
    const char* tmp = std::getenv("TAVRIN_TEST_TMP");
    const std::filesystem::path dir =
        std::filesystem::path(tmp != nullptr ? tmp : std::filesystem::temp_directory_path().string()) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class MixedText : public ::testing::Test {
protected:
    MixedText() : m_canvas(kWidth, kHeight, false), m_font(EmFont()) {
        m_canvas.Fill(kWhite);
        m_old = SelectObject(Dc(), m_font);
        SetBkMode(Dc(), TRANSPARENT);
        SetTextColor(Dc(), kBlack);
    }
    ~MixedText() override {
        SelectObject(Dc(), m_old);
        DeleteObject(m_font);
    }
    HDC Dc() const { return m_canvas.Dc(); }
    int Ascent() const {
        TEXTMETRIC tm{};
        GetTextMetrics(Dc(), &tm);
        return tm.tmAscent;
    }
    // The picture of text drawn alone at (x, y) on a clean canvas.
    std::vector<std::string> Drawn(int x, int y, const std::string& text) {
        m_canvas.Fill(kWhite);
        TextOut(Dc(), x, y, text.data(), static_cast<int>(text.size()));
        return m_canvas.Picture(kWidth, kHeight);
    }
    // The pictures of several runs drawn one after another at their points.
    std::vector<std::string> DrawnAll(const std::vector<std::pair<POINT, std::string>>& runs) {
        m_canvas.Fill(kWhite);
        for (const auto& [p, text] : runs) TextOut(Dc(), p.x, p.y, text.data(), static_cast<int>(text.size()));
        return m_canvas.Picture(kWidth, kHeight);
    }

    static constexpr int kWidth = 120;
    static constexpr int kHeight = 60;
    CMemoryCanvas m_canvas;
    HFONT m_font;
    HFONT m_old = nullptr;
};

TEST_F(MixedText, PairsDrawTheirCharacterFromTheFaceThatHasIt) {
    // 唐 comes from the CJK fallback (its face with bitmaps made for this
    // size, the collection's third), α from the logical font's own face;
    // each exactly as FreeType renders it, inside the measured extent.
    struct Case {
        const char* bytes;
        const char* face;
        int faceIndex;
        char32_t character;
    } cases[] = {{kTang, kWqy, 2, U'\u5510'}, {kShi, kWqy, 2, U'\u8BD7'}, {kAlpha, kDejaVu, 0, U'\u03B1'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const Reference ref = RenderReference(c.face, c.faceIndex, c.character, kEm);
        ASSERT_FALSE(ref.rows.empty());
        const int x = 10, y = 10;
        const std::vector<std::string> picture = Drawn(x, y, c.bytes);
        EXPECT_EQ(Width(Dc(), c.bytes), ref.advance);
        const int x0 = x + ref.left, y0 = y + Ascent() - ref.top;
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px) {
                const int gx = px - x0, gy = py - y0;
                const bool inside = gy >= 0 && gy < static_cast<int>(ref.rows.size()) && gx >= 0 &&
                                    gx < static_cast<int>(ref.rows[static_cast<size_t>(gy)].size());
                const char expected = inside ? ref.rows[static_cast<size_t>(gy)][static_cast<size_t>(gx)] : '.';
                ASSERT_EQ(picture[static_cast<size_t>(py)][static_cast<size_t>(px)], expected) << px << "," << py;
            }
        const RECT ink = m_canvas.InkBox(kWidth, kHeight, kWhite);
        EXPECT_LT(ink.left, ink.right);
        EXPECT_GE(ink.left, x);
        EXPECT_LE(ink.right, x + Width(Dc(), c.bytes));
        EXPECT_GE(ink.top, y);
        EXPECT_LE(ink.bottom, y + HIWORD(GetTextExtent(Dc(), c.bytes, 2)));
    }
}

TEST_F(MixedText, ExtentsAddUpAndThePenMovesByThem) {
    const std::string tangShi = std::string(kTang) + kShi;
    // Full-width characters advance by the em.
    EXPECT_EQ(Width(Dc(), kTang), kEm);
    EXPECT_EQ(Width(Dc(), kShi), kEm);
    EXPECT_EQ(Width(Dc(), tangShi), 2 * kEm);
    const std::string mixed = std::string("A") + kTang + "b";
    EXPECT_EQ(Width(Dc(), mixed), Width(Dc(), "A") + kEm + Width(Dc(), "b"));

    // Drawing a run is drawing its characters one after another.
    EXPECT_EQ(Drawn(5, 5, mixed),
              DrawnAll({{{5, 5}, "A"}, {{5 + Width(Dc(), "A"), 5}, kTang}, {{5 + Width(Dc(), "A") + kEm, 5}, "b"}}));

    // With the current position updated, the pen ends the measured extent on.
    SetTextAlign(Dc(), TA_UPDATECP);
    MoveToEx(Dc(), 7, 3, nullptr);
    TextOut(Dc(), 0, 0, tangShi.data(), static_cast<int>(tangShi.size()));
    POINT pen{};
    MoveToEx(Dc(), 0, 0, &pen);
    EXPECT_EQ(pen.x, 7 + 2 * kEm);
    SetTextAlign(Dc(), TA_LEFT | TA_TOP);
}

TEST_F(MixedText, BytesThatMakeNoPairStaySingleBytes) {
    // A lead byte at the end of the run, before a byte below 0xA1, or cut off
    // by the length: each is its Windows-1252 character, as before.
    const int lead = Width(Dc(), "\xCC");  // Ì alone
    ASSERT_GT(lead, 0);
    ASSERT_NE(lead, kEm);
    struct Case {
        std::string text;
        int length;
        std::vector<std::string> pieces;  // drawn one after another
    } cases[] = {
        {"A\xCC", 2, {"A", "\xCC"}},
        {"\xCC\x41", 2, {"\xCC", "A"}},
        {"\xCC\xC6", 1, {"\xCC"}},
        {std::string(kTang) + "\xCA", 3, {kTang, "\xCA"}},
        {"\xCC\xC6\xCA", 3, {kTang, "\xCA"}},
        {"\xA0\xCC\xC6", 3, {"\xA0", kTang}},
        {"\xFF\xCC\xC6", 3, {"\xFF", kTang}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int sum = 0;
        std::vector<std::pair<POINT, std::string>> runs;
        for (const std::string& piece : c.pieces) {
            runs.push_back({POINT{4 + sum, 4}, piece});
            sum += Width(Dc(), piece);
        }
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint(Dc(), c.text.data(), c.length, &size));
        EXPECT_EQ(size.cx, sum);
        m_canvas.Fill(kWhite);
        TextOut(Dc(), 4, 4, c.text.data(), c.length);
        const std::vector<std::string> whole = m_canvas.Picture(kWidth, kHeight);
        EXPECT_EQ(whole, DrawnAll(runs));
    }
    // A run cut by its length is never read past: the buffer ends there.
    auto lone = std::make_unique<char[]>(1);
    lone[0] = '\xCC';
    EXPECT_EQ(LOWORD(GetTextExtent(Dc(), lone.get(), 1)), lead);
    EXPECT_TRUE(TextOut(Dc(), 0, 0, lone.get(), 1));
}

TEST_F(MixedText, WordBreakingBreaksBetweenChineseCharactersNeverInsideOne) {
    const std::string six = std::string(kTang) + kShi + kTang + kShi + kTang + kShi;
    struct Case {
        std::string text;
        int boxWidth;
        std::vector<std::string> lines;
    } cases[] = {
        // Three characters fit a line; a run without spaces still breaks.
        {six, 3 * kEm + 2, {std::string(kTang) + kShi + kTang, std::string(kShi) + kTang + kShi}},
        // Two and a half fit: the third character moves down whole.
        {six, 5 * kEm / 2, {std::string(kTang) + kShi, std::string(kTang) + kShi, std::string(kTang) + kShi}},
        // Narrower than one character: one per line, none split or lost.
        {std::string(kTang) + kShi, 5, {kTang, kShi}},
        // Single-byte words beside Chinese break at the character or the space.
        {std::string("ab") + kTang + kShi + " cd", Width(Dc(), "ab") + kEm, {std::string("ab") + kTang, kShi, "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int lineHeight = HIWORD(GetTextExtent(Dc(), "A", 1));
        RECT calc{0, 0, c.boxWidth, 0};
        EXPECT_EQ(DrawText(Dc(), c.text.data(), static_cast<int>(c.text.size()), &calc, DT_CALCRECT | DT_WORDBREAK),
                  lineHeight * static_cast<int>(c.lines.size()));
        int widest = 0;
        std::vector<std::pair<POINT, std::string>> runs;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            widest = std::max(widest, Width(Dc(), c.lines[i]));
            runs.push_back({POINT{0, static_cast<LONG>(i) * lineHeight}, c.lines[i]});
        }
        EXPECT_EQ(calc.right, widest);
        // Drawn without clipping, so every line's ink is compared whole.
        m_canvas.Fill(kWhite);
        RECT box{0, 0, c.boxWidth, kHeight};
        DrawText(Dc(), c.text.data(), static_cast<int>(c.text.size()), &box, DT_WORDBREAK | DT_NOCLIP);
        const std::vector<std::string> drawn = m_canvas.Picture(kWidth, kHeight);
        EXPECT_EQ(drawn, DrawnAll(runs));
    }
}

TEST_F(MixedText, WithoutAFallbackFaceAPairDrawsAnEmptyBox) {
    const auto check = [&](const std::string& pair) {
        SCOPED_TRACE(pair);
        EXPECT_EQ(Width(Dc(), pair), kEm);
        Drawn(20, 10, pair);
        const RECT ink = m_canvas.InkBox(kWidth, kHeight, kWhite);
        const int height = HIWORD(GetTextExtent(Dc(), pair.data(), 2));
        // An outline one pixel inside the character's cell, hollow.
        EXPECT_EQ(ink.left, 21);
        EXPECT_EQ(ink.right, 20 + kEm - 1);
        EXPECT_EQ(ink.top, 11);
        EXPECT_EQ(ink.bottom, 10 + height - 1);
        for (int x = ink.left; x < ink.right; ++x) {
            EXPECT_EQ(m_canvas.At(x, ink.top), kBlack) << x;
            EXPECT_EQ(m_canvas.At(x, ink.bottom - 1), kBlack) << x;
        }
        for (int y = ink.top; y < ink.bottom; ++y) {
            EXPECT_EQ(m_canvas.At(ink.left, y), kBlack) << y;
            EXPECT_EQ(m_canvas.At(ink.right - 1, y), kBlack) << y;
        }
        EXPECT_EQ(m_canvas.At((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2), kWhite);
    };
    // A pair that is no GB2312 character: row 0xAA is empty, and 0xAE 0xA1
    // is the kernel's escape for a file-name byte.
    check("\xAA\xA1");
    check("\xAE\xA1");
    check("\xF8\xA1");
    const std::vector<std::string> alpha = Drawn(10, 10, kAlpha);
    {
        EnvironmentOverride folder("TAVRIN_CJK_FONT_DIR", EmptyFolder("no_cjk_fonts").string());
        check(kTang);
        check(kShi);
        // Characters the logical font has are still its own.
        EXPECT_EQ(Drawn(10, 10, kAlpha), alpha);
        // Mixed runs keep adding up.
        EXPECT_EQ(Width(Dc(), std::string("A") + kTang), Width(Dc(), "A") + kEm);
    }
    // The fallback face is back once the override goes.
    EXPECT_EQ(Width(Dc(), kTang), kEm);
    Drawn(20, 10, kTang);
    EXPECT_NE(m_canvas.At(21, 11), kBlack);
}

}  // namespace

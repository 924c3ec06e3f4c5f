/*
 * Turns a logical font into a FreeType face at a pixel size and serves monochrome glyph images
 * from it. RealizeFont picks a DejaVu file from the face name, pitch and style, adds the CJK file
 * path, and finds or loads the matching CFontInstance in a static cache. The instance renders each
 * glyph on first request and keeps it, looking GB2312 pairs up through a Unicode table before
 * trying its own face, the fallback face and finally a drawn box. Glyph references and outline
 * paths belong to the instance, so they end when a later RealizeFont call clears the cache.
 */
#include "font_cache.h"

#include <platform/gdi/text.h>

#include <platform/kernel/text_encoding.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <sys/stat.h>

namespace {

FT_Library Library() {
    // The initialiser runs once, so a failed start is kept as null and not retried; Load then
    // returns null for every font.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const char* FontDirectory() {
    // The environment is read again on each call, which lets RealizeFont notice a changed
    // directory; an empty value counts as unset.
    const char* dir = std::getenv("TAVRIN_FONT_DIR");
    return (dir != nullptr && *dir != '\0') ? dir : "/usr/share/fonts/truetype/dejavu";
}

// The folder of the CJK fallback face, WenQuanYi Zen Hei.
const char* CjkFontDirectory() {
    const char* dir = std::getenv("TAVRIN_CJK_FONT_DIR");
    return (dir != nullptr && *dir != '\0') ? dir : "/usr/share/fonts/truetype/wqy";
}

std::string CjkFaceFile() { return std::string(CjkFontDirectory()) + "/wqy-zenhei.ttc"; }

// Decodes text that must be exactly one UTF-8 character; 0 otherwise.
char32_t SingleUtf8Character(const std::string& text) {
    if (text.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    // Length stays 0 for a continuation byte, for C0 and C1, and for F5 upwards, none of which can
    // start a character.
    size_t length = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        length = 1;
        c = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
    }
    if (length == 0 || text.size() != length) return 0;
    // Each continuation byte adds six low bits: E4 B8 AD starts as 4, becomes 0x138, then 0x4E2D.
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return 0;
        c = c << 6 | (b & 0x3F);
    }
    return c;
}

// Stops at max as well as at the terminator, so a face name that fills its whole array is not read
// past the end.
std::string Lower(const char* text, size_t max) {
    std::string s;
    for (size_t i = 0; i < max && text[i] != '\0'; ++i)
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return s;
}

// The DejaVu file for a logical font: family from the face name or pitch,
// style from weight and italic, falling back to the family's regular face.
std::string FaceFile(const LOGFONT& lf) {
    const std::string face = Lower(lf.lfFaceName, LF_FACESIZE);
    const BYTE pitch = lf.lfPitchAndFamily & 0x03;
    const BYTE family = lf.lfPitchAndFamily & 0xF0;
    std::string base = "DejaVuSans";
    bool serif = false;
    // Fixed pitch is tested first and so wins over serif; the family bits count only when no face
    // name is given.
    if (face.find("mono") != std::string::npos || face.find("courier") != std::string::npos ||
        face.find("fixed") != std::string::npos || pitch == FIXED_PITCH || (face.empty() && family == FF_MODERN)) {
        base = "DejaVuSansMono";
    } else if ((face.find("serif") != std::string::npos && face.find("sans") == std::string::npos) ||
               face.find("times") != std::string::npos || (face.empty() && family == FF_ROMAN)) {
        base = "DejaVuSerif";
        serif = true;
    }
    // Courier New in italic at weight 700 becomes DejaVuSansMono-BoldOblique.ttf; only the serif
    // family names its slanted files Italic.
    const bool bold = lf.lfWeight >= 600;
    const bool italic = lf.lfItalic != 0;
    std::string style;
    if (bold && italic) style = serif ? "-BoldItalic" : "-BoldOblique";
    else if (bold) style = "-Bold";
    else if (italic) style = serif ? "-Italic" : "-Oblique";
    const std::string dir = std::string(FontDirectory()) + "/";
    // Only the styled file is checked. The regular path is returned unchecked, and a missing file
    // shows up as a null result from Load.
    if (FileExists(dir + base + style + ".ttf")) return dir + base + style + ".ttf";
    return dir + base + ".ttf";
}

constexpr int kMaxPixelHeight = 1024;
constexpr size_t kMaxInstances = 64;

}  // namespace

char32_t Windows1252ToUnicode(unsigned char byte) {
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

char32_t Gb2312PairToUnicode(unsigned char lead, unsigned char trail) {
    // The kernel converts whole strings; each pair is converted once, the
    // first time any pair is asked for.  A pair that is no GB2312 character
    // comes back as two Windows-1252 characters and counts as none.
    static const std::vector<char32_t> table = [] {
        std::vector<char32_t> t(94 * 94, 0);
        for (int l = 0xA1; l <= 0xFE; ++l)
            for (int r = 0xA1; r <= 0xFE; ++r) {
                const char pair[2] = {static_cast<char>(l), static_cast<char>(r)};
                const char32_t c = SingleUtf8Character(platform::kernel::MixedTextToUtf8(std::string_view(pair, 2)));
                // Rows of 94 follow each other by lead byte: B0 A1 lands at 15 * 94 + 0 = 1410.
                // Slots left at 0 mean no character.
                if (c >= 0x80 && c != 0xFFFD) t[static_cast<size_t>((l - 0xA1) * 94 + (r - 0xA1))] = c;
            }
        return t;
    }();
    // Either byte outside A1-FE would index outside the table or into another row.
    if (!IsPairByte(lead) || !IsPairByte(trail)) return 0;
    return table[static_cast<size_t>((lead - 0xA1) * 94 + (trail - 0xA1))];
}

CFontInstance::~CFontInstance() {
    if (m_face != nullptr) FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_fallback != nullptr) FT_Done_Face(static_cast<FT_Face>(m_fallback));
}

std::unique_ptr<CFontInstance> CFontInstance::Load(const std::string& path, int height,
                                                   const std::string& fallbackPath) {
    if (Library() == nullptr || height == 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), path.c_str(), 0, &face) != 0) return nullptr;
    // From here the instance owns the face, so each later null return also closes it through the
    // destructor.
    std::unique_ptr<CFontInstance> font(new CFontInstance);
    font->m_face = face;
    font->m_path = path;
    font->m_fallbackPath = fallbackPath;
    // The em units and the ascender to descender span are divisors below, so neither may be zero.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || face->ascender - face->descender <= 0) return nullptr;
    const double upem = face->units_per_EM;
    const double cell = face->ascender - face->descender;
    double em = 0;
    // With ascender 1900, descender -500 and 2000 units per em, a height of 24 gives em 20, ascent
    // 19, descent 5 and internal leading 4.
    if (height > 0) {
        // A cell height: the face's ascender to descender span fills it.
        em = height * upem / cell;
        font->m_nAscent = static_cast<int>(std::lround(height * face->ascender / cell));
        // Taking the remainder makes ascent and descent add up to exactly the requested height,
        // which two separate roundings might miss.
        font->m_nDescent = height - font->m_nAscent;
    } else {
        em = -height;
        // Both parts round up so the cell does not cut off a fraction: in the same example face,
        // -15 gives 14.25 and 3.75, hence 15 and 4.
        font->m_nAscent = static_cast<int>(std::ceil(em * face->ascender / upem));
        font->m_nDescent = static_cast<int>(std::ceil(em * -face->descender / upem));
    }
    font->m_emSize26 = std::max(1L, std::lround(em * 64));
    // At 72 dpi a point is a pixel, so the 26.6 size is passed on as pixels; em 20 is 1280.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(font->m_emSize26), 72, 72) != 0) return nullptr;
    font->m_nInternalLeading = std::max(0, font->Height() - static_cast<int>(std::lround(em)));
    const double scale = em / upem;
    font->m_nMaxWidth = static_cast<int>(std::lround(face->max_advance_width * scale));
    font->m_nUnderlineOffset = std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
    font->m_nUnderlineThickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
    return font;
}

GlyphImage CFontInstance::Render(char32_t character) {
    return RenderFrom(m_face, FT_Get_Char_Index(static_cast<FT_Face>(m_face), character), &m_path);
}

GlyphImage CFontInstance::RenderFrom(void* faceHandle, unsigned index, const std::string* facePath) {
    GlyphImage glyph;
    auto face = static_cast<FT_Face>(faceHandle);
    // On failure the image stays empty with advance 0, which PairGlyph takes as the sign to draw
    // the box instead.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return glyph;
    glyph.outlineFace = facePath;
    glyph.outlineIndex = index;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // Adding half a pixel before the shift rounds 26.6 to the nearest pixel: 608, or 9.5, becomes
    // 10.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bm.width);
    glyph.rows = static_cast<int>(bm.rows);
    glyph.pitch = (glyph.width + 7) / 8;
    // The next glyph loaded into this face reuses the slot, so the pixels are copied into storage
    // of the image's own.
    glyph.bits.assign(static_cast<size_t>(glyph.pitch) * static_cast<size_t>(glyph.rows), 0);
    const int sourcePitch = std::abs(bm.pitch);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * sourcePitch;
        for (int x = 0; x < glyph.width; ++x) {
            // Grey images (a face without outlines for this size) are
            // thresholded at half coverage.
            const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0
                                                                 : row[x] >= 128;
            // Pixel 10 of a row goes to byte 1, mask 0x20, since the leftmost pixel is the highest
            // bit.
            if (on) glyph.bits[static_cast<size_t>(y) * static_cast<size_t>(glyph.pitch) + static_cast<size_t>(x >> 3)] |=
                    static_cast<uint8_t>(0x80u >> (x & 7));
        }
    }
    return glyph;
}

const GlyphImage& CFontInstance::ByteGlyph(unsigned char byte) {
    std::unique_ptr<GlyphImage>& slot = m_byteGlyphs[byte];
    if (!slot) slot = std::make_unique<GlyphImage>(Render(Windows1252ToUnicode(byte)));
    return *slot;
}

void* CFontInstance::FallbackFace() {
    if (!m_bFallbackTried) {
        // Set before the attempt, so a missing or unusable fallback file is not opened again for
        // every pair.
        m_bFallbackTried = true;
        FT_Face face = nullptr;
        // The same em size as the face it stands in for.  Small Chinese
        // drawn in black and white from outlines loses its thin horizontal
        // strokes, so where the collection has a face with hand-made bitmaps
        // at the sizes of captions and controls (WenQuanYi's "Sharp", face
        // 2), that face is taken, at the whole pixel size its bitmaps have.
        if (!m_fallbackPath.empty() && FileExists(m_fallbackPath) && Library() != nullptr &&
            FT_New_Face(Library(), m_fallbackPath.c_str(), 0, &face) == 0) {
            FT_F26Dot6 size = static_cast<FT_F26Dot6>(m_emSize26);
            FT_Face sharp = nullptr;
            if (face->num_faces > 2 && FT_New_Face(Library(), m_fallbackPath.c_str(), 2, &sharp) == 0) {
                // Rounds to whole pixels while staying in 26.6: 836 (about 13.06) becomes 832,
                // exactly 13.
                const FT_F26Dot6 whole = (size + 32) / 64 * 64;
                bool strike = false;
                // y_ppem is in 26.6 units too, so it compares directly with the rounded size.
                for (int i = 0; i < sharp->num_fixed_sizes; ++i) strike = strike || sharp->available_sizes[i].y_ppem == whole;
                // Just one of the two faces is kept and the other closed here. A sharp face
                // without outlines is passed over because the check below would reject it.
                if (strike && FT_IS_SCALABLE(sharp)) {
                    FT_Done_Face(face);
                    face = sharp;
                    size = whole;
                } else {
                    FT_Done_Face(sharp);
                }
            }
            if (FT_IS_SCALABLE(face) && FT_Set_Char_Size(face, 0, size, 72, 72) == 0) {
                m_fallback = face;
            } else {
                FT_Done_Face(face);
            }
        }
    }
    return m_fallback;
}

// An empty box in a square cell as wide as the em, one pixel inside it.
GlyphImage CFontInstance::ReplacementBox() const {
    GlyphImage box;
    // A damaged face can claim an absurd em for its cell; the box stays
    // within what any real cell could be.
    box.advance = static_cast<int>(std::clamp((m_emSize26 + 32) >> 6, 1L, 2L * kMaxPixelHeight));
    // Em 16 with ascent 15 and descent 4 gives a box 14 wide and 17 high, its top 14 above the
    // baseline. Under 3 pixels either way there is no room for a margin, so the box fills the
    // cell.
    const bool inset = box.advance >= 3 && Height() >= 3;
    box.left = inset ? 1 : 0;
    box.width = box.advance - 2 * box.left;
    box.top = Ascent() - box.left;
    box.rows = std::max(1, Height() - 2 * box.left);
    box.pitch = (box.width + 7) / 8;
    box.bits.assign(static_cast<size_t>(box.pitch) * static_cast<size_t>(box.rows), 0);
    auto set = [&](int x, int y) {
        box.bits[static_cast<size_t>(y) * static_cast<size_t>(box.pitch) + static_cast<size_t>(x >> 3)] |=
            static_cast<uint8_t>(0x80u >> (x & 7));
    };
    for (int x = 0; x < box.width; ++x) {
        set(x, 0);
        set(x, box.rows - 1);
    }
    for (int y = 0; y < box.rows; ++y) {
        set(0, y);
        set(box.width - 1, y);
    }
    return box;
}

const GlyphImage& CFontInstance::PairGlyph(unsigned char lead, unsigned char trail) {
    const auto key = static_cast<uint16_t>(lead << 8 | trail);
    auto it = m_pairGlyphs.find(key);
    if (it != m_pairGlyphs.end()) return it->second;
    GlyphImage glyph;
    bool found = false;
    if (const char32_t c = Gb2312PairToUnicode(lead, trail); c != 0) {
        // FreeType returns index 0 for a character the face lacks, so 0 sends the search on to the
        // fallback.
        if (const FT_UInt own = FT_Get_Char_Index(static_cast<FT_Face>(m_face), c); own != 0) {
            glyph = RenderFrom(m_face, own, &m_path);
            found = true;
        } else if (void* fallback = FallbackFace(); fallback != nullptr) {
            if (const FT_UInt index = FT_Get_Char_Index(static_cast<FT_Face>(fallback), c); index != 0) {
                glyph = RenderFrom(fallback, index, &m_fallbackPath);
                found = true;
            }
        }
    }
    // A glyph that failed to load (advance 0) would make the character vanish.
    if (!found || glyph.advance <= 0) glyph = ReplacementBox();
    // The box is cached like a real glyph. Growth of an unordered_map does not move its elements,
    // so references returned earlier stay good.
    return m_pairGlyphs.emplace(key, std::move(glyph)).first->second;
}

// There is no fallback face or box here: a character the face lacks is rendered as glyph 0, the
// face's own missing-glyph image.
const GlyphImage& CFontInstance::Glyph(char32_t character) {
    auto it = m_glyphs.find(character);
    if (it == m_glyphs.end()) it = m_glyphs.emplace(character, Render(character)).first;
    return it->second;
}

CFontInstance* RealizeFont(const LOGFONT& logFont, int deviceHeight) {
    // Keyed by the resolved files and height, not by the LOGFONT, so different logical fonts that
    // lead to the same file share one instance.
    static std::map<std::tuple<std::string, std::string, int>, std::unique_ptr<CFontInstance>> cache;
    // Runs of text mostly repeat the previous font: remember it and skip
    // the file look-up.
    static struct {
        LOGFONT font;
        int height = 0;
        std::string directory;
        std::string cjkDirectory;
        CFontInstance* instance = nullptr;
    } last;
    // Zero asks for a default, a cell height of 16; Load would refuse it.
    if (deviceHeight == 0) deviceHeight = 16;
    deviceHeight = std::clamp(deviceHeight, -kMaxPixelHeight, kMaxPixelHeight);
    const char* directory = FontDirectory();
    const char* cjkDirectory = CjkFontDirectory();
    // The comparison covers all bytes of the LOGFONT, even those after the name's terminator. A
    // difference there costs only the slower look-up, which still finds the same instance.
    if (last.instance != nullptr && last.height == deviceHeight && last.directory == directory &&
        last.cjkDirectory == cjkDirectory && std::memcmp(&last.font, &logFont, sizeof logFont) == 0)
        return last.instance;

    const auto key = std::make_tuple(FaceFile(logFont), CjkFaceFile(), deviceHeight);
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() >= kMaxInstances) {
            // Destroys all instances at once, along with their glyphs and path strings, so the
            // remembered pointer must be dropped too.
            cache.clear();
            last.instance = nullptr;
        }
        // A face that fails to load is remembered too, so it is not looked
        // for again.
        it = cache.emplace(key, CFontInstance::Load(std::get<0>(key), deviceHeight, std::get<1>(key))).first;
    }
    CFontInstance* result = it->second.get();
    // A null result is not remembered here, since a null instance means nothing is remembered; the
    // map still spares it a second load.
    if (result != nullptr) {
        std::memcpy(&last.font, &logFont, sizeof logFont);
        last.height = deviceHeight;
        last.directory = directory;
        last.cjkDirectory = cjkDirectory;
        last.instance = result;
    }
    return result;
}

// Fonts realised through FreeType at a pixel size, with their rendered
// glyphs cached.  Glyphs are rendered monochrome so text pixels are exact.
//
// Text is GB2312 mixed with Windows-1252 single bytes.  A GB2312 character
// is drawn from the logical font's face when that face has it, else from a
// CJK fallback face at the same em size; when neither has it (or the pair
// is no character at all) an empty box of the character's cell is drawn,
// so the reader sees that something is there.
#ifndef PLATFORM_GDI_SRC_FONT_CACHE_H
#define PLATFORM_GDI_SRC_FONT_CACHE_H

#include <platform/gdi/gdi_defs.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct GlyphImage {
    int width = 0;
    int rows = 0;
    int pitch = 0;  // bytes per row, bit 7 of a byte leftmost
    int left = 0;   // from the pen position to the image's left edge
    int top = 0;    // from the baseline up to the image's top edge
    int advance = 0;
    std::vector<uint8_t> bits;
    // Where the outline of this glyph lives, for output that draws outlines
    // rather than bitmaps (printing): the face file and the glyph's index
    // in it; null for a replacement box, which has no outline.  The path is
    // owned by the font instance.
    const std::string* outlineFace = nullptr;
    unsigned outlineIndex = 0;
};

class CFontInstance {
public:
    ~CFontInstance();
    CFontInstance(const CFontInstance&) = delete;
    CFontInstance& operator=(const CFontInstance&) = delete;

    // height > 0: cell height in pixels; < 0: character (em) height.
    // fallbackPath names the face for GB2312 characters the face lacks; it
    // is opened the first time one is drawn, and may be missing.
    static std::unique_ptr<CFontInstance> Load(const std::string& path, int height,
                                               const std::string& fallbackPath = std::string());

    int Ascent() const { return m_nAscent; }
    int Descent() const { return m_nDescent; }
    int Height() const { return m_nAscent + m_nDescent; }
    int InternalLeading() const { return m_nInternalLeading; }
    int AverageWidth() { return Glyph(U'x').advance; }
    int MaxWidth() const { return m_nMaxWidth; }
    int UnderlineOffset() const { return m_nUnderlineOffset; }
    int UnderlineThickness() const { return m_nUnderlineThickness; }
    // The em size in pixels the glyphs were rendered at.
    double EmPixels() const { return static_cast<double>(m_emSize26) / 64.0; }

    // The glyph of a Windows-1252 byte; owned by the instance.
    const GlyphImage& ByteGlyph(unsigned char byte);
    const GlyphImage& Glyph(char32_t character);
    // The glyph of a GB2312 pair, both bytes 0xA1-0xFE; owned by the
    // instance.
    const GlyphImage& PairGlyph(unsigned char lead, unsigned char trail);

private:
    CFontInstance() = default;
    GlyphImage Render(char32_t character);
    static GlyphImage RenderFrom(void* face, unsigned index, const std::string* facePath);
    GlyphImage ReplacementBox() const;
    void* FallbackFace();

    void* m_face = nullptr;  // FT_Face, kept opaque to spare users FreeType's headers
    void* m_fallback = nullptr;  // FT_Face of fallbackPath once opened
    std::string m_path;
    bool m_bFallbackTried = false;
    std::string m_fallbackPath;
    long m_emSize26 = 0;  // the em size in 26.6 pixels, for the fallback face
    int m_nAscent = 0;
    int m_nDescent = 0;
    int m_nInternalLeading = 0;
    int m_nMaxWidth = 0;
    int m_nUnderlineOffset = 1;
    int m_nUnderlineThickness = 1;
    std::array<std::unique_ptr<GlyphImage>, 256> m_byteGlyphs;
    std::unordered_map<char32_t, GlyphImage> m_glyphs;
    std::unordered_map<uint16_t, GlyphImage> m_pairGlyphs;  // by lead << 8 | trail
};

// The Unicode character of a GB2312 pair (both bytes 0xA1-0xFE), or 0 when
// the pair stands for none.
char32_t Gb2312PairToUnicode(unsigned char lead, unsigned char trail);

// Whether a byte can be either byte of a GB2312 pair.
inline bool IsPairByte(unsigned char byte) { return byte >= 0xA1 && byte <= 0xFE; }

// The instance for a logical font at a device height (pixels, signed as
// lfHeight).  Null when no face file can be loaded.  Owned by the cache;
// valid until the next call.
CFontInstance* RealizeFont(const LOGFONT& logFont, int deviceHeight);

#endif

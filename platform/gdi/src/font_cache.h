// Fonts realised through FreeType at a pixel size, with their rendered
// glyphs cached.  Glyphs are rendered monochrome so text pixels are exact.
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
};

class CFontInstance {
public:
    ~CFontInstance();
    CFontInstance(const CFontInstance&) = delete;
    CFontInstance& operator=(const CFontInstance&) = delete;

    // height > 0: cell height in pixels; < 0: character (em) height.
    static std::unique_ptr<CFontInstance> Load(const std::string& path, int height);

    int Ascent() const { return m_nAscent; }
    int Descent() const { return m_nDescent; }
    int Height() const { return m_nAscent + m_nDescent; }
    int InternalLeading() const { return m_nInternalLeading; }
    int AverageWidth() { return Glyph(U'x').advance; }
    int MaxWidth() const { return m_nMaxWidth; }
    int UnderlineOffset() const { return m_nUnderlineOffset; }
    int UnderlineThickness() const { return m_nUnderlineThickness; }

    // The glyph of a Windows-1252 byte; owned by the instance.
    const GlyphImage& ByteGlyph(unsigned char byte);
    const GlyphImage& Glyph(char32_t character);

private:
    CFontInstance() = default;
    GlyphImage Render(char32_t character);

    void* m_face = nullptr;  // FT_Face, kept opaque to spare users FreeType's headers
    int m_nAscent = 0;
    int m_nDescent = 0;
    int m_nInternalLeading = 0;
    int m_nMaxWidth = 0;
    int m_nUnderlineOffset = 1;
    int m_nUnderlineThickness = 1;
    std::array<std::unique_ptr<GlyphImage>, 256> m_byteGlyphs;
    std::unordered_map<char32_t, GlyphImage> m_glyphs;
};

// The instance for a logical font at a device height (pixels, signed as
// lfHeight).  Null when no face file can be loaded.  Owned by the cache;
// valid until the next call.
CFontInstance* RealizeFont(const LOGFONT& logFont, int deviceHeight);

#endif

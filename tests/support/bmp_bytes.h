// Bitmap files written byte by byte for tests: any depth of 1, 4, 8, 16,
// 24 or 32 bits, the 40-byte or the older 12-byte information header, a
// colour table of any length, and every field overridable so that damaged
// files are as easy to make as sound ones.
#ifndef TESTS_SUPPORT_BMP_BYTES_H
#define TESTS_SUPPORT_BMP_BYTES_H

#include <cstdint>
#include <functional>
#include <vector>

namespace tavrin_test {

struct BmpColour {
    uint8_t red = 0, green = 0, blue = 0;
};

struct BmpLayout {
    int width = 4;
    int height = 2;
    int bitsPerPixel = 24;
    bool coreHeader = false;        // the 12-byte form
    bool fileHeader = true;         // the 14-byte "BM" header
    std::vector<BmpColour> colours; // the colour table, as many entries as given
    uint32_t coloursUsed = 0;       // 40-byte form only
    uint32_t imageSizeField = 0;    // 40-byte form only; 0 lets readers compute it
    uint32_t compression = 0;
    // The pixel at (x, y), y from the top: a colour index for 1 to 8 bits,
    // 0xRRGGBB for 24 and 32 bits, 0x7FFF-style raw for 16 bits.
    std::function<uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
};

inline int BmpRowSize(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// The file's bytes: headers, colour table, rows bottom first.
inline std::vector<uint8_t> EncodeBmp(const BmpLayout& layout) {
    std::vector<uint8_t> out;
    auto put16 = [&out](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFFu);
        put16(v >> 16);
    };
    const int infoSize = layout.coreHeader ? 12 : 40;
    const int entrySize = layout.coreHeader ? 3 : 4;
    const uint32_t tableBytes = static_cast<uint32_t>(layout.colours.size()) * static_cast<uint32_t>(entrySize);
    const int rowSize = BmpRowSize(layout.width, layout.bitsPerPixel);
    const uint32_t imageBytes = static_cast<uint32_t>(rowSize) * static_cast<uint32_t>(layout.height > 0 ? layout.height : 0);
    const uint32_t dataOffset = (layout.fileHeader ? 14u : 0u) + static_cast<uint32_t>(infoSize) + tableBytes;
    if (layout.fileHeader) {
        out.push_back('B');
        out.push_back('M');
        put32(dataOffset + imageBytes);
        put32(0);
        put32(dataOffset);
    }
    put32(static_cast<uint32_t>(infoSize));
    if (layout.coreHeader) {
        put16(static_cast<uint32_t>(layout.width));
        put16(static_cast<uint32_t>(layout.height));
        put16(1);
        put16(static_cast<uint32_t>(layout.bitsPerPixel));
    } else {
        put32(static_cast<uint32_t>(layout.width));
        put32(static_cast<uint32_t>(layout.height));
        put16(1);
        put16(static_cast<uint32_t>(layout.bitsPerPixel));
        put32(layout.compression);
        put32(layout.imageSizeField);
        put32(2835);
        put32(2835);
        put32(layout.coloursUsed);
        put32(0);
    }
    for (const BmpColour& c : layout.colours) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        if (!layout.coreHeader) out.push_back(0);
    }
    for (int row = layout.height - 1; row >= 0; --row) {
        std::vector<uint8_t> bytes(static_cast<size_t>(rowSize), 0);
        for (int x = 0; x < layout.width; ++x) {
            const uint32_t v = layout.pixel(x, row);
            const int bits = layout.bitsPerPixel;
            if (bits < 8) {
                const int bit = x * bits;
                const int shift = 8 - bits - (bit % 8);
                bytes[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>((v & ((1u << bits) - 1u)) << shift);
            } else if (bits == 8) {
                bytes[static_cast<size_t>(x)] = static_cast<uint8_t>(v);
            } else if (bits == 16) {
                bytes[static_cast<size_t>(x) * 2] = static_cast<uint8_t>(v);
                bytes[static_cast<size_t>(x) * 2 + 1] = static_cast<uint8_t>(v >> 8);
            } else {
                const size_t at = static_cast<size_t>(x) * static_cast<size_t>(bits / 8);
                bytes[at] = static_cast<uint8_t>(v);               // blue
                bytes[at + 1] = static_cast<uint8_t>(v >> 8);      // green
                bytes[at + 2] = static_cast<uint8_t>(v >> 16);     // red
            }
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// A plain 24-bit picture of one colour.
inline std::vector<uint8_t> SolidBmp(int width, int height, BmpColour colour) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bitsPerPixel = 24;
    const uint32_t rgb = (static_cast<uint32_t>(colour.red) << 16) | (static_cast<uint32_t>(colour.green) << 8) | colour.blue;
    layout.pixel = [rgb](int, int) { return rgb; };
    return EncodeBmp(layout);
}

}  // namespace tavrin_test

#endif

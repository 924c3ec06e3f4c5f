#include "shell/content_pictures.h"

#include <array>
#include <cstdint>

namespace {

// The sixteen colours of the strip's palette (the usual 16-colour set).
enum Ink : BYTE {
    kBlack = 0, kMaroon = 1, kGreen = 2, kOlive = 3, kNavy = 4, kPurple = 5, kTeal = 6, kSilver = 7,
    kGrey = 8, kRed = 9, kLime = 10, kYellow = 11, kBlue = 12, kFuchsia = 13, kAqua = 14, kWhite = 15,
};
constexpr std::array<std::array<BYTE, 3>, 16> kPalette{{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

constexpr int kWidth = kStatePictureSize * kStatePictureCount;
constexpr int kHeight = kStatePictureSize;

// Paints palette indexes into the strip, one picture cell at a time; the
// coordinates are those of the cell (0..15), top row first.
class CStripPainter {
public:
    CStripPainter() { m_pixels.fill(kWhite); }
    void Cell(int offset) { m_nCell = offset; }
    void Dot(int x, int y, BYTE ink) {
        if (x < 0 || x >= kStatePictureSize || y < 0 || y >= kHeight) return;
        m_pixels[static_cast<size_t>(y * kWidth + m_nCell + x)] = ink;
    }
    void Fill(int left, int top, int right, int bottom, BYTE ink) {  // inclusive corners
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) Dot(x, y, ink);
    }
    void Frame(int left, int top, int right, int bottom, BYTE ink) {
        for (int x = left; x <= right; ++x) {
            Dot(x, top, ink);
            Dot(x, bottom, ink);
        }
        for (int y = top; y <= bottom; ++y) {
            Dot(left, y, ink);
            Dot(right, y, ink);
        }
    }
    BYTE At(int x, int y) const { return m_pixels[static_cast<size_t>(y * kWidth + x)]; }

private:
    std::array<BYTE, static_cast<size_t>(kWidth * kHeight)> m_pixels{};
    int m_nCell = 0;
};

// A sheet with text lines: a topic without sub-entries.
void DrawPage(CStripPainter& p, BYTE paper, BYTE lines) {
    p.Fill(3, 1, 12, 14, paper);
    p.Frame(3, 1, 12, 14, kBlack);
    for (int y = 4; y <= 12; y += 2) p.Fill(5, y, 10, y, lines);
}

// A folder: a heading without a topic of its own.
void DrawClosedFolder(CStripPainter& p, BYTE body, BYTE edge) {
    p.Fill(1, 3, 6, 4, body);
    p.Frame(1, 3, 6, 5, edge);
    p.Fill(1, 5, 14, 13, body);
    p.Frame(1, 5, 14, 13, edge);
}
void DrawOpenFolder(CStripPainter& p, BYTE body, BYTE edge) {
    p.Frame(1, 3, 6, 5, edge);
    p.Fill(2, 6, 13, 12, kSilver);
    p.Frame(1, 5, 13, 13, edge);
    // The front flap, leaning right.
    for (int y = 8; y <= 13; ++y) {
        const int shift = 13 - y;
        p.Fill(2 + shift, y, 14 + shift / 2, y, body);
        p.Dot(1 + shift, y, edge);
    }
    p.Fill(1, 13, 14, 13, edge);
}

// A book: a topic that has sub-entries.
void DrawClosedBook(CStripPainter& p, BYTE cover, BYTE spine) {
    p.Fill(3, 1, 12, 14, cover);
    p.Fill(3, 1, 4, 14, spine);
    p.Fill(12, 2, 12, 13, kWhite);
    p.Frame(3, 1, 12, 14, kBlack);
    p.Fill(6, 4, 10, 5, kWhite);
}
void DrawOpenBook(CStripPainter& p, BYTE paper, BYTE edge) {
    p.Fill(1, 3, 14, 13, paper);
    p.Frame(1, 3, 7, 13, edge);
    p.Frame(8, 3, 14, 13, edge);
    for (int y = 5; y <= 11; y += 2) {
        p.Fill(3, y, 6, y, kGrey);
        p.Fill(9, y, 12, y, kGrey);
    }
}

void AppendWord(std::vector<BYTE>& out, uint16_t value) {
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>(value >> 8));
}
void AppendLong(std::vector<BYTE>& out, uint32_t value) {
    AppendWord(out, static_cast<uint16_t>(value & 0xFFFF));
    AppendWord(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace

std::vector<BYTE> MakeContentStatePicturesDib() {
    CStripPainter p;
    // Offset 0 stays blank: no row uses it.
    p.Cell(kPicTopic);
    DrawPage(p, kWhite, kGrey);
    p.Cell(kPicTopicCurrent);
    DrawPage(p, kYellow, kRed);
    p.Cell(kPicHeadingClosedCurrent);
    DrawClosedFolder(p, kRed, kMaroon);
    p.Cell(kPicHeadingOpen);
    DrawOpenFolder(p, kYellow, kOlive);
    p.Cell(kPicHeadingClosed);
    DrawClosedFolder(p, kYellow, kOlive);
    p.Cell(kPicBranchClosed);
    DrawClosedBook(p, kBlue, kNavy);
    p.Cell(kPicBranchOpen);
    DrawOpenBook(p, kWhite, kNavy);
    p.Cell(kPicBranchClosedCurrent);
    DrawClosedBook(p, kRed, kMaroon);
    p.Cell(kPicBranchOpenCurrent);
    DrawOpenBook(p, kYellow, kMaroon);

    constexpr uint32_t kRowBytes = kWidth / 2;  // 4 bits a pixel; 80 is already a multiple of 4
    static_assert(kRowBytes % 4 == 0);
    std::vector<BYTE> dib;
    dib.reserve(40 + 64 + kRowBytes * kHeight);
    AppendLong(dib, 40);                    // header size
    AppendLong(dib, kWidth);
    AppendLong(dib, kHeight);               // positive: bottom-up rows
    AppendWord(dib, 1);                     // planes
    AppendWord(dib, 4);                     // bits per pixel
    AppendLong(dib, 0);                     // no compression
    AppendLong(dib, kRowBytes * kHeight);   // image size
    AppendLong(dib, 0);                     // pixels per metre, x and y: unspecified
    AppendLong(dib, 0);
    AppendLong(dib, 16);                    // colours used
    AppendLong(dib, 0);                     // all important
    for (const auto& rgb : kPalette) {      // blue, green, red, reserved
        dib.push_back(rgb[2]);
        dib.push_back(rgb[1]);
        dib.push_back(rgb[0]);
        dib.push_back(0);
    }
    for (int y = kHeight - 1; y >= 0; --y)
        for (int x = 0; x < kWidth; x += 2)
            dib.push_back(static_cast<BYTE>((p.At(x, y) << 4) | p.At(x + 1, y)));
    return dib;
}

// The reader's pictures, drawn by code: the toolbar strip of resource 2
// (26 images of 16 x 16 pixels side by side on the button-face grey) and
// the program's icon (32 x 32, with its transparency mask).  Each is a
// packed 24-bit device-independent bitmap, ready to be registered.
//
// The canvas they are drawn on is shared with the other drawn pictures
// (button_pictures.h), and packs either as 24 bits or as 16 colours.
#ifndef READER_RESOURCES_RESOURCE_PICTURES_H
#define READER_RESOURCES_RESOURCE_PICTURES_H

#include <platform/types.h>

#include <vector>

namespace tavrin_res {

struct Rgb {
    BYTE r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The 16 colours of the standard VGA palette, in the order of the display
// driver's colour table (black, the eight dark ones, light grey ... white).
inline constexpr Rgb kVgaPalette[16] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// The index of the VGA colour nearest to colour (the first of equals).
int NearestVgaIndex(Rgb colour);

// A picture of cells, each cellWidth wide; drawing is in a cell's own
// coordinates and clipped to the cell.
class Canvas {
public:
    // Drawing coordinates are shifted by (originX, originY): the toolbar's
    // images are drawn on a 20 x 18 grid and keep its middle.
    Canvas(int cellWidth, int cells, int height, Rgb background, int originX = 0, int originY = 0);

    void Box(int cell, int left, int top, int right, int bottom, Rgb colour);
    void Frame(int cell, int left, int top, int right, int bottom, Rgb colour);
    // A filled triangle pointing left (dir -1) or right (dir 1) with its tip
    // at (tipX, midY) and the given half height.
    void Arrow(int cell, int tipX, int midY, int half, int dir, Rgb colour);
    void Line(int cell, int x0, int y0, int x1, int y1, Rgb colour);
    Rgb At(int x, int y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // A packed device-independent bitmap (information header, colour
    // table, rows bottom-up): 24 bits per pixel without a colour table, or
    // 4 bits with the VGA palette, each pixel its nearest VGA colour.
    std::vector<BYTE> Packed() const;
    std::vector<BYTE> PackedVga16() const;

private:
    void Put(int cell, int x, int y, Rgb colour);

    int m_originX;
    int m_originY;
    int m_cellWidth;
    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

// Images by index, as the toolbar slots use them.
enum ToolbarImage {
    kImgOpen = 0,
    kImgCopy = 4,
    kImgPrint = 6,
    kImgHelp = 7,
    kImgContentOnly = 9,
    kImgBothPanes = 10,
    kImgTopicOnly = 11,
    kImgSearchGlobal = 13,
    kImgBookmarkList = 14,
    kImgSearchIndex = 15,
    kImgHistory = 16,
    kImgSetBookmark = 17,
    kImgPrevious = 18,
    kImgNext = 20,
    kImgAbout = 25,
};

std::vector<BYTE> MakeToolbarStripDib();
std::vector<BYTE> MakeIconDib();
// The icon's mask: 1 bits are transparent; rows of 4 bytes (CreateBitmap's
// monochrome layout for 32 pixels), top row first.
std::vector<BYTE> MakeIconMaskBits();

}  // namespace tavrin_res

#endif

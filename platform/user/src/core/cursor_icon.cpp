// Cursors and icons.  The built-in cursor shapes are drawn here as 32 x 32
// masks; programs add their own as resources or with CreateCursor.
#include "window_internal.h"

#include <platform/user/resources.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>

namespace {

// Holds cursors and icons in one table and hands out the address of each object as its handle.
// Cursors are kept as a pair of bit masks, either drawn on a ShapeCanvas at first use, registered
// as a resource or copied from the caller; icons are kept as a pair of bitmaps. Handles are looked
// up by comparing addresses, and objects stay in the table until exit, so a handle once given out
// remains valid.
struct CursorObject {
    CursorImage image;
};

// Refers to its two bitmaps by handle. Only when owned is set does the table delete them at exit;
// for other icons the bitmaps stay with whoever passed them in and must outlive the icon's use.
struct IconObject {
    HBITMAP colour = nullptr;
    HBITMAP mask = nullptr;  // 1 = transparent
    bool owned = false;
};

// The two deques own the objects, while the maps and applicationIcon only point into them.
// Removing an object from a deque would leave those pointers, and the handles programs hold,
// dangling.
struct CursorTable {
    ~CursorTable() {
        for (const auto& icon : icons) {
            if (!icon->owned) continue;
            DeleteObject(icon->colour);
            DeleteObject(icon->mask);
        }
    }
    std::deque<std::unique_ptr<CursorObject>> cursors;
    std::map<uintptr_t, CursorObject*> builtIn;
    std::map<UINT, CursorObject*> resources;
    std::deque<std::unique_ptr<IconObject>> icons;
    std::map<UINT, IconObject*> iconResources;
    IconObject* applicationIcon = nullptr;
};

CursorTable& Table() {
    // The table deletes the bitmaps it made at exit, so the graphics
    // layer's object table must be the older static: touch it first.
    static const bool gdiReady = (DeleteObject(CreateBitmap(1, 1, 1, 1, nullptr)), true);
    static CursorTable table;
    (void)gdiReady;
    return table;
}

// A shape drawn on a 32 x 32 grid: white parts get a black outline
// automatically; inverting parts show on any background.
class ShapeCanvas {
public:
    // kNone is 0, so the zero-filled grid starts out empty.
    enum Cell : uint8_t { kNone, kWhite, kBlack, kInvert };
    void White(int x, int y) { Set(x, y, kWhite); }
    void Invert(int x, int y) { Set(x, y, kInvert); }
    void WhiteLine(int x0, int y0, int x1, int y1) {
        // Stepping along the longer axis leaves no gaps. From (5,16) to (9,24) there are 8 steps,
        // and step 4 lands on (7,20). A single point has 0 steps, which the tests below keep out
        // of the division.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const int x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
            const int y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
            White(x, y);
        }
    }
    // The right and bottom edges are left out: (14, 6, 17, 28) fills columns 14 to 16 and rows 6
    // to 27.
    void WhiteRect(int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) White(x, y);
    }
    CursorImage Finish(int hotX, int hotY) {
        // The outline: every empty cell next to a white one.
        std::array<std::array<Cell, 32>, 32> out = m_cells;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Only empty cells may turn black, so white and inverting cells keep their kind.
                // Diagonal neighbours count as well, and neighbours off the grid are skipped.
                if (m_cells[y][x] != kNone) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < 32 && ny < 32 && m_cells[ny][nx] == kWhite) out[y][x] = kBlack;
                    }
            }
        CursorImage image;
        image.width = image.height = 32;
        image.hotX = hotX;
        image.hotY = hotY;
        // AND 1 with XOR 0 leaves the screen as it is, which suits empty cells. Below, white
        // becomes 0 and 1, black 0 and 0, and inverting 1 and 1.
        image.andMask.assign(32 * 4, 0xFF);
        image.xorMask.assign(32 * 4, 0x00);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Each row takes 4 bytes, with the leftmost pixel in the top bit. Cell x = 15, y =
                // 4 is byte 17, bit 0x01.
                const size_t byte = static_cast<size_t>(y * 4 + x / 8);
                const auto bit = static_cast<BYTE>(0x80u >> (x % 8));
                const Cell c = out[y][x];
                if (c == kWhite || c == kBlack) image.andMask[byte] = static_cast<BYTE>(image.andMask[byte] & ~bit);
                if (c == kWhite || c == kInvert) image.xorMask[byte] = static_cast<BYTE>(image.xorMask[byte] | bit);
            }
        return image;
    }

private:
    void Set(int x, int y, Cell c) {
        // Cells off the grid are dropped, so a shape may run over the edge.
        if (x >= 0 && y >= 0 && x < 32 && y < 32) m_cells[y][x] = c;
    }
    std::array<std::array<Cell, 32>, 32> m_cells{};
};

void DoubleArrow(ShapeCanvas& s, int x0, int y0, int x1, int y1) {
    s.WhiteLine(x0, y0, x1, y1);
    // Heads: short strokes back from each end, at right angles to each other.
    const int dx = (x1 > x0) - (x1 < x0);
    // dx and dy are each -1, 0 or 1, the direction from the first end to the second.
    const int dy = (y1 > y0) - (y1 < y0);
    for (int i = 1; i <= 3; ++i) {
        // Each stroke lies i cells in from the end and reaches i cells to both sides, so the head
        // widens inwards. For (4,15) to (27,15), i = 3 draws (7,18) to (7,12) here and (24,18) to
        // (24,12) at the other end.
        s.WhiteLine(x0 + dx * i - dy * i, y0 + dy * i + dx * i, x0 + dx * i + dy * i, y0 + dy * i - dx * i);
        s.WhiteLine(x1 - dx * i - dy * i, y1 - dy * i + dx * i, x1 - dx * i + dy * i, y1 - dy * i - dx * i);
    }
}

// An id without a case of its own gets the arrow. Of the ids IsBuiltInCursorId accepts, these are
// 32512 and 32647.
CursorImage DrawBuiltIn(WORD id) {
    ShapeCanvas s;
    switch (id) {
    case 32513: {  // I-beam
        for (int y = 5; y <= 26; ++y) s.Invert(15, y);
        for (int x = 12; x <= 18; ++x) {
            // Rows 4 and 27 stay empty at column 15, so the end strokes part around the stem.
            if (x == 15) continue;
            s.Invert(x, 4);
            s.Invert(x, 27);
        }
        return s.Finish(15, 15);
    }
    case 32514: {  // hourglass
        s.WhiteRect(8, 3, 24, 5);
        s.WhiteRect(8, 27, 24, 29);
        // The half width shrinks by one cell every two rows: row 5 fills columns 9 to 22, row 15
        // columns 14 to 17. The next loop mirrors this downwards.
        for (int y = 5; y < 16; ++y) s.WhiteRect(9 + (y - 5) / 2, y, 23 - (y - 5) / 2, y + 1);
        for (int y = 16; y < 27; ++y) s.WhiteRect(9 + (26 - y) / 2, y, 23 - (26 - y) / 2, y + 1);
        return s.Finish(15, 15);
    }
    case 32515: {  // cross
        for (int i = 0; i < 32; ++i) {
            // The centre cell stays empty, so the pixel under the hot spot remains visible.
            if (i == 15) continue;
            s.Invert(15, i);
            s.Invert(i, 15);
        }
        return s.Finish(15, 15);
    }
    case 32516: {  // up arrow
        s.WhiteRect(14, 6, 17, 28);
        // The head grows from one cell at (15,1), the hot spot, to columns 9 to 21 in row 7.
        for (int i = 0; i < 7; ++i) s.WhiteRect(15 - i, 1 + i, 16 + i, 2 + i);
        return s.Finish(15, 1);
    }
    case 32642: DoubleArrow(s, 6, 6, 25, 25); return s.Finish(15, 15);
    case 32643: DoubleArrow(s, 25, 6, 6, 25); return s.Finish(15, 15);
    case 32644: DoubleArrow(s, 4, 15, 27, 15); return s.Finish(15, 15);
    case 32645: DoubleArrow(s, 15, 4, 15, 27); return s.Finish(15, 15);
    case 32646:
        DoubleArrow(s, 4, 15, 27, 15);
        DoubleArrow(s, 15, 4, 15, 27);
        return s.Finish(15, 15);
    case 32648: {  // no entry: a ring with a bar
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Squared distances avoid a square root. Cells from 81 to 144 belong to the ring:
                // (25,15) gives 100 and is drawn.
                const int d = (x - 15) * (x - 15) + (y - 15) * (y - 15);
                if (d <= 12 * 12 && d >= 9 * 9) s.White(x, y);
            }
        s.WhiteLine(8, 8, 22, 22);
        // A second line one column to the right makes the bar two cells wide.
        s.WhiteLine(9, 8, 23, 22);
        return s.Finish(15, 15);
    }
    case 32649: {  // hand: a pointing finger over a palm
        s.WhiteRect(10, 2, 14, 16);
        s.WhiteRect(10, 12, 23, 24);
        s.WhiteRect(12, 24, 21, 28);
        return s.Finish(11, 2);
    }
    default: {  // arrow
        // Row y gets y * 10 / 15 + 1 cells: 1 at the tip, 11 in the last row. The shift by 1
        // leaves room for the outline and puts the tip on the hot spot (1,1).
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x <= y * 10 / 15; ++x) s.White(x + 1, y + 1);
        s.WhiteLine(5, 16, 9, 24);
        s.WhiteLine(6, 16, 10, 24);
        s.WhiteLine(7, 16, 11, 23);
        return s.Finish(1, 1);
    }
    }
}

HCURSOR AsHandle(CursorObject* c) { return reinterpret_cast<HCURSOR>(c); }

CursorObject* FromHandle(HCURSOR h) {
    // Addresses are compared without following the handle, so a foreign or null handle simply
    // finds nothing.
    for (const auto& c : Table().cursors)
        if (AsHandle(c.get()) == h) return c.get();
    return nullptr;
}

CursorObject* NewCursor(CursorImage image) {
    auto object = std::make_unique<CursorObject>();
    object->image = std::move(image);
    // The object itself does not move when the deque grows or takes over the pointer, so raw can
    // serve as a lasting handle.
    CursorObject* raw = object.get();
    Table().cursors.push_back(std::move(object));
    return raw;
}

bool IsBuiltInCursorId(WORD id) { return (id >= 32512 && id <= 32516) || (id >= 32642 && id <= 32649); }

IconObject* FindIcon(HICON icon) {
    for (const auto& i : Table().icons)
        if (reinterpret_cast<HICON>(i.get()) == icon) return i.get();
    return nullptr;
}

IconObject* ApplicationIcon() {
    CursorTable& t = Table();
    // Built on the first request and shared afterwards.
    if (t.applicationIcon != nullptr) return t.applicationIcon;
    // A framed window picture, 32 x 32.
    std::vector<uint32_t> pixels(32 * 32, 0x00FFFFFFu);
    std::vector<BYTE> mask(32 * 4, 0x00);
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x) {
            const bool edge = x == 2 || y == 2 || x == 29 || y == 29;
            const bool title = y < 8;
            // The edge is tested first, so row 2 is border and the title colour fills rows 3 to 7
            // only.
            pixels[static_cast<size_t>(y * 32 + x)] = edge ? 0x00000000u : title ? 0x00800000u : 0x00FFFFFFu;
        }
    // Sets the mask bits of the two-pixel margin, leaving a 28 x 28 picture opaque.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (x < 2 || y < 2 || x >= 30 || y >= 30)
                mask[static_cast<size_t>(y * 4 + x / 8)] = static_cast<BYTE>(mask[static_cast<size_t>(y * 4 + x / 8)] | (0x80u >> (x % 8)));
    auto icon = std::make_unique<IconObject>();
    icon->colour = CreateBitmap(32, 32, 1, 32, pixels.data());
    icon->mask = CreateBitmap(32, 32, 1, 1, mask.data());
    icon->owned = true;
    t.applicationIcon = icon.get();
    t.icons.push_back(std::move(icon));
    return t.applicationIcon;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr || !IS_INTRESOURCE(name)) return nullptr;
    const WORD id = RESOURCE_ID(name);
    CursorTable& t = Table();
    // With an instance, the program's own cursors come first and the built-in ones are the
    // fallback. Without one, a built-in id skips the program's table, so a resource with the same
    // number cannot replace the system shape.
    if (instance != nullptr || !IsBuiltInCursorId(id)) {
        auto it = t.resources.find(id);
        if (it != t.resources.end()) return AsHandle(it->second);
        if (!IsBuiltInCursorId(id)) return nullptr;
    }
    auto it = t.builtIn.find(id);
    if (it != t.builtIn.end()) return AsHandle(it->second);
    CursorObject* cursor = NewCursor(DrawBuiltIn(id));
    // Remembered so that later loads return the same handle instead of adding another object.
    t.builtIn.emplace(id, cursor);
    return AsHandle(cursor);
}

void RegisterCursorResource(UINT id, int hotX, int hotY, std::vector<BYTE> andMask, std::vector<BYTE> xorMask) {
    CursorImage image;
    image.width = image.height = 32;
    image.hotX = hotX;
    image.hotY = hotY;
    // A short mask is filled up with transparent pixels, AND 1 and XOR 0, and a long one is cut to
    // 128 bytes.
    andMask.resize(32 * 4, 0xFF);
    xorMask.resize(32 * 4, 0x00);
    image.andMask = std::move(andMask);
    image.xorMask = std::move(xorMask);
    // Registering an id again redirects later loads only. The earlier cursor stays in the table,
    // and its handles keep working.
    Table().resources[id] = NewCursor(std::move(image));
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andMask, const void* xorMask) {
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || andMask == nullptr || xorMask == nullptr)
        return nullptr;
    // Rows are padded to whole 16-bit words: a width of 17 gives 4 bytes, a width of 16 gives 2.
    // Both masks must supply stride * height bytes, because that many are copied from each.
    const size_t stride = static_cast<size_t>((width + 15) / 16 * 2);
    const size_t size = stride * static_cast<size_t>(height);
    CursorImage image;
    image.width = width;
    image.height = height;
    image.hotX = hotX;
    image.hotY = hotY;
    const auto* a = static_cast<const BYTE*>(andMask);
    const auto* x = static_cast<const BYTE*>(xorMask);
    image.andMask.assign(a, a + size);
    image.xorMask.assign(x, x + size);
    return AsHandle(NewCursor(std::move(image)));
}

bool GetCursorImage(HCURSOR cursor, CursorImage* image) {
    CursorObject* c = FromHandle(cursor);
    if (c == nullptr || image == nullptr) return false;
    *image = c->image;
    return true;
}

void RegisterIconResource(UINT id, HBITMAP colour, HBITMAP mask) {
    auto icon = std::make_unique<IconObject>();
    icon->colour = colour;
    // owned stays false, so these bitmaps are not deleted with the table.
    icon->mask = mask;
    Table().iconResources[id] = icon.get();
    Table().icons.push_back(std::move(icon));
}

HICON LoadIcon(HINSTANCE, LPCSTR name) {
    if (name == nullptr || !IS_INTRESOURCE(name)) return nullptr;
    const WORD id = RESOURCE_ID(name);
    CursorTable& t = Table();
    auto it = t.iconResources.find(id);
    // A registered icon wins over the built-in picture, even for the application icon's id.
    if (it != t.iconResources.end()) return reinterpret_cast<HICON>(it->second);
    if (id == RESOURCE_ID(IDI_APPLICATION)) return reinterpret_cast<HICON>(ApplicationIcon());
    return nullptr;
}

HICON CreateIconFromBitmap(HBITMAP colour, HBITMAP mask) {
    // Only the colour bitmap is required. When DrawIcon gets no surface for the mask, it draws
    // every pixel.
    if (GetBitmapSurface(colour) == nullptr) return nullptr;
    auto icon = std::make_unique<IconObject>();
    icon->colour = colour;
    icon->mask = mask;
    HICON handle = reinterpret_cast<HICON>(icon.get());
    Table().icons.push_back(std::move(icon));
    return handle;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    IconObject* i = FindIcon(icon);
    if (i == nullptr) return FALSE;
    const CSurface* colour = GetBitmapSurface(i->colour);
    if (colour == nullptr) return FALSE;
    const CSurface* mask = GetBitmapSurface(i->mask);
    for (int row = 0; row < colour->Height(); ++row)
        for (int col = 0; col < colour->Width(); ++col) {
            // White in the mask means transparent. Where the mask is smaller than the picture, the
            // pixels outside it count as opaque.
            const bool transparent = mask != nullptr && mask->Contains(col, row) && mask->Pixel(col, row) == 0x00FFFFFFu;
            if (!transparent) SetPixel(hdc, x + col, y + row, colour->Pixel(col, row));
        }
    return TRUE;
}

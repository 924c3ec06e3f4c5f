#include "button_pictures.h"

#include "resource_pictures.h"

#include <platform/user/resources.h>

namespace tavrin_res {

namespace {

constexpr Rgb kBlack = kVgaPalette[0];
constexpr Rgb kDarkRed = kVgaPalette[1];
constexpr Rgb kDarkGreen = kVgaPalette[2];
constexpr Rgb kNavy = kVgaPalette[4];
constexpr Rgb kFace = kVgaPalette[7];
constexpr Rgb kShadow = kVgaPalette[8];
constexpr Rgb kGreen = kVgaPalette[10];
constexpr Rgb kYellow = kVgaPalette[11];
constexpr Rgb kCyan = kVgaPalette[14];
constexpr Rgb kWhite = kVgaPalette[15];

constexpr int kW = kMediaButtonWidth;
constexpr int kH = kMediaButtonHeight;

// The raised face: white along the top and left, black along the bottom
// and right with a grey shadow inside it, as the system draws a button that
// stands out of the page.
void RaisedFace(Canvas& c) {
    c.Box(0, 0, 0, kW, 1, kWhite);
    c.Box(0, 0, 0, 1, kH, kWhite);
    c.Box(0, 0, kH - 1, kW, kH, kBlack);
    c.Box(0, kW - 1, 0, kW, kH, kBlack);
    c.Box(0, 1, kH - 2, kW - 1, kH - 1, kShadow);
    c.Box(0, kW - 2, 1, kW - 1, kH - 1, kShadow);
}

// A round blob of radius r about (cx, cy), made of rows.
void Disc(Canvas& c, int cx, int cy, int r, Rgb colour) {
    for (int dy = -r; dy <= r; ++dy) {
        int half = 0;
        while ((half + 1) * (half + 1) + dy * dy <= r * r) ++half;
        c.Box(0, cx - half, cy + dy, cx + half + 1, cy + dy + 1, colour);
    }
}

void Loudspeaker(Canvas& c) {
    // The magnet box and the cone opening to the right.
    c.Box(0, 12, 8, 16, 13, kBlack);
    for (int d = 0; d < 5; ++d) c.Box(0, 16 + d, 7 - d, 17 + d, 14 + d, kBlack);
    // Three sound waves.
    for (int wave = 0; wave < 3; ++wave) {
        const int x = 23 + wave * 3;
        const int reach = 2 + wave;
        c.Line(0, x, 10 - reach, x + 1, 10 - reach + 1, kNavy);
        c.Box(0, x + 1, 10 - reach + 1, x + 2, 10 + reach, kNavy);
        c.Line(0, x + 1, 10 + reach - 1, x, 10 + reach, kNavy);
    }
}

void FilmCamera(Canvas& c) {
    // Two reels on top of the body, the body, and the lens to the right.
    Disc(c, 14, 6, 3, kBlack);
    Disc(c, 21, 6, 3, kBlack);
    c.Box(0, 14, 6, 15, 7, kFace);
    c.Box(0, 21, 6, 22, 7, kFace);
    c.Box(0, 11, 9, 25, 16, kBlack);
    c.Box(0, 12, 10, 24, 15, kShadow);
    for (int d = 0; d < 4; ++d) c.Box(0, 25 + d, 11 - d, 26 + d, 14 + d, kBlack);
    c.Box(0, 13, 11, 15, 13, kDarkRed);
}

void Landscape(Canvas& c) {
    // A framed picture: sky, sun, two green hills.
    c.Box(0, 11, 3, 29, 17, kCyan);
    Disc(c, 24, 7, 2, kYellow);
    for (int x = 12; x < 28; ++x) {
        const int near = x - 16 < 0 ? 16 - x : x - 16;
        const int far = x - 23 < 0 ? 23 - x : x - 23;
        c.Box(0, x, 16 - (6 - near > 0 ? 6 - near : 0) - 1, x + 1, 16, kDarkGreen);
        c.Box(0, x, 16 - (4 - far > 0 ? 4 - far : 0), x + 1, 16, kGreen);
    }
    c.Frame(0, 10, 2, 30, 18, kBlack);
}

}  // namespace

std::vector<BYTE> MakeMediaButtonDib(MediaButton button, bool pressed) {
    if (pressed) return Canvas(kW, 1, kH, kNavy).PackedVga16();
    Canvas c(kW, 1, kH, kFace);
    RaisedFace(c);
    switch (button) {
    case MediaButton::Sound: Loudspeaker(c); break;
    case MediaButton::Clip: FilmCamera(c); break;
    case MediaButton::Other: Landscape(c); break;
    }
    return c.PackedVga16();
}

void RegisterButtonPictures() {
    struct Entry {
        const char* name;
        MediaButton button;
        bool pressed;
    };
    static constexpr Entry kEntries[] = {
        {"BTN1_0", MediaButton::Sound, false}, {"BTN1_1", MediaButton::Sound, true},
        {"BTN2_0", MediaButton::Clip, false},  {"BTN2_1", MediaButton::Clip, true},
        {"BTN3_0", MediaButton::Other, false}, {"BTN3_1", MediaButton::Other, true},
    };
    for (const Entry& e : kEntries) RegisterBitmapResource(e.name, MakeMediaButtonDib(e.button, e.pressed));
}

}  // namespace tavrin_res

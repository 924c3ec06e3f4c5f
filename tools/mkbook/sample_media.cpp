#include "sample_media.h"

#include "avi_writer.h"
#include "bmp_writer.h"
#include "wav_writer.h"

#include <cmath>

namespace mkmedia {
namespace {

constexpr Rgb kNight{16, 24, 64};
constexpr Rgb kMoon{250, 236, 160};
constexpr Rgb kMountain{40, 56, 48};
constexpr Rgb kSky{150, 200, 235};
constexpr Rgb kWater{40, 110, 170};
constexpr Rgb kBoat{110, 70, 30};
constexpr Rgb kWhite{255, 255, 255};

int Ridge(int x, double scale, double phase, int base) {
    return base - static_cast<int>(scale * (std::sin(x * 0.05 + phase) + 0.6 * std::sin(x * 0.13 + 2 * phase)));
}

std::vector<uint8_t> Moon() {
    CImage image(160, 100, kNight);
    for (int i = 0; i < 40; ++i) image.Set((i * 37) % 160, (i * 23) % 50, kWhite);
    image.FillCircle(118, 28, 16, kMoon);
    image.FillBelow([](int x) { return Ridge(x, 10, 0.5, 72); }, kMountain);
    return EncodeBmp(image);
}

std::vector<uint8_t> River() {
    CImage image(160, 100, kSky);
    image.FillBelow([](int x) { return Ridge(x, 12, 1.7, 52); }, Rgb{90, 120, 90});
    image.FillRect(0, 62, 160, 100, kWater);
    image.FillRect(60, 70, 100, 76, kBoat);
    image.FillRect(78, 46, 80, 70, kBoat);
    image.FillRect(80, 48, 96, 66, kWhite);
    return EncodeBmp(image);
}

// Left panel and right panel; the sample book lays a 2 x 1 grid over it.
std::vector<uint8_t> Map() {
    CImage image(120, 60, kWhite);
    image.FillRect(2, 2, 58, 58, kNight);
    image.FillCircle(30, 30, 14, kMoon);
    image.FillRect(62, 2, 118, 58, kSky);
    image.FillRect(62, 36, 118, 58, kWater);
    return EncodeBmp(image);
}

std::vector<uint8_t> Fires() {
    CImage image(32, 32, Rgb{0, 0, 0});
    image.FillCircle(16, 20, 10, Rgb{230, 80, 20});
    image.FillCircle(16, 14, 7, Rgb{250, 170, 30});
    image.FillCircle(16, 10, 3, Rgb{255, 240, 120});
    return EncodeBmp(image);
}

// A wallpaper of pale paper with faint fibres, as large as a big window:
// the reader draws it once behind the text, untiled, scrolling with it, so
// it must stay light enough to read black text on.
std::vector<uint8_t> Paper() {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 960;
    CImage image(kWidth, kHeight, Rgb{248, 242, 226});
    for (int i = 0; i < 27000; ++i) {
        const int x = (i * 41 + 7) % kWidth, y = (i * 29 + 3 + i / kWidth * 17) % kHeight, length = 3 + i % 5;
        for (int k = 0; k < length; ++k) image.Set((x + k) % kWidth, (y + k / 2) % kHeight, Rgb{232, 224, 204});
    }
    return EncodeBmp(image);
}

// A branch of plum blossom against a grey winter sky.
std::vector<uint8_t> Plum() {
    CImage image(120, 90, Rgb{214, 218, 224});
    constexpr Rgb kBranch{70, 50, 40};
    for (int x = 0; x < 110; ++x) {
        const int y = 80 - x * 55 / 110 + static_cast<int>(4 * std::sin(x * 0.15));
        image.FillRect(x, y, x + 1, y + 3 - x / 50, kBranch);
    }
    for (int x = 40; x < 70; ++x) image.FillRect(x, 55 - (x - 40), x + 1, 57 - (x - 40), kBranch);
    const int blossoms[][2] = {{20, 66}, {38, 58}, {52, 42}, {66, 28}, {75, 45}, {92, 30}, {104, 22}, {60, 50}};
    for (const auto& b : blossoms) {
        image.FillCircle(b[0], b[1], 5, Rgb{240, 90, 120});
        image.FillCircle(b[0], b[1], 2, Rgb{255, 230, 120});
    }
    return EncodeBmp(image);
}

// Three medallions side by side, one per poet, for a jump picture with a
// circle map: centres (30, 35), (90, 35) and (150, 35), radius 26.
std::vector<uint8_t> Poets() {
    CImage image(180, 70, kWhite);
    const int centres[] = {30, 90, 150};
    const Rgb rings[] = {Rgb{40, 60, 150}, Rgb{150, 50, 40}, Rgb{40, 120, 70}};
    for (int i = 0; i < 3; ++i) {
        image.FillCircle(centres[i], 35, 26, rings[i]);
        image.FillCircle(centres[i], 35, 22, i == 0 ? kNight : kSky);
    }
    image.FillCircle(36, 28, 8, kMoon);                              // the moon of Li Bai
    image.FillRect(80, 36, 100, 50, kBoat);                          // Du Fu's thatched hut
    for (int k = 0; k < 12; ++k) image.FillRect(78 + k, 36 - k / 2, 102 - k, 37 - k / 2, Rgb{200, 170, 90});
    for (int x = 130; x < 171; ++x)                                  // Wang Wei's mountains
        for (int y = 35 + std::abs(x - 150) / 2 - 8; y < 52; ++y)
            if ((x - 150) * (x - 150) + (y - 35) * (y - 35) <= 22 * 22) image.Set(x, y, kMountain);
    return EncodeBmp(image);
}

// A little boat rocking on the waves, eight frames a second for one second.
std::vector<uint8_t> Boat() {
    std::vector<CImage> frames;
    for (int f = 0; f < 8; ++f) {
        CImage frame(64, 48, kSky);
        const double phase = f * 0.785;
        const int lift = static_cast<int>(std::lround(2 * std::sin(phase)));
        frame.FillRect(18, 28 + lift, 46, 33 + lift, kBoat);
        frame.FillRect(31, 12 + lift, 33, 28 + lift, kBoat);
        frame.FillRect(33, 14 + lift, 44, 26 + lift, kWhite);
        frame.FillBelow([phase](int x) { return 33 + static_cast<int>(std::lround(2 * std::sin(x * 0.3 - phase))); },
                        kWater);
        frames.push_back(frame);
    }
    return EncodeAvi(frames, 8);
}

// A rising and falling pentatonic phrase.
std::vector<uint8_t> Qin() {
    constexpr int kRate = 22050;
    const double notes[] = {293.66, 329.63, 392.00, 440.00, 392.00, 329.63, 293.66};
    std::vector<int16_t> mix;
    for (size_t i = 0; i < std::size(notes); ++i)
        MixInto(&mix, PluckString(notes[i], 0.9, 0.5, kRate, static_cast<uint32_t>(i + 1)), i * kRate / 4);
    return EncodeWav(mix, kRate);
}

}  // namespace

std::vector<MediaFile> SampleMedia() {
    return {{"moon.bmp", Moon()},   {"river.bmp", River()}, {"map.bmp", Map()},
            {"fires.bmp", Fires()}, {"qin.wav", Qin()},     {"paper.bmp", Paper()},
            {"plum.bmp", Plum()},   {"poets.bmp", Poets()}, {"boat.avi", Boat()}};
}

}  // namespace mkmedia

#include "sample_media.h"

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
    return {{"moon.bmp", Moon()}, {"river.bmp", River()}, {"map.bmp", Map()}, {"fires.bmp", Fires()}, {"qin.wav", Qin()}};
}

}  // namespace mkmedia

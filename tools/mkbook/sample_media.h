// The pictures and sounds of the sample book, drawn and synthesized here so
// that nothing is downloaded and every build gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkmedia {

struct MediaFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// moon.bmp (a moon over mountains), river.bmp (a boat on a river),
// map.bmp (two panels for a jump picture), fires.bmp (the placeholder the
// reader shows for a missing picture), qin.wav (a short plucked melody),
// paper.bmp (a 1280 x 960 wallpaper), plum.bmp (plum blossom), poets.bmp (three
// medallions for a circle map) and boat.avi (a short clip of a boat).
std::vector<MediaFile> SampleMedia();

}  // namespace mkmedia

// The program's icon, painted at any size from shapes in unit coordinates:
// an open book, white pages lined with text, on a red rounded square.
#ifndef TOOLS_MKICON_ICON_PAINTER_H
#define TOOLS_MKICON_ICON_PAINTER_H

#include <cstdint>
#include <vector>

namespace tavrin::mkicon {

// size * size pixels, 4 bytes each (red, green, blue, alpha), rows top
// first.  Edges are smoothed by sampling each pixel 4 x 4 times.  An empty
// image for a size outside 1..1024.
std::vector<uint8_t> PaintIcon(int size);

}  // namespace tavrin::mkicon

#endif

#include "icon_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrin::mkicon {
namespace {

struct Colour {
    double r, g, b, a;
};

struct Point {
    double x, y;
};

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kCover{178, 34, 34, 255};
constexpr Colour kPage{250, 246, 232, 255};
constexpr Colour kSpine{110, 20, 20, 255};
constexpr Colour kInk{90, 90, 110, 255};

// Inside the square from 0.04 to 0.96 with corners rounded by 0.18.
bool InRoundedSquare(Point p) {
    constexpr double kLow = 0.04, kHigh = 0.96, kRadius = 0.18;
    if (p.x < kLow || p.x > kHigh || p.y < kLow || p.y > kHigh) return false;
    const double cx = std::clamp(p.x, kLow + kRadius, kHigh - kRadius);
    const double cy = std::clamp(p.y, kLow + kRadius, kHigh - kRadius);
    return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= kRadius * kRadius;
}

// Inside a convex quadrilateral whose corners go round in one direction.
bool InQuad(Point p, const std::array<Point, 4>& q) {
    bool positive = false, negative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const Point a = q[i], b = q[(i + 1) % 4];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        positive = positive || cross > 0;
        negative = negative || cross < 0;
    }
    return !(positive && negative);
}

// The left page; the right one is its mirror image.  Its top edge slopes
// down towards the spine, as an open book's pages do.
constexpr double kOuter = 0.13, kSpineX = 0.5;
constexpr double kOuterTop = 0.27, kInnerTop = 0.33, kHeight = 0.46;

double PageTop(double x) {
    const double t = (x - kOuter) / (kSpineX - kOuter);
    return kOuterTop + t * (kInnerTop - kOuterTop);
}

Colour Sample(Point p, bool withLines) {
    if (!InRoundedSquare(p)) return kClear;
    const Point left{p.x < kSpineX ? p.x : 2 * kSpineX - p.x, p.y};
    const std::array<Point, 4> page{Point{kOuter, kOuterTop}, Point{kSpineX, kInnerTop},
                                    Point{kSpineX, kInnerTop + kHeight}, Point{kOuter, kOuterTop + kHeight}};
    if (std::fabs(p.x - kSpineX) < 0.018 && p.y > kInnerTop - 0.01 && p.y < kInnerTop + kHeight + 0.02) return kSpine;
    if (!InQuad(left, page)) return kCover;
    if (withLines && left.x > kOuter + 0.06 && left.x < kSpineX - 0.06) {
        // Four lines of text, each following the slope of the page's top.
        const double below = p.y - PageTop(left.x);
        for (int line = 1; line <= 4; ++line) {
            const double at = line * kHeight / 5.2;
            if (below > at - 0.018 && below < at + 0.018) return kInk;
        }
    }
    return kPage;
}

}  // namespace

std::vector<uint8_t> PaintIcon(int size) {
    if (size < 1 || size > 1024) return {};
    constexpr int kSamples = 4;
    // Lines of text are a blur below 24 pixels; small icons show plain pages.
    const bool withLines = size >= 24;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Colours are summed weighted by their coverage, so that smoothed
            // edges against the clear background do not darken.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Point p{(x + (sx + 0.5) / kSamples) / size, (y + (sy + 0.5) / kSamples) / size};
                    const Colour c = Sample(p, withLines);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* out = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            out[0] = a > 0 ? static_cast<uint8_t>(std::lround(r / a)) : 0;
            out[1] = a > 0 ? static_cast<uint8_t>(std::lround(g / a)) : 0;
            out[2] = a > 0 ? static_cast<uint8_t>(std::lround(b / a)) : 0;
            out[3] = static_cast<uint8_t>(std::lround(a / (kSamples * kSamples)));
        }
    }
    return pixels;
}

}  // namespace tavrin::mkicon

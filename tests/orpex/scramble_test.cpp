// The scramble of a transfer, checked against the rule written out word by
// word: every length (odd ones end in a half word), random bytes, and the
// words where the addition carries out of a word.
#include <orpex/format.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

namespace fmt = orpex::format;

std::vector<uint8_t> ByTheRule(std::vector<uint8_t> b) {
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        const unsigned w = (b[i] | (b[i + 1] << 8)) ^ fmt::kScrambleMask;
        const unsigned s = (w + fmt::kScrambleAddend) & 0xFFFF;
        b[i] = static_cast<uint8_t>(s);
        b[i + 1] = static_cast<uint8_t>(s >> 8);
    }
    if (b.size() % 2) {
        uint8_t& last = b.back();
        last = static_cast<uint8_t>(((last ^ (fmt::kScrambleMask & 0xFF)) + (fmt::kScrambleAddend & 0xFF)) & 0xFF);
    }
    return b;
}

TEST(Scramble, MatchesTheWordRuleAndReversesForEveryLength) {
    std::mt19937 rng(7);
    for (size_t n = 0; n <= 70; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> plain(n);
        for (uint8_t& b : plain) b = static_cast<uint8_t>(rng());
        std::vector<uint8_t> stored = plain;
        fmt::Scramble(stored.data(), stored.size());
        EXPECT_EQ(stored, ByTheRule(plain));
        fmt::Unscramble(stored.data(), stored.size());
        EXPECT_EQ(stored, plain);
    }
}

TEST(Scramble, CarriesStayInsideEachWord) {
    // Words whose scrambled sum passes 0xFFFF, next to words that do not.
    std::vector<uint8_t> plain;
    for (unsigned w : {0xFFFFu, 0x0000u, 0xA5C3u, 0xFFFFu ^ fmt::kScrambleMask, 0x1234u, 0xFFFEu, 0x8000u, 0x7FFFu,
                       0xFFFFu, 0x0001u}) {
        plain.push_back(static_cast<uint8_t>(w));
        plain.push_back(static_cast<uint8_t>(w >> 8));
    }
    std::vector<uint8_t> stored = plain;
    fmt::Scramble(stored.data(), stored.size());
    EXPECT_EQ(stored, ByTheRule(plain));
    fmt::Unscramble(stored.data(), stored.size());
    EXPECT_EQ(stored, plain);
}

}  // namespace

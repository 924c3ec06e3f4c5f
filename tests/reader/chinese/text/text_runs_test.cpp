// Cutting mixed strings into runs: words with their trailing space, single
// GB2312 characters, single control bytes, and the three Latin-1 letter
// pairs that stay single bytes after a single-byte character.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "chinese/text/text_runs.h"

namespace {

// One run as Scan saw it: its length in bytes and the state NextTextRun left behind. In the table
// below the state is 1 after a two-byte character and 0 after any other run.
struct Piece {
    int length;
    int state;
    bool operator==(const Piece&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison shows the numbers
// instead of raw bytes.
void PrintTo(const Piece& run, std::ostream* out) { *out << "{" << run.length << ", " << run.state << "}"; }

// Cuts the text until NextTextRun returns 0. One state variable serves the whole string, because a
// pair such as E4 DF is judged by the run before it; resetting it per call would lose that.
std::vector<Piece> Scan(const std::string& text) {
    std::vector<Piece> runs;
    WORD state = 0;
    for (size_t pos = 0;;) {
        const WORD n = NextTextRun(text.c_str() + pos, &state);
        if (n == 0) break;
        runs.push_back(Piece{n, state});
        pos += n;
    }
    return runs;
}

struct Case {
    const char* name;
    std::string text;
    std::vector<Piece> runs;
};

TEST(NextTextRunTest, CutsTheTable) {
    // Some literals are split, as in "\xDF" "e", because a hex escape would otherwise swallow the
    // following hex digit. That case gives {1, 0} for "g" and {2, 0} for the pair, while the same
    // pair after B0 A1 gives {2, 1}.
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"words keep their trailing space", "ab cd", {{3, 0}, {2, 0}}},
        {"every space of a row ends a run", "a  b", {{2, 0}, {1, 0}, {1, 0}}},
        {"a Chinese character is a run of its own", "ab\xB0\xA1" "cd", {{2, 0}, {2, 1}, {2, 0}}},
        {"two characters", "\xB0\xA1\xB0\xA2", {{2, 1}, {2, 1}}},
        {"control bytes stand alone", "a\tb\r\n", {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}},
        {"a control byte first", "\x01" "ab", {{1, 0}, {2, 0}}},
        {"a pair ends a word before it", "abc\xB0\xA1", {{3, 0}, {2, 1}}},
        {"a lone high byte is part of a word", "caf\xE9 x", {{5, 0}, {1, 0}}},
        {"a lone high byte at the end", "a\xB0", {{2, 0}}},
        {"a lone high byte alone", "\xB0", {{1, 0}}},
        {"a character then a lone high byte", "\xB0\xA1\xB0", {{2, 1}, {1, 0}}},
        {"E4 DF after a letter stays two letters", "g\xE4\xDF" "e", {{1, 0}, {2, 0}, {1, 0}}},
        {"F6 DF at the start of a string", "\xF6\xDF", {{2, 0}}},
        {"FC DF after a space", "a \xFC\xDF", {{2, 0}, {2, 0}}},
        {"E4 DF after a character is a character", "\xB0\xA1\xE4\xDF", {{2, 1}, {2, 1}}},
        {"F6 DF after a character is a character", "\xB0\xA1\xF6\xDF", {{2, 1}, {2, 1}}},
        {"FC DF after a character then a word", "\xB0\xA1\xFC\xDF" "ab", {{2, 1}, {2, 1}, {2, 0}}},
        {"a control byte resets the state", "\xB0\xA1\t\xE4\xDF", {{2, 1}, {1, 0}, {2, 0}}},
        {"other pairs with DF are characters", "a\xE5\xDF", {{1, 0}, {2, 1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Scan(c.text), c.runs) << c.name;
}

TEST(NextTextRunTest, AWordLongerThanARunLengthComesInPieces) {
    // A run length is a WORD, so it can't exceed 65535; the other 4465 bytes come from a second
    // call.
    const std::string word(70000, 'a');
    EXPECT_EQ(Scan(word), (std::vector<Piece>{{65535, 0}, {70000 - 65535, 0}}));
}

}  // namespace

// Which Wubi codes the table tool keeps when the dictionary holds more than
// a key table can: every character's full code first, then the one-letter
// codes, then as many two-letter codes as are left room for.
#include "common/gb2312.h"
#include "table_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavrin::mktables {
namespace {

// The i-th GB2312 character of the level-1 and level-2 rows (16 onward,
// skipping the cells GB2312 leaves empty), as UTF-8.
std::string Character(int i) {
    static const std::vector<std::string> characters = [] {
        std::vector<std::string> all;
        for (int row = 0xB0; row <= 0xF7; ++row) {
            for (int cell = 0xA1; cell <= 0xFE; ++cell) {
                const std::string gb{static_cast<char>(row), static_cast<char>(cell)};
                std::string utf8;
                if (Gb2312ToUtf8(gb, &utf8, nullptr)) all.push_back(utf8);
            }
        }
        return all;
    }();
    return characters.at(static_cast<std::size_t>(i));
}

// A code of `length` letters a..y numbering i.
std::string Code(int i, int length) {
    std::string code(static_cast<std::size_t>(length), 'a');
    for (int k = length - 1; k >= 0; --k, i /= 25) code[static_cast<std::size_t>(k)] = static_cast<char>('a' + i % 25);
    return code;
}

struct Built {
    bool ok = false;
    std::string error;
    std::map<std::size_t, int> keysOfLength;
    std::set<std::string> keys;
};

// fullCodes characters, each with a full code of four letters of its own;
// the first 25 also take the one-letter codes and the next 625 the
// two-letter ones as their short codes.
Built BuildWith(int fullCodes) {
    std::vector<DictionaryEntry> entries;
    for (int i = 0; i < fullCodes; ++i) {
        const std::string text = Character(i);
        entries.push_back({text, Code(i, 4), -1, false, i + 1});
        if (i < 25) entries.push_back({text, Code(i, 1), -1, false, i + 1});
        if (i >= 25 && i < 25 + 625) entries.push_back({text, Code(i - 25, 2), -1, false, i + 1});
    }
    Built built;
    InputTable table;
    built.ok = BuildWubiTable("test.dict.yaml", entries, CharacterWeights{}, &table, &built.error);
    for (const KeyCandidates& k : table.keys) {
        ++built.keysOfLength[k.key.size()];
        built.keys.insert(k.key);
    }
    return built;
}

TEST(WubiTableOrder, FullCodesFirstThenOneLetterThenTwoLetterCodesWhileThereIsRoom) {
    struct Case {
        int fullCodes;
        int twoLetterKept;
    };
    // 6,551 keys fit: with 6,000 full codes and 25 one-letter codes, 526
    // two-letter codes are left room for; with 5,000 all 625 fit.
    for (const Case& c : {Case{6000, 526}, Case{5000, 625}, Case{6526, 0}}) {
        const Built built = BuildWith(c.fullCodes);
        ASSERT_TRUE(built.ok) << built.error;
        EXPECT_EQ(built.keysOfLength.at(4), c.fullCodes);
        EXPECT_EQ(built.keysOfLength.at(1), 25);
        EXPECT_EQ(built.keysOfLength.count(2) != 0 ? built.keysOfLength.at(2) : 0, c.twoLetterKept) << c.fullCodes;
        EXPECT_LE(built.keys.size(), kMaxTableKeys);
        for (int i = 0; i < c.fullCodes; ++i) ASSERT_EQ(built.keys.count(Code(i, 4)), 1u) << i;
    }
}

TEST(WubiTableOrder, FullCodesThatCannotAllBeKeptAreAnError) {
    const Built built = BuildWith(static_cast<int>(kMaxTableKeys) + 1);
    EXPECT_FALSE(built.ok);
    EXPECT_EQ(built.error.rfind("test.dict.yaml: the full codes alone need more than a table holds", 0), 0u)
        << built.error;
}

}  // namespace
}  // namespace tavrin::mktables

// The table loader and the exact lookup on small hand-made table files, and
// on damaged ones, which must give no candidates and never crash.
#include "test_tables.h"

#include "chinese/input/input_method.h"
#include "chinese/input/pinyin_method.h"
#include "chinese/input/table_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

namespace tavrin::input {
namespace {

using test::Bytes;
using test::RawKey;
using test::RawTable;

// The three characters differ only in their second byte, so a result taken from a neighbouring
// entry cannot pass for the right one.
const std::string kA = "\xB0\xA1";
const std::string kB = "\xB0\xA2";
const std::string kC = "\xB0\xA3";

// A small table: three keys, one with spaces after the separator.
RawTable SmallTable(const std::string& name) {
    // Each pair is the key for the index and the line for the text. The line repeats the key, then
    // a space or a tab, then the characters.
    return {name,
            {{"ab", "ab " + kA},
             {"ab1", "ab1\t   " + kB + kC},
             {"zz9", "zz9 " + kC}}};
}

// Write sets the two paths that Load reads, so a test must write its files first. Sound tables go
// through WriteTables; tests that damage files lay out and pack the images themselves and call
// Write directly.
class TableFiles : public ::testing::Test {
protected:
    // Writes the packed files under names unique to the test.
    void Write(const Bytes& packedIndex, const Bytes& packedText) {
        // The name is the same for the whole test, so a second Write in one test replaces the
        // files of the first.
        std::string const test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_index = test::ScratchPath(test + ".i__");
        m_text = test::ScratchPath(test + ".t__");
        test::WriteBytes(m_index, packedIndex);
        test::WriteBytes(m_text, packedText);
    }
    void WriteTables(const std::vector<RawTable>& tables) {
        test::RawImages const images = test::LayOut(tables);
        Write(test::Pack(images.index), test::Pack(images.text));
    }
    // Returns what LoadFrom says without checking it, because several tests expect a failure or
    // accept either outcome. The method can be asked for keys afterwards in both cases.
    bool Load(CInputMethod& method, const char* name) {
        EXPECT_TRUE(method.Open());
        return method.LoadFrom(name, m_index.c_str(), m_text.c_str());
    }
    // Checks on every lookup that the result and the count agree, then copies the text out of the
    // local record.
    static std::string Lookup(CInputMethod& method, const char* code) {
        CandidateRecord record;
        bool const found = method.Lookup(code, &record);
        EXPECT_EQ(found, record.count != 0);
        return std::string(record.Text());
    }

    std::string m_index;
    std::string m_text;
};

TEST_F(TableFiles, FirstLastAndSpacedKeys) {
    WriteTables({SmallTable("t")});
    CInputMethod method;
    ASSERT_TRUE(Load(method, "t"));
    EXPECT_EQ(Lookup(method, "ab"), kA);
    EXPECT_EQ(Lookup(method, "ab1"), kB + kC);  // spaces after the separator are skipped
    EXPECT_EQ(Lookup(method, "zz9"), kC);
    // "a" and "zz" are only beginnings of keys and "ab2" falls between two keys; a lookup needs
    // the whole key.
    EXPECT_EQ(Lookup(method, "a"), "");
    EXPECT_EQ(Lookup(method, "ab2"), "");
    EXPECT_EQ(Lookup(method, "zz"), "");
}

TEST_F(TableFiles, OneEntryTable) {
    WriteTables({{"one", {{"k", "k " + kB}}}});
    CInputMethod method;
    ASSERT_TRUE(Load(method, "ONE"));
    EXPECT_EQ(Lookup(method, "k"), kB);
    // "j" sorts before the only key and "l" after it, so the search must end properly on both
    // sides of a single entry.
    EXPECT_EQ(Lookup(method, "j"), "");
    EXPECT_EQ(Lookup(method, "l"), "");
}

TEST_F(TableFiles, NameInTheLastSlotLoadsAndAbsentNameFails) {
    std::vector<RawTable> tables;
    // Fifteen fillers push the wanted table into the sixteenth slot.
    for (int i = 0; i < 15; ++i) tables.push_back({"filler" + std::to_string(i), {{"x", "x " + kA}}});
    // The name has 19 characters, and it is asked for below in another mix of case.
    tables.push_back(SmallTable("lastslotname_19char"));
    WriteTables(tables);
    CInputMethod last;
    ASSERT_TRUE(Load(last, "LastSlotName_19Char"));
    EXPECT_EQ(Lookup(last, "zz9"), kC);
    CInputMethod absent;
    EXPECT_FALSE(Load(absent, "nowhere"));
    // Every filler table has the key "x", so an empty answer shows that the failed load did not
    // settle on one of them.
    EXPECT_EQ(Lookup(absent, "x"), "");
}

TEST_F(TableFiles, PinyinExpandsTonesOverTheTable) {
    WriteTables({{"pinyin",
                  {{"ma0", "ma0 " + kA}, {"ma2", "ma2 " + kB}, {"ma4", "ma4 " + kC}, {"ma7", "ma7 " + kA + kA}}}});
    CPinyinMethod method;
    ASSERT_TRUE(Load(method, "pinyin"));
    // Tones 0 to 4 are tried in order and the missing 1 and 3 are passed over. The entry "ma7" is
    // not gathered in, though it is found when typed in full.
    EXPECT_EQ(Lookup(method, "ma"), kA + kB + kC);
    EXPECT_EQ(Lookup(method, "ma7"), kA + kA);
    EXPECT_EQ(Lookup(method, "ma1"), "");
}

TEST_F(TableFiles, LongListsStopAtTheRecordsLastWholeCharacter) {
    // Makes n different characters of one row, with second bytes counting up from 0xA1. For n = 60
    // the last is 0xDC; n must not exceed 94, where 0xFE is reached.
    auto characters = [](int n, uint8_t row) {
        std::string out;
        for (int k = 0; k < n; ++k) {
            out += static_cast<char>(row);
            out += static_cast<char>(0xA1 + k);
        }
        return out;
    };
    std::string const tone0 = characters(60, 0xB1);
    std::string const tone1 = characters(60, 0xB2);
    std::string const tone2 = characters(60, 0xB3);
    // 186 characters, or 372 bytes, under one key, so a single entry overflows the record by
    // itself.
    std::string const huge = characters(93, 0xB4) + characters(93, 0xB5);
    WriteTables({{"pinyin",
                  {{"ba0", "ba0 " + tone0}, {"ba1", "ba1 " + tone1}, {"ba2", "ba2 " + tone2}, {"bo1", "bo1 " + huge}}}});
    CPinyinMethod method;
    ASSERT_TRUE(Load(method, "pinyin"));
    // Three lists of 120 bytes make 360, more than the record holds. The cut falls inside the
    // joined text, and its last byte must still complete a character.
    EXPECT_EQ(Lookup(method, "ba"), (tone0 + tone1 + tone2).substr(0, kMaxCandidateBytes - 1));
    EXPECT_EQ(Lookup(method, "bo1"), huge.substr(0, kMaxCandidateBytes - 1));
    // A list that fits comes whole, so the limit applies to the sum of the tones and does not
    // shorten each of them.
    EXPECT_EQ(Lookup(method, "ba1"), tone1);
}

// Each case damages sound files in one way; the method must then offer
// nothing for any key.
struct Damage {
    const char* what;
    // Changes the files in place. The same type serves both lists below: the first works on packed
    // bytes, the second on the images before packing.
    std::function<void(Bytes& index, Bytes& text)> apply;
};

// Here at counts from the end of the name: 0 is the text offset and 4 the key offset, both DWORDs;
// 8 is the text length and 10 the key length, both WORDs. With at = 8 the write lands on bytes 10
// and 11.
void DamageDirectory(Bytes& index, std::size_t at, DWORD value, bool word) {
    // The directory's first slot is "t", so its numbers start at byte 2.
    if (word) WriteWord(index.data() + 2 + at, static_cast<WORD>(value));
    else WriteDword(index.data() + 2 + at, value);
}

TEST_F(TableFiles, DamagedFilesGiveNoCandidates) {
    test::RawImages const sound = test::LayOut({SmallTable("t")});
    auto packed = [](Bytes image) { return test::Pack(image); };
    std::vector<Damage> const packedDamage = {
        {"index cut in half", [](Bytes& i, Bytes&) { i.resize(i.size() / 2); }},
        {"index cut inside the header", [](Bytes& i, Bytes&) { i.resize(10); }},
        {"text cut to one byte", [](Bytes&, Bytes& t) { t.resize(1); }},
        {"empty index file", [](Bytes& i, Bytes&) { i.clear(); }},
        {"bad magic", [](Bytes& i, Bytes&) { i[0] = static_cast<uint8_t>(i[0] ^ 0x01); }},
        {"header not scrambled",
         [](Bytes& i, Bytes&) {
             // Turns the scrambled prefix back into plain bytes, each at its own position. The
             // size check keeps the loop inside files shorter than the prefix.
             for (std::size_t k = 0; k < i.size() && k < kScrambledPrefix; ++k) i[k] = UnscrambleByte(i[k], k);
         }},
        {"scrambled with another key",
         [](Bytes& i, Bytes&) {
             for (std::size_t k = 0; k < i.size() && k < kScrambledPrefix; ++k) {
                 // Recovers the plain byte, then scrambles it again with a different constant: a
                 // plain 0x53 at position 1 becomes 0x86, then 0x87.
                 i[k] = static_cast<uint8_t>(((UnscrambleByte(i[k], k) + 0x33) & 0xFF) ^ (k & 0xFF));
             }
         }},
        {"length in the header too large", [](Bytes& i, Bytes&) { i[10] = ScrambleByte(0xFF, 10); }},
        {"length in the header absurd",
         [](Bytes& i, Bytes&) {
             // Bytes 10 to 13 hold the expanded length. Each is scrambled for its own position, so
             // that all four read back as 0xFF and the length as 0xFFFFFFFF.
             for (std::size_t k = 10; k < 14; ++k) i[k] = ScrambleByte(0xFF, k);
         }},
    };
    for (const Damage& d : packedDamage) {
        // Fresh copies each round, so the damages do not add up.
        Bytes index = packed(sound.index);
        Bytes text = packed(sound.text);
        d.apply(index, text);
        Write(index, text);
        CInputMethod method;
        // The result is ignored on purpose: some damage may show at loading and some only at the
        // lookup. What counts is that no key gives a candidate.
        Load(method, "t");
        for (const char* key : {"ab", "ab1", "zz9"}) EXPECT_EQ(Lookup(method, key), "") << d.what << " " << key;
    }

    // Damage inside the expanded images, packed soundly.
    std::vector<Damage> const imageDamage = {
        {"text offset beyond the text file", [](Bytes& i, Bytes&) { DamageDirectory(i, 0, 0x7FFFFFF0, false); }},
        {"key offset beyond the index file", [](Bytes& i, Bytes&) { DamageDirectory(i, 4, 0xFFFFFFF0, false); }},
        {"text length beyond the file", [](Bytes& i, Bytes&) { DamageDirectory(i, 8, 0xFFF0, true); }},
        {"key length beyond the file", [](Bytes& i, Bytes&) { DamageDirectory(i, 10, 0xFFFF, true); }},
        {"no CR ends the text", [](Bytes&, Bytes& t) { std::replace(t.begin(), t.end(), uint8_t{0x0D}, uint8_t{'x'}); }},
        {"entry offsets point nowhere",
         [](Bytes& i, Bytes&) {
             for (std::size_t e = 0; e < 3; ++e) {
                 // The entries follow the directory and the two-byte entry count, kKeyEntrySize
                 // bytes apart.
                 uint8_t* entry = i.data() + kDirectorySize + 2 + e * kKeyEntrySize;
                 std::size_t const len = std::strlen(reinterpret_cast<char*>(entry));
                 // The text offset stands right after the key's NUL, so for "ab" it is at entry +
                 // 3. The three entries get 0, 1 and 0xFFFF, two too low and one too high.
                 WriteWord(entry + len + 1, e == 0 ? 0 : e == 1 ? 1 : 0xFFFF);
             }
         }},
        {"keys without their NUL",
         [](Bytes& i, Bytes&) {
             for (std::size_t e = 0; e < 3; ++e) {
                 // Overwrites whole entries, offsets included, so no NUL is left in any of the
                 // three to stop a reader of the key.
                 std::fill_n(i.data() + kDirectorySize + 2 + e * kKeyEntrySize, kKeyEntrySize, uint8_t{'z'});
             }
         }},
        {"directory names without their NUL", [](Bytes& i, Bytes&) { std::fill_n(i.data(), kDirectorySize, uint8_t{'t'}); }},
        {"index shorter than a directory", [](Bytes& i, Bytes&) { i.resize(100); }},
    };
    // Here the damage comes before the packing, so the files expand without error and the checks
    // on the tables themselves have to catch it.
    for (const Damage& d : imageDamage) {
        Bytes index = sound.index;
        Bytes text = sound.text;
        d.apply(index, text);
        Write(packed(index), packed(text));
        CInputMethod method;
        Load(method, "t");
        for (const char* key : {"ab", "ab1", "zz9"}) EXPECT_EQ(Lookup(method, key), "") << d.what << " " << key;
    }
}

TEST_F(TableFiles, MissingFilesFail) {
    CInputMethod method;
    // The method is opened first, so that the failure below comes from the absent files and not
    // from an unopened method.
    ASSERT_TRUE(method.Open());
    EXPECT_FALSE(method.LoadFrom("t", test::ScratchPath("absent.i__").c_str(), test::ScratchPath("absent.t__").c_str()));
    EXPECT_EQ(Lookup(method, "ab"), "");
}

TEST_F(TableFiles, EntryCountIsBoundedByTheKeyTable) {
    struct Case {
        WORD count;
        std::vector<std::pair<const char*, bool>> found;
    };
    // 25 bytes hold two whole entries; 0xFFFF claims more than the block.
    Case const cases[] = {
        {25, {{"ab", true}, {"ab1", true}, {"zz9", false}}},
        {0, {{"ab", false}, {"zz9", false}}},
        {0xFFFF, {{"zzzzzzz", false}, {"0", false}}},
    };
    for (const Case& c : cases) {
        test::RawImages images = test::LayOut({SmallTable("t")});
        // The count is the WORD directly after the directory. It is a size in bytes, so a part of
        // an entry at its end is not searched.
        WriteWord(images.index.data() + kDirectorySize, c.count);
        Write(test::Pack(images.index), test::Pack(images.text));
        CInputMethod method;
        // A wrong count does not make loading fail; it only limits which keys can be found.
        ASSERT_TRUE(Load(method, "t"));
        for (const auto& [key, found] : c.found) {
            EXPECT_EQ(!Lookup(method, key).empty(), found) << c.count << " " << key;
        }
    }
}

TEST_F(TableFiles, RandomBytesNeverCrash) {
    // With a fixed seed a failing round comes back with the same bytes on the next run.
    std::mt19937 random(20261218);
    test::RawImages const sound = test::LayOut({SmallTable("t")});
    for (int round = 0; round < 200; ++round) {
        Bytes index = sound.index;
        Bytes text = sound.text;
        for (int flips = 0; flips < 8; ++flips) {
            Bytes& target = random() % 2 ? index : text;
            // The bytes change before packing, so the damage reaches the table code instead of
            // being stopped at expansion. Two changes may hit the same byte, so a round alters
            // eight bytes at most.
            target[random() % target.size()] = static_cast<uint8_t>(random());
        }
        Write(test::Pack(index), test::Pack(text));
        CInputMethod method;
        Load(method, "t");
        for (const char* key : {"ab", "ab1", "zz9", "q"}) {
            CandidateRecord record;
            method.Lookup(key, &record);
            // The changed bytes may still form a readable table, so candidates are allowed here.
            // Only the record's own rules are checked: a count within bounds and a NUL right after
            // the text.
            EXPECT_LE(record.count, kMaxCandidateBytes);
            EXPECT_EQ(record.text[record.count], '\0');
        }
    }
}

}  // namespace
}  // namespace tavrin::input

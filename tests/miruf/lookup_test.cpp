// The lookup library of MIRUF without a window: characters against the
// tables the build makes and hand-made ones, words against the small
// dictionary book (and the CC-CEDICT one when it was built).
#include "gb_text.h"
#include "test_dir.h"

#include <lookup/character_tables.h>
#include <lookup/dictionary_book.h>
#include <lookup/lookup_page.h>

#include <table_builder.h>

#include <chinese/input/table_format.h>
#include <topicview/text_run_attr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace miruf;

namespace miruf {
// Found by argument-dependent lookup, so it has to stay in the namespace of PageLine. With it a
// failed comparison of pages prints the quoted text and the run in hex instead of raw bytes; a
// rule prints as the word rule, without its text.
void PrintTo(const PageLine& line, std::ostream* out) {
    *out << (line.rule ? "rule" : "\"" + line.text + "\"") << " run " << std::hex << line.run;
}
}  // namespace miruf

namespace {

const std::string kProgramDir = TAVRIN_PROGRAM_DIR;
const std::string kSampleBook = kProgramDir + "/dictionary-sample.dat";

// Takes the first two bytes of a GB2312 spelling, so the string must hold a whole character;
// anything after those two bytes is ignored. The casts are required: braces refuse the narrowing
// from char to BYTE.
Gb2312Char Char(const std::string& bytes) {
    return Gb2312Char{static_cast<BYTE>(bytes[0]), static_cast<BYTE>(bytes[1])};
}

bool Contains(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The newline after each line keeps a search from matching across two lines: a phrase that is
// found stands whole in one line of the page.
std::string AllText(const LookupPage& page) {
    std::string text;
    for (const PageLine& line : page.lines) text += line.text + "\n";
    return text;
}

// ---- Characters ----------------------------------------------------------

class MirufBuiltTables : public ::testing::Test {
protected:
    // Loading the built tables happens once for the suite, and its tests share the result through
    // s_tables. They should therefore only read from it. If loading fails, the assertion reports
    // it here, before a test looks anything up.
    static void SetUpTestSuite() {
        s_tables = new CCharacterTables;
        const std::string index = kProgramDir + "/" + tavrin::input::kIndexTableFile;
        const std::string text = kProgramDir + "/" + tavrin::input::kTextTableFile;
        ASSERT_TRUE(s_tables->Load(index.c_str(), text.c_str()));
    }
    static void TearDownTestSuite() {
        delete s_tables;
        s_tables = nullptr;
    }
    static CCharacterTables* s_tables;
};
CCharacterTables* MirufBuiltTables::s_tables = nullptr;

// Known values: the Terra Pinyin and Wubi 86 dictionaries the tables are
// made from, and the GB2312 code chart.
TEST_F(MirufBuiltTables, CharactersOfTangShiAndZhongGuo) {
    // The chart codes follow from the bytes: QuWei is each byte less 0xA0, in decimal. For 唐, 0xCC
    // is 204 and 204 - 160 = 44, 0xC6 is 198 and 198 - 160 = 38, which gives 4438; the GB code is
    // the same two bytes in hex, CCC6.
    struct Case {
        std::string character;
        std::vector<std::string> readings;
        std::string wubi;  // a code the character has
        std::string quwei;
        std::string gb;
    } const cases[] = {
        {gb::kTang, {"tang2"}, "yvhk", "4438", "CCC6"},
        {gb::kShi, {"shi1"}, "yffy", "4211", "CAAB"},
        {gb::kZhong, {"zhong1", "zhong4"}, "khk", "5448", "D6D0"},
        {gb::kGuo, {"guo2"}, "lgyi", "2590", "B9FA"},
    };
    // Fatal checks, so that a table without its Pinyin or Wubi part gives one clear failure
    // instead of one for each character below.
    ASSERT_TRUE(s_tables->HasReadings());
    ASSERT_TRUE(s_tables->HasWubi());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gb);
        // The readings are compared as a whole list, so their number and order count too: 中 must
        // give zhong1 before zhong4, and nothing else.
        EXPECT_EQ(s_tables->Readings(Char(c.character)), c.readings);
        // One known code is looked for among the codes, because a character can have several, the
        // short ones included.
        EXPECT_TRUE(Contains(s_tables->WubiCodes(Char(c.character)), c.wubi));
        EXPECT_EQ(QuWeiCode(Char(c.character)), c.quwei);
        EXPECT_EQ(Gb2312Code(Char(c.character)), c.gb);
    }
    // The one-letter short code of 中 comes first: the codes are in key order.
    EXPECT_EQ(s_tables->WubiCodes(Char(gb::kZhong)).front(), "k");
}

TEST(MirufCharacters, EndsOfTheChart) {
    // The first byte pair of the character rows: 0xB0 - 0xA0 = 16 and 0xA1 - 0xA0 = 1, so the
    // second half needs its leading zero to give 1601.
    EXPECT_EQ(QuWeiCode(Gb2312Char{0xB0, 0xA1}), "1601");
    EXPECT_EQ(Gb2312Code(Gb2312Char{0xB0, 0xA1}), "B0A1");
    // Both halves are padded to two digits, so row 1, cell 1 is 0101 and not 11.
    EXPECT_EQ(QuWeiCode(Gb2312Char{0xA1, 0xA1}), "0101");
    // The highest row and cell accepted: 0xF7 - 0xA0 = 87 and 0xFE - 0xA0 = 94.
    EXPECT_EQ(QuWeiCode(Gb2312Char{0xF7, 0xFE}), "8794");
    EXPECT_EQ(Gb2312Code(Gb2312Char{0xF7, 0xFE}), "F7FE");
}

TEST(MirufCharacters, CharactersOfHostileTexts) {
    // The expected result holds whole characters only: a lead byte without a fitting second byte
    // adds nothing, and the scan must not read past the end to find one. Where a letter follows a
    // hex escape the literal is split, since "\xCCa" would be read as one longer escape.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> chars;
    } const cases[] = {
        {"word", gb::kTangShi, {gb::kTang, gb::kShi}},
        {"mixed", "a" + gb::kTang + " b", {gb::kTang}},
        {"empty", "", {}},
        {"single bytes", "abc", {}},
        {"lone lead byte", "\xCC", {}},
        {"lead byte then ASCII", "\xCC" "a", {}},
        {"character then lone lead byte", gb::kTang + "\xCC", {gb::kTang}},
        {"row outside GB2312", "\xF8\xA1\xFE\xFE", {}},
        {"cell outside GB2312", "\xB0\xFF", {}},
        // A Latin-1 umlaut and sharp s are two letters at the start...
        {"umlaut pair alone", "\xE4\xDF", {}},
        // ...and a character after a Chinese one.
        {"umlaut pair after a character", gb::kTang + "\xE4\xDF", {gb::kTang, "\xE4\xDF"}},
        {"NUL ends the text", gb::kTang + std::string(1, '\0') + gb::kShi, {gb::kTang}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Gb2312Char> expected;
        // Char reads two bytes, so each expected string has to be one whole character, even the
        // umlaut pair, which counts as a character in its second case.
        for (const std::string& ch : c.chars) expected.push_back(Char(ch));
        EXPECT_EQ(Gb2312Characters(c.text), expected);
    }
}

// Hand-made tables, packed as the build packs them.
struct PackedTables {
    std::vector<uint8_t> index;
    std::vector<uint8_t> text;
};

// Index and text are packed separately. Tests that damage tables do so on the images before this
// step, so the packing itself is well formed and the damage reaches the code that reads the
// tables.
PackedTables Pack(const tavrin::mktables::TableImages& images) {
    return {tavrin::mktables::PackTable(images.index), tavrin::mktables::PackTable(images.text)};
}

// Two tiny tables that cover the cases of turning a table round: one key with two characters
// (ma3), one character with two keys (马 under c and cn), and characters that are in both tables.
tavrin::mktables::TableImages SmallImages() {
    using tavrin::mktables::InputTable;
    const std::vector<InputTable> tables = {
        {"pinyin", {{"ma1", gb::kMother}, {"ma3", gb::kMa + gb::kCode}}},
        {"wubi", {{"c", gb::kMa}, {"cn", gb::kMa}, {"dc", gb::kCode}, {"vc", gb::kMother}}},
    };
    tavrin::mktables::TableImages images;
    std::string error;
    // A non-fatal check, because the fatal ones return without a value and cannot be used in a
    // function that returns the images.
    EXPECT_TRUE(tavrin::mktables::LayOutTables(tables, &images, &error)) << error;
    return images;
}

TEST(MirufHandMadeTables, ReversedKeyByKey) {
    // The tables run from key to characters and the lookups from character to keys. 马 is the first
    // of the two candidates of ma3 and 码 the second; 马 collects c and cn from two separate Wubi
    // entries, in the order of the keys.
    const PackedTables packed = Pack(SmallImages());
    CCharacterTables tables;
    ASSERT_TRUE(tables.LoadFromBytes(packed.index, packed.text));
    EXPECT_EQ(tables.Readings(Char(gb::kMa)), (std::vector<std::string>{"ma3"}));
    EXPECT_EQ(tables.Readings(Char(gb::kMother)), (std::vector<std::string>{"ma1"}));
    EXPECT_EQ(tables.WubiCodes(Char(gb::kMa)), (std::vector<std::string>{"c", "cn"}));
    EXPECT_EQ(tables.WubiCodes(Char(gb::kCode)), (std::vector<std::string>{"dc"}));
    // A character that no key leads to gives an empty list, not an error.
    EXPECT_TRUE(tables.Readings(Char(gb::kTang)).empty());
}

TEST(MirufHandMadeTables, DamageFindsLessButNeverReadsPastTheBlocks) {
    // The Pinyin table damaged three ways: every key's text offset past the
    // text; a key table that claims more entries than it holds (the rest of
    // the block is zeros, empty keys); no CR anywhere, so each candidate
    // line runs to the text's recorded end.
    using tavrin::mktables::TableImages;
    // Finds the key table of the Pinyin slot inside the index image. The name takes bytes 0 to 5
    // and its NUL byte 6, so the numbers start at 7; the first double word is skipped, and the
    // second, at 11, is the offset of the key table from the start of the image.
    const auto pinyinKeys = [](TableImages* images) {
        // Slot 0 is "pinyin": its numbers follow the name's NUL at 7.
        return images->index.data() + tavrin::input::ReadDword(images->index.data() + 7 + 4);
    };
    struct Case {
        const char* name;
        std::function<void(TableImages*)> damage;
        std::vector<std::string> readingsOfMa;
    } const cases[] = {
        {"offsets past the text",
         [&](TableImages* images) {
             uint8_t* keys = pinyinKeys(images);
             // The word at the head of the key table is a size in bytes; divided by the 10 bytes
             // of an entry it gives the number of entries.
             for (size_t e = 0; e < tavrin::input::ReadWord(keys) / 10u; ++e) {
                 uint8_t* entry = keys + 2 + e * 10;
                 // An entry is the key, its NUL, then the two bytes of the text offset. For ma1
                 // the length is 3, so bytes 4 and 5 become 0xFF and the offset 0xFFFF, far beyond
                 // this small text. The limit of 8 keeps the search for the NUL inside the entry.
                 const size_t length = strnlen(reinterpret_cast<const char*>(entry), 8);
                 entry[length + 1] = 0xFF;
                 entry[length + 2] = 0xFF;
             }
         },
         {}},
        {"key count past the table",
         [&](TableImages* images) {
             uint8_t* keys = pinyinKeys(images);
             // Both bytes of the size word are replaced. Read low byte first they make 0xFFF0, or
             // 65520 bytes, which claims 6552 entries where the table has two. The real entries
             // come first, so ma3 must still be found.
             keys[0] = 0xF0;
             keys[1] = 0xFF;
         },
         {"ma3"}},
        {"no CR anywhere",
         [](TableImages* images) {
             // Each CR becomes one space, so the text keeps its length and the offsets stay right.
             // The candidates of ma1 then run on through those of ma3, which is why 马 is expected
             // under both keys.
             std::replace(images->text.begin(), images->text.end(), uint8_t{0x0D}, uint8_t{' '});
         },
         {"ma1", "ma3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableImages images = SmallImages();
        c.damage(&images);
        const PackedTables packed = Pack(images);
        CCharacterTables tables;
        // The result of loading is left unchecked on purpose of the cases: what counts is which
        // readings come out afterwards, whether the damaged table was taken or refused.
        tables.LoadFromBytes(packed.index, packed.text);
        EXPECT_EQ(tables.Readings(Char(gb::kMa)), c.readingsOfMa);
        // 唐 is in neither table, so a reading for it could only come from bytes that are not
        // candidates.
        EXPECT_TRUE(tables.Readings(Char(gb::kTang)).empty());
    }
}

TEST(MirufHandMadeTables, NotPackedTablesLoadNothing) {
    // The same meaningless bytes serve as index and text. After the refusal the object must still
    // answer: it has no readings, and a lookup gives an empty list.
    const std::vector<uint8_t> junk(700, 0x41);
    CCharacterTables tables;
    EXPECT_FALSE(tables.LoadFromBytes(junk, junk));
    EXPECT_FALSE(tables.HasReadings());
    EXPECT_TRUE(tables.Readings(Char(gb::kMa)).empty());
    EXPECT_FALSE(tables.Load("no-such-table.i__", "no-such-table.t__"));
}

// ---- Keys and paths --------------------------------------------------------

TEST(MirufKeys, TrimmedBoundedAndPlain) {
    // A key is the text up to a NUL, without the blanks and line ends around it. An empty key
    // means there is nothing to look up: 28 bytes are still a key, 29 are not, and a control byte
    // between two characters spoils the whole text. A lone lead byte is kept as it is.
    struct Case {
        std::string text;
        std::string key;
    } const cases[] = {
        {gb::kZhongGuo, gb::kZhongGuo},
        {"  " + gb::kZhongGuo + " \r\n", gb::kZhongGuo},
        {"", ""},
        {" \r\n", ""},
        {std::string(28, 'a'), std::string(28, 'a')},
        {std::string(29, 'a'), ""},
        {gb::kZhong + "\x01" + gb::kGuo, ""},
        {gb::kZhongGuo + std::string(1, '\0') + "xyz", gb::kZhongGuo},
        {"\xCC", "\xCC"},
    };
    for (const Case& c : cases) EXPECT_EQ(LookupKey(c.text), c.key) << c.text;
}

TEST(MirufKeys, CompanionPaths) {
    // The extension is replaced after the last dot of the file name, whatever its case. A dot in a
    // folder does not count: /a/b.c/book has no extension, so .idx is added to book and b.c stays
    // whole.
    EXPECT_EQ(CompanionPath("/a/b.c/book.dat", ".ref"), "/a/b.c/book.ref");
    EXPECT_EQ(CompanionPath("/a/b.c/book", ".idx"), "/a/b.c/book.idx");
    EXPECT_EQ(CompanionPath("C:\\x.y\\book.DAT", ".ref"), "C:\\x.y\\book.ref");
}

// ---- Topics ----------------------------------------------------------------

TEST(MirufTopicLines, MarkupInterpretedLineByLine) {
    // One line of markup for each rule. A button or picture line keeps the words up to the
    // semicolon, the wallpaper line leaves nothing behind, and the hidden part goes on over line
    // ends until the line with its closing mark.
    const std::string topic =
        "&(Co:B)hao3&(Co)\r\n"
        "1. good\r\n"
        "&(Bt:play x.wav)Listen;more\r\n"
        "&(Bm:x.bmp)A picture;more\r\n"
        "&(Wp:paper.bmp)\r\n"
        "&(Hd:note)secret\r\n"
        "still hidden\r\n"
        "end \\)\r\n"
        "\\.SlA\r\n"
        "last";
    // Ten source lines become six. The run of hao3 goes from 0 to 3 because its last position is
    // included, and the separator line becomes a rule with empty text. The wallpaper line and the
    // three hidden lines leave no blank lines.
    const std::vector<PageLine> expected = {
        {"hao3", textrun::Make(0, 3, textrun::kColourBlue), false},
        {"1. good", 0, false},
        {"Listen", 0, false},
        {"A picture", 0, false},
        {"", 0, true},
        {"last", 0, false},
    };
    EXPECT_EQ(TopicLines(topic), expected);
}

// ---- The dictionary book ---------------------------------------------------

class MirufSampleBook : public ::testing::Test {
protected:
    // A fatal failure here skips the body of the test, so the tests below can rely on an open
    // book. Each test opens its own.
    void SetUp() override { ASSERT_EQ(book.Open(kSampleBook), BookState::Open); }
    CDictionaryBook book;
};

TEST_F(MirufSampleBook, WordsFoundWithTheirTopics) {
    std::vector<DictionaryEntry> entries;
    ASSERT_EQ(book.Lookup(gb::kTangShi, &entries), LookupResult::Found);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, gb::kTangShi);
    EXPECT_NE(entries[0].text.find("Tang poetry"), std::string::npos);
    // Both readings of one headword are in its one topic.
    ASSERT_EQ(book.Lookup(" " + gb::kHao + "\r\n", &entries), LookupResult::Found);
    // The list is the one filled by the first lookup, so a size of one also shows that Lookup
    // replaces the old entries instead of adding to them.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].text.find("hao3"), std::string::npos);
    EXPECT_NE(entries[0].text.find("hao4"), std::string::npos);
    EXPECT_EQ(book.Name(), "\xD0\xA1\xB4\xCA\xB5\xE4");  // 小词典
}

TEST_F(MirufSampleBook, WhatIsNotFound) {
    // NoKey means that the text gave no key at all, being empty or, like the 200 letters, longer
    // than 28 bytes. NotFound means that a valid key was searched for without a hit; it must match
    // a whole headword, so neither a prefix nor a longer text will do.
    struct Case {
        std::string text;
        LookupResult result;
    } const cases[] = {
        {gb::kYue, LookupResult::NotFound},               // a prefix of 月亮 only
        {gb::kYueLiang + gb::kYue, LookupResult::NotFound},
        {"", LookupResult::NoKey},
        {"\xCC", LookupResult::NotFound},
        {std::string(200, 'x'), LookupResult::NoKey},
        {"*", LookupResult::NotFound},                    // no pattern: a key like any other
    };
    for (const Case& c : cases) {
        // The list starts with a leftover entry, to show that a lookup without a result empties
        // it; a caller would otherwise show the previous word.
        std::vector<DictionaryEntry> entries{{"stale", "stale"}};
        EXPECT_EQ(book.Lookup(c.text, &entries), c.result) << c.text;
        EXPECT_TRUE(entries.empty());
    }
}

TEST_F(MirufSampleBook, WhyNothingWasFound) {
    // The reason is checked word for word. The message shows the key and not the text as sent, so
    // 月 with blanks and a line end around it gives the same line as 月 alone.
    struct Case {
        std::string text;
        std::string line;
    } const cases[] = {
        {gb::kYue, gb::kYue + " is not in the dictionary " + kSampleBook + "."},
        {" " + gb::kYue + "\r\n", gb::kYue + " is not in the dictionary " + kSampleBook + "."},
        {"", "Nothing to look up in the dictionary " + kSampleBook + "."},
        {" \r\n", "Nothing to look up in the dictionary " + kSampleBook + "."},
        {std::string(29, 'x'), "The text is longer than 28 bytes or holds control characters: no key of the dictionary " +
                                   kSampleBook + "."},
        {"a\x01" "b", "The text is longer than 28 bytes or holds control characters: no key of the dictionary " +
                          kSampleBook + "."},
    };
    // Never loaded, so the page depends on the book alone and the test does not need the built
    // tables.
    CCharacterTables noTables;
    for (const Case& c : cases) {
        const LookupPage page = BuildLookupPage(c.text, noTables, book);
        // Must be fatal: back() on an empty list is undefined. The reason is expected as the last
        // line, after whatever the page says about the characters.
        ASSERT_FALSE(page.lines.empty());
        EXPECT_EQ(page.lines.back().text, c.line);
    }
}

TEST(MirufBook, NoBookAndDamagedBooksNameTheirFile) {
    const fs::path dir = tavrin_test::FreshTestDirectory();
    // A book is three files with one base name. The test damages a copy under a name of its own
    // for each case, so the cases do not touch each other or the book the other tests read.
    const auto copyBook = [&](const std::string& name) {
        for (const char* ext : {".dat", ".ref", ".idx"})
            fs::copy_file(kProgramDir + "/dictionary-sample" + ext, dir / (name + ext));
        return (dir / (name + ".dat")).string();
    };
    // Opened for reading and writing, because opening for writing alone would cut the file to
    // nothing. The bytes are replaced in place, and the file keeps its size as long as at plus
    // count stays within it.
    const auto overwrite = [](const fs::path& path, size_t at, size_t count) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(at));
        file << std::string(count, '\xA5');
    };
    struct Case {
        const char* name;
        std::string path;
        BookState state;  // Open: the damage shows only when looking up
    };
    std::vector<Case> cases;
    cases.push_back({"missing", (dir / "none.dat").string(), BookState::Closed});
    {
        const std::string path = copyBook("noref");
        fs::remove(CompanionPath(path, ".ref"));
        cases.push_back({"without .ref", path, BookState::Unreadable});
    }
    {
        const std::string path = copyBook("headers");
        overwrite(CompanionPath(path, ".idx"), 0, 200);
        cases.push_back({"index header overwritten", path, BookState::Unreadable});
    }
    {
        const std::string path = copyBook("empty");
        fs::resize_file(path, 0);
        cases.push_back({"empty .dat", path, BookState::Unreadable});
    }
    {
        const std::string path = copyBook("records");
        // The prefix and the file header stay; every record after them goes.
        overwrite(path, 256, fs::file_size(path) - 256);
        cases.push_back({"records overwritten", path, BookState::Damaged});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDictionaryBook book;
        // Not fatal, because the rest matters most when opening fails: a page must still be built
        // from such a book, must not claim a hit, and must name the path, so that the user knows
        // which file to look at.
        EXPECT_EQ(book.Open(c.path), c.state);
        CCharacterTables noTables;
        const LookupPage page = BuildLookupPage(gb::kTangShi, noTables, book);
        EXPECT_NE(page.result, LookupResult::Found);
        EXPECT_NE(AllText(page).find(c.path), std::string::npos) << AllText(page);
    }
}

TEST(MirufBook, PageOfAWord) {
    CDictionaryBook book;
    ASSERT_EQ(book.Open(kSampleBook), BookState::Open);
    // The title is coloured to the end of its line, while the run of the reading ends at a
    // position: Tang2 shi1 has ten bytes, 0 to 9.
    const PageLine title{gb::kTangShi, textrun::Make(0, textrun::kLastToLineEnd, textrun::kColourRed), false};
    const PageLine reading{"Tang2 shi1", textrun::Make(0, 9, textrun::kColourBlue), false};
    CCharacterTables noTables;
    const LookupPage page = BuildLookupPage(gb::kTangShi, noTables, book);
    EXPECT_EQ(page.result, LookupResult::Found);
    EXPECT_EQ(page.text, gb::kTangShi);
    // The lines about the characters come before the topic, so the title is searched for by text,
    // run and rule together, and the reading must follow it directly.
    const auto at = std::find(page.lines.begin(), page.lines.end(), title);
    ASSERT_NE(at, page.lines.end());
    // Checked before the next line is read through the iterator, which must not be the end of the
    // list.
    ASSERT_NE(at + 1, page.lines.end());
    EXPECT_EQ(*(at + 1), reading);
    // Without tables a character still has its codes.
    EXPECT_NE(AllText(page).find(gb::kTang + "  Pinyin -  Wubi -  QuWei 4438  GB2312 CCC6"), std::string::npos);
}

TEST(MirufBook, CcCedictFindsZhongGuo) {
    const std::string path = TAVRIN_CEDICT_BOOK;
    // This book is an optional part of the build: the path may be empty or the file absent, and
    // then the test is skipped instead of failing.
    if (path.empty() || !fs::exists(path)) GTEST_SKIP() << "the CC-CEDICT book was not built";
    CDictionaryBook book;
    ASSERT_EQ(book.Open(path), BookState::Open);
    std::vector<DictionaryEntry> entries;
    ASSERT_EQ(book.Lookup(gb::kZhongGuo, &entries), LookupResult::Found);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, gb::kZhongGuo);
    EXPECT_NE(entries[0].text.find("Zhong1 guo2"), std::string::npos);
    EXPECT_NE(entries[0].text.find("China"), std::string::npos);
    // Its About topic credits the data and names the licence.
    ASSERT_EQ(book.Lookup("00", &entries), LookupResult::Found);
    EXPECT_NE(entries[0].text.find("CC-CEDICT"), std::string::npos);
    EXPECT_NE(entries[0].text.find("CC BY-SA 4.0"), std::string::npos);
}

}  // namespace

// The Wubi table the build generates, read back through the reader's own
// loader: every GB2312 character of the Wubi dictionary can be typed, and
// the key table stays within its block.  Also the methods' run-time classes.
#include "test_tables.h"

#include "chinese/input/pinyin_method.h"
#include "chinese/input/quwei_method.h"
#include "chinese/input/table_format.h"
#include "chinese/input/table_loader.h"
#include "chinese/input/wubi_method.h"
#include "common/gb2312.h"
#include "rime_dictionary.h"

#include <platform/kernel/memory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace tavrin::input {
namespace {

// The keys of a loaded table, straight from its key block.
std::vector<std::string> KeysOf(HGLOBAL keyBlock) {
    std::vector<std::string> keys;
    const auto* block = static_cast<const BYTE*>(GlobalLock(keyBlock));
    if (block == nullptr) return keys;
    std::size_t const count = ReadWord(block) / kKeyEntrySize;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* entry = block + 2 + i * kKeyEntrySize;
        keys.emplace_back(reinterpret_cast<const char*>(entry), strnlen(reinterpret_cast<const char*>(entry), kKeyEntrySize));
    }
    GlobalUnlock(keyBlock);
    return keys;
}

// Two table blocks, freed with the object.
struct TableBlocks {
    HGLOBAL keys = GlobalAlloc(GHND, kKeyBlockSize);
    HGLOBAL text = GlobalAlloc(GHND, kTextBlockSize);
    TableBlocks() = default;
    TableBlocks(const TableBlocks&) = delete;
    TableBlocks& operator=(const TableBlocks&) = delete;
    ~TableBlocks() {
        if (keys != nullptr) GlobalFree(keys);
        if (text != nullptr) GlobalFree(text);
    }
};

TEST(GeneratedWubiTable, EveryDictionaryCharacterIsReachableWithinTheKeyLimit) {
    test::UseGeneratedTables();
    std::vector<mktables::DictionaryEntry> entries;
    std::string error;
    ASSERT_TRUE(mktables::ReadRimeDictionary(TAVRIN_WUBI_DICT, &entries, &error)) << error;
    std::set<std::string> wanted;
    for (const mktables::DictionaryEntry& entry : entries) {
        std::string gb;
        if (!Utf8ToGb2312(entry.text, &gb, nullptr) || gb.size() != 2) continue;
        if (static_cast<BYTE>(gb[0]) < 0xA1 || static_cast<BYTE>(gb[1]) < 0xA1) continue;
        wanted.insert(gb);
    }
    ASSERT_GT(wanted.size(), 6000u) << "the dictionary should hold nearly all of GB2312";

    // The loader fills blocks of our own, so that the keys can be listed;
    // each is then looked up as the Wubi method looks it up.
    TableBlocks blocks;
    ASSERT_TRUE(blocks.keys != nullptr && blocks.text != nullptr);
    ASSERT_TRUE(LoadTable(kIndexTableFile, kTextTableFile, CWubiMethod::kTableName, blocks.keys, blocks.text));
    std::vector<std::string> const keys = KeysOf(blocks.keys);
    ASSERT_FALSE(keys.empty());
    EXPECT_LE(keys.size(), (kKeyBlockSize - 2) / kKeyEntrySize);

    std::set<std::string> reachable;
    for (const std::string& key : keys) {
        CandidateRecord record;
        ASSERT_TRUE(AppendExactMatch(blocks.keys, blocks.text, key, &record)) << key;
        std::string_view const text = record.Text();
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) reachable.insert(std::string(text.substr(i, 2)));
    }
    std::vector<std::string> missing;
    for (const std::string& c : wanted) {
        if (reachable.count(c) == 0) missing.push_back(c);
    }
    std::string sample;
    for (std::size_t i = 0; i < missing.size() && i < 10; ++i) {
        std::string utf8;
        Gb2312ToUtf8(missing[i], &utf8, nullptr);
        sample += utf8 + " ";
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters cannot be typed, such as " << sample;
    // The one-letter codes stay: "g" offers the most frequent character.
    CWubiMethod wubi;
    ASSERT_TRUE(wubi.Open());
    ASSERT_TRUE(wubi.Load(CWubiMethod::kTableName));
    CandidateRecord g;
    ASSERT_TRUE(wubi.Lookup("g", &g));
    EXPECT_EQ(std::string(g.Text()).substr(0, 2), test::kYi);
}

TEST(InputMethodClasses, EachMethodKnowsItsRunTimeClass) {
    CInputMethod ascii;
    CPinyinMethod pinyin;
    CWubiMethod wubi;
    CQuWeiMethod quwei;
    struct Case {
        CObject* method;
        const char* name;
    };
    for (const Case& c : {Case{&ascii, "CInputMethod"}, Case{&pinyin, "CPinyinMethod"}, Case{&wubi, "CWubiMethod"},
                          Case{&quwei, "CQuWeiMethod"}}) {
        EXPECT_STREQ(c.method->GetRuntimeClass()->m_lpszClassName, c.name);
        EXPECT_TRUE(c.method->IsKindOf(RUNTIME_CLASS(CInputMethod))) << c.name;
        EXPECT_TRUE(c.method->IsKindOf(RUNTIME_CLASS(CObject))) << c.name;
    }
    EXPECT_FALSE(ascii.IsKindOf(RUNTIME_CLASS(CWubiMethod)));
    EXPECT_FALSE(pinyin.IsKindOf(RUNTIME_CLASS(CWubiMethod)));
}

}  // namespace
}  // namespace tavrin::input

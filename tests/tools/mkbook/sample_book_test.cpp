// The sample book shipped in data/sample-book, compiled with media made by
// tavrin-mkmedia, read back as the reader would see it.
#include "book_fixture.h"

#include "media/media_container.h"

#include <gtest/gtest.h>

#include <set>

namespace mkbook_test {
namespace {

class SampleBook : public ::testing::Test {
protected:
    // Every test compiles its own copy: CTest runs the tests of one suite in
    // parallel processes.
    void SetUp() override {
        s_strDir = FreshDir(std::string("sample-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const ToolResult media = RunProgram(MKMEDIA_TOOL, {s_strDir + "/media"});
        ASSERT_EQ(media.exitCode, 0) << media.output;
        const ToolResult book = RunMkbook({"--media-dir", s_strDir + "/media", SAMPLE_BOOK_DIR, s_strDir + "/sample"});
        ASSERT_EQ(book.exitCode, 0) << book.output;
    }
    static std::string Base() { return s_strDir + "/sample"; }
    static inline std::string s_strDir;
};

TEST_F(SampleBook, FilesAreSoundAndEveryEntryLeadsToATitledTopic) {
    EXPECT_EQ(CheckBookFiles(Base()), "");
    CBookReader book(Base());
    ASSERT_TRUE(book.IsOpen());
    EXPECT_EQ(TextOf(book.RecordByKey("#BOOKNAME").value()), Gb("唐诗小集"));
    const std::vector<std::string> entries = book.ContentEntries();
    ASSERT_GE(entries.size(), 12u);
    std::set<int> levels;
    size_t headings = 0, topics = 0;
    for (const std::string& entry : entries) {
        levels.insert(std::atoi(entry.c_str()));
        const std::string key = entry.substr(entry.rfind('"') + 2);
        if (key == "0") {
            ++headings;
            continue;
        }
        ++topics;
        const std::optional<std::string> record = book.RecordByKey(key);
        ASSERT_TRUE(record.has_value()) << key;
        const size_t nul = record->find('\0');
        ASSERT_LT(nul + 2, record->size()) << key;
        const auto length = static_cast<uint8_t>((*record)[nul + 1]);
        EXPECT_GT(length, 0) << key;
        EXPECT_EQ(std::string(record->c_str() + nul + 2).size(), length) << key;
    }
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3}));
    EXPECT_GE(headings, 3u);
    EXPECT_GE(topics, 12u);
}

TEST_F(SampleBook, IndexFindsPoemsByTitleAndAuthor) {
    CBookReader book(Base());
    ASSERT_TRUE(book.IsOpen());
    EXPECT_EQ(book.ReferredTexts(Gb("_李白")), (std::vector<std::string>{"->101", "->105", "->106", "->108", "->201"}));
    EXPECT_EQ(book.ReferredTexts(Gb("=春望")), (std::vector<std::string>{"->109"}));
    EXPECT_EQ(book.ReferredTexts("moon"), (std::vector<std::string>{"->101", "->107"}));
    EXPECT_FALSE(book.ReferredTexts(Gb("月")).empty());
}

TEST_F(SampleBook, ContainerHoldsAllMediaButTheDiskOnlyPicture) {
    CMediaContainer media(Base() + ".dat");
    ASSERT_NE(media.FileHandle(), 0);
    for (const char* name : {"moon.bmp", "map.bmp", "fires.bmp", "qin.wav"}) {
        const MediaItemLocation item = media.FindItem(name);
        EXPECT_TRUE(item.found) << name;
        EXPECT_EQ(item.length, ReadFile(s_strDir + "/media/" + name).size()) << name;
    }
    EXPECT_FALSE(media.FindItem("river.bmp").found);
    const std::string copy = s_strDir + "/moon-copy.bmp";
    media.ExtractItem("MOON.BMP", copy);
    EXPECT_TRUE(ReadFile(copy) == ReadFile(s_strDir + "/media/moon.bmp"));
}

}  // namespace
}  // namespace mkbook_test

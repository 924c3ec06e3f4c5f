// The sample book shipped in data/sample-book, compiled with media made by
// tavrin-mkmedia, read back as the reader would see it.
#include "book_fixture.h"

#include "media/media_container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>

namespace mkbook_test {
namespace {

// One line of a compiled topic, read as the reader does: only the command
// at the line's first "&" counts.
struct TopicLine {
    std::string topic;
    std::string text;
    std::string command;  // from the first "&" through the next ")", or empty
    std::string rest;     // what follows that ")"
};

std::vector<TopicLine> SplitLines(const std::string& topic, const std::string& text) {
    std::vector<TopicLine> lines;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        TopicLine line{topic, text.substr(start, end - start), "", ""};
        const size_t amp = line.text.find('&');
        const size_t close = amp == std::string::npos ? amp : line.text.find(')', amp);
        if (close != std::string::npos) {
            line.command = line.text.substr(amp, close - amp + 1);
            line.rest = line.text.substr(close + 1);
        }
        lines.push_back(std::move(line));
        if (end == text.size()) break;
        start = end + 2;
    }
    return lines;
}

bool CommandIs(const TopicLine& line, const std::string& name) {
    if (line.command.size() < name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line.command[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// The file a picture, button or wallpaper command names: its argument up to
// the first ":" (a jump picture's map follows that).
std::string MediaName(const TopicLine& line) {
    const std::string argument = line.command.substr(5, line.command.size() - 6);
    return argument.substr(0, argument.find(':'));
}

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

    // The topic keys of the contents, in contents order.
    static std::vector<std::string> TopicKeys(const CBookReader& book) {
        std::vector<std::string> keys;
        for (const std::string& entry : book.ContentEntries()) {
            const std::string key = entry.substr(entry.rfind('"') + 2);
            if (key != "0" && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
        return keys;
    }

    static std::vector<TopicLine> AllTopicLines(const CBookReader& book) {
        std::vector<TopicLine> lines;
        for (const std::string& key : TopicKeys(book)) {
            const std::vector<TopicLine> topic = SplitLines(key, TextOf(book.RecordByKey(key).value_or("")));
            lines.insert(lines.end(), topic.begin(), topic.end());
        }
        return lines;
    }

    static inline std::string s_strDir;
};

TEST_F(SampleBook, FilesAreSoundAndEveryEntryLeadsToATitledTopic) {
    EXPECT_EQ(CheckBookFiles(Base()), "");
    CBookReader book(Base());
    ASSERT_TRUE(book.IsOpen());
    EXPECT_EQ(TextOf(book.RecordByKey("#BOOKNAME").value()), Gb("唐宋诗词小集"));
    const std::vector<std::string> entries = book.ContentEntries();
    std::set<int> levels;
    size_t headings = 0;
    for (const std::string& entry : entries) {
        levels.insert(std::atoi(entry.c_str()));
        const std::string key = entry.substr(entry.rfind('"') + 2);
        if (key == "0") {
            ++headings;
            continue;
        }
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
    EXPECT_GE(TopicKeys(book).size(), 40u);
}

// Every poem (a topic with an author line) is found by its title and by its
// poet in the index search.
TEST_F(SampleBook, EveryPoemHasATitleKeyAndAnAuthorKey) {
    CBookReader book(Base());
    ASSERT_TRUE(book.IsOpen());
    std::set<std::string> byTitle, byAuthor;
    for (const std::string& key : book.Keys()) {
        if (key.empty() || (key[0] != '=' && key[0] != '_')) continue;
        for (const std::string& target : book.ReferredTexts(key)) (key[0] == '=' ? byTitle : byAuthor).insert(target);
    }
    size_t poems = 0;
    for (const std::string& key : TopicKeys(book)) {
        if (TextOf(book.RecordByKey(key).value_or("")).find(Gb("作者：")) == std::string::npos) continue;
        ++poems;
        EXPECT_TRUE(byTitle.count("->" + key)) << key;
        EXPECT_TRUE(byAuthor.count("->" + key)) << key;
    }
    EXPECT_GE(poems, 30u);
}

TEST_F(SampleBook, IndexFindsPoemsByTitleAuthorAndKeyword) {
    CBookReader book(Base());
    ASSERT_TRUE(book.IsOpen());
    EXPECT_EQ(book.ReferredTexts(Gb("_李白")),
              (std::vector<std::string>{"->101", "->105", "->106", "->108", "->121", "->127", "->201"}));
    EXPECT_EQ(book.ReferredTexts(Gb("=春望")), (std::vector<std::string>{"->109"}));
    EXPECT_EQ(book.ReferredTexts(Gb("=庐山")), (std::vector<std::string>{"->105", "->311"}));
    EXPECT_EQ(book.ReferredTexts("moon"), (std::vector<std::string>{"->101", "->107", "->127", "->301"}));
    EXPECT_FALSE(book.ReferredTexts(Gb("月")).empty());
}

// Each construct of the topic markup appears at least once where the reader
// acts on it, that is as the first command of its line.
TEST_F(SampleBook, UsesEveryMarkupFeature) {
    CBookReader book(Base());
    ASSERT_TRUE(book.IsOpen());
    const std::vector<TopicLine> lines = AllTopicLines(book);
    const std::vector<std::pair<const char*, std::function<bool(const TopicLine&)>>> features = {
        {"row size", [](const TopicLine& l) { return CommandIs(l, "&(Sz:"); }},
        {"colour", [](const TopicLine& l) { return CommandIs(l, "&(Co:") && l.rest.find("&(Co") != std::string::npos; }},
        {"multi-format run", [](const TopicLine& l) { return CommandIs(l, "&(Mf:") && l.rest.find("&(") != std::string::npos; }},
        {"multi-format count", [](const TopicLine& l) { return CommandIs(l, "&(Mf:") && l.command.find(':', 5) != std::string::npos; }},
        {"footnote", [](const TopicLine& l) { return CommandIs(l, "&(Fn:"); }},
        {"hyperlink", [](const TopicLine& l) { return CommandIs(l, "&(Ht:"); }},
        {"picture with caption", [](const TopicLine& l) { return CommandIs(l, "&(Bm:") && !l.rest.empty(); }},
        {"picture without caption", [](const TopicLine& l) { return CommandIs(l, "&(Bm:") && l.rest.empty(); }},
        {"jump picture, grid", [](const TopicLine& l) { return CommandIs(l, "&(Bj:") && l.command.find(":T") != std::string::npos; }},
        {"jump picture, circles", [](const TopicLine& l) { return CommandIs(l, "&(Bj:") && l.command.find(":P") != std::string::npos; }},
        {"sound button", [](const TopicLine& l) { return CommandIs(l, "&(Bt:") && l.command.find(".wav") != std::string::npos; }},
        {"clip button", [](const TopicLine& l) { return CommandIs(l, "&(Bt:") && l.command.find(".avi") != std::string::npos; }},
        {"picture button", [](const TopicLine& l) { return CommandIs(l, "&(Bt:") && l.command.find(".bmp") != std::string::npos; }},
        {"wallpaper", [](const TopicLine& l) { return CommandIs(l, "&(Wp:"); }},
        {"hidden block", [](const TopicLine& l) { return CommandIs(l, "&(Hd:"); }},
        {"separator", [](const TopicLine& l) { return l.command.empty() && l.text.rfind("\\.SlA", 0) == 0; }},
    };
    for (const auto& [name, matches] : features)
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), matches)) << "no " << name;

    // A hidden block ends in the same topic, so it hides only what it means to.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!CommandIs(lines[i], "&(Hd:")) continue;
        size_t end = i + 1;
        while (end < lines.size() && lines[end].topic == lines[i].topic && lines[end].text.find("\\)") == std::string::npos) ++end;
        EXPECT_TRUE(end < lines.size() && lines[end].topic == lines[i].topic) << lines[i].topic;
    }
}

// Every picture, sound and clip a topic names is in the container, except
// river.bmp, which the reader finds on disk beside it.
TEST_F(SampleBook, ContainerHoldsAllNamedMediaButTheDiskOnlyPicture) {
    CBookReader book(Base());
    ASSERT_TRUE(book.IsOpen());
    std::set<std::string> named;
    for (const TopicLine& line : AllTopicLines(book))
        for (const char* command : {"&(Bm:", "&(Bj:", "&(Bt:", "&(Wp:"})
            if (CommandIs(line, command)) named.insert(MediaName(line));
    EXPECT_TRUE(named.count("river.bmp"));
    EXPECT_TRUE(named.count("boat.avi"));

    CMediaContainer media(Base() + ".dat");
    ASSERT_NE(media.FileHandle(), 0);
    named.insert("fires.bmp");
    for (const std::string& name : named) {
        ASSERT_TRUE(std::filesystem::exists(s_strDir + "/media/" + name)) << name;
        const MediaItemLocation item = media.FindItem(name);
        EXPECT_EQ(item.found, name != "river.bmp") << name;
        if (item.found) {
            EXPECT_EQ(item.length, ReadFile(s_strDir + "/media/" + name).size()) << name;
        }
    }
    const std::string copy = s_strDir + "/moon-copy.bmp";
    media.ExtractItem("MOON.BMP", copy);
    EXPECT_TRUE(ReadFile(copy) == ReadFile(s_strDir + "/media/moon.bmp"));
}

}  // namespace
}  // namespace mkbook_test

// Copying in the running reader on the headless screen: the selection by
// the menu command, Ctrl+C and Ctrl+Insert, the whole topic, and what the
// desktop's clipboard receives (UTF-8); the messages of copy and print
// commands that find nothing to work on.
#include "../frame/frame_fixture.h"

#include <resources/tavrin_ids.h>

#include <platform/user/input.h>

#include "bmp_bytes.h"

#include <string>
#include <vector>

using frame_test::DoubleClickNow;
using tavrin_test::SolidBmp;
using namespace tavrin_cmd;

namespace {

std::string Join(const std::vector<std::string>& lines, const char* separator) {
    std::string text;
    for (const std::string& line : lines) text += line + separator;
    return text;
}

}  // namespace

class CopyTest : public ReaderTest {
protected:
    CTopicWnd& Topic() { return frame->m_wndSplitter.m_wndTopic; }

    // Opens a book of one topic per text and shows the first.
    void ShowTopics(const std::vector<std::string>& texts) {
        std::vector<BookTopic> topics;
        for (size_t i = 0; i < texts.size(); ++i) topics.push_back({std::to_string(i + 1), texts[i]});
        WriteSetting("LastBookName", BuildTopicBook("copy", topics));
        Start();
        hb->Run([&] { DoubleClickNow(RowPoint(0)); });
    }

    // Selects every row of the shown topic, from the first row's start to
    // the last row's end.
    void SelectAll() {
        CRect client;
        Topic().GetClientRect(&client);
        const int rows = Topic().TotalRows();
        Topic().MakeSelection(CPoint(1, 1), CPoint(client.right - 1, Topic().RowsHeight(0, rows) - 1));
    }

    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id); }
};

TEST_F(CopyTest, SelectionArrivesWholeAsUtf8HoweverItIsCopied) {
    const std::vector<std::string> tenLines = {"one",  "two",   "three", "four", "five",
                                               "six",  "seven", "eight", "nine", "ten"};
    // 500 bytes on 3 lines, which wrap in the pane.
    std::vector<std::string> threeLines(3);
    for (int word = 0; word < 50; ++word) threeLines[static_cast<size_t>(word % 3)] += std::string(9, static_cast<char>('a' + word % 26)) + " ";
    ASSERT_EQ(Join(threeLines, "").size(), 500u);
    const std::vector<std::string> chinese = {"床前明月光", "疑是地上霜"};
    struct Case {
        const char* how;
        std::vector<std::string> lines;
    } cases[] = {{"menu", tenLines}, {"ctrl+c", threeLines}, {"ctrl+insert", chinese}};
    std::vector<std::string> texts;
    for (const Case& c : cases) texts.push_back(Join(c.lines, "\n"));
    ShowTopics(texts);
    // The steps run after the loop: each takes its case by index.
    for (size_t i = 0; i < std::size(cases); ++i) {
        hb->Run([&, i] {
            if (i > 0) DoubleClickNow(RowPoint(static_cast<int>(i)));
        });
        hb->Run([&, i] {
            const Case& c = cases[i];
            SelectAll();
            ASSERT_TRUE(Topic().Selection().m_bActive) << c.how;
            hb->SetClipboardText("");
            if (std::string(c.how) == "menu") Command(kCopySelection);
        });
        if (std::string(cases[i].how) == "ctrl+c") hb->Key('C', false, true);
        if (std::string(cases[i].how) == "ctrl+insert") hb->Key(VK_INSERT, false, true);
        hb->Run([&, i] {
            const Case& c = cases[i];
            // Rows end in CR LF, wrapped ones too; put back together they
            // are the lines as written.
            const std::string copied = hb->ClipboardText();
            std::string joined;
            int rowEnds = 0;
            for (size_t at = 0; at < copied.size(); ++at) {
                if (copied.compare(at, 2, "\r\n") == 0) {
                    ++rowEnds;
                    ++at;
                } else {
                    joined += copied[at];
                }
            }
            EXPECT_EQ(joined, Join(c.lines, "")) << c.how;
            EXPECT_EQ(rowEnds, Topic().TotalRows()) << c.how;
            EXPECT_EQ(copied.substr(copied.size() >= 2 ? copied.size() - 2 : 0), "\r\n") << c.how;
        });
    }
    RunScript();
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CopyTest, CopyTopicTakesEveryLineWholeEvenWhenItWraps) {
    const std::string longLine = "A line long enough to wrap in the pane: " + std::string(300, 'w') + " " +
                                 std::string(300, 'v') + " and its end.";
    ShowTopics({"First line\n" + longLine + "\n\n明月"});
    hb->Run([&] {
        ASSERT_GT(Topic().TotalRows(), 4);  // the long line wraps
        hb->SetClipboardText("");
        Command(kCopyTopic);
        EXPECT_EQ(hb->ClipboardText(), "First line\r\n" + longLine + "\r\n\r\n明月\r\n");
    });
    RunScript();
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CopyTest, CommandsWithNothingToWorkOnSaySo) {
    struct Case {
        UINT command;
        bool topicShown;
        const char* message;
    } cases[] = {
        {kCopySelection, false, "No valid selection."},
        {kPrintSelection, false, "No valid selection."},
        {kPrintTopic, false, "Nothing to print."},
        {kCopySelection, true, "No valid selection."},
        {kPrintSelection, true, "No valid selection."},
    };
    WriteSetting("LastBookName", BuildBook());
    Start();
    for (const Case& c : cases) {
        // Copies: the steps run after the loop.
        hb->Run([this, c] {
            if (c.topicShown) DoubleClickNow(RowPoint(1));
        });
        hb->Run([this, c] { Command(c.command); });
        hb->Key(VK_RETURN);  // the box
    }
    // The heading "Poems" has no topic of its own (key 0).
    hb->Run([&] { DoubleClickNow(RowPoint(0)); });
    hb->Run([&] { Command(kPrintTopic); });
    hb->Key(VK_RETURN);
    hb->Run([&] { EXPECT_EQ(GetActiveWindow(), frame->m_hWnd); });
    RunScript();
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.emplace_back(c.message);
    expected.emplace_back("Nothing to print.");
    EXPECT_EQ(Reports(), expected);
}

// A selection from above a captioned picture to below it: the caption's
// rows are text like any other, the picture itself has none.
TEST_F(CopyTest, SelectionAcrossAPictureTakesItsCaption) {
    WriteSetting("LastBookName",
                 BuildTopicBook("picture", {{"1", "Before\n&(Bm:moon.bmp)Moon caption\nAfter"}},
                                {{"moon.bmp", SolidBmp(60, 40, {255, 0, 0})}}));
    Start();
    hb->Run([&] { DoubleClickNow(RowPoint(0)); });
    hb->Run([&] {
        ASSERT_EQ(Topic().TotalRows(), 3);
        SelectAll();
        hb->SetClipboardText("");
        Command(kCopySelection);
        EXPECT_EQ(hb->ClipboardText(), "Before\r\nMoon caption\r\nAfter\r\n");
    });
    RunScript();
    EXPECT_TRUE(Reports().empty());
}

// A topic of more than a megabyte (a damaged or hostile record can be
// that long): the copy stops at 1 MB, after a whole character.
TEST_F(CopyTest, MegabyteBoundEndsOnAWholeCharacter) {
    ShowTopics({"small"});
    // Lines of "x" and 80 characters, "月" (D4 C2) and "明" (C3 F7) in
    // turn: 1 MB falls on the second byte of a line's last character.
    std::string line = "x";
    for (int i = 0; i < 80; ++i) line += i % 2 == 0 ? "\xD4\xC2" : "\xC3\xF7";
    line += "\r\n";
    std::string topic;
    while (topic.size() < (1u << 20) + 100000) topic += line;
    hb->Run([&] {
        Topic().SetTopicText(topic.c_str());
        hb->SetClipboardText("");
        Command(kCopyTopic);
        const std::string copied = hb->ClipboardText();
        // Back into the reader's bytes: each Chinese character is 3 bytes
        // of UTF-8 and 2 of GB2312.
        size_t mixed = 0;
        for (size_t at = 0; at < copied.size();) {
            const auto lead = static_cast<unsigned char>(copied[at]);
            const size_t n = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : 2;
            mixed += n == 3 ? 2 : n;
            at += n;
        }
        EXPECT_LE(mixed, 1u << 20);
        EXPECT_GT(mixed, (1u << 20) - line.size());
        // A prefix of the topic's own UTF-8, ending on a whole character.
        const std::string month = "月";
        const std::string bright = "明";
        std::string expected = "x";
        for (int i = 0; i < 80; ++i) expected += i % 2 == 0 ? month : bright;
        expected += "\r\n";
        ASSERT_FALSE(copied.empty());
        for (size_t at = 0; at < copied.size(); at += expected.size())
            EXPECT_EQ(copied.compare(at, expected.size(), expected, 0, std::min(expected.size(), copied.size() - at)), 0) << at;
        const size_t inLine = mixed % line.size();
        EXPECT_TRUE(inLine % 2 == 1 || inLine == 0 || inLine > 161) << inLine;
    });
    RunScript();
}

// ParseTopicLine over tables of lines: every command, the first-"&" rule,
// tag removal, run columns and styles, heights, and the readings chosen for
// invalid markup.
#include "topicview/topic_markup.h"

#include "chinese/fonts/font_files.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using textrun::kBold;
using textrun::kItalic;
using textrun::kUnderline;

struct Expected {
    TopicLineKind kind;
    std::string text;
    std::string extra;
    int height;
    TextRunAttr run;
};

struct Case {
    std::string line;
    Expected want;
};

Expected TextLine(std::string text, TextRunAttr run = 0, int height = 0, std::string extra = {}) {
    return {TopicLineKind::Text, std::move(text), std::move(extra), height, run};
}

TextRunAttr Styled(BYTE first, BYTE last, BYTE colour, DWORD style = 0) { return textrun::Make(first, last, colour, style); }

void ExpectParse(const Case& c) {
    SCOPED_TRACE("line: " + c.line);
    const TopicLineParse got = ParseTopicLine(c.line);
    EXPECT_EQ(got.kind, c.want.kind);
    EXPECT_EQ(got.text, c.want.text);
    EXPECT_EQ(got.extra, c.want.extra);
    EXPECT_EQ(got.height, c.want.height);
    // Field by field first, so a failure says which part of the word is off.
    EXPECT_EQ(textrun::First(got.run), textrun::First(c.want.run));
    EXPECT_EQ(textrun::Last(got.run), textrun::Last(c.want.run));
    EXPECT_EQ(textrun::ColourCode(got.run), textrun::ColourCode(c.want.run));
    EXPECT_EQ(textrun::IsUnderline(got.run), textrun::IsUnderline(c.want.run));
    EXPECT_EQ(textrun::IsItalic(got.run), textrun::IsItalic(c.want.run));
    EXPECT_EQ(textrun::IsBold(got.run), textrun::IsBold(c.want.run));
    EXPECT_EQ(got.run, c.want.run);
    EXPECT_LE(got.text.size(), c.line.size());
}

// Whether the 24-dot font is there is the font files' program-wide
// answer; every test settles what it needs and leaves it off.
class TopicLine : public ::testing::Test {
protected:
    void SetUp() override { SetHanzi24Decision(FALSE); }
    void TearDown() override { SetHanzi24Decision(FALSE); }
};

TEST_F(TopicLine, ExamplesOfTheMarkup) {
    const Case cases[] = {
        // Only the first command of a line is acted on.
        {"&(Sz:3)&(Co:R)Title&(Co)", TextLine("&(Co:R)Title&(Co)", 0, 30)},
        // A first "&" that starts no command leaves the whole line alone.
        {"Tom & Jerry &(Co:R)red&(Co)", TextLine("Tom & Jerry &(Co:R)red&(Co)")},
        {"abc &(Co:R)red&(Co) def", TextLine("abc red def", Styled(4, 6, 1))},
        {"abc&(Co:R)red&(Co)def", TextLine("abcreddef", Styled(3, 5, 1))},
        {"&(Mf:RU:3)abcdef", TextLine("abcdef", Styled(0, 2, 1, kUnderline))},
        {"&(Mf:FC)bold italic&()rest", TextLine("bold italicrest", Styled(0, 10, 0, kBold | kItalic))},
        {"See &(Fn:note1)here&() now", TextLine("See here now", Styled(4, 7, 4), 0, "(F:4:7:note1)")},
        {"See &(Ht:note1)here&() now", TextLine("See here now", Styled(4, 7, 4, kUnderline), 0, "(H:4:7:note1)")},
        {"&(Ht:topic)", TextLine("", Styled(0, 255, 4, kUnderline), 0, "(H:0:-1:topic)")},
        // An empty run at the start of a line reaches to its end.
        {"&(Co:R)&(Co)abc", TextLine("abc", Styled(0, 255, 1))},
        {"", TextLine("")},
        {"&(Sz:3)", TextLine("", 0, 30)},
        {"&(Bj:map.bmp:P1[10,10,5,Htopic])", {TopicLineKind::Picture, "map.bmp", "~P1[10,10,5,Htopic]", 0, 0}},
    };
    for (const Case& c : cases) ExpectParse(c);
}

TEST_F(TopicLine, SizeReadsItsNumberLikeAtoi) {
    const Case cases[] = {
        {"ab&(Sz:2)cd", TextLine("abcd", 0, 20)},
        {"&(sZ:2)x", TextLine("x", 0, 20)},
        {"&(Sz: \t+4)", TextLine("", 0, 40)},
        {"&(Sz:-2)x", TextLine("x", 0, -20)},
        {"&(Sz:12abc)x", TextLine("x", 0, 120)},
        {"&(Sz:abc)x", TextLine("x")},
        {"&(Sz:)x", TextLine("x")},
        // The later "&(" text stays display text.
        {"&(Sz:2)a&(Co:R)b&(Co)", TextLine("a&(Co:R)b&(Co)", 0, 20)},
        // Heights keep 16 bits; huge numbers stick at the end of int first.
        {"&(Sz:3277)", TextLine("", 0, -32766)},
        {"&(Sz:99999999999999999999)", TextLine("", 0, -10)},
        {"&(Sz:-99999999999999999999)", TextLine("", 0, 0)},
    };
    for (const Case& c : cases) ExpectParse(c);
}

TEST_F(TopicLine, ColourRunsAndTheirClosingTag) {
    const Case cases[] = {
        {"&(Co:G)ab&(Co)c", TextLine("abc", Styled(0, 1, 2))},
        {"x&(co:B)ab&(Co)", TextLine("xab", Styled(1, 2, 3))},
        // Only the first letter counts, and with case.
        {"x&(Co:Rubbish)ab&(Co)", TextLine("xab", Styled(1, 2, 1))},
        {"x&(Co:r)ab&(Co)", TextLine("xab", Styled(1, 2, 0))},
        {"x&(Co:)ab&(Co)", TextLine("xab", Styled(1, 2, 0))},
        // Without a closing tag the run reaches to the end of the line.
        {"x&(Co:R)abc", TextLine("xabc", Styled(1, 255, 1))},
        // The closing tag is compared with case ...
        {"x&(Co:R)ab&(co)c", TextLine("xab&(co)c", Styled(1, 255, 1))},
        // ... and is any "&(Co" up to its ")".
        {"x&(Co:R)ab&(Co:G)c", TextLine("xabc", Styled(1, 2, 1))},
        // Tag removal joins the text; Mf's closing "&(" does not close Co.
        {"ab&(Co:R)cd&()ef&(Co)gh", TextLine("abcd&()efgh", Styled(2, 8, 1))},
        // Columns are bytes: a double-byte character takes two.
        {"\xB0\xA1&(Co:B)\xB0\xA2&(Co)", TextLine("\xB0\xA1\xB0\xA2", Styled(2, 3, 3))},
    };
    for (const Case& c : cases) ExpectParse(c);
}

TEST_F(TopicLine, MultiFormatFlagsAndEnds) {
    const Case cases[] = {
        {"&(Mf:RGB)ab&()c", TextLine("abc", Styled(0, 1, 3))},
        {"&(Mf:BR)ab&()c", TextLine("abc", Styled(0, 1, 1))},
        {"&(Mf:UCF)ab&()c", TextLine("abc", Styled(0, 1, 0, kUnderline | kItalic | kBold))},
        // Letters are read with case; others do nothing.
        {"z&(Mf:ucfrQ)ab&()c", TextLine("zabc", Styled(1, 2, 0))},
        // The closing tag is the first later "&(", whatever follows it.
        {"&(Mf:U)ab&(Sz:3)cd", TextLine("abcd", Styled(0, 1, 0, kUnderline))},
        {"&(mf:F)abc", TextLine("abc", Styled(0, 255, 0, kBold))},
        // A count: the run covers count columns and no closing tag is sought.
        {"ab&(Mf:U: 2)cdef&()g", TextLine("abcdef&()g", Styled(2, 3, 0, kUnderline))},
        {"&(Mf::3)abc", TextLine("abc", Styled(0, 2, 0))},
        {"&(Mf:U:99999999999)abc", TextLine("abc", Styled(0, 255, 0, kUnderline))},
        {"&(Mf:U:300)abc", TextLine("abc", Styled(0, 255, 0, kUnderline))},
        // A count of 0 styles nothing; at column 0 it reads as "to the end".
        {"abc&(Mf:U:0)def", TextLine("abcdef", Styled(3, 2, 0, kUnderline))},
        {"&(Mf:U:0)def", TextLine("def", Styled(0, 255, 0, kUnderline))},
        {"&(Mf:U:-5)def", TextLine("def", Styled(0, 255, 0, kUnderline))},
    };
    for (const Case& c : cases) ExpectParse(c);
}

TEST_F(TopicLine, LargeFlagDependsOnTheLargeFont) {
    SetHanzi24Decision(TRUE);
    ExpectParse({"&(Mf:X)big&()", TextLine("big", Styled(0, 2, 0), 30)});
    ExpectParse({"&(Mf:XR:2)big", TextLine("big", Styled(0, 1, 1), 30)});
    SetHanzi24Decision(FALSE);
    ExpectParse({"&(Mf:X)big&()", TextLine("big", Styled(0, 2, 0, kUnderline))});
    ExpectParse({"&(Mf:XR:2)big", TextLine("big", Styled(0, 1, 1, kUnderline))});
}

TEST_F(TopicLine, FootnotesAndHyperlinks) {
    const Case cases[] = {
        {"&(fn:a b)x&()", TextLine("x", Styled(0, 0, 4), 0, "(F:0:0:a b)")},
        {"ab&(HT:t)cd", TextLine("abcd", Styled(2, 255, 4, kUnderline), 0, "(H:2:-1:t)")},
        // A closing tag right after the opening one gives an empty run.
        {"ab&(Fn:t)&()cd", TextLine("abcd", Styled(2, 1, 4), 0, "(F:2:1:t)")},
        {"&(Fn:t)&()cd", TextLine("cd", Styled(0, 255, 4), 0, "(F:0:-1:t)")},
        // Names are cut to 19 characters.
        {"&(Fn:abcdefghijklmnopqrstuvwxyz)x&()", TextLine("x", Styled(0, 0, 4), 0, "(F:0:0:abcdefghijklmnopqrs)")},
        {"&(Ht:abcdefghijklmnopqrs)x&()", TextLine("x", Styled(0, 0, 4, kUnderline), 0, "(H:0:0:abcdefghijklmnopqrs)")},
        {"&(Fn:)x&()", TextLine("x", Styled(0, 0, 4), 0, "(F:0:0:)")},
    };
    for (const Case& c : cases) ExpectParse(c);
}

TEST_F(TopicLine, PictureButtonWallpaperAndHiddenLines) {
    const Case cases[] = {
        // The text before the "&" is dropped; the caption stays whole.
        {"xx&(Bm:pic.bmp)A caption; more", {TopicLineKind::Picture, "pic.bmp", "A caption; more", 0, 0}},
        {"&(bm:pic.bmp)", {TopicLineKind::Picture, "pic.bmp", "", 0, 0}},
        {"&(Bm:pic.bmp)~T1x1[Ha]", {TopicLineKind::Picture, "pic.bmp", "~T1x1[Ha]", 0, 0}},
        {"go &(Bt:song.wav)Play it;x", {TopicLineKind::Button, "Play it;x", "song.wav", 0, 0}},
        {"pre&(Wp:back.bmp)junk", {TopicLineKind::Wallpaper, "back.bmp", "junk", 0, 0}},
        {"&(Bj:a.bmp:T2x1[Hx][Fy])ignored", {TopicLineKind::Picture, "a.bmp", "~T2x1[Hx][Fy]", 0, 0}},
        {"&(BJ:a.bmp:P1[1,2,3,Mb:c.wav])", {TopicLineKind::Picture, "a.bmp", "~P1[1,2,3,Mb:c.wav]", 0, 0}},
        {"&(Hd:whatever)rest", {TopicLineKind::Hidden, "", "", 0, 0}},
        {"text &(hD:)", {TopicLineKind::Hidden, "", "", 0, 0}},
    };
    for (const Case& c : cases) ExpectParse(c);
}

TEST_F(TopicLine, WhatIsNoCommand) {
    const Case cases[] = {
        {"plain text", TextLine("plain text")},
        {"a&", TextLine("a&")},
        {"&(Sz", TextLine("&(Sz")},
        {"&(Xy:3)a", TextLine("&(Xy:3)a")},
        {"&&(Sz:3)a", TextLine("&&(Sz:3)a")},
        {"& (Sz:3)a", TextLine("& (Sz:3)a")},
        {"&(Sz 3)a", TextLine("&(Sz 3)a")},
    };
    for (const Case& c : cases) ExpectParse(c);
}

TEST_F(TopicLine, InvalidMarkupReadings) {
    const std::string a254(254, 'a');
    const std::string a255(255, 'a');
    const std::string a300(300, 'a');
    const Case cases[] = {
        // A command without its ")" is plain text, the hidden command too.
        {"ab&(Co:R", TextLine("ab&(Co:R")},
        {"&(Sz:3", TextLine("&(Sz:3")},
        {"&(Hd:", TextLine("&(Hd:")},
        {"&(Bm:pic.bmp", TextLine("&(Bm:pic.bmp")},
        // A closing tag without its ")" closes nothing and stays.
        {"&(Co:R)red&(Co", TextLine("red&(Co", Styled(0, 255, 1))},
        {"&(Fn:n)x&(", TextLine("x&(", Styled(0, 255, 4), 0, "(F:0:-1:n)")},
        {"&(Mf:B)x&(Co", TextLine("x&(Co", Styled(0, 255, 3))},
        // A jump picture without ":" has an empty map.
        {"&(Bj:pic.bmp)", {TopicLineKind::Picture, "pic.bmp", "~", 0, 0}},
        // Runs need one-byte columns: a start at 255 gives no run, but the
        // tags still go; the link record keeps the true columns.
        {a255 + "&(Co:R)x&(Co)y", TextLine(a255 + "xy")},
        {a300 + "&(Fn:n)xyz&()", TextLine(a300 + "xyz", 0, 0, "(F:300:302:n)")},
        {a300 + "&(Mf:U:2)xyz", TextLine(a300 + "xyz")},
        {a254 + "&(Co:R)xxxxx&(Co)y", TextLine(a254 + "xxxxxy", Styled(254, 255, 1))},
        {"ab" + a300 + "&(Co)", TextLine("ab" + a300 + "&(Co)")},
        {"&(Co:R)" + a300 + "&(Co)b", TextLine(a300 + "b", Styled(0, 255, 1))},
    };
    for (const Case& c : cases) ExpectParse(c);
}

TEST_F(TopicLine, NothingIsReadPastTheLine) {
    // Views cut out of a longer buffer: what follows the view must not be
    // taken for the missing ")" or closing tag.
    const std::string buffer = "&(Co:R)red&(Co)";
    const TopicLineParse open = ParseTopicLine(std::string_view(buffer).substr(0, 6));
    EXPECT_EQ(open.text, "&(Co:R");
    EXPECT_EQ(open.run, 0u);
    const TopicLineParse unclosed = ParseTopicLine(std::string_view(buffer).substr(0, 14));
    EXPECT_EQ(unclosed.text, "red&(Co");
    EXPECT_EQ(unclosed.run, Styled(0, 255, 1));
    const std::string sized = "&(Sz:3)";
    EXPECT_EQ(ParseTopicLine(std::string_view(sized).substr(0, 6)).height, 0);
    // A NUL ends the line as it ends a C string.
    const TopicLineParse nul = ParseTopicLine(std::string_view("ab\0&(Sz:3)", 10));
    EXPECT_EQ(nul.text, "ab");
    EXPECT_EQ(nul.height, 0);
}

}  // namespace

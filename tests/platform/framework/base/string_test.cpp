/*
 * Checks the string class on text that mixes single-byte and double-byte characters. Searching,
 * case folding, reversing and replacing have to move by whole characters, so several inputs place
 * GB2312 pairs where a bytewise scan would match across a boundary. Substring clamping runs from a
 * table, while the other tests build their own strings and often edit one in place, so the order
 * of steps within them matters. The last test registers text resources before it loads them.
 */
#include <platform/framework/string.h>

#include <platform/user/resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

// Two GB2312 characters: "啊" (B0 A1) and "你" (C4 E3).  The bytes A1, C4
// and E3 are also Windows-1252 letters, so byte-wise case folding or
// searching would go wrong on them.
constexpr char kAh[] = "\xB0\xA1";
constexpr char kNi[] = "\xC4\xE3";

// Copies by length, so a stray zero byte would show up in a comparison, and the check does not
// lean on CString's own operators.
std::string Bytes(const CString& s) { return std::string(s.GetString(), static_cast<size_t>(s.GetLength())); }

TEST(CStringConstruction, NullEmptyRepeatAndLength) {
    EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
    EXPECT_EQ(Bytes(CString('x', 3)), "xxx");
    EXPECT_TRUE(CString('x', -1).IsEmpty());
    EXPECT_EQ(Bytes(CString("abcdef", 3)), "abc");
    EXPECT_EQ(Bytes(CString("ab", 10)), "ab");  // stops at the NUL
    CString s("abc");
    s = static_cast<LPCSTR>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    s = "hello";
    // The source points into the buffer being assigned to, so the text must be copied out before
    // that buffer is released or overwritten.
    s = s.GetString() + 1;  // assigning from its own storage
    EXPECT_EQ(Bytes(s), "ello");
    // Reading beyond the end gives NUL, and the write at -1 below changes nothing.
    EXPECT_EQ(s.GetAt(10), '\0');
    s.SetAt(-1, 'x');
    s.SetAt(0, 'E');
    EXPECT_EQ(Bytes(s), "Ello");
    EXPECT_EQ(s[1], 'l');
}

// Only "Mid" uses b; the other rows pass 0 there.
struct SubstringCase {
    const char* op;
    int a;
    int b;
    const char* expected;
};

void PrintTo(const SubstringCase& c, std::ostream* os) { *os << c.op << "_" << c.a << "_" << c.b; }

class CStringSubstring : public ::testing::TestWithParam<SubstringCase> {};

TEST_P(CStringSubstring, IsClampedToTheString) {
    const SubstringCase& c = GetParam();
    const CString s("abcdef");
    CString result;
    // "Mid1" stands for the one-argument overload, which runs to the end of the string; an op that
    // matches none of the names falls through to Right.
    if (std::strcmp(c.op, "Mid1") == 0) result = s.Mid(c.a);
    else if (std::strcmp(c.op, "Mid") == 0) result = s.Mid(c.a, c.b);
    else if (std::strcmp(c.op, "Left") == 0) result = s.Left(c.a);
    else result = s.Right(c.a);
    EXPECT_EQ(Bytes(result), c.expected);
}

// A negative start counts as 0 without shortening the count, so Mid(-2, 3) gives "abc" and not
// "a". Negative counts give an empty string, and counts that are too large stop at the end.
INSTANTIATE_TEST_SUITE_P(Table, CStringSubstring,
                         ::testing::Values(SubstringCase{"Mid1", 2, 0, "cdef"}, SubstringCase{"Mid1", -3, 0, "abcdef"},
                                           SubstringCase{"Mid1", 6, 0, ""}, SubstringCase{"Mid1", 99, 0, ""},
                                           SubstringCase{"Mid", 1, 3, "bcd"}, SubstringCase{"Mid", 4, 99, "ef"},
                                           SubstringCase{"Mid", -2, 3, "abc"}, SubstringCase{"Mid", 2, -1, ""},
                                           SubstringCase{"Left", 2, 0, "ab"}, SubstringCase{"Left", 99, 0, "abcdef"},
                                           SubstringCase{"Left", -1, 0, ""}, SubstringCase{"Right", 2, 0, "ef"},
                                           SubstringCase{"Right", 99, 0, "abcdef"}, SubstringCase{"Right", -5, 0, ""}));

TEST(CStringSearch, FindsWholeCharactersOnly) {
    const CString ascii("a,b;c,d");
    EXPECT_EQ(ascii.Find(','), 1);
    EXPECT_EQ(ascii.Find(',', 2), 5);
    EXPECT_EQ(ascii.Find(',', 6), -1);
    EXPECT_EQ(ascii.Find("c,"), 4);
    // An empty search text matches at the start offset itself, while a null one is not found.
    EXPECT_EQ(ascii.Find("", 3), 3);
    EXPECT_EQ(ascii.Find("zz"), -1);
    EXPECT_EQ(ascii.Find(static_cast<LPCSTR>(nullptr)), -1);
    EXPECT_EQ(ascii.ReverseFind(','), 5);
    EXPECT_EQ(ascii.ReverseFind('x'), -1);
    EXPECT_EQ(ascii.FindOneOf(";d"), 3);

    // "啊啊" holds the bytes A1 B0 at offset 1, but no character there.
    const CString twoAh = CString(kAh) + kAh;
    // The bytes are B0 A1 B0 A1, with characters at 0 and 2. A search from offset 1 starts inside
    // the first one and must move on to 2.
    EXPECT_EQ(twoAh.Find("\xA1\xB0"), -1);
    EXPECT_EQ(twoAh.Find(kAh, 1), 2);
    EXPECT_EQ(twoAh.Find('\xA1'), -1);
    EXPECT_EQ(twoAh.ReverseFind('\xB0'), -1);
    // The characters start at 0, 1, 3, 5 and 6, so boundaries cannot be told from odd or even
    // offsets; they have to be counted from the start of the string. Offsets 2 and 4 both fall on
    // second bytes.
    const CString afterAscii = CString("x") + kAh + kAh + "x" + kAh;
    EXPECT_EQ(afterAscii.Find("\xA1\xB0", 2), -1);
    EXPECT_EQ(afterAscii.Find(kAh, 2), 3);
    EXPECT_EQ(afterAscii.Find(kAh, 4), 6);
    const CString mixed = CString("x") + kNi + "y" + kNi;
    EXPECT_EQ(mixed.Find(kNi), 1);
    EXPECT_EQ(mixed.Find(kNi, 2), 4);
    EXPECT_EQ(mixed.FindOneOf("y"), 3);
    EXPECT_EQ(mixed.FindOneOf(kNi), 1);
}

TEST(CStringCase, FoldsSingleBytesAndKeepsDoubleByteCharacters) {
    // Folding the pair bytewise would turn E3 into C3 here, and C4 into E4 in the lower-case half,
    // giving other characters.
    CString upper = CString("abc") + kNi + "xyz";
    upper.MakeUpper();
    EXPECT_EQ(Bytes(upper), std::string("ABC") + kNi + "XYZ");
    CString lower = CString("ABC") + kNi + "XYZ";
    lower.MakeLower();
    EXPECT_EQ(Bytes(lower), std::string("abc") + kNi + "xyz");
    // DF is followed by a plain letter and C4 by the end, so neither forms a pair. The literal is
    // split because the hex escape would otherwise swallow the 'e' as another digit.
    CString umlaut("Stra\xDF" "e \xC4");  // single Windows-1252 letters do fold
    umlaut.MakeLower();
    EXPECT_EQ(Bytes(umlaut), "stra\xDF" "e \xE4");
    EXPECT_EQ(CString("Hello").CompareNoCase("hELLO"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    // B0 is 176 unsigned, above 'a' at 97; as a signed char it would be -80 and sort first.
    EXPECT_GT(CString("\xB0").Compare("a"), 0);  // bytes compare unsigned
}

TEST(CStringCompare, Operators) {
    const CString a("apple");
    const CString b("banana");
    EXPECT_TRUE(a == "apple");
    EXPECT_TRUE("apple" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > "apple");
    EXPECT_TRUE(a <= CString("apple"));
    EXPECT_EQ(Bytes(a + ' ' + b + "!"), "apple banana!");
    EXPECT_EQ(Bytes('<' + a), "<apple");
}

TEST(CStringEdit, ReverseTrimSpanReplaceInsertDelete) {
    // Characters change places, but the two bytes inside the pair keep their order.
    CString reversed = CString("ab") + kNi + "c";
    reversed.MakeReverse();
    EXPECT_EQ(Bytes(reversed), std::string("c") + kNi + "ba");

    CString padded(" \t x y \r\n");
    padded.TrimLeft();
    EXPECT_EQ(Bytes(padded), "x y \r\n");
    padded.TrimRight();
    EXPECT_EQ(Bytes(padded), "x y");
    CString stars("**a*b**");
    stars.TrimLeft('*');
    stars.TrimRight("*");
    EXPECT_EQ(Bytes(stars), "a*b");
    CString allSpace("   ");
    allSpace.TrimLeft();
    EXPECT_TRUE(allSpace.IsEmpty());

    EXPECT_EQ(Bytes(CString("123abc").SpanIncluding("0123456789")), "123");
    EXPECT_EQ(Bytes(CString("key=value").SpanExcluding("=;")), "key");
    EXPECT_EQ(Bytes((CString(kNi) + kNi + "x").SpanIncluding(kNi)), std::string(kNi) + kNi);

    CString text("a-b-c");
    EXPECT_EQ(text.Replace('-', '+'), 2);
    EXPECT_EQ(Bytes(text), "a+b+c");
    EXPECT_EQ(text.Replace("+", "--"), 2);
    EXPECT_EQ(Bytes(text), "a--b--c");
    // An empty search text replaces nothing, which also avoids matching endlessly at one spot. A
    // null replacement deletes the matches.
    EXPECT_EQ(text.Replace("", "x"), 0);
    EXPECT_EQ(text.Replace("--", static_cast<LPCSTR>(nullptr)), 2);
    EXPECT_EQ(Bytes(text), "abc");
    CString overlapping("aaaa");
    // Matches are taken left to right without overlap, at 0 and 2, so there are two and not three.
    EXPECT_EQ(overlapping.Replace("aa", "b"), 2);
    EXPECT_EQ(Bytes(overlapping), "bb");
    CString pairs = CString(kAh) + kAh;
    EXPECT_EQ(pairs.Replace("\xA1\xB0", "!"), 0);  // no character straddles

    CString removing("a.b.c.");
    EXPECT_EQ(removing.Remove('.'), 3);
    EXPECT_EQ(Bytes(removing), "abc");
    // Insert returns the new length. Positions past the end append, and negative ones go to the
    // front.
    EXPECT_EQ(removing.Insert(1, "XY"), 5);
    EXPECT_EQ(removing.Insert(99, '!'), 6);
    EXPECT_EQ(removing.Insert(-4, '<'), 7);
    EXPECT_EQ(Bytes(removing), "<aXYbc!");
    // Removing "aXY" leaves "<bc!", 4 long. A count past the end stops there, and a start past the
    // end removes nothing.
    EXPECT_EQ(removing.Delete(1, 3), 4);
    EXPECT_EQ(removing.Delete(3, 99), 3);
    EXPECT_EQ(removing.Delete(99), 3);
    EXPECT_EQ(Bytes(removing), "<bc");
}

TEST(CStringFormat, PrintfSemanticsAnyLength) {
    CString s;
    s.Format("%d|%5s|%-3c|%04x|%.2f|%%", -42, "ab", 'z', 255, 3.14159);
    EXPECT_EQ(Bytes(s), "-42|   ab|z  |00ff|3.14|%");
    // With the two brackets the result is 3002 characters, which a small fixed formatting buffer
    // would cut off.
    const std::string longText(3000, 'q');
    s.Format("<%s>", longText.c_str());
    EXPECT_EQ(s.GetLength(), 3002);
    EXPECT_EQ(s.Right(2), "q>");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringBuffer, GetBufferAndReleaseBuffer) {
    CString s("xy");
    LPSTR buffer = s.GetBuffer(10);
    std::strcpy(buffer, "hello");
    // Without an argument the length is found from the NUL that strcpy wrote, so the text must be
    // terminated before this call.
    s.ReleaseBuffer();
    EXPECT_EQ(Bytes(s), "hello");
    s.GetBuffer(0);
    s.ReleaseBuffer(3);
    EXPECT_EQ(Bytes(s), "hel");
    s.GetBuffer(2);  // smaller than the string: nothing is lost
    s.ReleaseBuffer(100);
    EXPECT_EQ(Bytes(s), "hel");
    // The length becomes 5 at once, so no release call is needed. The memcpy writes no terminator;
    // the string keeps its own at index 5.
    buffer = s.GetBufferSetLength(5);
    std::memcpy(buffer, "12345", 5);
    EXPECT_EQ(Bytes(s), "12345");
    EXPECT_EQ(s.GetString()[5], '\0');
    s.GetBufferSetLength(-1);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringResource, LoadStringFindsRegisteredText) {
    const std::string longText(700, 'L');
    RegisterStringResource(61001, "Tavrin test string");
    RegisterStringResource(61002, longText.c_str());
    CString s("old");
    EXPECT_TRUE(s.LoadString(61001));
    EXPECT_EQ(Bytes(s), "Tavrin test string");
    EXPECT_TRUE(s.LoadString(61002));
    EXPECT_EQ(Bytes(s), longText);
    // A failed load clears the string instead of leaving the previous text in it.
    EXPECT_FALSE(s.LoadString(61999));
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace

/*
 * Checks the file class against a real file on disk, and the time classes against known calendar
 * values. The file test is one long sequence on a single path: one object writes twelve bytes, a
 * second reopens them to seek, read and resize, and later steps empty and finally remove the same
 * file. The expected lengths therefore depend on the steps before them, and reordering the calls
 * breaks them. The two time tests share no state and compare parts, formatted text and
 * differences.
 */
#include <platform/framework/file.h>
#include <platform/framework/time.h>

#include <gtest/gtest.h>

#include "test_dir.h"

#include <cstring>
#include <string>

namespace {

TEST(CFileTest, RoundTripSeekAndLength) {
    const std::string path = (tavrin_test::FreshTestDirectory() / "data.bin").string();
    {
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        EXPECT_TRUE(file.Write("hello, world", 12));
        EXPECT_TRUE(file.Write("", 0));  // writes nothing and cuts nothing
        EXPECT_EQ(file.GetLength(), 12u);
        EXPECT_EQ(file.GetPosition(), 12u);
        EXPECT_EQ(file.GetFilePath(), path.c_str());
        EXPECT_EQ(file.GetFileName(), "data.bin");
        EXPECT_EQ(file.GetFileTitle(), "data");
    }
    CFile file(path.c_str(), CFile::modeReadWrite);
    ASSERT_TRUE(file.IsOpen());
    char buffer[32] = {};
    // Offset 7 is the 'w' of "hello, world", so a request for 32 bytes gets the 5 that remain. The
    // zeroed buffer supplies the terminator for the string comparison.
    EXPECT_EQ(file.Seek(7, CFile::begin), 7);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);  // at the end
    // Twelve minus 5 gives 7, and two back from there gives 5; the result is the new position from
    // the start.
    EXPECT_EQ(file.Seek(-5, CFile::end), 7);
    EXPECT_EQ(file.Seek(-2, CFile::current), 5);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.SeekToEnd(), 12u);
    EXPECT_TRUE(file.SetLength(5));
    EXPECT_EQ(file.GetLength(), 5u);
    EXPECT_TRUE(file.SetLength(8));
    file.SeekToBegin();
    // Filling with 'x' shows that the three zero bytes come from the file, which grew from 5 to 8,
    // and not from the earlier buffer contents.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 8u);
    EXPECT_EQ(std::string(buffer, 8), std::string("hello\0\0\0", 8));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(buffer, 1), 0u);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(file.Seek(0, CFile::begin), -1);

    // modeNoTruncate keeps what is there; plain modeCreate empties it.
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(file.GetLength(), 8u);
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(file.GetLength(), 0u);
    file.Close();

    EXPECT_TRUE(CFile::Remove(path.c_str()));
    EXPECT_FALSE(CFile::Remove(path.c_str()));
    EXPECT_FALSE(file.Open(path.c_str(), CFile::modeRead));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));
}

TEST(CTimeTest, PartsFormatAndArithmetic) {
    const CTime time(2026, 12, 18, 13, 5, 9);
    EXPECT_EQ(time.GetYear(), 2026);
    EXPECT_EQ(time.GetMonth(), 12);
    EXPECT_EQ(time.GetDay(), 18);
    EXPECT_EQ(time.GetHour(), 13);
    EXPECT_EQ(time.GetMinute(), 5);
    EXPECT_EQ(time.GetSecond(), 9);
    // Days of the week count from Sunday as 1.
    EXPECT_EQ(time.GetDayOfWeek(), 6);  // a Friday
    EXPECT_EQ(time.Format("%Y-%m-%d %H:%M:%S"), "2026-12-18 13:05:09");
    EXPECT_EQ(time.Format("%a %d.%m.%y"), "Fri 18.12.26");
    EXPECT_TRUE(time.Format("").IsEmpty());

    // The time 13:05:09 plus 2:03:04 is 15:08:13, one day on. In seconds that is 86400 + 7200 +
    // 180 + 4 = 93784.
    const CTime later = time + CTimeSpan(1, 2, 3, 4);
    EXPECT_EQ(later.Format("%d %H:%M:%S"), "19 15:08:13");
    EXPECT_EQ((later - time).GetTotalSeconds(), 93784);
    EXPECT_TRUE(later > time);
    EXPECT_EQ(CTime(2026, 4, 31, 0, 0, 0).Format("%m-%d"), "05-01");  // normalised

    const CTime now = CTime::GetCurrentTime();
    EXPECT_GT(now.GetTime(), CTime(2020, 1, 1, 0, 0, 0).GetTime());
}

TEST(CTimeSpanTest, PartsAndFormat) {
    const CTimeSpan span(2, 3, 4, 5);
    EXPECT_EQ(span.GetDays(), 2);
    EXPECT_EQ(span.GetHours(), 3);
    // Total hours fold the days in, 2 * 24 + 3 = 51, while GetHours gives only the remainder below
    // a day.
    EXPECT_EQ(span.GetTotalHours(), 51);
    EXPECT_EQ(span.GetMinutes(), 4);
    EXPECT_EQ(span.GetTotalMinutes(), 51 * 60 + 4);
    EXPECT_EQ(span.GetSeconds(), 5);
    // An unknown code such as %q is copied through unchanged, and %% yields a single percent sign.
    EXPECT_EQ(span.Format("%D days %H:%M:%S %% %q"), "2 days 03:04:05 % %q");
    EXPECT_EQ((span - CTimeSpan(0, 3, 4, 5)).Format("%D/%H"), "2/00");
    EXPECT_EQ(CTimeSpan(59).Format("%M:%S"), "00:59");
}

}  // namespace

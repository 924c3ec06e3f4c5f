// The clock texts of the status bar, from the regional settings of the
// system profile (section "intl" of win.ini in the configuration folder).
#include "shell/status_clock.h"

#include "test_dir.h"

#include <platform/framework/framework.h>
#include <platform/kernel/profile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Settings = std::vector<std::pair<const char*, const char*>>;

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_bHadOld = old != nullptr;
        if (m_bHadOld) m_strOld = old;
        m_dir = tavrin_test::FreshTestDirectory();
        setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    }
    void TearDown() override {
        if (m_bHadOld)
            setenv("XDG_CONFIG_HOME", m_strOld.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    // Replaces section intl by exactly these keys.
    static void SetIntl(const Settings& settings) {
        WriteProfileString("intl", nullptr, nullptr);
        for (const auto& [key, value] : settings) ASSERT_TRUE(WriteProfileString("intl", key, value));
    }
    static std::string Date(int day, int month, int year) {
        char text[kClockTextSize] = {};
        EXPECT_EQ(FormatDate(PackDate(day, month, year - 1900), text), 1);
        return text;
    }
    static std::string Time(int hour, int minute) {
        char text[kClockTextSize] = {};
        EXPECT_EQ(FormatTime(PackTime(hour, minute), text), 1);
        return text;
    }

    std::filesystem::path m_dir;
    bool m_bHadOld = false;
    std::string m_strOld;
};

TEST_F(ClockTest, DatesFollowThePictureButAlwaysUseTheDateSeparator) {
    struct Case {
        Settings intl;
        int day, month, year;
        const char* expected;
    };
    const Case cases[] = {
        {{{"sShortDate", "M/d/yy"}, {"sDate", "/"}}, 5, 3, 2026, "3/5/26"},
        {{{"sShortDate", "dd.MM.yyyy"}, {"sDate", "."}}, 5, 3, 2026, "05.03.2026"},
        {{{"sShortDate", "dd.MM.yyyy"}, {"sDate", "/"}}, 5, 3, 2026, "05/03/2026"},
        {{{"sShortDate", "yyyy-MM-dd"}, {"sDate", "-"}}, 17, 12, 2026, "2026-12-17"},
        {{{"sShortDate", "dd/MM/yy"}}, 1, 1, 2000, "01/01/00"},
        {{{"sShortDate", "dd/MM/yy"}}, 31, 12, 1999, "31/12/99"},
        {{{"sShortDate", "d/M/y"}}, 9, 7, 2005, "9/7/5"},
        // Missing picture: built from iDate and sDate.
        {{}, 5, 3, 2026, "03/05/26"},
        {{{"iDate", "1"}, {"sDate", "."}}, 5, 3, 2026, "05.03.26"},
        {{{"iDate", "2"}, {"sDate", "-"}}, 5, 3, 2026, "26-03-05"},
        // Longer values are cut: the separator to one character, the
        // picture to ten (the second year run is lost).
        {{{"sShortDate", "dd.MM.yyyyYYYY"}, {"sDate", "::"}}, 5, 3, 2026, "05:03:2026"},
        // A picture without D: the separator after the month stays.
        {{{"sShortDate", "MM/yyyy"}}, 5, 3, 2026, "03/2026/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        SetIntl(c.intl);
        EXPECT_EQ(Date(c.day, c.month, c.year), c.expected);
    }
}

TEST_F(ClockTest, ZeroDayAndMonthFieldsShowAsOne) {
    SetIntl({{"sShortDate", "dd.MM.yyyy"}, {"sDate", "."}});
    char text[kClockTextSize] = {};
    FormatDate(static_cast<WORD>(46u << 9), text);  // 2026, month 0, day 0
    EXPECT_STREQ(text, "01.01.2026");
}

TEST_F(ClockTest, TimesOnTheTwelveAndTwentyFourHourClocks) {
    struct Case {
        Settings intl;
        int hour, minute;
        const char* expected;
    };
    const Settings twelve = {{"iTime", "0"}, {"iTLZero", "0"}, {"sTime", ":"}, {"s1159", "AM"}, {"s2359", "PM"}};
    const Settings twentyFour = {{"iTime", "1"}, {"iTLZero", "1"}};
    const Case cases[] = {
        {twelve, 0, 7, "12:07AM"},
        {twelve, 9, 5, "9:05AM"},
        {twelve, 12, 30, "12:30PM"},
        {twelve, 23, 59, "11:59PM"},
        {twentyFour, 9, 5, "09:05"},
        {twentyFour, 21, 5, "21:05"},
        // On the 24-hour clock s1159 follows every hour.
        {{{"iTime", "1"}, {"s1159", "h"}, {"s2359", "x"}}, 21, 5, "21:05h"},
        // Defaults: 12-hour clock, ":", no suffix.
        {{}, 13, 0, "1:00"},
        {{{"sTime", "."}, {"s1159", "vorm.long"}}, 8, 15, "8.15vorm.lon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        SetIntl(c.intl);
        EXPECT_EQ(Time(c.hour, c.minute), c.expected);
    }
}

TEST_F(ClockTest, SettingsAreReadAgainForEveryText) {
    SetIntl({{"iTime", "1"}});
    EXPECT_EQ(Time(14, 0), "14:00");
    SetIntl({{"iTime", "0"}});
    EXPECT_EQ(Time(14, 0), "2:00");
    EXPECT_EQ(CurrentIntlSettings().iTime, 0);
}

TEST_F(ClockTest, ElapsedTimeIsHoursAndMinutesFormattedLikeTheClock) {
    SetIntl({{"iTime", "1"}, {"iTLZero", "0"}});
    char text[kClockTextSize] = {};
    FormatElapsed(3600 + 5 * 60 + 59, text);
    EXPECT_STREQ(text, "1:05");
    FormatElapsed(0, text);
    EXPECT_STREQ(text, "0:00");
    // The frame's start lies in the past: elapsed since then, never negative.
    GetElapsedText(std::time(nullptr) - 2 * 3600 - 60, text);
    EXPECT_TRUE(std::string(text) == "2:01" || std::string(text) == "2:02") << text;
    GetElapsedText(std::time(nullptr) + 600, text);
    EXPECT_STREQ(text, "0:00");
    // The 12-hour rules apply to the elapsed time too.
    SetIntl({{"iTime", "0"}, {"s1159", "AM"}});
    FormatElapsed(20 * 60, text);
    EXPECT_STREQ(text, "12:20AM");
}

TEST_F(ClockTest, TodaysTextsUseTheCurrentDateAndTime) {
    SetIntl({{"sShortDate", "yyyy-MM-dd"}, {"sDate", "-"}, {"iTime", "1"}, {"iTLZero", "1"}});
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char expected[kClockTextSize];
    std::strftime(expected, sizeof expected, "%Y-%m-%d", &local);
    char text[kClockTextSize] = {};
    GetDateText(text);
    EXPECT_STREQ(text, expected);
    GetTimeText(text);
    EXPECT_EQ(std::string(text).size(), 5u);
    EXPECT_EQ(text[2], ':');
}

TEST(ClockIntervalTest, TimerTickInTenthsOfASecondElseTwentySeconds) {
    const std::pair<int, UINT> cases[] = {{5, 500}, {1, 100}, {399, 39900}, {400, 20000}, {0, 20000}, {-3, 20000}};
    for (const auto& [tick, interval] : cases) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(ClockIntervalFromTick(tick), interval);
    }
}

// The update handlers' part: enable the pane and set its text.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetText(LPCSTR text) override { m_strText = text; }
    BOOL m_bEnabled = FALSE;
    std::string m_strText;
};

TEST_F(ClockTest, PaneUpdatesEnableThePaneAndSetItsText) {
    SetIntl({{"iTime", "1"}, {"iTLZero", "1"}});
    RecordingCmdUI ui;
    UpdateElapsedPane(&ui, std::time(nullptr) - 65 * 60);
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_TRUE(ui.m_strText == "01:05" || ui.m_strText == "01:06") << ui.m_strText;
    RecordingCmdUI date;
    UpdateDatePane(&date);
    EXPECT_TRUE(date.m_bEnabled);
    EXPECT_FALSE(date.m_strText.empty());
}

}  // namespace

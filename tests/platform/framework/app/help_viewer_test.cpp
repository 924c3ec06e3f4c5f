// The help viewer's command line gives the path back unchanged, whatever
// blanks, quotes and backslashes it holds.
#include "help_viewer.h"

#include <platform/kernel/process.h>

#include <gtest/gtest.h>

namespace {

class HelpViewerCommandLineTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HelpViewerCommandLineTest, SplitsBackIntoViewerAndPath) {
    const std::string line = platform::framework::DesktopViewerCommandLine(GetParam());
    EXPECT_EQ(platform::kernel::SplitCommandLine(line), (std::vector<std::string>{"xdg-open", GetParam()})) << line;
}

INSTANTIATE_TEST_SUITE_P(Paths, HelpViewerCommandLineTest,
                         ::testing::Values("/usr/bin/tavrin.HLP", "/home/a b/help.html", "/x/\"quoted\".txt",
                                           "dir\\sub\\", "odd\\\"mix", ""));

}  // namespace

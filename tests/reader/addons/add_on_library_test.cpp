// CAddOn over real files: the sample add-on with all four entry points, a
// library with none (kept, never called), and files that are no library
// (skipped without harm).
#include <shell/add_on.h>

#include "test_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// comparison.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is destroyed at the end of the statement, so the file is closed and
// complete on return.
void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class AddOnLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tavrin_test::FreshTestDirectory();
        log = dir / "calls.log";
        // Set before any library is loaded, as the sample writes its calls to this path. TearDown
        // removes it so that no later test inherits the path.
        setenv("TAVRIN_SAMPLE_ADDON_LOG", log.c_str(), 1);
    }
    void TearDown() override { unsetenv("TAVRIN_SAMPLE_ADDON_LOG"); }

    fs::path dir;
    fs::path log;
};

}  // namespace

TEST_F(AddOnLibraryTest, TheSampleIsCalledThroughEachEntryPoint) {
    const fs::path copy = dir / "sample_copy.so";
    // The log lines begin with the library's file name, so loading a renamed copy shows that the
    // name comes from the loaded file.
    fs::copy_file(SAMPLE_ADDON, copy);
    CAddOn addOn(copy.c_str(), nullptr, nullptr);
    ASSERT_TRUE(addOn.Load());
    EXPECT_NE(addOn.m_hModule, nullptr);
    EXPECT_TRUE(addOn.HasEntryPoints());
    addOn.Init();
    addOn.Notify(4096, "/books/poems.dat");
    addOn.Notify(4098, nullptr);
    EXPECT_EQ(addOn.OfferCommand(2077, 0), 1);
    // The low word is x and the high word y, hence "12,34" in the log. The call is logged although
    // it returns 0.
    EXPECT_EQ(addOn.OfferMessage(0x0204, 0, (34 << 16) | 12), 0);
    // Starts non-empty, so the empty string found afterwards must have been written by the add-on.
    char key[32] = "x";
    EXPECT_EQ(addOn.OfferMessage(5120, 300, reinterpret_cast<LPARAM>(key)), 1);
    EXPECT_STREQ(key, "");  // no topic was shown yet
    EXPECT_EQ(addOn.OfferMessage(5120, 301, reinterpret_cast<LPARAM>(key)), 0);
    // Compares the whole log, so order counts, and the unanswered 301 must leave no line.
    EXPECT_EQ(ReadAll(log),
              "sample_copy.so: init\n"
              "sample_copy.so: 4096 /books/poems.dat\n"
              "sample_copy.so: 4098\n"
              "sample_copy.so: command 2077\n"
              "sample_copy.so: right-click 12,34\n"
              "sample_copy.so: service 300\n");
}

TEST_F(AddOnLibraryTest, ALibraryWithoutEntryPointsStaysLoadedAndAnswersNothing) {
    CAddOn addOn(BARE_ADDON, nullptr, nullptr);
    ASSERT_TRUE(addOn.Load());
    EXPECT_NE(addOn.m_hModule, nullptr);
    EXPECT_FALSE(addOn.HasEntryPoints());
    // With no entry points found, these calls must do nothing and the offers must return 0.
    addOn.Init();
    addOn.Notify(4096, "x");
    EXPECT_EQ(addOn.OfferCommand(1, 2), 0);
    EXPECT_EQ(addOn.OfferMessage(5120, 300, 0), 0);
}

TEST_F(AddOnLibraryTest, FilesThatAreNoLibraryAreRefused) {
    const std::string sample = ReadAll(SAMPLE_ADDON);
    // Makes sure that the first 64 bytes are a real truncation of the sample.
    ASSERT_GT(sample.size(), 200u);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.so", "this is not a library\n"},
        {"empty.so", ""},
        {"truncated.so", sample.substr(0, 64)},  // an ELF header and nothing behind it
        {"headless.so", "\x7f" "ELF" + std::string(200, '\xff')},
    };
    for (const auto& c : cases) {
        WriteAll(dir / c.name, c.bytes);
        CAddOn addOn((dir / c.name).c_str(), nullptr, nullptr);
        EXPECT_FALSE(addOn.Load()) << c.name;
        // A failed load must leave an object that can still be asked: no module, no entry points,
        // and 0 for a command.
        EXPECT_EQ(addOn.m_hModule, nullptr) << c.name;
        EXPECT_FALSE(addOn.HasEntryPoints()) << c.name;
        EXPECT_EQ(addOn.OfferCommand(1, 0), 0) << c.name;
    }
    // This name was never written, so the path itself does not exist, unlike the empty file above.
    CAddOn missing((dir / "missing.so").c_str(), nullptr, nullptr);
    EXPECT_FALSE(missing.Load());
}

// Scratch folders for tests.
#ifndef TESTS_SUPPORT_TEST_DIR_H
#define TESTS_SUPPORT_TEST_DIR_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <system_error>

namespace tavrin_test {

// A fresh, empty folder named after the running test, in the system's
// temporary folder.  Paths stay short, since the reader keeps at most 127
// bytes of a book's path in its profile, and the build folder a checkout
// lands in can be deep; a hash of the build's scratch root (TAVRIN_TEST_TMP,
// set by CTest) and the full test name keeps builds and tests apart.
// Parameterised test names hold "/", which would nest folders, so it
// becomes "_".
inline std::filesystem::path FreshTestDirectory() {
    const char* tmp = std::getenv("TAVRIN_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const size_t hash = std::hash<std::string>{}(std::string(tmp ? tmp : "") + "|" + name);
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "-%08zx", hash & 0xFFFFFFFFu);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "tavrin-tests" / (name.substr(0, 40) + suffix);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace tavrin_test

#endif

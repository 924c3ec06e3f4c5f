// Scratch folders for tests.  CTest sets TAVRIN_TEST_TMP for every test
// (see cmake/Warnings.cmake); a run by hand falls back to the system's
// temporary folder.
#ifndef TESTS_SUPPORT_TEST_DIR_H
#define TESTS_SUPPORT_TEST_DIR_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tavrin_test {

// A fresh, empty folder named after the running test.  Parameterised test
// names hold "/", which would nest folders, so it becomes "_".
inline std::filesystem::path FreshTestDirectory() {
    const char* tmp = std::getenv("TAVRIN_TEST_TMP");
    const std::filesystem::path root =
        tmp && tmp[0] ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path() / "tavrin-tests";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path dir = root / name;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace tavrin_test

#endif

// A folder of the running test inside the test run's temporary folder.
#ifndef TESTS_READER_SHELL_PROFILE_TEST_DIR_H
#define TESTS_READER_SHELL_PROFILE_TEST_DIR_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path TestDirectory() {
    const char* tmp = std::getenv("TAVRIN_TEST_TMP");
    const std::filesystem::path root = tmp ? tmp : std::filesystem::temp_directory_path() / "tavrin_shell_tests";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path dir = root / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

#endif

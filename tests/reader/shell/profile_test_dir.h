// A folder of the running test inside the test run's temporary folder.
#ifndef TESTS_READER_SHELL_PROFILE_TEST_DIR_H
#define TESTS_READER_SHELL_PROFILE_TEST_DIR_H

#include <gtest/gtest.h>

#include "test_dir.h"

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path TestDirectory() { return tavrin_test::FreshTestDirectory(); }

#endif

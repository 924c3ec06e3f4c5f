// Test helpers: a directory to run the font readers in, made current for
// the test so that the bare-name search finds its files first.
#ifndef TESTS_READER_CHINESE_FONTS_FONT_DIR_H
#define TESTS_READER_CHINESE_FONTS_FONT_DIR_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_dir.h"

class CCurrentDirectory {
public:
    explicit CCurrentDirectory(const std::filesystem::path& dir) : m_pathPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~CCurrentDirectory() { std::filesystem::current_path(m_pathPrevious); }
    CCurrentDirectory(const CCurrentDirectory&) = delete;
    CCurrentDirectory& operator=(const CCurrentDirectory&) = delete;

private:
    std::filesystem::path m_pathPrevious;
};

// A fresh, empty directory under TAVRIN_TEST_TMP named after the running
// test.  The data directory of the search is pointed at another empty one,
// so that installed fonts never stand in for a missing file.
inline std::filesystem::path FreshTestDirectory() {
    const std::filesystem::path dir = tavrin_test::FreshTestDirectory();
    std::filesystem::create_directories(dir / "cwd");
    std::filesystem::create_directories(dir / "data");
    setenv("TAVRIN_DATA", (dir / "data").c_str(), 1);
    return dir / "cwd";
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#endif

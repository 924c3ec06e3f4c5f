// Helpers of the media tests: a fresh directory per test and whole-file I/O.
#ifndef TESTS_READER_MEDIA_MEDIA_TEST_SUPPORT_H
#define TESTS_READER_MEDIA_MEDIA_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include "test_dir.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace media_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// An empty directory named after the running test, under TAVRIN_TEST_TMP.
inline fs::path FreshDirectory() { return tavrin_test::FreshTestDirectory(); }

inline void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes that differ from item to item, from a fixed seed.
inline Bytes Pattern(std::size_t size, uint32_t seed) {
    Bytes b(size);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& byte : b) {
        x = x * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(x >> 16);
    }
    return b;
}

}  // namespace media_test

#endif

// The data set both engines are measured on: fixed-length text keys shaped
// like a book's topic keys, each with a record of fixed length, and an order
// in which lookups visit them.  Everything comes from a fixed seed, so every
// run measures the same work.
#ifndef TAVRIN_BENCH_BENCH_DATA_H
#define TAVRIN_BENCH_BENCH_DATA_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

inline constexpr std::size_t kKeyTextLength = 28;  // a topic key's longest text
inline constexpr std::size_t kRecordLength = 200;

struct BenchData {
    // Each key is 28 printable characters and a NUL, distinct from all others.
    std::vector<std::array<char, kKeyTextLength + 1>> keys;
    // values[i] is the record stored under keys[i].
    std::vector<std::array<uint8_t, kRecordLength>> values;
    // A permutation of key indices: the order of the random lookups.
    std::vector<uint32_t> lookupOrder;

    static BenchData Make(std::size_t count, uint64_t seed);
};

}  // namespace bench

#endif

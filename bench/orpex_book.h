// A book laid out the way the reader keeps one: two record files and an
// index of 29-byte keys, created and reopened with the reader's modes.
#ifndef TAVRIN_BENCH_ORPEX_BOOK_H
#define TAVRIN_BENCH_ORPEX_BOOK_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench_data.h"

namespace bench {

// Sets the engine up as the reader does: 4 node buffers, 8 slots, 1024-byte
// blocks.  Only the first call does anything.
bool InitOrpexLikeReader(std::string* error);

class OrpexBook {
public:
    OrpexBook() = default;
    OrpexBook(const OrpexBook&) = delete;
    OrpexBook& operator=(const OrpexBook&) = delete;
    ~OrpexBook() { Close(); }

    // Creates base.dat, base.ref and base.idx (none may exist yet), stores
    // every record of `data` in base.dat with its key in base.idx, and closes
    // the three files again.
    static bool Build(const std::string& base, const BenchData& data, std::string* error);
    static void Remove(const std::string& base);

    // Opens the three files with mode 2, as the reader opens a book.
    bool Open(const std::string& base, std::string* error);
    void Close();

    // Exact find of a 28-character key, then the record's length, then the
    // record itself into `buffer` of `capacity` bytes.  Returns the record's
    // length, 0 when the key or its record is missing.
    std::size_t Find(const char* key, uint8_t* buffer, std::size_t capacity);
    // Walks the index from its first key to its last; returns the key count.
    std::size_t Walk();
    // The same walk, reading each key's record as well.
    std::size_t WalkWithRecords(uint8_t* buffer, std::size_t capacity);

private:
    std::size_t ReadRecord(int32_t position, uint8_t* buffer, std::size_t capacity);

    int16_t m_hData = -1;
    int16_t m_hRefs = -1;
    int16_t m_hIndex = -1;
};

}  // namespace bench

#endif

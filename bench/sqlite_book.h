// The reference: the same keys and records in an SQLite table with an index
// on the key, SQLite's default settings, a database file on disk.
#ifndef TAVRIN_BENCH_SQLITE_BOOK_H
#define TAVRIN_BENCH_SQLITE_BOOK_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench_data.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

class SqliteBook {
public:
    SqliteBook() = default;
    SqliteBook(const SqliteBook&) = delete;
    SqliteBook& operator=(const SqliteBook&) = delete;
    ~SqliteBook() { Close(); }

    // Creates the database file `path` (it must not exist) and inserts every
    // key and record inside one transaction.
    static bool Build(const std::string& path, const BenchData& data, std::string* error);

    bool Open(const std::string& path, std::string* error);
    void Close();

    // SELECT value FROM t WHERE key = ? through one prepared statement; copies
    // the record into `buffer` and returns its length, 0 when absent.
    std::size_t Find(const char* key, uint8_t* buffer, std::size_t capacity);
    // SELECT key, value FROM t ORDER BY key, touching every key and record;
    // returns the row count and leaves a checksum in *sum.
    std::size_t Walk(uint64_t* sum);

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_find = nullptr;
    sqlite3_stmt* m_walk = nullptr;
};

}  // namespace bench

#endif

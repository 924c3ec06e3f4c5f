// A fresh engine and a book of three files in the test's own temporary
// folder, named after the running test.
#ifndef TESTS_READER_DB_BOOK_FIXTURE_H
#define TESTS_READER_DB_BOOK_FIXTURE_H

#include "db/binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class BookTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the book (handles 0, 1, 2 open) and fails the test if that
    // does not work.
    void CreateBook();
    // Closes and opens it again, read-only in spirit as the reader does.
    void ReopenBook();
    // Problems the integrity checker finds in any of the three files.
    std::vector<std::string> CheckBook() const;

    // Stores text (with its NUL) as a new record of handle.
    LONG NewText(int16_t handle, const std::string& text);
    // Reads a record through DbReadRecord into a fresh small block.
    std::string ReadText(int16_t handle, LONG position);

    std::string m_strDat, m_strRef, m_strIdx;
};

// The key as the index stores and returns it: padded with spaces to 28.
std::string Padded(const std::string& key);

#endif

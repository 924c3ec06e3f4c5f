// The reader's operations on damaged books: every answer may be a failure,
// but none may crash, hang or write past the caller's buffers.
#include "book_fixture.h"

#include <orpex/orpex.h>
#include <platform/kernel/memory.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Empty hooks, installed for the whole test, so that reports about damaged files go nowhere.
void QuietAlert(int16_t, const char*, const char*) {}
void QuietBox(const char*, const char*) {}

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Opening truncates the old file, so a shorter image leaves no old tail. The temporary stream
// closes at the end of the statement, before a book is opened on the file.
void WriteFile(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Builds one intact book per test and keeps its dat and idx files in memory. Tests damage copies
// of these images, so damage never adds up from round to round.
class DbDamagedBookTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        orpex_set_alert_hook(&QuietAlert);
        DbSetMessageBoxHook(&QuietBox);
        CreateBook();
        // Enough keys and records for a tree of several levels.
        for (int i = 0; i < 400; ++i) {
            char key[32];
            // The number keeps the keys distinct while the characters spread them: 45 gives "=",
            // B0 A6, "0045", and 4 gives B1 A5, "0004" without a prefix.
            std::snprintf(key, sizeof key, "%s%c%c%04d", i % 3 == 0 ? "=" : "", 0xB0 + i % 3, 0xA1 + i % 20, i);
            const LONG at = NewText(DB_HANDLE_DAT, std::string(static_cast<size_t>(20 + i % 300), 't'));
            ASSERT_EQ(DbInsertKey(DB_HANDLE_IDX, key, at), 1);
            m_positions.push_back(at);
        }
        DbCloseBook();
        m_dat = ReadFile(m_strDat);
        m_idx = ReadFile(m_strIdx);
    }
    void TearDown() override {
        // The hooks are removed last, so they still cover the base class's own teardown.
        BookTest::TearDown();
        orpex_set_alert_hook(nullptr);
        DbSetMessageBoxHook(nullptr);
    }

    // Runs what the reader does with an open book.
    void Exercise() {
        // The filler shows how far the three list calls wrote: every byte from
        // DB_KEY_LIST_MIN_SIZE on must still be 0x5A.
        std::vector<char> list(DB_KEY_LIST_SIZE + 64, 0x5A);
        DbAreaKeyList(list.data(), 0, 0, 94, "");
        DbAreaKeyList(list.data(), 1, 0, 47, "=");
        // A count of 3, low byte first, then three two-byte characters.
        const char chars[] = {3, 0, '\xB0', '\xA1', '\xB1', '\xA2', '\xB2', '\xA3'};
        DbCharKeyList(list.data(), chars, "=");
        for (size_t i = DB_KEY_LIST_MIN_SIZE; i < list.size(); ++i) ASSERT_EQ(list[i], 0x5A) << i;

        char found[DB_FOUND_KEY_SIZE + 8];
        std::fill(std::begin(found), std::end(found), '#');
        // Results and error codes are ignored from here on, since damage may make any lookup fail;
        // only the bytes behind the key buffer are checked.
        int16_t err = 0;
        DbNextKey(DB_HANDLE_IDX, "\xB1", found, &err);
        DbFindKey(DB_HANDLE_IDX, "=\xB0\xA1", &err);
        DbCountKeys(DB_HANDLE_IDX);
        for (size_t i = DB_FOUND_KEY_SIZE; i < sizeof found; ++i) ASSERT_EQ(found[i], '#') << i;

        // At 16 bytes the block is too small for any record, so a successful read must leave a
        // larger one in the handle, exactly 20 bytes longer than the count returned.
        HGLOBAL block = GlobalAlloc(GHND, 16);
        for (size_t i = 0; i < m_positions.size(); i += 7) {
            const UINT n = DbReadRecord(DB_HANDLE_DAT, m_positions[i], &block);
            if (n > 0) {
                ASSERT_EQ(GlobalSize(block), n + 20);
            }
        }
        GlobalFree(block);
    }

    std::vector<LONG> m_positions;
    std::vector<char> m_dat, m_idx;
};

TEST_F(DbDamagedBookTest, ReaderOperationsSurviveDamagedFiles) {
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced by
    // its number.
    std::mt19937 random(20261218);
    int opened = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::vector<char> dat = m_dat, idx = m_idx;
        // Damage past the 128-byte prefix mostly, where headers and nodes are.
        for (std::vector<char>* file : {&dat, &idx}) {
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int f = 0; f < flips; ++f) {
                const size_t at = random() % file->size();
                (*file)[at] = static_cast<char>(random());
            }
        }
        WriteFile(m_strDat, dat);
        WriteFile(m_strIdx, idx);
        DbCloseBook();
        if (DbOpenBook(m_strDat.c_str(), m_strRef.c_str(), m_strIdx.c_str())) {
            ++opened;
            Exercise();
        }
        // Closes even after a failed open, which can leave the earlier files of the book open.
        DbCloseBook();
        // An ASSERT inside Exercise returns only from Exercise, so the loop has to stop itself
        // here.
        ASSERT_FALSE(HasFatalFailure());
    }
    // Most damage lands in records and nodes, not in the headers that open
    // checks, so most rounds must have reached the operations.
    EXPECT_GT(opened, 30);
}

TEST_F(DbDamagedBookTest, CutFilesFailQuietly) {
    // The cuts leave nothing, half the 128-byte prefix, exactly the prefix, a little more, and
    // half the index. The last may exceed the dat file, hence the std::min below.
    for (size_t keep : {size_t{0}, size_t{64}, size_t{128}, size_t{200}, m_idx.size() / 2}) {
        SCOPED_TRACE(keep);
        WriteFile(m_strIdx, std::vector<char>(m_idx.begin(), m_idx.begin() + static_cast<std::ptrdiff_t>(keep)));
        WriteFile(m_strDat, std::vector<char>(m_dat.begin(), m_dat.begin() + static_cast<std::ptrdiff_t>(
                                                                                  std::min(keep, m_dat.size()))));
        DbCloseBook();
        if (DbOpenBook(m_strDat.c_str(), m_strRef.c_str(), m_strIdx.c_str())) Exercise();
        DbCloseBook();
        ASSERT_FALSE(HasFatalFailure());
    }
}

}  // namespace

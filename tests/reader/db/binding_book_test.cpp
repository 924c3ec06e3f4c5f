// Creating, opening and closing books, and the fixed handle numbers.
#include "book_fixture.h"

#include <filesystem>

namespace {

class DbBookTest : public BookTest {};

TEST_F(DbBookTest, HandlesNameTheDatRefAndIdxFilesInThatOrder) {
    CreateBook();
    // Fresh record files hand out the same first position, so only the
    // handle tells the two records apart.
    const LONG inDat = NewText(DB_HANDLE_DAT, "in the dat file");
    const LONG inRef = NewText(DB_HANDLE_REF, "in the ref file");
    ASSERT_NE(inDat, 0);
    ASSERT_EQ(inRef, inDat);
    ASSERT_EQ(DbInsertKey(DB_HANDLE_IDX, "#BOOKNAME", inDat), 1);
    ReopenBook();

    EXPECT_EQ(ReadText(DB_HANDLE_DAT, inDat), "in the dat file");
    EXPECT_EQ(ReadText(DB_HANDLE_REF, inRef), "in the ref file");
    int16_t err = -1;
    EXPECT_EQ(DbFindKey(DB_HANDLE_IDX, "#BOOKNAME", &err), inDat);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(CheckBook(), std::vector<std::string>{});
}

TEST_F(DbBookTest, CreateReplacesAnOldBook) {
    CreateBook();
    const LONG old = NewText(DB_HANDLE_DAT, "old");
    ASSERT_EQ(DbInsertKey(DB_HANDLE_IDX, "old", old), 1);
    DbCloseBook();

    CreateBook();
    EXPECT_EQ(DbCountKeys(DB_HANDLE_IDX), 0);
    EXPECT_EQ(DbRecordLength(DB_HANDLE_DAT, old), 0u);
}

TEST_F(DbBookTest, CloseFreesTheHandlesForTheNextBook) {
    CreateBook();
    DbCloseBook();
    ReopenBook();
    DbCloseBook();
    ReopenBook();  // a handle left taken would push the files to 3, 4, 5
    EXPECT_EQ(DbCountKeys(DB_HANDLE_IDX), 0);
}

// Which file is missing, and which handles must be open afterwards.
struct OpenFailureCase {
    const char* missing;
    bool datOpen;
    bool refOpen;
};

class DbOpenFailureTest : public BookTest, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(DbOpenFailureTest, StopsAtTheFirstFileThatDoesNotOpen) {
    const OpenFailureCase& c = GetParam();
    CreateBook();
    const LONG inDat = NewText(DB_HANDLE_DAT, "dat");
    const LONG inRef = NewText(DB_HANDLE_REF, "ref");
    DbCloseBook();
    const std::string which = c.missing;
    std::filesystem::remove(which == "dat" ? m_strDat : which == "ref" ? m_strRef : m_strIdx);

    EXPECT_EQ(DbOpenBook(m_strDat.c_str(), m_strRef.c_str(), m_strIdx.c_str()), 0);
    // A later file opened after a failure would have taken the lower handle.
    EXPECT_EQ(ReadText(DB_HANDLE_DAT, inDat), c.datOpen ? "dat" : "");
    EXPECT_EQ(ReadText(DB_HANDLE_REF, inRef), c.refOpen ? "ref" : "");
    EXPECT_EQ(ReadText(DB_HANDLE_IDX, inRef), "");

    // The next close releases whatever was opened.
    DbCloseBook();
    EXPECT_EQ(DbCreateBook(m_strDat.c_str(), m_strRef.c_str(), m_strIdx.c_str()), 1);
}

INSTANTIATE_TEST_SUITE_P(MissingFile, DbOpenFailureTest,
                         ::testing::Values(OpenFailureCase{"dat", false, false}, OpenFailureCase{"ref", true, false},
                                           OpenFailureCase{"idx", true, true}),
                         [](const auto& param) { return std::string(param.param.missing); });

}  // namespace

// A content list on the headless screen, the way the main window holds it:
// a top-level window standing for the splitter (it records the list
// double-click notifications it gets), a plain child standing for the
// pane's view, and the list filling it.  The list draws with a text drawer
// of the test's own and a hand-made 16-dot font whose one character is
// known pixel by pixel.
#ifndef TESTS_READER_SHELL_CONTENT_CONTENT_FIXTURE_H
#define TESTS_READER_SHELL_CONTENT_CONTENT_FIXTURE_H

#include "chinese/text/text_drawer.h"
#include "shell/content_list.h"

#include <platform/framework/framework.h>
#include <platform/headless/headless_backend.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace content_test {

inline constexpr UINT kListId = 4096;
// The hand-made character: ink in its left column and on its diagonal.
inline constexpr char kHanzi[] = "\xB0\xA1";
inline bool HanziInk(int x, int y) { return x == 0 || x == y; }

// An entry string: level, quoted title, key.
std::string Entry(int level, const std::string& title, const std::string& key);

// Entry strings plus the terminator, as the document hands them over.
class CEntryTable {
public:
    explicit CEntryTable(std::vector<std::string> entries);
    LPCSTR* Table() { return m_pointers.data(); }
    int Count() const { return static_cast<int>(m_pointers.size()); }

private:
    std::vector<std::string> m_entries;
    std::vector<LPCSTR> m_pointers;
};

// The tree as text: "title:number" per node, children in parentheses,
// siblings separated by commas.
std::string Shape(const CObList* list);

class CStandInSplitter : public CWnd {
public:
    int m_nChosen = 0;  // list double-click notifications from the list

protected:
    afx_msg void OnChoose() { ++m_nChosen; }
    DECLARE_MESSAGE_MAP()
};

class ContentListTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Fills the list and paints it.
    void Fill(const std::vector<std::string>& entries);
    void Pump() { m_hb->PumpUntilIdle(); }
    CContentNode* Row(int row) const { return m_list->NodeOfRow(row); }
    std::string RowTitles() const;  // the rows' titles joined by ","
    // Screen point of a list client point.
    POINT Screen(int x, int y) const;
    // Client points inside a row: its marker, its title, right of its title.
    POINT MarkerOf(int row) const;
    POINT TitleOf(int row) const;
    POINT BlankOf(int row) const;
    COLORREF Pixel(int clientX, int clientY) const;
    // The colour of the state strip at a picture offset and cell point.
    COLORREF StripPixel(int offset, int x, int y) const;

    CHeadlessBackend* m_hb = nullptr;
    std::unique_ptr<CTextDrawer> m_drawer;
    std::unique_ptr<CStandInSplitter> m_splitter;
    std::unique_ptr<CWnd> m_view;
    std::unique_ptr<CContentList> m_list;
    std::unique_ptr<CEntryTable> m_table;
};

}  // namespace content_test

#endif

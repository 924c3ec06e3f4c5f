// Building and changing menus: items by position and by command (searched
// through submenus), states, strings, and ownership of submenus.
#include "menu/menu_bar.h"

#include <platform/user/user.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ItemText(HMENU menu, UINT item, UINT flags) {
    char buffer[64];
    GetMenuString(menu, item, buffer, static_cast<int>(sizeof buffer), flags);
    return buffer;
}

// A test starts with a bar of File (Open, separator, grayed Exit) and Go. Attaching m_file at
// position 0 hands it to m_bar, so TearDown destroys just the bar.
class MenuEditing : public ::testing::Test {
protected:
    void SetUp() override {
        m_bar = CreateMenu();
        m_file = CreatePopupMenu();
        AppendMenu(m_file, MF_STRING, 100, "&Open...\tCtrl+O");
        AppendMenu(m_file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m_file, MF_STRING | MF_GRAYED, 102, "E&xit");
        AppendMenu(m_bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_file), "&File");
        AppendMenu(m_bar, MF_STRING, 200, "&Go");
    }
    void TearDown() override { DestroyMenu(m_bar); }

    HMENU m_bar = nullptr;
    HMENU m_file = nullptr;
};

TEST_F(MenuEditing, QueriesByPositionAndByCommandReachSubmenus) {
    EXPECT_EQ(GetMenuItemCount(m_bar), 2);
    EXPECT_EQ(GetSubMenu(m_bar, 0), m_file);
    EXPECT_EQ(GetSubMenu(m_bar, 1), nullptr);
    EXPECT_EQ(GetMenuItemID(m_bar, 0), static_cast<UINT>(-1));  // a submenu
    EXPECT_EQ(GetMenuItemID(m_bar, 1), 200u);
    EXPECT_EQ(GetMenuItemID(m_file, 1), 0u);  // the separator
    // Id 100 is in File, not on the bar, so this passes only if the search goes down into
    // submenus.
    EXPECT_EQ(ItemText(m_bar, 100, MF_BYCOMMAND), "&Open...\tCtrl+O");
    EXPECT_EQ(ItemText(m_bar, 0, MF_BYPOSITION), "&File");
    EXPECT_EQ(GetMenuState(m_bar, 102, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    // A submenu's state carries its item count in the high byte.
    EXPECT_EQ((GetMenuState(m_bar, 0, MF_BYPOSITION) >> 8) & 0xFF, 3u);
    EXPECT_EQ(GetMenuState(m_bar, 999, MF_BYCOMMAND), static_cast<UINT>(-1));

    char small[4];
    // Three characters and the terminator exactly fill the four bytes; the returned length leaves
    // the terminator out.
    EXPECT_EQ(GetMenuString(m_bar, 200, small, static_cast<int>(sizeof small), MF_BYCOMMAND), 3);
    EXPECT_STREQ(small, "&Go");
}

TEST_F(MenuEditing, CheckAndEnableAnswerThePreviousState) {
    EXPECT_EQ(CheckMenuItem(m_bar, 100, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(m_bar, 100, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    // MF_BYCOMMAND is 0, so leaving it out still searches by id. An unknown id answers -1 instead
    // of a previous state.
    EXPECT_EQ(CheckMenuItem(m_bar, 999, MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_EQ(EnableMenuItem(m_bar, 102, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(m_file, 2, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED), 0u);
    EXPECT_EQ(EnableMenuItem(m_bar, 999, MF_GRAYED), -1);
}

TEST_F(MenuEditing, InsertModifyRemoveAndDelete) {
    ASSERT_TRUE(InsertMenu(m_bar, 102, MF_BYCOMMAND | MF_STRING, 101, "&Save"));  // before Exit, in File
    // File is now Open, separator, Save, Exit: the new item took position 2 and pushed Exit to 3.
    EXPECT_EQ(GetMenuItemID(m_file, 2), 101u);
    // Position -1 means append, which gives File its fifth item.
    ASSERT_TRUE(InsertMenu(m_file, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 103, "Last"));
    EXPECT_EQ(GetMenuItemID(m_file, GetMenuItemCount(m_file) - 1), 103u);
    ASSERT_TRUE(ModifyMenu(m_bar, 101, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 111, "Save &As"));
    EXPECT_EQ(ItemText(m_bar, 111, MF_BYCOMMAND), "Save &As");
    EXPECT_EQ(GetMenuState(m_bar, 111, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // The change above replaced id 101 by 111, so the old id finds nothing.
    EXPECT_FALSE(ModifyMenu(m_bar, 101, MF_BYCOMMAND, 1, "gone"));

    // RemoveMenu leaves the submenu alive; DeleteMenu destroys it.
    ASSERT_TRUE(RemoveMenu(m_bar, 0, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(m_bar), 1);
    EXPECT_EQ(GetMenuItemCount(m_file), 5);
    // Go moved up to position 0 when File was removed, so File comes back at position 1, the one
    // DeleteMenu names next.
    ASSERT_TRUE(AppendMenu(m_bar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_file), "&File"));
    ASSERT_TRUE(DeleteMenu(m_bar, 1, MF_BYPOSITION));
    // A dead handle answers -1, which tells it from an empty menu with its count of 0.
    EXPECT_EQ(GetMenuItemCount(m_file), -1);
    EXPECT_FALSE(DeleteMenu(m_bar, 5, MF_BYPOSITION));
}

TEST_F(MenuEditing, BarWrapsIntoRowsWhenNarrow) {
    const int oneRow = MenuBarHeight(nullptr, m_bar, 1000);
    EXPECT_GT(oneRow, 0);
    // Twenty pixels cannot hold both items side by side, so each takes a row of its own: two
    // items, two rows.
    EXPECT_EQ(MenuBarHeight(nullptr, m_bar, 20), 2 * oneRow);
    EXPECT_EQ(MenuBarHeight(nullptr, nullptr, 1000), 0);
}

TEST(MenuHandles, DeadHandlesAreRefused) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub"));
    ASSERT_TRUE(DestroyMenu(menu));  // takes the submenu with it
    // The submenu handle died with its parent, so a second destroy has to fail.
    EXPECT_FALSE(DestroyMenu(sub));
    EXPECT_FALSE(AppendMenu(menu, MF_STRING, 1, "x"));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    HMENU other = CreateMenu();
    // The refused submenu is not attached, so destroying other does not reach a dead handle.
    EXPECT_FALSE(AppendMenu(other, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "dead submenu"));
    DestroyMenu(other);
}

}  // namespace

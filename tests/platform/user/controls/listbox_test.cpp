// List boxes: keyboard and mouse selection with their notifications,
// sorting, owner drawing, the scroll bar and the highlighted row.
#include "control_test_fixture.h"

namespace {

// The names must stay in alphabetical order: the lists built from them are not sorted, so an
// entry's place here is its row. The keyboard test relies on that, with grape at 8 and guava at 9,
// and apple and apricot at 0 and 1.
const char* const kFruit[] = {"apple",  "apricot", "banana", "blueberry", "cherry", "date",   "elder",
                              "fig",    "grape",   "guava",  "kiwi",      "lemon",  "lime",   "mango",
                              "melon",  "nut",     "olive",  "orange",    "peach",  "pear"};
constexpr int kFruitCount = 20;

class ListBoxTest : public ControlTest {
protected:
    // A list of the fruit, 5 rows high.
    HWND MakeFruitList(DWORD style = LBS_NOTIFY | WS_VSCROLL) {
        HWND list = Make(kListBoxClass, "", style | WS_BORDER, 10, 10, 150, 100, 200);
        for (const char* f : kFruit) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f));
        Pump();
        // Dropped after the pump, so that a test counts only the notifications of its own input,
        // not what creating and filling the list brought.
        ClearRecords();
        return list;
    }
    static int RowHeight(HWND list) { return static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)); }
    // The middle of a row in screen coordinates: with rows 16 high, row 2 gives y = 2 * 16 + 8 =
    // 40. Rows are counted from the top of the client area, so the row equals the item's index
    // only while the list is scrolled to the top.
    static POINT RowPoint(HWND list, int row) { return Screen(list, 100, row * RowHeight(list) + RowHeight(list) / 2); }
    // Counts whole rows only, as the division drops a partly shown one: a client area 98 high with
    // rows of 16 gives 6.
    static int Visible(HWND list) {
        RECT r;
        GetClientRect(list, &r);
        return r.bottom / RowHeight(list);
    }
};

TEST_F(ListBoxTest, KeyboardMovesTheSelection) {
    HWND list = MakeFruitList();
    SetFocus(list);
    const int page = Visible(list);
    struct Step {
        UINT key;
        int selection;
    };
    // Each step starts from the selection the one before it left, so the order matters. The first
    // Down finds nothing selected and takes row 0. Page Down from row 0 reaches the last row in
    // view, page - 1. A letter goes to the next item that begins with it and wraps round: G gives
    // grape (8), guava (9), then grape again.
    const Step steps[] = {
        {VK_DOWN, 0},  {VK_DOWN, 1}, {VK_END, kFruitCount - 1}, {VK_UP, kFruitCount - 2}, {VK_HOME, 0},
        {VK_NEXT, page - 1}, {VK_PRIOR, 0}, {'G', 8}, {'G', 9}, {'G', 8}, {'A', 0}, {'A', 1},
    };
    int expectedNotes = 0;
    // -1 stands for no selection, so the first step counts as a change. With more than one row in
    // view every step changes the selection, and the total comes to 12.
    int previous = -1;
    for (const Step& s : steps) {
        // The codes of the letter keys equal the capital letters, and the VK_ values in the table
        // lie outside that range. Letters go in as typed lower-case text, 'G' as "g"; the others
        // go in as key presses.
        if (s.key >= 'A' && s.key <= 'Z')
            hb->Type(std::string(1, static_cast<char>(s.key - 'A' + 'a')));
        else
            hb->Key(s.key);
        Pump();
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), s.selection) << "key " << s.key;
        if (s.selection != previous) ++expectedNotes;
        previous = s.selection;
    }
    EXPECT_EQ(CountOf(LBN_SELCHANGE, 200), expectedNotes);

    // A selection made by a message is not announced.
    SendMessage(list, LB_SETCURSEL, 5, 0);
    EXPECT_EQ(CountOf(LBN_SELCHANGE, 200), expectedNotes);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 5);
}

TEST_F(ListBoxTest, ClickSelectsDragFollowsDoubleClickNotifies) {
    HWND list = MakeFruitList();
    hb->Click(RowPoint(list, 2));
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(CountOf(LBN_SELCHANGE, 200), 1);
    // The test never sets the focus itself, so it is the click that must have brought it here.
    EXPECT_EQ(GetFocus(), list);

    hb->Drag(RowPoint(list, 0), RowPoint(list, 3));
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);

    // Removes the records of the click and the drag, so the count below belongs to the double
    // click alone.
    ClearRecords();
    hb->DoubleClick(RowPoint(list, 1));
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CountOf(LBN_DBLCLK, 200), 1);
}

TEST_F(ListBoxTest, MultipleSelectionTogglesItems) {
    HWND list = MakeFruitList(LBS_NOTIFY | LBS_MULTIPLESEL);
    // Row 1 goes on, row 3 goes on, row 1 goes off again, which leaves item 3 as the only one
    // selected. The click on row 3 also keeps the two on row 1 from being a double click.
    hb->Click(RowPoint(list, 1));
    hb->Click(RowPoint(list, 3));
    hb->Click(RowPoint(list, 1));
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 3, 0), 1);
    int items[4] = {};
    EXPECT_EQ(SendMessage(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 1);
    EXPECT_EQ(items[0], 3);
    // LB_SETCURSEL is for single-selection lists, so a multiple-selection list must refuse it.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, SortedListInsertsInOrder) {
    HWND list = Make(kListBoxClass, "", LBS_SORT, 10, 10, 150, 100, 201);
    // The order ignores case: Banana goes between the apples and cherry in spite of its capital.
    // "apple" is added first and "Apple" last, and the two must end up in that order.
    for (const char* s : {"pear", "apple", "Banana", "cherry", "Apple"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    const char* const expected[] = {"apple", "Apple", "Banana", "cherry", "pear"};
    for (int i = 0; i < 5; ++i) {
        char text[32] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, expected[i]) << i;
    }
    // A start index of -1 searches from the first item. LB_FINDSTRING takes a prefix, so "ch"
    // finds cherry at 3; LB_FINDSTRINGEXACT wants the whole text but ignores case, so "BANANA"
    // finds Banana at 2.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ch")), 3);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BANANA")), 2);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), LB_ERR);
    // LB_INSERTSTRING puts it where asked, sorted or not.
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zebra")), 0);
}

TEST_F(ListBoxTest, OwnerDrawFixedMeasuresOnceAndDrawsEachItem) {
    // Must be set before the list is made, because a fixed-height owner-drawn list asks for its
    // row height while it is being created.
    measureAnswer = [](const MEASUREITEMSTRUCT&) { return 20u; };
    HWND list = Make(kListBoxClass, "", LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 10, 10, 150, 100, 202);
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_EQ(measures[0].ctlType, ODT_LISTBOX);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);

    // An empty list with the focus still shows where the focus is.
    ClearRecords();
    SetFocus(list);
    Pump();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().itemId, static_cast<UINT>(-1));
    EXPECT_EQ(draws.back().action, ODA_FOCUS);

    // Without LBS_HASSTRINGS the lParam is not a string pointer: the list keeps the number itself
    // as the item's data and hands it back in each draw request.
    for (LONG_PTR data : {101, 102, 103}) SendMessage(list, LB_ADDSTRING, 0, data);
    // Forgets the requests made so far, so that what follows comes from the repaint alone: three
    // draws with tops at 0, 20 and 40, and no new measuring.
    ClearRecords();
    InvalidateRect(list, nullptr, TRUE);
    Pump();
    EXPECT_TRUE(measures.empty());
    ASSERT_EQ(draws.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[i].itemId, i);
        EXPECT_EQ(draws[i].action, ODA_DRAWENTIRE);
        EXPECT_EQ(draws[i].data, static_cast<LONG_PTR>(101 + i));
        EXPECT_EQ(draws[i].rect.top, static_cast<LONG>(20 * i));
    }
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 102);

    // A user's selection redraws the item with ODA_SELECT.
    ClearRecords();
    // With rows 20 high, y = 30 falls in item 1, which covers 20 to 39.
    hb->Click(Screen(list, 50, 30));
    Pump();
    bool selected = false;
    for (const DrawRequest& d : draws)
        if (d.itemId == 1 && d.action == ODA_SELECT && (d.state & ODS_SELECTED)) selected = true;
    EXPECT_TRUE(selected);

    // Deleting an item tells the owner its data, here 101 of item 0, so that the owner can free
    // what belongs to it.
    SendMessage(list, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(deletedData, std::vector<LONG_PTR>{101});
}

TEST_F(ListBoxTest, OwnerDrawVariableMeasuresEachItem) {
    // The answer is the item's own data, so the numbers added below are the row heights.
    measureAnswer = [](const MEASUREITEMSTRUCT& m) { return static_cast<UINT>(m.itemData); };
    HWND list = Make(kListBoxClass, "", LBS_OWNERDRAWVARIABLE, 10, 10, 150, 100, 203);
    for (LONG_PTR height : {10, 30, 25}) SendMessage(list, LB_ADDSTRING, 0, height);
    ASSERT_EQ(measures.size(), 3u);
    EXPECT_EQ(measures[2].itemId, 2u);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 1, 0), 30);
    RECT r;
    // The top is the sum of the heights above, 10 + 30 = 40, and the bottom adds the item's own 25
    // to make 65. The click at y = 45 must therefore find item 2.
    SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.bottom, 65);
    hb->Click(Screen(list, 50, 45));
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBoxTest, SortedOwnerDrawWithoutStringsAsksTheParentToCompare) {
    HWND list = Make(kListBoxClass, "", LBS_OWNERDRAWFIXED | LBS_SORT, 10, 10, 150, 100, 204);
    // The list has only numbers and cannot order them itself, so each place depends on the
    // parent's answers; 30, 10, 20, 40 must end up as 10, 20, 30, 40.
    for (LONG_PTR data : {30, 10, 20, 40}) SendMessage(list, LB_ADDSTRING, 0, data);
    EXPECT_GT(compares, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0), 10 * (i + 1));
}

TEST_F(ListBoxTest, ScrollBarFollowsTheCaret) {
    HWND list = MakeFruitList();
    SetFocus(list);
    hb->Key(VK_END);
    Pump();
    const LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
    // End scrolls just far enough to show the last item at the bottom: with 6 rows in view the top
    // is 20 - 6 = 14. The scroll bar's position is that same index.
    EXPECT_EQ(top, kFruitCount - Visible(list));
    EXPECT_EQ(GetScrollPos(list, SB_VERT), top);
    hb->Key(VK_HOME);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);

    // The scroll bar's requests move the rows, not the selection.
    SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    // One wheel notch towards the user moves three rows, from top index 1 to 4.
    hb->Run([&] { InjectMouseWheel(Centre(list), -120); });
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 4);
}

TEST_F(ListBoxTest, SelectedRowIsHighlighted) {
    HWND list = MakeFruitList();
    hb->Click(RowPoint(list, 1));
    Pump();
    // Right of the text, inside the rows.
    const POINT selected = RowPoint(list, 1);
    const POINT other = RowPoint(list, 2);
    EXPECT_EQ(hb->ScreenPixel(selected.x, selected.y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(hb->ScreenPixel(other.x, other.y), GetSysColor(COLOR_WINDOW));
}

TEST_F(ListBoxTest, TabStopsInDialogUnitsPlaceColumns) {
    HWND list = Make(kListBoxClass, "", LBS_USETABSTOPS, 10, 10, 300, 100, 205);
    const int stops[] = {60};
    EXPECT_TRUE(SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\tXX"));
    Pump();
    // A tab stop is given in quarters of the average character width. With a base unit of 8
    // pixels, 60 units are 120 pixels, and the text area's 2-pixel start makes 122.
    const int stopX = 2 + 60 * LOWORD(static_cast<DWORD>(GetDialogBaseUnits())) / 4;
    int firstInk = -1;
    // Goes column by column from the left, so the first pixel that is not background is the left
    // edge of the text. A highlight or focus rectangle would count as ink too, which is why the
    // list gets neither. If nothing is drawn, firstInk stays -1 and the check below fails.
    for (int x = 0; x < 300 && firstInk < 0; ++x)
        for (int y = 0; y < RowHeight(list) && firstInk < 0; ++y) {
            const POINT p = Screen(list, x, y);
            if (hb->ScreenPixel(p.x, p.y) != GetSysColor(COLOR_WINDOW)) firstInk = x;
        }
    EXPECT_GE(firstInk, stopX);
    EXPECT_LT(firstInk, stopX + 4);
}

TEST_F(ListBoxTest, WantKeyboardInputAsksTheOwnerFirst) {
    HWND list = MakeFruitList(LBS_NOTIFY | LBS_WANTKEYBOARDINPUT);
    // Starts in the middle of the list, where Down has somewhere to go: staying at 3 shows that
    // the owner's answer held the key back, and 4 that the list moved.
    SendMessage(list, LB_SETCURSEL, 3, 0);
    SetFocus(list);
    keyToItemAnswer = -2;  // the owner handled the key
    hb->Key(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    keyToItemAnswer = -1;  // the list's own move
    hb->Key(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4);
}

}  // namespace

namespace {

// A dialog closes on a double click or a click: the control is destroyed
// inside its own notification and must not touch itself afterwards.
TEST_F(ControlTest, ParentMayDestroyTheControlInsideANotification) {
    struct Case {
        const char* className;
        DWORD style;
        WORD destroyOn;
    };
    const Case cases[] = {
        {kListBoxClass, LBS_NOTIFY, LBN_DBLCLK},
        {kListBoxClass, LBS_NOTIFY, LBN_SELCHANGE},
        {kButtonClass, BS_AUTOCHECKBOX, BN_CLICKED},
        {kEditClass, ES_AUTOHSCROLL, EN_CHANGE},
        {kComboBoxClass, CBS_DROPDOWNLIST, CBN_SELENDOK},
    };
    for (const Case& c : cases) {
        HWND control = Make(c.className, "", c.style, 10, 10, 150, 80, 400);
        // Both messages go to every control, whatever its class; LB_ADDSTRING means something only
        // to the list box and CB_ADDSTRING only to the combo box.
        for (const char* item : {"one", "two", "three"}) {
            SendMessage(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendMessage(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        // Holds references to this round's c and control, so it must be cleared before the round
        // ends.
        onCommand = [&](WORD code, HWND from) {
            if (code == c.destroyOn && from == control) DestroyWindow(from);
        };
        SetFocus(control);
        const POINT row = Screen(control, 20, 24);
        // Only the code is compared, not the class. That is enough because the codes in the table
        // all differ; a new case that reuses one would get the wrong input here.
        if (c.destroyOn == LBN_DBLCLK) hb->DoubleClick(row);
        else if (c.destroyOn == EN_CHANGE) hb->Type("x");
        else if (c.destroyOn == CBN_SELENDOK) {
            // F4 opens the list, Down moves to an item and Return accepts it, which sends
            // CBN_SELENDOK while the combo box is still handling the key.
            hb->Key(VK_F4);
            hb->Key(VK_DOWN);
            hb->Key(VK_RETURN);
        } else hb->Click(row);
        Pump();
        EXPECT_FALSE(IsWindow(control)) << c.className << " " << c.destroyOn;
        onCommand = nullptr;
    }
}

}  // namespace

// The drop-down list: dropping, choosing and cancelling with the mouse and
// the keys, the closed box's arrow keys and owner drawing of the face.
#include "control_test_fixture.h"

namespace {

// Works on a box with five known rows, red at 0 to magenta at 4, and row 1 selected. The indexes
// and texts expected by the tests that use MakeCombo count from that start.
class ComboBoxTest : public ControlTest {
protected:
    // The height of 120 includes the room for the dropped list; the closed box is lower. The id
    // 300 is the one ChoiceCodes filters on, and the records are cleared last so that nothing from
    // the set-up is counted.
    HWND MakeCombo(DWORD style = CBS_DROPDOWNLIST) {
        HWND combo = Make(kComboBoxClass, "", style | WS_VSCROLL, 10, 10, 150, 120, 300);
        for (const char* s : {"red", "green", "blue", "cyan", "magenta"})
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendMessage(combo, CB_SETCURSEL, 1, 0);
        Pump();
        ClearRecords();
        return combo;
    }
    // The notifications of choosing, without the focus ones.
    std::vector<WORD> ChoiceCodes() const {
        std::vector<WORD> codes;
        // The order of arrival is kept, so that a test can compare a whole sequence and also
        // notice a code that should not be there.
        for (WORD c : CodesOf(300))
            if (c != CBN_SETFOCUS && c != CBN_KILLFOCUS) codes.push_back(c);
        return codes;
    }
    // The screen point of a row of the dropped list.
    static POINT DroppedRow(HWND combo, int row) {
        RECT r;
        SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
        const int height = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
        // Skips the one-pixel border and the rows above, then goes half a row down to hit the
        // middle: with rows 16 high, row 3 gives top + 1 + 48 + 8 = top + 57. This holds only
        // while the list is scrolled to its first row.
        return POINT{(r.left + r.right) / 2, r.top + 1 + row * height + height / 2};
    }
};

TEST_F(ComboBoxTest, ClickDropsAndClickOnAnItemChooses) {
    HWND combo = MakeCombo();
    RECT box;
    GetWindowRect(combo, &box);
    EXPECT_LT(box.bottom - box.top, 120);  // the closed box is only its face
    hb->Click(Centre(combo));
    Pump();
    // Fatal on failure, because the click on a row below makes sense only with the list open.
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(ChoiceCodes(), std::vector<WORD>{CBN_DROPDOWN});
    RECT drop;
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    EXPECT_EQ(drop.top, box.bottom);

    ClearRecords();
    hb->Click(DroppedRow(combo, 3));
    Pump();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    // The order counts here too: the selection change is reported before the list closes, and the
    // acceptance comes last.
    EXPECT_EQ(ChoiceCodes(), (std::vector<WORD>{CBN_SELCHANGE, CBN_CLOSEUP, CBN_SELENDOK}));
    EXPECT_EQ(Text(combo), "cyan");
}

TEST_F(ComboBoxTest, EscapeAndClickOutsideCancel) {
    HWND combo = MakeCombo();
    SetFocus(combo);
    // F4 drops the list and the two Down keys move its highlight from row 1 to row 3; Escape must
    // bring row 1 back.
    hb->Key(VK_F4);
    hb->Key(VK_DOWN);
    hb->Key(VK_DOWN);
    hb->Key(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    // No CBN_SELCHANGE is expected, so moving through the open list by keys must stay silent.
    EXPECT_EQ(ChoiceCodes(), (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELENDCANCEL}));

    ClearRecords();
    hb->Key(VK_DOWN, false, false, true);  // Alt+Down drops too
    Pump();
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // A point of the parent well away from the box and its list, which start at (10, 10) and are
    // 150 wide.
    hb->Click(Screen(parent, 400, 300));
    Pump();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CountOf(CBN_SELENDCANCEL, 300), 1);

    // Enter in the dropped list chooses.
    ClearRecords();
    hb->Key(VK_F4);
    hb->Key(VK_DOWN);
    hb->Key(VK_RETURN);
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(CountOf(CBN_SELENDOK, 300), 1);
}

TEST_F(ComboBoxTest, ArrowKeysOnTheClosedBoxChangeTheSelection) {
    HWND combo = MakeCombo();
    SetFocus(combo);
    struct Step {
        UINT key;
        LRESULT selection;
    };
    // Each step goes on from the row the one before it left, beginning at row 1. The second Down
    // after End checks that the last row, 4, does not wrap round.
    const Step steps[] = {{VK_DOWN, 2}, {VK_DOWN, 3}, {VK_UP, 2}, {VK_END, 4}, {VK_DOWN, 4}, {VK_HOME, 0}};
    int changes = 0;
    LRESULT previous = 1;
    for (const Step& s : steps) {
        hb->Key(s.key);
        Pump();
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), s.selection) << s.key;
        // Only real moves count: the six keys give five changes, since Down on row 4 stays there
        // and must not notify.
        if (s.selection != previous) ++changes;
        previous = s.selection;
    }
    EXPECT_EQ(CountOf(CBN_SELCHANGE, 300), changes);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboBoxTest, OwnerDrawnFaceAndItems) {
    // Set before Make, because the box asks for its heights while it is being created. The item id
    // -1 means the face; the two different answers, 18 and 20, show that they are not mixed up.
    measureAnswer = [](const MEASUREITEMSTRUCT& m) { return m.itemID == static_cast<UINT>(-1) ? 18u : 20u; };
    HWND combo = Make(kComboBoxClass, "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 10, 150, 120, 301);
    bool measuredFace = false;
    bool measuredItem = false;
    for (const MeasureRequest& m : measures) {
        EXPECT_EQ(m.ctlType, ODT_COMBOBOX);
        if (m.itemId == static_cast<UINT>(-1)) measuredFace = true;
        if (m.itemId == 0) measuredItem = true;
    }
    EXPECT_TRUE(measuredFace);
    EXPECT_TRUE(measuredItem);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 18);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 20);

    // Without CBS_HASSTRINGS the value passed is kept as the item's data and not read as a string
    // pointer. Row 2 therefore carries 9.
    for (LONG_PTR data : {7, 8, 9}) SendMessage(combo, CB_ADDSTRING, 0, data);
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    ClearRecords();
    InvalidateRect(combo, nullptr, TRUE);
    Pump();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().ctlType, ODT_COMBOBOX);
    EXPECT_EQ(draws.back().item, combo);
    EXPECT_EQ(draws.back().itemId, 2u);
    EXPECT_EQ(draws.back().data, 9);
    EXPECT_NE(draws.back().state & ODS_COMBOBOXEDIT, 0u);

    // The dropped list's items are drawn as the combo box's.
    ClearRecords();
    hb->Click(Centre(combo));
    Pump();
    int itemDraws = 0;
    for (const DrawRequest& d : draws)
        if (!(d.state & ODS_COMBOBOXEDIT)) {
            // The face may be drawn again when the list opens, so only requests without
            // ODS_COMBOBOXEDIT are counted: one for each of the three rows.
            ++itemDraws;
            EXPECT_EQ(d.ctlType, ODT_COMBOBOX);
            EXPECT_EQ(d.ctlId, 301u);
            EXPECT_EQ(d.item, combo);
        }
    EXPECT_EQ(itemDraws, 3);
    hb->Key(VK_ESCAPE);
    Pump();
}

TEST_F(ComboBoxTest, DropDownHasAnEditFieldThatFollowsTheList) {
    HWND combo = MakeCombo(CBS_DROPDOWN);
    EXPECT_EQ(Text(combo), "green");
    SetFocus(combo);
    Pump();
    ClearRecords();
    // End drops a selection the field may have and puts the caret last, so that the letters are
    // appended and do not replace "green".
    hb->Key(VK_END);
    hb->Type("ish");
    Pump();
    EXPECT_EQ(Text(combo), "greenish");
    EXPECT_EQ(CountOf(CBN_EDITCHANGE, 300), 3);
    // Typing alone leaves the list's selection where it was, although "greenish" matches no row.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);

    // The arrows in the field move the list's selection and show it.
    hb->Key(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Text(combo), "blue");
    DWORD from = 0;
    DWORD to = 0;
    SendMessage(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    // The whole of "blue" is selected, so typing next would replace it.
    EXPECT_EQ(to, 4u);
    EXPECT_EQ(CountOf(CBN_EDITCHANGE, 300), 3);  // not the user's editing

    hb->Key(VK_F4);
    Pump();
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    hb->Click(DroppedRow(combo, 4));
    Pump();
    EXPECT_EQ(Text(combo), "magenta");
    EXPECT_EQ(CountOf(CBN_SELENDOK, 300), 1);
}

}  // namespace

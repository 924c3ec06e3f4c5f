// Buttons as a user meets them: clicks, drags off, the space bar, radio
// groups, check states, owner drawing and how a pushed button looks.
#include "control_test_fixture.h"

namespace {

using ButtonTest = ControlTest;

// The BN_CLICKED count is cumulative, because the records are not cleared between the three
// gestures: 1 after the plain click, still 1 after the drag off, 2 after the drag out and back.
TEST_F(ButtonTest, ClickNotifiesAndDraggingOffCancels) {
    HWND button = Make(kButtonClass, "&OK", BS_PUSHBUTTON, 10, 10, 100, 30, 10);
    hb->Click(Centre(button));
    Pump();
    EXPECT_EQ(CountOf(BN_CLICKED, 10), 1);

    // Pressed inside, released outside: no click, and the button is up again.
    hb->Drag(Centre(button), Screen(button, 200, 15));
    Pump();
    EXPECT_EQ(CountOf(BN_CLICKED, 10), 1);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);

    // Out and back in before the release still clicks.
    hb->Run([&] { InjectMouseButton(MouseButton::Left, true, Centre(button)); });
    // The press above has no release yet, so the mouse moves with the button held. The point x =
    // 200 lies outside the control, which is 100 wide.
    hb->MoveMouse(Screen(button, 200, 15));
    hb->Run([&] { EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0); });
    hb->MoveMouse(Centre(button));
    hb->Run([&] { EXPECT_NE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0); });
    hb->Run([&] { InjectMouseButton(MouseButton::Left, false, Centre(button)); });
    Pump();
    EXPECT_EQ(CountOf(BN_CLICKED, 10), 2);
}

TEST_F(ButtonTest, SpaceBarClicksTheFocusedButton) {
    HWND button = Make(kButtonClass, "Go", BS_PUSHBUTTON, 10, 10, 100, 30, 11);
    // Keyboard input goes to the focus window, so the space bar reaches the button only after this
    // call.
    SetFocus(button);
    hb->Key(VK_SPACE);
    Pump();
    EXPECT_EQ(CountOf(BN_CLICKED, 11), 1);
    // A count of 1 alone would not show a button left stuck in its pushed look.
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(ButtonTest, AutoRadioButtonUnchecksOnlyItsGroup) {
    // WS_GROUP on A opens a group that runs on in creation order through B and C, until X opens
    // the next one. Creating the buttons in another order would change which of them uncheck each
    // other.
    HWND a = Make(kButtonClass, "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 100, 20, 21);
    HWND b = Make(kButtonClass, "B", BS_AUTORADIOBUTTON, 10, 35, 100, 20, 22);
    HWND c = Make(kButtonClass, "C", BS_AUTORADIOBUTTON, 10, 60, 100, 20, 23);
    HWND other = Make(kButtonClass, "X", BS_AUTORADIOBUTTON | WS_GROUP, 10, 85, 100, 20, 24);
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    // Both groups start with one checked button, so X can show that a click in the first group
    // does not reach the second.
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);

    hb->Click(Centre(b));
    Pump();
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(CountOf(BN_CLICKED, 22), 1);

    hb->Click(Centre(c));
    Pump();
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);

    // Focus given by a program leaves the checks alone; focus moved by an
    // arrow key (as the dialog does within a group) checks the button.
    SetFocus(a);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // Press and release are injected apart so that SetFocus(b) runs while the arrow key is down.
    // That is the one difference from the SetFocus(a) above, which must not check its button.
    hb->Run([] { InjectKey(VK_DOWN, true); });
    hb->Run([&] { SetFocus(b); });
    hb->Run([] { InjectKey(VK_DOWN, false); });
    Pump();
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ButtonTest, CheckBoxStatesFollowClicks) {
    struct Case {
        DWORD style;
        // The states expected after successive clicks on one box; the length is also the number of
        // clicks made.
        std::vector<LRESULT> afterEachClick;
    };
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},  // the parent decides
    };
    int id = 30;
    for (const Case& c : cases) {
        // Each case gets a new id, 31 to 33, because the notifications of the earlier boxes stay
        // in the records and would otherwise be counted again.
        HWND box = Make(kButtonClass, "Check", c.style, 10, 10, 150, 20, ++id);
        for (size_t i = 0; i < c.afterEachClick.size(); ++i) {
            hb->Click(Centre(box));
            Pump();
            EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), c.afterEachClick[i]) << "style " << c.style << " click " << i;
        }
        // A click notifies even when the state stays as it was: the BS_CHECKBOX case expects two
        // unchecked states and two notifications.
        EXPECT_EQ(CountOf(BN_CLICKED, id), static_cast<int>(c.afterEachClick.size()));
        // The next box is created at the same place, so this one has to go or the clicks could
        // land on the wrong window.
        DestroyWindow(box);
    }
}

TEST_F(ButtonTest, OwnerDrawnButtonIsAskedToDrawEachState) {
    HWND button = Make(kButtonClass, "", BS_OWNERDRAW, 10, 10, 60, 30, 40);
    // Make pumps until idle, so the first paint has been recorded by now. The assertion stops the
    // test before back() is called on an empty vector.
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().ctlType, ODT_BUTTON);
    EXPECT_EQ(draws.back().action, ODA_DRAWENTIRE);
    EXPECT_EQ(draws.back().item, button);
    EXPECT_EQ(draws.back().state & ODS_SELECTED, 0u);
    ClearRecords();

    hb->Run([&] { InjectMouseButton(MouseButton::Left, true, Centre(button)); });
    Pump();
    bool sawPushed = false;
    bool sawFocus = false;
    // The press both focuses and pushes the button. The loop looks for the two requests in
    // whatever order they came and ignores others between them.
    for (const DrawRequest& d : draws) {
        if (d.action == ODA_SELECT && (d.state & ODS_SELECTED)) sawPushed = true;
        if (d.action == ODA_FOCUS && (d.state & ODS_FOCUS)) sawFocus = true;
    }
    EXPECT_TRUE(sawPushed);
    EXPECT_TRUE(sawFocus);
    ClearRecords();
    hb->Run([&] { InjectMouseButton(MouseButton::Left, false, Centre(button)); });
    Pump();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().action, ODA_SELECT);
    EXPECT_EQ(draws.back().state & ODS_SELECTED, 0u);
    EXPECT_EQ(CountOf(BN_CLICKED, 40), 1);

    // The dialog's default-button marking leaves it owner-drawn.
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // Only the type bits are compared. BM_SETSTYLE carried another button type, and taking it over
    // would end the owner drawing.
    EXPECT_EQ(GetWindowLong(button, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG_PTR>(BS_OWNERDRAW));
}

TEST_F(ButtonTest, PushedAndDefaultButtonsLookDifferent) {
    HWND button = Make(kButtonClass, "Push", BS_PUSHBUTTON, 10, 10, 100, 30, 50);
    // Just inside the black outline: the light edge of a raised button.
    const POINT edge = Screen(button, 1, 1);
    const COLORREF up = hb->ScreenPixel(edge.x, edge.y);
    hb->Run([&] { InjectMouseButton(MouseButton::Left, true, Centre(button)); });
    Pump();
    // Read while the button is still held, and after Pump so that the pushed look has been
    // painted.
    const COLORREF down = hb->ScreenPixel(edge.x, edge.y);
    hb->Run([&] { InjectMouseButton(MouseButton::Left, false, Centre(button)); });
    Pump();
    EXPECT_EQ(up, GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_NE(up, down);
    EXPECT_EQ(hb->ScreenPixel(edge.x, edge.y), up);

    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // TRUE in lParam asks for a redraw; the Pump that follows lets it happen before the pixel is
    // read again.
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    Pump();
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(hb->ScreenPixel(edge.x, edge.y), RGB(0, 0, 0));  // the thicker frame
}

}  // namespace

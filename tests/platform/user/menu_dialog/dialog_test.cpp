// Dialogs from templates: keyboard navigation (tab order, groups, default
// button, Escape, mnemonics), nested modal loops, modeless dialogs pumped
// through IsDialogMessage, colours and dialog units.
#include "menu_dialog_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The three radio ids are consecutive because CheckRadioButton works on a range of ids.
enum { kLabel = 10, kEdit = 11, kHidden = 12, kDisabled = 13, kRadioA = 20, kRadioB = 21, kRadioC = 22, kGo = 30 };

// The order of the items is the tab order, and positions are in dialog units. WS_GROUP on the
// first radio button opens a group that ends at the next item with that style, OK. The label
// stands directly before the edit because its mnemonic passes the focus to the control after it.
DialogTemplate MakeTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.x = 10;
    t.y = 10;
    t.cx = 200;
    t.cy = 120;
    t.caption = "Navigation";
    // Items that leave this out do so for a reason: the label and radio buttons B and C are no tab
    // stops, and the hidden button is not visible.
    const DWORD push = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    t.items = {
        {"STATIC", "&Name:", kLabel, WS_CHILD | WS_VISIBLE, 5, 5, 40, 10},
        {"EDIT", "hello", kEdit, push | WS_BORDER | ES_AUTOHSCROLL, 50, 5, 100, 12},
        {"BUTTON", "&Hidden", kHidden, WS_CHILD | WS_TABSTOP, 5, 20, 40, 14},
        {"BUTTON", "&Disabled", kDisabled, push | WS_DISABLED, 50, 20, 40, 14},
        {"BUTTON", "Option &A", kRadioA, push | WS_GROUP | BS_AUTORADIOBUTTON, 5, 40, 60, 10},
        {"BUTTON", "Option &B", kRadioB, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 52, 60, 10},
        {"BUTTON", "Option &C", kRadioC, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 5, 64, 60, 10},
        {"BUTTON", "OK", IDOK, push | WS_GROUP | BS_DEFPUSHBUTTON, 20, 95, 40, 14},
        {"BUTTON", "Cancel", IDCANCEL, push, 70, 95, 40, 14},
        {"BUTTON", "&Go", kGo, push, 120, 95, 40, 14},
    };
    return t;
}

// What the dialog procedure of the tests does on a command; by default
// OK, Cancel and Go end the dialog with their id.
std::function<void(HWND, int)> g_onCommand;
// Ids of all clicks seen by the dialog procedure, in order, across nested dialogs too.
std::vector<int> g_commands;
// The control that WM_INITDIALOG announced as the first to get the focus.
int g_firstFocusId = 0;

// Shared by the modal and most modeless tests. It records clicks and then either calls the test's
// own function or ends the dialog, never both, so a test that sets g_onCommand must close the
// dialog itself.
BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        g_firstFocusId = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
        // TRUE lets the dialog manager set the focus to the announced control.
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(static_cast<DWORD>(wParam));
        // The edit sends WM_COMMAND as well, for its own notifications; those must not count as
        // clicks.
        if (HIWORD(static_cast<DWORD>(wParam)) != BN_CLICKED) return FALSE;
        g_commands.push_back(id);
        if (g_onCommand) g_onCommand(dialog, id);
        else if (id == IDOK || id == IDCANCEL || id == kGo) EndDialog(dialog, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

class Dialogs : public ::testing::Test {
protected:
    // The globals outlive a test, so each one starts by clearing them.
    Dialogs() : hb(CHeadlessBackend::Install()), frame(nullptr) {
        g_onCommand = nullptr;
        g_commands.clear();
        hb.PumpUntilIdle();
    }
    ~Dialogs() override {
        // The function may refer to locals of the finished test, so it is dropped before more
        // messages are pumped.
        g_onCommand = nullptr;
        hb.PumpUntilIdle();
    }

    // Blocks in the modal loop until the dialog ends, so the whole script has to be queued before
    // this call. The result is the value given to EndDialog.
    int Run() { return DialogBoxIndirectParam(nullptr, &tmpl, frame.Handle(), TestDialogProc, 0); }
    // The id of the focused control, checked when the script reaches it.
    void ExpectFocus(int id, const char* when) {
        // Runs long after ExpectFocus has returned, hence the copies and the trace set inside the
        // lambda. Only the pointer to the text is copied, so it should be a string literal.
        hb.Run([id, when] {
            SCOPED_TRACE(when);
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
        });
    }

    // Declared before the frame because members are built in this order, and the backend must be
    // installed before the first window exists.
    CHeadlessBackend& hb;
    CRecordingFrame frame;
    // A copy for each test, which it may change before opening the dialog.
    DialogTemplate tmpl = MakeTemplate();
};

// From the edit, Tab passes over the hidden and the disabled button to radio A. B and C are no tab
// stops, so OK, Cancel and Go follow, and the next Tab wraps past the label to the edit.
TEST_F(Dialogs, TabSkipsHiddenAndDisabledControlsAndWraps) {
    ExpectFocus(kEdit, "start");
    hb.Key(VK_TAB);
    ExpectFocus(kRadioA, "tab 1");
    hb.Key(VK_TAB);
    ExpectFocus(IDOK, "tab 2");
    hb.Key(VK_TAB);
    ExpectFocus(IDCANCEL, "tab 3");
    hb.Key(VK_TAB);
    ExpectFocus(kGo, "tab 4");
    hb.Key(VK_TAB);
    ExpectFocus(kEdit, "wrapped");
    // The second argument is Shift.
    hb.Key(VK_TAB, true);
    ExpectFocus(kGo, "shift+tab");
    hb.Key(VK_ESCAPE);
    // Everything above was only queued; it plays during this call.
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(g_firstFocusId, kEdit);
}

TEST_F(Dialogs, KeysThatEndTheDialog) {
    struct Case {
        const char* name;
        // Queues the keys of the case; it is called just before the dialog opens.
        std::function<void()> script;
        int result;
    };
    // The focus starts in the edit. Two Tabs lead over radio A to OK, where a plain G works as a
    // mnemonic, and four lead to Go, so Enter there presses Go and not OK.
    const Case cases[] = {
        {"Enter in the edit presses the default button", [&] { hb.Key(VK_RETURN); }, IDOK},
        {"Escape is Cancel", [&] { hb.Key(VK_ESCAPE); }, IDCANCEL},
        {"Alt+mnemonic presses the button", [&] { hb.Key('G', false, false, true); }, kGo},
        {"a plain letter goes to the focused edit", [&] { hb.Key('G'); hb.Key(VK_ESCAPE); }, IDCANCEL},
        {"a plain letter is a mnemonic when the focus is on a button",
         [&] { hb.Key(VK_TAB); hb.Key(VK_TAB); hb.Key('G'); }, kGo},
        {"a focused push button is the default", [&] { for (int i = 0; i < 4; ++i) hb.Key(VK_TAB); hb.Key(VK_RETURN); },
         kGo},
        {"closing the window is Cancel", [&] { hb.Run([] { PostMessage(GetActiveWindow(), WM_CLOSE, 0, 0); }); },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_commands.clear();
        c.script();
        EXPECT_EQ(Run(), c.result);
        // Steps left over from a dialog that ended early would otherwise play in the next case.
        hb.ClearSteps();
        // The owner is usable again.
        EXPECT_TRUE(IsWindowEnabled(frame.Handle()));
    }
}

// Down goes from A to B, then to C, and wraps to A; Up from A wraps back to C. Each move also
// checks the button it reaches, and auto radio buttons clear the others of their group.
TEST_F(Dialogs, ArrowsMoveThroughARadioGroupAndCheck) {
    hb.Key(VK_TAB);
    ExpectFocus(kRadioA, "tab into the group");
    // Radio A has the focus but nothing has been checked by an arrow yet; this key moves to B.
    hb.Key(VK_DOWN);
    hb.Run([] {
        HWND dialog = GetActiveWindow();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kRadioB);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), BST_CHECKED);
    });
    hb.Key(VK_DOWN);
    hb.Key(VK_DOWN);  // wraps inside the group, never to OK
    hb.Run([] {
        HWND dialog = GetActiveWindow();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kRadioA);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioA), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), BST_UNCHECKED);
    });
    hb.Key(VK_UP);
    ExpectFocus(kRadioC, "up wraps backwards");
    hb.Key(VK_ESCAPE);
    EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(Dialogs, LabelMnemonicFocusesTheEditWithItsTextSelected) {
    hb.Key(VK_TAB);
    hb.Key(VK_TAB);  // on OK
    // The last argument is Alt. The label cannot take the focus itself, so the control after it
    // gets it.
    hb.Key('N', false, false, true);
    hb.Run([] {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kEdit);
        const auto selection = static_cast<DWORD>(SendMessage(GetFocus(), EM_GETSEL, 0, 0));
        // EM_GETSEL packs the start into the low word and the end into the high word; 0 to 5 is
        // all of "hello".
        EXPECT_EQ(LOWORD(selection), 0);
        EXPECT_EQ(HIWORD(selection), 5);
    });
    hb.Key(VK_ESCAPE);
    EXPECT_EQ(Run(), IDCANCEL);
}

// While a push button has the focus it takes over the default look. When the focus moves to
// another kind of control, the look returns to the button the dialog holds as its default id.
TEST_F(Dialogs, DefaultButtonLookFollowsTheFocus) {
    // The button kind is a value within the type bits, not a flag, so the bits are masked and
    // compared as a whole.
    auto isDefault = [](int id) {
        HWND button = GetDlgItem(GetActiveWindow(), id);
        return (static_cast<DWORD>(GetWindowLong(button, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    };
    hb.Run([&] {
        EXPECT_TRUE(isDefault(IDOK));
        EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(GetActiveWindow(), DM_GETDEFID, 0, 0))), IDOK);
    });
    for (int i = 0; i < 3; ++i) hb.Key(VK_TAB);  // on Cancel
    hb.Run([&] {
        EXPECT_TRUE(isDefault(IDCANCEL));
        EXPECT_FALSE(isDefault(IDOK));
    });
    hb.Key(VK_TAB);
    hb.Key(VK_TAB);  // back in the edit
    hb.Run([&] {
        EXPECT_TRUE(isDefault(IDOK));
        EXPECT_FALSE(isDefault(IDCANCEL));
        EXPECT_FALSE(isDefault(kGo));
        // Changes the stored default while the edit has the focus, so the look must move at once
        // and the Enter below presses Go.
        SendMessage(GetActiveWindow(), DM_SETDEFID, kGo, 0);
        EXPECT_TRUE(isDefault(kGo));
        EXPECT_FALSE(isDefault(IDOK));
    });
    hb.Key(VK_RETURN);
    EXPECT_EQ(Run(), kGo);
}

TEST_F(Dialogs, ModalInsideModalDisablesEachOwnerInTurn) {
    HWND outer = nullptr;
    int innerResult = 0;
    g_onCommand = [&](HWND dialog, int id) {
        // Both dialogs share this handler. The handle in "outer" also serves as a flag: once it is
        // set, further commands end the dialog they came from.
        if (id == kGo && outer == nullptr) {
            outer = dialog;
            // Returns only after the inner dialog has ended; until then its loop plays the next
            // steps of the script.
            innerResult = DialogBoxIndirectParam(nullptr, &tmpl, dialog, TestDialogProc, 0);
            // The owner must be usable again by the time the inner call returns, not merely once
            // the outer dialog ends.
            EXPECT_TRUE(IsWindowEnabled(dialog));
            return;
        }
        EndDialog(dialog, id);
    };
    hb.Key('G', false, false, true);  // opens the inner dialog
    hb.Run([&] {
        EXPECT_FALSE(IsWindowEnabled(frame.Handle()));
        EXPECT_FALSE(IsWindowEnabled(outer));
        EXPECT_NE(GetActiveWindow(), outer);
    });
    hb.Key(VK_ESCAPE);  // ends the inner one
    hb.Run([&] { EXPECT_EQ(GetActiveWindow(), outer); });
    hb.Key(VK_RETURN);  // then the outer one
    // Enter reaches the outer dialog, giving IDOK, while the Escape before it ended the inner one
    // with IDCANCEL.
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(frame.Handle()));
}

TEST_F(Dialogs, MessageBoxFromInsideADialog) {
    int answer = 0;
    g_onCommand = [&](HWND dialog, int id) {
        if (id == kGo) {
            answer = MessageBox(dialog, "Really?", "Question", MB_YESNO | MB_ICONQUESTION);
            // The message box disabled the dialog as its owner and must have enabled it again
            // before returning.
            EXPECT_TRUE(IsWindowEnabled(dialog));
            return;
        }
        EndDialog(dialog, id);
    };
    hb.Key('G', false, false, true);
    // Goes to the message box, where the plain letter picks No; the Escape after it reaches the
    // dialog.
    hb.Key('N');
    hb.Key(VK_ESCAPE);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(answer, IDNO);
}

TEST_F(Dialogs, PopupMenuOfAControlInsideADialog) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "&First");
    AppendMenu(popup, MF_STRING, 2, "&Second");
    std::vector<BOOL> answers;
    g_onCommand = [&](HWND dialog, int id) {
        if (id == kGo) {
            // With TPM_RETURNCMD the call returns the chosen id, or 0 when the menu is closed
            // without a choice, and sends no command. The first round therefore adds 0 and the
            // second adds 1.
            answers.push_back(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, GetDlgItem(dialog, kEdit), nullptr));
            // The keys that closed the menu leave no characters behind.
            MSG left;
            // PM_NOREMOVE only looks, so a stray character would fail the check without being
            // swallowed.
            EXPECT_FALSE(PeekMessage(&left, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE));
            return;
        }
        EndDialog(dialog, id);
    };
    hb.Key('G', false, false, true);
    hb.Key(VK_ESCAPE);  // closes the popup only
    hb.Key('G', false, false, true);
    hb.Key(VK_DOWN);
    hb.Key(VK_RETURN);  // chooses First
    hb.Run([] { EXPECT_NE(GetActiveWindow(), nullptr); });
    hb.Key(VK_ESCAPE);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(answers, (std::vector<BOOL>{0, 1}));
    // The first Escape closed only the popup, so a single IDCANCEL is recorded, and the popup's
    // own ids do not show up.
    EXPECT_EQ(g_commands, (std::vector<int>{kGo, kGo, IDCANCEL}));
    // The popup is attached to no menu bar, so nothing else destroys it.
    DestroyMenu(popup);
}

TEST_F(Dialogs, ModelessDialogPumpedThroughIsDialogMessage) {
    g_onCommand = [](HWND dialog, int id) {
        // A modeless dialog is closed with DestroyWindow; EndDialog is meant for modal ones.
        if (id == IDOK || id == IDCANCEL) DestroyWindow(dialog);
    };
    HWND dialog = CreateDialogIndirectParam(nullptr, &tmpl, frame.Handle(), TestDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog));  // no WS_VISIBLE in the template
    ShowWindow(dialog, SW_SHOW);
    EXPECT_TRUE(IsWindowEnabled(frame.Handle()));  // modeless: the owner stays usable
    ExpectFocus(kEdit, "initial focus");
    hb.Key(VK_TAB);
    ExpectFocus(kRadioA, "tab");
    // The focus comes back where it was when the dialog is active again.
    hb.Run([&] { SetActiveWindow(frame.Handle()); });
    // The focus must first have left the dialog, or the check after reactivation would prove
    // nothing.
    hb.Run([&] {
        EXPECT_FALSE(IsChild(dialog, GetFocus()));
        SetActiveWindow(dialog);
    });
    ExpectFocus(kRadioA, "reactivated");
    hb.Key(VK_RETURN);
    for (;;) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // An earlier message may have destroyed the dialog, so its handle is tested first.
            // Messages that IsDialogMessage has handled must not be dispatched a second time.
            if (!IsWindow(dialog) || !IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        // Waiting lets the backend play the next step. With no step left, nothing would end the
        // wait, so the loop stops here.
        if (hb.PendingSteps() == 0) break;
        WaitMessage();
    }
    EXPECT_FALSE(IsWindow(dialog));
    ASSERT_FALSE(g_commands.empty());
    EXPECT_EQ(g_commands.back(), IDOK);  // Enter on a radio button: the default button
}

TEST_F(Dialogs, OwnerHearsWhenTheModalLoopIdles) {
    HWND dialog = nullptr;
    // Run gives back only the result, so the handle is picked up by a step inside the modal loop.
    hb.Run([&] { dialog = GetActiveWindow(); });
    hb.Key(VK_ESCAPE);
    // Leaves only messages that arrive while the dialog is open.
    frame.ClearMessages();
    EXPECT_EQ(Run(), IDCANCEL);
    int idles = 0;
    for (const RecordedMessage& m : frame.Messages()) {
        if (m.message != WM_ENTERIDLE) continue;
        ++idles;
        EXPECT_EQ(m.wParam, 0u);  // inside a dialog box
        EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(dialog));
    }
    EXPECT_GT(idles, 0);

    // With this style the same run must not send the owner a single idle message.
    tmpl.style |= DS_NOIDLEMSG;
    frame.ClearMessages();
    hb.Key(VK_ESCAPE);
    EXPECT_EQ(Run(), IDCANCEL);
    for (const RecordedMessage& m : frame.Messages()) EXPECT_NE(m.message, WM_ENTERIDLE);
}

TEST_F(Dialogs, NamedFontAndCentring) {
    tmpl.fontName = "DejaVu Sans";
    tmpl.pointSize = 8;
    tmpl.style |= DS_CENTER;
    hb.Run([&] {
        HWND dialog = GetActiveWindow();
        const auto font = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
        EXPECT_NE(font, nullptr);
        EXPECT_NE(font, GetStockFont(SYSTEM_FONT));
        // The dialog passes its font on to its controls.
        EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessage(dialog, IDOK, WM_GETFONT, 0, 0)), font);
        // Four units across and eight down make one average character by one line of the dialog's
        // own font.
        RECT four{0, 0, 4, 8};
        MapDialogRect(dialog, &four);
        EXPECT_GT(four.right, 2);  // one average character
        EXPECT_GT(four.bottom, 6);  // one line
        RECT owner{};
        RECT box{};
        GetWindowRect(frame.Handle(), &owner);
        GetWindowRect(dialog, &box);
        // The sum of two opposite edges is twice the centre, so centres may differ by half a pixel
        // from rounding, without any division here.
        EXPECT_LE(std::abs((owner.left + owner.right) - (box.left + box.right)), 1);
        EXPECT_LE(std::abs((owner.top + owner.bottom) - (box.top + box.bottom)), 1);
    });
    hb.Key(VK_ESCAPE);
    EXPECT_EQ(Run(), IDCANCEL);
}

// Answers a value of its own for a user message through DWL_MSGRESULT.
BOOL AnsweringProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_USER + 7) {
        SetWindowLong(dialog, DWL_MSGRESULT, 1234);
        return TRUE;
    }
    return FALSE;
}

// Uses a modeless dialog, which stays open while the test calls it directly without a script.
TEST_F(Dialogs, UnitsColoursAndAnswers) {
    // Takes no window, so the colours hold beyond this dialog and are set back at the end.
    SetDialogColors(RGB(192, 192, 192), RGB(0, 0, 0));
    // Makes the dialog show itself on creation, so that pumping paints it.
    tmpl.style |= WS_VISIBLE;
    HWND dialog = CreateDialogIndirectParam(nullptr, &tmpl, frame.Handle(), AnsweringProc, 0);
    ASSERT_NE(dialog, nullptr);
    hb.PumpUntilIdle();

    // The low word is the base width, worth 4 horizontal units, and the high word the base height,
    // worth 8 vertical ones.
    const LONG units = GetDialogBaseUnits();
    RECT client{};
    GetClientRect(dialog, &client);
    ASSERT_NE(LOWORD(static_cast<DWORD>(units)), 0);
    // With a base of 8 by 16, for example, 200 by 120 units would give a client area of 400 by 240
    // pixels.
    EXPECT_EQ(client.right, 200 * LOWORD(static_cast<DWORD>(units)) / 4);
    EXPECT_EQ(client.bottom, 120 * HIWORD(static_cast<DWORD>(units)) / 8);
    RECT mapped{4, 8, 8, 16};
    ASSERT_TRUE(MapDialogRect(dialog, &mapped));
    EXPECT_EQ(mapped.right - mapped.left, mapped.left);  // 4 units wide = 4 units in
    EXPECT_GT(mapped.bottom, 0);

    // The background between the controls is the dialog colour.
    POINT inside{static_cast<LONG>(client.right) - 3, static_cast<LONG>(client.bottom) / 2};
    // The point, three pixels in from the right edge and clear of the controls, is in client
    // coordinates, while ScreenPixel wants screen ones.
    ClientToScreen(dialog, &inside);
    EXPECT_EQ(hb.ScreenPixel(static_cast<int>(inside.x), static_cast<int>(inside.y)), RGB(192, 192, 192));

    // With TRUE, wParam is the control to focus. With FALSE and 0, as below, the focus moves to
    // the next tab stop, which from Go wraps round to the edit.
    SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kGo)), TRUE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kGo);
    SendMessage(dialog, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kEdit);

    // The dialog turns the stored 1234 into the result of SendMessage; the unhandled message after
    // it yields 0.
    EXPECT_EQ(SendMessage(dialog, WM_USER + 7, 0, 0), 1234);
    EXPECT_EQ(SendMessage(dialog, WM_USER + 8, 0, 0), 0);

    // Item helpers.
    EXPECT_TRUE(SetDlgItemInt(dialog, kEdit, static_cast<UINT>(-42), TRUE));
    BOOL ok = FALSE;
    // The last argument allows a sign. The value comes back as unsigned, hence the cast to see -42
    // again.
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, kEdit, &ok, TRUE)), -42);
    EXPECT_TRUE(ok);
    GetDlgItemInt(dialog, kEdit, &ok, FALSE);
    EXPECT_FALSE(ok);  // a sign where none is allowed
    SetDlgItemText(dialog, kEdit, "12x");
    GetDlgItemInt(dialog, kEdit, &ok, FALSE);
    // Digits followed by a letter do not count as a number.
    EXPECT_FALSE(ok);
    // Checks the last id given and clears the others in the range from A to C.
    CheckRadioButton(dialog, kRadioA, kRadioC, kRadioC);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioC), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioA), BST_UNCHECKED);
    char text[16];
    // No control has this id: the length is 0 and the buffer is still terminated, so it can be
    // read as an empty string.
    EXPECT_EQ(GetDlgItemText(dialog, 999, text, static_cast<int>(sizeof text)), 0u);
    EXPECT_STREQ(text, "");

    DestroyWindow(dialog);
    SetDialogColors(GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0));
}

}  // namespace

// Accelerator tables: modifiers must match exactly, commands arrive with
// HIWORD 1, and a disabled menu item blocks its accelerator.
#include "menu_dialog_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Ids are words because WM_COMMAND carries them in the low word of wParam.
enum : WORD { kOpen = 57601, kTopicOnly = 2065, kShiftF2 = 3000, kSave = 101, kAltZ = 4000, kChar = 4001 };

// Each case scripts one key press, pumps it through the accelerator table and compares the
// commands that reached the frame. The grayed item is then enabled to show that its state alone
// held the command back, and last a message is translated without any queue.
TEST(Accelerators, TranslateKeysToCommands) {
    CHeadlessBackend& hb = CHeadlessBackend::Install();
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    // The text after the tab is only shown to the user; the key itself works through the table
    // entry below.
    AppendMenu(file, MF_STRING | MF_GRAYED, kSave, "&Save\tCtrl+S");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    CRecordingFrame frame(bar);
    // FVIRTKEY entries compare key codes along with the state of Shift, Ctrl and Alt. The last
    // entry has no flags and compares the character of a WM_CHAR.
    const ACCEL entries[] = {
        {FVIRTKEY | FCONTROL, 'O', kOpen},   {FVIRTKEY, static_cast<WORD>(VK_F2), kTopicOnly},
        {FVIRTKEY | FSHIFT, static_cast<WORD>(VK_F2), kShiftF2}, {FVIRTKEY | FCONTROL, 'S', kSave},
        {FVIRTKEY | FALT, 'Z', kAltZ},       {0, '+', kChar},
    };
    HACCEL table = CreateAcceleratorTable(entries, static_cast<int>(std::size(entries)));
    ASSERT_NE(table, nullptr);
    hb.PumpUntilIdle();

    struct Case {
        const char* name;
        UINT key;
        bool shift, ctrl, alt;
        // Ids expected at the frame, in order; empty means that no command may arrive.
        std::vector<UINT> commands;
    };
    // F2 has one entry without modifiers and one with Shift. Ctrl+Shift+F2 fits neither, because
    // an extra modifier rules an entry out just as a missing one does.
    const Case cases[] = {
        {"Ctrl+O", 'O', false, true, false, {kOpen}},
        {"F2", VK_F2, false, false, false, {kTopicOnly}},
        {"Shift+F2", VK_F2, true, false, false, {kShiftF2}},
        {"Ctrl+Shift+F2 matches nothing", VK_F2, true, true, false, {}},
        {"plain O is no accelerator", 'O', false, false, false, {}},
        {"Ctrl+Shift+O is not Ctrl+O", 'O', true, true, false, {}},
        {"Alt+Z", 'Z', false, false, true, {kAltZ}},
        {"Ctrl+S of a grayed item gives nothing", 'S', false, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the commands of the case before, so the comparison covers this key only.
        frame.ClearMessages();
        hb.Key(c.key, c.shift, c.ctrl, c.alt);
        PumpWithAccelerators(hb, frame.Handle(), table);
        EXPECT_EQ(frame.Commands(), c.commands);
        for (const RecordedMessage& m : frame.Messages()) {
            if (m.message == WM_COMMAND) {
                // The high word tells an accelerator (1) from a choice in the menu (0).
                EXPECT_EQ(HIWORD(static_cast<DWORD>(m.wParam)), 1);
            }
        }
    }

    // The owner was asked to bring the menu up to date before the check.
    frame.ClearMessages();
    // Called on the bar although the item sits in the File popup: a lookup by command also
    // searches the submenus.
    EnableMenuItem(bar, kSave, MF_ENABLED);
    hb.Key('S', false, true, false);
    PumpWithAccelerators(hb, frame.Handle(), table);
    EXPECT_EQ(frame.Commands(), std::vector<UINT>{kSave});
    bool initMenuPopup = false;
    for (const RecordedMessage& m : frame.Messages()) {
        // wParam holds the handle of the popup that contains the command, not that of the bar.
        if (m.message == WM_INITMENUPOPUP && m.wParam == reinterpret_cast<WPARAM>(file)) initMenuPopup = true;
    }
    EXPECT_TRUE(initMenuPopup);

    // A character entry matches the typed character.
    frame.ClearMessages();
    // Built by hand and passed straight to the translation, so no key press or pump is involved.
    MSG msg{frame.Handle(), WM_CHAR, '+', 0, 0, {}};
    // The command is sent before the call returns, which is why it can be checked at once.
    EXPECT_EQ(TranslateAccelerator(frame.Handle(), table, &msg), 1);
    EXPECT_EQ(frame.Commands(), std::vector<UINT>{kChar});

    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // The handle is dead after the first call, so a second destroy fails and translating with it
    // matches nothing.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_EQ(TranslateAccelerator(frame.Handle(), table, &msg), 0);
}

}  // namespace

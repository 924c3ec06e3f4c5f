// The menu loop end to end on the headless screen: keyboard and mouse on
// the bar, the messages the owner sees, check marks, and popup menus at a
// point.
#include "menu_dialog_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

enum : UINT { kOpen = 100, kSave = 101, kExit = 102, kRecentOne = 110, kRecentTwo = 111 };
enum : UINT { kToolbar = 200, kStatusBar = 201, kAbout = 300 };

// File: Open, Save (grayed), separator, Recent > (One, Two), Exit
// View: Toolbar (checked), Status Bar
// Help (right-justified): About
struct TestMenus {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();
    HMENU view = CreatePopupMenu();
    HMENU help = CreatePopupMenu();

    // Attaching a popup makes its parent the owner: file owns recent, and bar owns file, view and
    // help, so there is no destructor. The order of the calls fixes the positions the mouse tests
    // aim at: in File, Open is 0, Save 1, the separator 2, Recent 3 and Exit 4.
    TestMenus() {
        AppendMenu(recent, MF_STRING, kRecentOne, "&One");
        AppendMenu(recent, MF_STRING, kRecentTwo, "&Two");
        AppendMenu(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
        AppendMenu(file, MF_STRING | MF_GRAYED, kSave, "&Save");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
        AppendMenu(file, MF_STRING, kExit, "E&xit");
        AppendMenu(view, MF_STRING | MF_CHECKED, kToolbar, "&Toolbar");
        AppendMenu(view, MF_STRING, kStatusBar, "&Status Bar");
        AppendMenu(help, MF_STRING, kAbout, "&About");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
        AppendMenu(bar, MF_POPUP | MF_HELP, reinterpret_cast<UINT_PTR>(help), "&Help");
    }
};

class MenuTracking : public ::testing::Test {
protected:
    // Members are built in declaration order, and this relies on it: the backend is installed
    // before the menus and the window are created, and the bar exists before the frame takes it.
    // Pumping here lets leftovers of window creation pass before a test scripts its input.
    MenuTracking() : hb(CHeadlessBackend::Install()), frame(menus.bar) { hb.PumpUntilIdle(); }
    ~MenuTracking() override { hb.PumpUntilIdle(); }

    CHeadlessBackend& hb;
    TestMenus menus;  // the bar goes with the frame's window
    CRecordingFrame frame;
};

struct Stroke {
    UINT key;
    bool alt;
};

struct KeyCase {
    const char* name;
    std::vector<Stroke> strokes;
    std::vector<UINT> commands;
};

TEST_F(MenuTracking, KeyboardNavigation) {
    // A popup opened by key starts with its first item highlighted. In the separator case Alt+F
    // lands on Open, Down goes to Save, Down skips the separator to Recent, Right opens that
    // submenu on One, Down goes to Two and Enter sends 111. A grayed item can be highlighted but
    // not chosen, so Enter on Save sends nothing.
    const KeyCase cases[] = {
        {"Alt+F then Enter chooses the first item", {{'F', true}, {VK_RETURN, false}}, {kOpen}},
        {"a mnemonic inside the popup", {{'F', true}, {'X', false}}, {kExit}},
        {"F10, Right, Down opens View; Down, Enter", {{VK_F10, false}, {VK_RIGHT, false}, {VK_DOWN, false},
                                                      {VK_DOWN, false}, {VK_RETURN, false}}, {kStatusBar}},
        {"Enter on a grayed item gives nothing", {{'F', true}, {VK_DOWN, false}, {VK_RETURN, false}}, {}},
        {"separators are skipped; Right opens a submenu",
         {{'F', true}, {VK_DOWN, false}, {VK_DOWN, false}, {VK_RIGHT, false}, {VK_DOWN, false}, {VK_RETURN, false}},
         {kRecentTwo}},
        {"Left from the first popup wraps to the help popup", {{'F', true}, {VK_LEFT, false}, {VK_RETURN, false}},
         {kAbout}},
        {"Escape closes one level at a time", {{'F', true}, {VK_ESCAPE, false}, {VK_ESCAPE, false}}, {}},
        {"Escape back to the bar, Right, Down, Enter",
         {{'F', true}, {VK_ESCAPE, false}, {VK_RIGHT, false}, {VK_DOWN, false}, {VK_RETURN, false}}, {kToolbar}},
        {"Alt pressed inside the menu leaves it", {{'F', true}, {VK_MENU, false}, {VK_RETURN, false}}, {}},
        {"Alt alone selects the bar; Down opens", {{VK_MENU, false}, {VK_DOWN, false}, {VK_RETURN, false}}, {kOpen}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame.ClearMessages();
        for (const Stroke& s : c.strokes) hb.Key(s.key, false, false, s.alt);
        hb.PumpUntilIdle();
        EXPECT_EQ(frame.Commands(), c.commands);
        // Whatever happened, the loop is over and every popup is gone.
        EXPECT_EQ(FindWindow("#32768", nullptr) == nullptr || !IsWindowVisible(FindWindow("#32768", nullptr)), true);
        // Commands come as menu commands, not accelerators.
        for (const RecordedMessage& m : frame.Messages()) {
            if (m.message == WM_COMMAND) {
                // The high word is 0 for a menu choice and 1 for an accelerator.
                EXPECT_EQ(HIWORD(static_cast<DWORD>(m.wParam)), 0);
            }
        }
    }
}

// Alt+F4 closes the window from inside a menu as from outside it: with a
// popup open and with only the bar selected (after one Escape).
TEST_F(MenuTracking, AltF4InsideAMenuClosesTheWindow) {
    const std::vector<std::vector<Stroke>> ways = {
        {{'F', true}, {VK_F4, true}},
        {{'F', true}, {VK_ESCAPE, false}, {VK_F4, true}},
        {{VK_F10, false}, {VK_F4, true}},
    };
    for (size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        frame.ClearMessages();
        for (const Stroke& s : ways[i]) hb.Key(s.key, false, false, s.alt);
        hb.PumpUntilIdle();
        // The frame records SC_CLOSE without acting on it, so the window survives for the next
        // way. Exactly one close shows that Alt+F4 is neither swallowed by the menu nor handled
        // twice.
        int closes = 0;
        bool loopEnded = false;
        for (const RecordedMessage& m : frame.Messages()) {
            if (m.message == WM_SYSCOMMAND && (m.wParam & 0xFFF0) == SC_CLOSE) ++closes;
            if (m.message == WM_EXITMENULOOP) loopEnded = true;
        }
        EXPECT_EQ(closes, 1);
        EXPECT_TRUE(loopEnded);
        EXPECT_TRUE(frame.Commands().empty());
    }
}

TEST_F(MenuTracking, OwnerSeesTheLoopAndEveryHighlight) {
    hb.Key('F', false, false, true);
    hb.Key(VK_DOWN);
    hb.Key(VK_ESCAPE);
    hb.Key(VK_ESCAPE);
    hb.PumpUntilIdle();

    std::vector<RecordedMessage> seen;
    // Idle messages are counted apart, since how many arrive depends on how often the loop runs
    // dry; they would upset the fixed sequence below.
    int menuIdles = 0;
    for (const RecordedMessage& m : frame.Messages()) {
        if (m.message == WM_ENTERIDLE) menuIdles += m.wParam == 2 ? 1 : 0;  // idle inside a menu
        else if (m.message != WM_COMMAND) seen.push_back(m);
    }
    EXPECT_GT(menuIdles, 0);
    const auto bar = reinterpret_cast<LPARAM>(menus.bar);
    const auto file = reinterpret_cast<LPARAM>(menus.file);
    struct Expected {
        UINT message;
        WORD low;
        WORD high;  // flags of WM_MENUSELECT, checked as a mask
        LPARAM lParam;
    };
    // Alt+F gives the first five entries: the loop starts, File is selected on the bar, its popup
    // opens and Open is highlighted. Down gives the entry for Save. The two Escapes together give
    // the last two, where flags of 0xFFFF with a null menu mean that the menu has closed. The low
    // word is the position for an item with a popup, hence 0 for File, and the command id for a
    // plain item.
    const Expected expected[] = {
        {WM_ENTERMENULOOP, 0, 0, 0},
        {WM_INITMENU, 0, 0, 0},
        {WM_MENUSELECT, 0, static_cast<WORD>(MF_POPUP | MF_HILITE), bar},
        {WM_INITMENUPOPUP, 0, 0, 0},
        {WM_MENUSELECT, kOpen, static_cast<WORD>(MF_HILITE), file},
        {WM_MENUSELECT, kSave, static_cast<WORD>(MF_HILITE | MF_GRAYED), file},
        {WM_MENUSELECT, 0, 0xFFFF, 0},
        {WM_EXITMENULOOP, 0, 0, 0},
    };
    // A fatal check, because the loop below indexes expected by the size of seen.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].message, expected[i].message);
        if (seen[i].message == WM_MENUSELECT) {
            EXPECT_EQ(LOWORD(static_cast<DWORD>(seen[i].wParam)), expected[i].low);
            // Further flags may be set: 0x8081 masked with MF_HILITE | MF_GRAYED (0x81) leaves
            // 0x81 and passes.
            EXPECT_EQ(HIWORD(static_cast<DWORD>(seen[i].wParam)) & expected[i].high, expected[i].high);
            EXPECT_EQ(seen[i].lParam, expected[i].lParam);
        }
    }
    EXPECT_EQ(seen[1].wParam, reinterpret_cast<WPARAM>(menus.bar));
    EXPECT_EQ(seen[3].wParam, reinterpret_cast<WPARAM>(menus.file));
}

TEST_F(MenuTracking, MouseOnBarAndPopups) {
    struct MouseCase {
        const char* name;
        std::function<void()> script;
        std::vector<UINT> commands;
    };
    const MouseCase cases[] = {
        {"click File, click Exit",
         [&] {
             hb.Click(frame.BarItemCentre(0));
             // PopupItemCentre answers (-1, -1) until the popup is open, so it is called in a
             // scripted step that runs after the click, not while the script is being built.
             hb.Run([&] { hb.Click(PopupItemCentre(menus.file, 4)); });
         },
         {kExit}},
        {"a grayed item gives no command",
         [&] {
             hb.Click(frame.BarItemCentre(0));
             hb.Run([&] { hb.Click(PopupItemCentre(menus.file, 1)); });
         },
         {}},
        {"a click outside dismisses", [&] {
             hb.Click(frame.BarItemCentre(0));
             // The frame covers 50..450 by 50..350, so this point is well outside the window.
             hb.Click(POINT{900, 700});
         },
         {}},
        {"sliding along the bar switches popups",
         [&] {
             hb.Click(frame.BarItemCentre(0));
             hb.MoveMouse(frame.BarItemCentre(1));
             hb.Run([&] {
                 RECT rect{};
                 EXPECT_FALSE(PopupWindowRect(menus.file, &rect));
                 EXPECT_TRUE(PopupWindowRect(menus.view, &rect));
                 hb.Click(PopupItemCentre(menus.view, 1));
             });
         },
         {kStatusBar}},
        {"hovering a submenu item opens it",
         [&] {
             hb.Click(frame.BarItemCentre(0));
             hb.Run([&] {
                 hb.MoveMouse(PopupItemCentre(menus.file, 3));
                 // A second nested step, because Recent has no window until the hover before it
                 // has taken effect.
                 hb.Run([&] { hb.Click(PopupItemCentre(menus.recent, 0)); });
             });
         },
         {kRecentOne}},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame.ClearMessages();
        c.script();
        hb.PumpUntilIdle();
        EXPECT_EQ(frame.Commands(), c.commands);
    }
}

TEST_F(MenuTracking, ALetterWithoutMnemonicBeeps) {
    const int before = hb.BeepCount();
    hb.Key('F', false, false, true);
    hb.Key('Q');  // no item of File has Q
    // The beep leaves the menu open, so one Escape closes the popup and another leaves the bar.
    hb.Key(VK_ESCAPE);
    hb.Key(VK_ESCAPE);
    hb.PumpUntilIdle();
    EXPECT_EQ(hb.BeepCount(), before + 1);
    EXPECT_TRUE(frame.Commands().empty());
}

TEST_F(MenuTracking, HelpItemSitsAtTheRightEdge) {
    const POINT help = frame.BarItemCentre(2);
    const POINT view = frame.BarItemCentre(1);
    RECT window{};
    GetWindowRect(frame.Handle(), &window);
    // The frame runs from 50 to 450, so the centre of Help must lie right of 250.
    EXPECT_GT(help.x, (window.left + window.right) / 2);
    EXPECT_GT(help.x, view.x);
}

// Pixels in the check column of a popup row that differ from the row's background.
int MarkedPixels(CHeadlessBackend& hb, HMENU menu, int index) {
    const POINT centre = PopupItemCentre(menu, index);
    RECT window{};
    PopupWindowRect(menu, &window);
    const CSurface& screen = hb.Compose();
    // Sampled from the same row, near its right edge, so a highlighted row is compared with its
    // own highlight colour.
    const COLORREF background = screen.Pixel(static_cast<int>(window.right) - 4, static_cast<int>(centre.y) - 6);
    int marked = 0;
    // Covers 15 columns by 13 rows, 195 pixels, at the left edge of the popup where the check mark
    // is drawn.
    for (LONG x = window.left + 2; x < window.left + 17; ++x) {
        for (LONG y = centre.y - 6; y <= centre.y + 6; ++y) {
            if (screen.Pixel(static_cast<int>(x), static_cast<int>(y)) != background) ++marked;
        }
    }
    return marked;
}

TEST_F(MenuTracking, CheckedItemsShowAMark) {
    // Stays -1 if the step below does not run, and then both expectations at the end fail.
    int checked = -1;
    int unchecked = -1;
    hb.Key('V', false, false, true);
    // Measured in a scripted step between the opening key and the Escapes, while the popup is on
    // the screen.
    hb.Run([&] {
        EXPECT_EQ(GetActiveWindow(), frame.Handle());  // popups never take activation
        checked = MarkedPixels(hb, menus.view, 0);
        unchecked = MarkedPixels(hb, menus.view, 1);
    });
    hb.Key(VK_ESCAPE);
    hb.Key(VK_ESCAPE);
    hb.PumpUntilIdle();
    EXPECT_GT(checked, 6);
    EXPECT_EQ(unchecked, 0);
}

// TrackPopupMenu runs its own loop and returns once the menu has closed, so a case queues its
// input before the call. The popup is attached to no bar or window, which is why the test destroys
// it itself.
TEST(PopupMenu, ReturnsTheChosenCommandAndStaysOnScreen) {
    CHeadlessBackend& hb = CHeadlessBackend::Install();
    CRecordingFrame frame(nullptr);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "&First");
    AppendMenu(popup, MF_STRING, 2, "&Second");
    AppendMenu(popup, MF_STRING | MF_GRAYED, 3, "&Third");
    hb.PumpUntilIdle();

    struct PopupCase {
        const char* name;
        POINT at;
        std::function<void()> script;
        BOOL answer;
    };
    // The answer is the command id, not the position: position 1 is Second, id 2. The popup opens
    // with nothing highlighted, unlike one opened from the bar by key, so the first Down lands on
    // First and Enter answers 1. The corner case starts 4 pixels from the right edge and 8 from
    // the bottom of a 1024 by 768 screen, so the popup has to be shifted to fit.
    const PopupCase cases[] = {
        {"click an item", POINT{100, 100}, [&] { hb.Run([&] { hb.Click(PopupItemCentre(popup, 1)); }); }, 2},
        {"keyboard", POINT{100, 100}, [&] { hb.Key(VK_DOWN); hb.Key(VK_RETURN); }, 1},
        {"mnemonic", POINT{100, 100}, [&] { hb.Key('S'); }, 2},
        {"a grayed item answers 0", POINT{100, 100}, [&] { hb.Key('T'); }, 0},
        {"Escape answers 0", POINT{100, 100}, [&] { hb.Key(VK_ESCAPE); }, 0},
        {"near the corner it is kept on screen", POINT{1020, 760},
         [&] {
             hb.Run([&] {
                 RECT rect{};
                 ASSERT_TRUE(PopupWindowRect(popup, &rect));
                 EXPECT_LE(rect.right, 1024);
                 EXPECT_LE(rect.bottom, 768);
                 EXPECT_GE(rect.left, 0);
             });
             // Queued outside the step: a failed ASSERT_TRUE leaves just the lambda, and without
             // this Escape TrackPopupMenu would not return.
             hb.Key(VK_ESCAPE);
         },
         0},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame.ClearMessages();
        c.script();
        EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, static_cast<int>(c.at.x), static_cast<int>(c.at.y), 0,
                                 frame.Handle(), nullptr),
                  c.answer);
        EXPECT_TRUE(frame.Commands().empty());  // TPM_RETURNCMD sends nothing
        hb.PumpUntilIdle();
    }

    // Without TPM_RETURNCMD the choice reaches the owner as a command.
    frame.ClearMessages();
    // F is the mnemonic of First, id 1. Without the flag the return value tells success and not
    // the id, so the command is read from the frame after pumping.
    hb.Key('F');
    EXPECT_TRUE(TrackPopupMenu(popup, 0, 100, 100, 0, frame.Handle(), nullptr));
    hb.PumpUntilIdle();
    EXPECT_EQ(frame.Commands(), std::vector<UINT>{1});
    DestroyMenu(popup);
}

}  // namespace

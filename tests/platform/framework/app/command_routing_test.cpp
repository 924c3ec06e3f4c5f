// Commands as a user gives them: menus by keyboard, accelerators through
// the message loop, and the command UI the menus and the message bar show.
#include "app_fixture.h"

namespace app_test {
namespace {

// Which handler a command reaches: the first of view, document, frame,
// application that has one.
struct RoutingCase {
    UINT id;
    const char* expected;
};

class RoutingTest : public AppTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(RoutingTest, MenuCommandReachesFirstHandlerInRoute) {
    const RoutingCase& c = GetParam();
    // Alt+C opens the Commands menu; the item's mnemonic chooses it.
    const char* mnemonics = "EDFA";
    const char key = mnemonics[c.id - kCmdAll];
    m_hb->Key('C', false, false, true);
    m_hb->Key(static_cast<UINT>(key));
    m_hb->PumpUntilIdle();
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Route, RoutingTest,
                         ::testing::Values(RoutingCase{kCmdAll, "view:200"}, RoutingCase{kCmdDocFrameApp, "doc:201"},
                                           RoutingCase{kCmdFrameApp, "frame:202"},
                                           RoutingCase{kCmdAppOnly, "app:203"}));

using CommandUITest = AppTest;

TEST_F(CommandUITest, OpeningMenuRunsUpdateHandlers) {
    HMENU commands = Popup(1);
    UINT greyed = 0, checked = 0, unhandled = 0, handled = 0;
    std::string retitled;
    m_hb->Key('C', false, false, true);
    m_hb->Run([&] {
        // The popup is open: its items were updated before it showed.
        greyed = ::GetMenuState(commands, kCmdGreyed, MF_BYCOMMAND);
        checked = ::GetMenuState(commands, kCmdChecked, MF_BYCOMMAND);
        unhandled = ::GetMenuState(commands, kCmdUnhandled, MF_BYCOMMAND);
        handled = ::GetMenuState(commands, kCmdAll, MF_BYCOMMAND);
        char text[64] = {};
        ::GetMenuString(commands, kCmdRetitled, text, sizeof text, MF_BYCOMMAND);
        retitled = text;
    });
    m_hb->Key(VK_ESCAPE);
    m_hb->Key(VK_ESCAPE);
    m_hb->PumpUntilIdle();
    EXPECT_NE(greyed & MF_GRAYED, 0u);
    EXPECT_EQ(checked & MF_GRAYED, 0u);
    EXPECT_NE(checked & MF_CHECKED, 0u);
    EXPECT_NE(unhandled & MF_GRAYED, 0u) << "an item without any handler is disabled";
    EXPECT_EQ(handled & (MF_GRAYED | MF_CHECKED), 0u);
    EXPECT_EQ(retitled, "Renamed");
}

TEST_F(CommandUITest, HighlightedItemPromptsInMessageBarUntilMenuCloses) {
    std::vector<std::string> seen;
    m_hb->Key('C', false, false, true);  // the first item is highlighted
    m_hb->Run([&] { seen.push_back(MessageBarText()); });
    m_hb->Key(VK_DOWN);
    m_hb->Run([&] { seen.push_back(MessageBarText()); });
    m_hb->Key(VK_DOWN);  // an item without a prompt string
    m_hb->Run([&] { seen.push_back(MessageBarText()); });
    m_hb->Key(VK_ESCAPE);
    m_hb->Key(VK_ESCAPE);
    m_hb->PumpUntilIdle();
    seen.push_back(MessageBarText());
    EXPECT_EQ(seen, (std::vector<std::string>{"Run everywhere", "Run in the document", "", "Ready"}));
}

TEST_F(CommandUITest, BarMenuItemTogglesTheBarAndShowsItsState) {
    CWnd& bar = Frame()->m_wndMessageBar;
    CRect view;
    View()->GetWindowRect(&view);
    CRect barRect;
    bar.GetWindowRect(&barRect);
    EXPECT_EQ(view.bottom, barRect.top) << "the view fills the frame above the bar";
    EXPECT_EQ(barRect.Height(), CTestFrame::kBarHeight);

    UINT checkedBefore = 0;
    m_hb->Key('V', false, false, true);
    m_hb->Run([&] { checkedBefore = ::GetMenuState(Popup(2), ID_VIEW_STATUS_BAR, MF_BYCOMMAND); });
    m_hb->Key('S');
    m_hb->PumpUntilIdle();
    EXPECT_NE(checkedBefore & MF_CHECKED, 0u);
    EXPECT_FALSE(bar.IsWindowVisible());
    CRect client;
    Frame()->GetClientRect(&client);
    View()->GetWindowRect(&view);
    EXPECT_EQ(view.Height(), client.Height()) << "without the bar the view takes the whole client area";
}

// The message loop: accelerators are translated in PreTranslateMessage,
// disabled commands are not run, temporary wrappers die at idle, and the
// main frame's destruction ends Run.
TEST_F(CommandUITest, RunTranslatesAcceleratorsAndEndsWithMainFrame) {
    HWND plainButton = ::CreateWindow("BUTTON", "plain", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, View()->m_hWnd,
                                      ControlId(77), nullptr, nullptr);
    bool typedTemporary = false;
    bool ownerSetOnTemporary = false;
    bool freshTemporaryAfterIdle = false;
    m_hb->Key('K', false, true, false);
    m_hb->Key(VK_F5);  // greyed by its update handler: no command
    m_hb->Key(VK_F6);
    m_hb->Run([&] {
        CWnd* temporary = CWnd::FromHandle(plainButton);
        typedTemporary = dynamic_cast<CButton*>(temporary) != nullptr && CWnd::FromHandlePermanent(plainButton) == nullptr;
        temporary->SetOwner(Frame());
        ownerSetOnTemporary = CWnd::FromHandle(plainButton)->GetOwner() == Frame();
        Frame()->PostMessage(WM_NULL);  // a message, so that the loop gets idle afterwards
    });
    m_hb->Run([&] {
        // Idle time ran in between: the wrapper with the owner is gone.
        freshTemporaryAfterIdle = CWnd::FromHandle(plainButton)->GetOwner() == View();
        Frame()->PostMessage(WM_CLOSE);
    });
    const int exitCode = m_app->Run();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"view:200", "app:203"}));
    EXPECT_TRUE(typedTemporary);
    EXPECT_TRUE(ownerSetOnTemporary);
    EXPECT_TRUE(freshTemporaryAfterIdle);
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_FALSE(::IsWindow(plainButton));
}

}  // namespace
}  // namespace app_test

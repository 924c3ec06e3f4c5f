// The demo program driven end to end on the headless screen, like a user:
// the menu by keyboard and mouse, the toolbar, dialogs (tab order, default
// button, a message box from inside a modal dialog), the modeless dialog,
// the list and the edit, the splitter bar, the status-bar prompt, the file
// dialog, and a snapshot checked at a few pixels.
//
// Each test scripts its steps and ends by closing the main window, then
// runs the application's own message loop, so accelerators and idle-time
// updates work as in the real program.
#include "demo_app.h"
#include "demo_dialogs.h"
#include "demo_ids.h"
#include "demo_views.h"

#include <platform/headless/headless_backend.h>
#include <platform/headless/png_snapshot.h>

#include "test_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace demo;

namespace {

std::string WindowText(HWND hwnd) {
    char text[1024] = {};
    GetWindowText(hwnd, text, static_cast<int>(sizeof text));
    return text;
}

struct TextSearch {
    std::string wanted;
    HWND found = nullptr;
};

// A child whose text contains `part` (message-box text, buttons).
HWND ChildContaining(HWND window, const std::string& part) {
    TextSearch search{part};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<TextSearch*>(param);
            if (WindowText(child).find(s->wanted) == std::string::npos) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A click at once, from inside a scripted step (the backend's own Click
// would queue it behind the steps still waiting).
void ClickNow(POINT screen) {
    InjectMouseMove(screen);
    InjectMouseButton(MouseButton::Left, true, screen);
    InjectMouseButton(MouseButton::Left, false, screen);
}

POINT Centre(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        hb = &CHeadlessBackend::Install();
        dir = tavrin_test::FreshTestDirectory();
        app = std::make_unique<CDemoApp>();
        app->SetProfileName((dir / "demo.ini").string().c_str());
        ASSERT_TRUE(app->InitInstance());
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override {
        if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
        app.reset();
        CHeadlessBackend::Uninstall();
    }
    // Closes the frame as the last step and runs the program's loop.
    void RunScript() {
        hb->Run([this] { frame->PostMessage(WM_CLOSE); });
        app->Run();
        EXPECT_EQ(hb->PendingSteps(), 0u);
    }
    std::string MessagePane() { return std::string(frame->m_wndStatusBar.GetPaneText(0)); }
    CColourList& Colours() { return frame->GetColourView()->m_wndList; }
    CEdit& Notes() { return frame->GetNotesView()->m_wndEdit; }
    POINT MenuBarPoint(int x) {
        POINT p{0, 0};
        frame->ClientToScreen(&p);
        return POINT{p.x + x, p.y - GetSystemMetrics(SM_CYMENU) / 2};
    }

    CHeadlessBackend* hb = nullptr;
    fs::path dir;
    std::unique_ptr<CDemoApp> app;
    CDemoFrame* frame = nullptr;
};

TEST_F(DemoTest, MenuByKeyboardAndMouseWithPrompts) {
    // Keyboard: Alt+D opens Dialogs, B chooses Message Box..., Enter answers OK.
    hb->Key('D', false, false, true);
    hb->Key('B');
    hb->Run([&] {
        // The message box (its text is painted): the program's caption, OK and Cancel.
        HWND box = GetActiveWindow();
        EXPECT_NE(box, frame->m_hWnd);
        EXPECT_EQ(WindowText(box), "TAVRIN Demo");
        EXPECT_NE(ChildContaining(box, "Cancel"), nullptr);
    });
    hb->Key(VK_RETURN);
    hb->Run([&] { EXPECT_EQ(MessagePane(), "Message box: OK"); });
    // Mouse: a click on "File" opens its menu; Down highlights Open...,
    // whose prompt shows in the message pane until the menu closes.
    hb->Click(MenuBarPoint(12));
    hb->Key(VK_DOWN);
    hb->Run([&] { EXPECT_EQ(MessagePane(), "Open a text file into the notes"); });
    hb->Key(VK_ESCAPE);
    hb->Key(VK_ESCAPE);
    hb->Run([&] { EXPECT_EQ(MessagePane(), "Ready"); });
    // View > Toolbar hides the bar and the splitter moves up to the top.
    hb->Key('V', false, false, true);
    hb->Key('T');
    hb->Run([&] {
        EXPECT_FALSE(frame->m_wndToolBar.IsWindowVisible());
        CRect splitter;
        frame->m_wndSplitter.GetWindowRect(&splitter);
        frame->ScreenToClient(&splitter);
        EXPECT_EQ(splitter.top, 0);
    });
    RunScript();
}

TEST_F(DemoTest, ToolbarButtonRunsItsCommand) {
    CToolBar& bar = frame->m_wndToolBar;
    RECT r{};
    bar.GetItemRect(bar.CommandToIndex(kCmdMessage), &r);
    POINT button{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    bar.ClientToScreen(&button);
    hb->Click(button);
    hb->Run([&] { EXPECT_NE(ChildContaining(GetActiveWindow(), "Cancel"), nullptr); });
    hb->Key(VK_ESCAPE);
    hb->Run([&] { EXPECT_EQ(MessagePane(), "Message box: Cancel"); });
    // The last button is About.
    bar.GetItemRect(bar.CommandToIndex(ID_APP_ABOUT), &r);
    POINT about{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    bar.ClientToScreen(&about);
    hb->Click(about);
    hb->Run([&] { EXPECT_EQ(WindowText(GetActiveWindow()), "About TAVRIN Demo"); });
    hb->Key(VK_RETURN);
    hb->Run([&] { EXPECT_EQ(GetActiveWindow(), frame->m_hWnd); });
    RunScript();
}

TEST_F(DemoTest, ModalDialogTabOrderDefaultButtonAndNestedMessageBox) {
    HWND dialog = nullptr;
    hb->Key('M', false, true);  // the accelerator
    hb->Run([&] {
        dialog = GetActiveWindow();
        EXPECT_EQ(WindowText(dialog), "Modal Dialog");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kModalName);
        EXPECT_EQ(WindowText(GetDlgItem(dialog, kModalName)), "Li Bai");
    });
    // Tab visits the tab stops in template order; the radio group is one stop.
    const int order[] = {kModalCheck, kModalRadioRed, kModalList, kModalCombo, IDOK, IDCANCEL, kModalAsk, kModalName};
    for (int id : order) {
        hb->Key(VK_TAB);
        hb->Run([&, id] { EXPECT_EQ(GetDlgCtrlID(GetFocus()), id); });
    }
    // Ask... opens a message box over the modal dialog; Yes ticks Bold.
    hb->Run([&] { ClickNow(Centre(GetDlgItem(dialog, kModalAsk))); });
    hb->Run([&] {
        HWND box = GetActiveWindow();
        EXPECT_NE(box, dialog);
        EXPECT_NE(ChildContaining(box, "&Yes"), nullptr);
    });
    hb->Key(VK_RETURN);  // Yes is the default
    hb->Run([&] {
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kModalCheck), BST_CHECKED);
        ClickNow(Centre(GetDlgItem(dialog, kModalName)));  // back in the name: OK is the default
    });
    hb->Key(VK_RETURN);  // the default button: OK
    hb->Run([&] {
        EXPECT_FALSE(IsWindow(dialog));
        CString text;
        Notes().GetWindowText(text);
        EXPECT_NE(std::string(text).find("Modal: Li Bai, bold, colour 0, Cherry, Small"), std::string::npos);
        EXPECT_EQ(MessagePane(), "Modal dialog: OK");
    });
    RunScript();
}

TEST_F(DemoTest, ModelessDialogAddsRowsAndKeepsItsKeys) {
    const int rows = Colours().GetCount();
    hb->Key('D', false, false, true);
    hb->Key('L');
    hb->Run([&] {
        ASSERT_NE(frame->m_pModeless, nullptr);
        EXPECT_EQ(GetActiveWindow(), frame->m_pModeless->m_hWnd);
    });
    hb->Type("Orange");
    hb->Key(VK_RETURN);  // Add is the default button
    hb->Run([&] {
        EXPECT_EQ(Colours().GetCount(), rows + 1);
        CString last;
        Colours().GetText(rows, last);
        EXPECT_EQ(std::string(last), "Orange");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kModelessText);
    });
    hb->Key(VK_TAB);  // the dialog's own tab order, through the program's loop
    hb->Run([&] { EXPECT_EQ(GetDlgCtrlID(GetFocus()), kModelessAdd); });
    hb->Key(VK_ESCAPE);
    hb->Run([&] { EXPECT_EQ(frame->m_pModeless, nullptr); });
    RunScript();
}

TEST_F(DemoTest, ListKeyboardAndEditClipboard) {
    CRect first;
    hb->Run([&] {
        Colours().GetItemRect(0, &first);
        Colours().ClientToScreen(&first);
        ClickNow(first.CenterPoint());
    });
    hb->Run([&] {
        EXPECT_EQ(Colours().GetCurSel(), 0);
        EXPECT_EQ(MessagePane(), "Colour: Red");
        // The selected row is drawn by the program: navy behind the name.
        EXPECT_EQ(hb->ScreenPixel(first.right - 4, first.top + 2), RGB(0, 0, 128));
    });
    hb->Key(VK_DOWN);
    hb->Key(VK_DOWN);
    hb->Run([&] { EXPECT_EQ(MessagePane(), "Colour: Blue"); });
    hb->Key(VK_END);
    hb->Run([&] { EXPECT_EQ(Colours().GetCurSel(), Colours().GetCount() - 1); });

    // Edit: select the first line with Shift+End, copy it, paste it at the end.
    hb->Run([&] { ClickNow(Centre(Notes().m_hWnd)); });
    hb->Key(VK_HOME, false, true);
    hb->Key(VK_END, true);
    hb->Key('C', false, true);
    hb->Run([&] { EXPECT_EQ(hb->ClipboardText(), "Welcome to the TAVRIN platform demo."); });
    hb->Key(VK_END, false, true);
    hb->Key('V', false, true);
    hb->Run([&] {
        CString text;
        Notes().GetWindowText(text);
        const std::string notes(text);
        EXPECT_EQ(notes.rfind("Welcome to the TAVRIN platform demo."), notes.size() - 36);
    });
    RunScript();
}

TEST_F(DemoTest, SplitterDragAndSnapshot) {
    CSplitterWnd& splitter = frame->m_wndSplitter;
    POINT from = splitter.GetColumnBarRect(0).CenterPoint();
    splitter.ClientToScreen(&from);
    hb->Drag(from, POINT{from.x + 60, from.y});
    hb->Run([&] {
        int cur = 0, min = 0;
        splitter.GetColumnInfo(0, cur, min);
        EXPECT_EQ(cur, CDemoFrame::kColourPaneWidth + 60);
        CRect list;
        Colours().GetClientRect(&list);
        EXPECT_EQ(list.Width(), cur);
    });
    hb->Run([&] {
        const fs::path png = dir / "demo.png";
        ASSERT_TRUE(hb->SaveSnapshot(png.string()));
        CSurface shot;
        ASSERT_TRUE(ReadPngSnapshot(png.string(), shot));
        // The Open button's folder is yellow; the toolbar face is grey; the
        // splitter bar has its light edge.
        CToolBar& bar = frame->m_wndToolBar;
        RECT r{};
        bar.GetItemRect(0, &r);
        POINT image{r.left + (24 - 16) / 2 + 5, r.top + (22 - 15) / 2 + 8};
        bar.ClientToScreen(&image);
        EXPECT_EQ(shot.Pixel(image.x, image.y), RGB(255, 255, 0));
        POINT face{r.right + 2, r.top + 2};
        bar.ClientToScreen(&face);
        EXPECT_EQ(shot.Pixel(face.x, face.y), RGB(192, 192, 192));
        POINT edge = splitter.GetColumnBarRect(0).TopLeft();
        edge.y += 20;
        splitter.ClientToScreen(&edge);
        EXPECT_EQ(shot.Pixel(edge.x, edge.y), RGB(255, 255, 255));
        // The clock pane shows the time of day (this second or the last one).
        const CString clock = frame->m_wndStatusBar.GetPaneText(1);
        const CTime now = CTime::GetCurrentTime();
        EXPECT_TRUE(clock == now.Format("%H:%M:%S") || clock == CTime(now.GetTime() - 1).Format("%H:%M:%S"))
            << static_cast<LPCSTR>(clock);
    });
    RunScript();
}

TEST_F(DemoTest, FileOpenDialogLoadsTheNotesAndRemembersTheFile) {
    const fs::path poem = dir / "poem.txt";
    std::ofstream(poem) << "Before my bed the moonlight\nlooks like frost.\n";
    hb->Key('O', false, true);
    hb->Run([&] { EXPECT_EQ(WindowText(GetActiveWindow()), "Open"); });
    hb->Type(poem.string());
    hb->Key(VK_RETURN);
    hb->Run([&] {
        CString text;
        Notes().GetWindowText(text);
        EXPECT_EQ(std::string(text), "Before my bed the moonlight\r\nlooks like frost.\r\n");
        EXPECT_EQ(std::string(app->GetRecentFile(0)), poem.string());
        EXPECT_NE(WindowText(frame->m_hWnd).find("poem.txt"), std::string::npos);
    });
    // Save As: the dialog starts at the open file; a new name gets ".txt".
    hb->Key('F', false, false, true);
    hb->Key('A');
    hb->Run([&] { EXPECT_EQ(WindowText(GetActiveWindow()), "Save As"); });
    hb->Type("copy");
    hb->Key(VK_RETURN);
    hb->Run([&] {
        std::ifstream copy(dir / "copy.txt", std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
        EXPECT_EQ(saved, "Before my bed the moonlight\r\nlooks like frost.\r\n");
        EXPECT_EQ(MessagePane(), "Saved copy.txt");
    });
    RunScript();
}

}  // namespace

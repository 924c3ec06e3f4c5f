// Add-ons and the dictionary in the running reader: the sample add-on
// loaded from the profile and told about the book, the topics shown, the
// end and keys of foreign windows; the services it may ask for; commands
// and right clicks it watches; which names of the profile load at all;
// Ctrl+D handing the selection to a dictionary window of this process, and
// to the dictionary as another program, started from the profile.
#include "frame_fixture.h"

#include <shell/add_on.h>
#include <shell/profile.h>
#include <shell/split_view.h>

#include <platform/user/input.h>
#include <platform/user/remote_messages.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using frame_test::DoubleClickNow;
namespace fs = std::filesystem;

namespace {

// What a dictionary window of this process was sent.
struct Received {
    UINT message;
    WPARAM wParam;
    std::string text;
};
std::vector<Received> g_received;

LRESULT DictionaryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kDictionaryLookup || message == kDictionaryService) {
        const char* text = reinterpret_cast<const char*>(lParam);
        g_received.push_back({message, wParam, text != nullptr ? text : "<null>"});
        return 1;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of the log that begin with prefix.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// "月光" in GB2312.
const std::string kMoonlight = "\xD4\xC2\xB9\xE2";

}  // namespace

class AddOnReaderTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        g_received.clear();
        log = dir / "addon.log";
        setenv("TAVRIN_SAMPLE_ADDON_LOG", log.c_str(), 1);
        unsetenv("TAVRIN_ADDONS");
        // Messaging between programs off: a dictionary some other program
        // of this user shows must not be found here.
        setenv("TAVRIN_RUNTIME_DIR", "", 1);
        ResetRemoteMessaging();
    }
    void TearDown() override {
        if (m_hDictionary != nullptr) DestroyWindow(m_hDictionary);
        ReaderTest::TearDown();
        unsetenv("TAVRIN_SAMPLE_ADDON_LOG");
        unsetenv("TAVRIN_ADDONS");
    }

    void WriteSystem(const char* key, const std::string& value) {
        ASSERT_TRUE(WriteIniString("System", key, value.c_str()));
    }
    // The sample beside the profile under name.
    void CopySample(const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(SAMPLE_ADDON, to, fs::copy_options::overwrite_existing);
    }
    // A top-level window of this process titled as the dictionary.
    HWND OpenDictionaryWindow(const char* title = "MIRUF (test)") {
        WNDCLASS wc;
        wc.lpfnWndProc = DictionaryProc;
        wc.lpszClassName = "TestDictionary";
        RegisterClass(&wc);
        m_hDictionary = CreateWindow("TestDictionary", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 200, 100,
                                     nullptr, nullptr, nullptr, nullptr);
        return m_hDictionary;
    }
    // The base names of the loaded add-ons, in load order.
    std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        if (frame->m_pAddOns == nullptr) return names;
        POSITION position = frame->m_pAddOns->GetHeadPosition();
        while (position != nullptr) {
            const auto* addOn = static_cast<const CAddOn*>(frame->m_pAddOns->GetNext(position));
            names.push_back(fs::path(static_cast<LPCSTR>(addOn->m_strName)).filename().string());
        }
        return names;
    }
    CTopicWnd& Topic() { return frame->m_wndSplitter.m_wndTopic; }
    // Opens "Poems" and shows "Quiet Night" (key 101) of the test book.
    void ShowQuietNight() {
        hb->Run([&] { frame_test::ClickNow(RowPoint(0)); });
        hb->Key(VK_SPACE);
        hb->Run([&] { DoubleClickNow(RowPoint(1)); });
    }
    POINT OnTopic(int x, int y) {
        POINT p{x, y};
        Topic().ClientToScreen(&p);
        return p;
    }
    LRESULT Service(WPARAM code, void* buffer) {
        return frame->SendMessage(kAddOnService, code, reinterpret_cast<LPARAM>(buffer));
    }
    // The book of the dictionary tests: one topic, the first row 2 Chinese
    // characters, the second 5.
    void StartOnMoonBook() {
        WriteSetting("LastBookName", BuildTopicBook("moon", {{"1", "月光\n床前明月光"}}));
        Start();
        hb->Run([&] { DoubleClickNow(RowPoint(0)); });
    }

    // From inside a step: serves the reader's messages (timers and sends
    // from other programs among them) until the file holds count lines,
    // for at most 20 seconds.  A poll takes no scripted step, so the steps
    // after this one keep their order.
    bool PumpUntilLines(const fs::path& file, size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Lines(file).size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    fs::path log;
    HWND m_hDictionary = nullptr;
};

TEST_F(AddOnReaderTest, TheSampleHearsOfTheBookTheTopicsAndTheEnd) {
    WriteSystem("AddOnDll", "sample_addon");
    setenv("TAVRIN_ADDONS", TAVRIN_PROGRAM_DIR, 1);
    const std::string book = BuildBook();
    WriteSetting("LastBookName", book);
    Start();
    EXPECT_EQ(Loaded(), std::vector<std::string>{"sample_addon.so"});
    ShowQuietNight();
    hb->Run([&] {
        EXPECT_EQ(TopicBarText(), "Poems | Quiet Night");
        // Open (2048): the dialog is cancelled, the same book is announced
        // again.
        frame->PostMessage(WM_COMMAND, tavrin_cmd::kOpen, 0);
    });
    hb->Key(VK_ESCAPE);
    RunScript();
    const std::vector<std::string> lines = Lines(log);
    // Commands are logged too; here only the notifications count.
    std::vector<std::string> notes;
    for (const std::string& line : lines)
        if (line.find(": command ") == std::string::npos) notes.push_back(line);
    const std::string me = "sample_addon.so: ";
    EXPECT_EQ(notes, (std::vector<std::string>{me + "init", me + "4096 " + book, me + "4097 101 title=Quiet Night",
                                               me + "4096 " + book, me + "4098"}));
    EXPECT_EQ(LinesWith(lines, me + "command 2048").size(), 1u);
}

TEST_F(AddOnReaderTest, KeysOfForeignWindowsOnlyAreNotifiedAndRightClicksAreOffered) {
    CopySample(dir / "sample_addon.so");
    WriteSystem("AddOnDll", "sample_addon.so");
    WriteSetting("LastBookName", BuildBook());
    Start();
    ShowQuietNight();
    // Keys inside the main window's family, plain and with Alt, are the
    // reader's own.
    hb->Key(VK_DOWN);
    hb->Key(VK_F9, false, false, true);
    hb->Run([&] { ::SetFocus(OpenDictionaryWindow("A window of an add-on")); });
    hb->Key(VK_F4);
    hb->Run([&] {
        frame->SetFocus();
        const POINT p = OnTopic(30, 12);
        InjectMouseMove(p);
        InjectMouseButton(MouseButton::Right, true, p);
        InjectMouseButton(MouseButton::Right, false, p);
    });
    RunScript();
    const std::vector<std::string> lines = Lines(log);
    EXPECT_EQ(LinesWith(lines, "sample_addon.so: 4099"), std::vector<std::string>{"sample_addon.so: 4099 key=115"});
    EXPECT_EQ(LinesWith(lines, "sample_addon.so: right-click"),
              std::vector<std::string>{"sample_addon.so: right-click 30,12"});
}

TEST_F(AddOnReaderTest, ServicesAnswerTheTitleTheTextUnderTheMouseAndTheAddOnsOwn) {
    CopySample(dir / "sample_addon.so");
    WriteSystem("AddOnDll", "sample_addon");
    WriteSetting("LastBookName", BuildBook());
    Start();
    ShowQuietNight();
    hb->Run([&] {
        char title[kTopicTitleBytes];
        std::memset(title, 'x', sizeof title);
        EXPECT_EQ(Service(kServiceTopicTitle, title), 1);
        EXPECT_STREQ(title, "Quiet Night");
        EXPECT_EQ(Service(kServiceTopicTitle, nullptr), 0);

        // The mouse over "Before my bed the moonlight", some way in.
        const POINT inside = OnTopic(80, 10);
        InjectMouseMove(inside);
        POINT client{80, 10};
        const CTopicWnd::TextAtResult at = Topic().TextAt(CPoint(client.x, client.y), 4);
        ASSERT_EQ(at.row, 0);
        ASSERT_GT(at.column, 2);
        const std::string row = "Before my bed the moonlight";
        std::string expected = row.substr(static_cast<size_t>(at.column), 4) + '\0' + '*' +
                               row.substr(static_cast<size_t>(at.column) - 2, 4) + '\0' + '\0';
        char answer[kTextUnderMouseBytes];
        std::memset(answer, 'x', sizeof answer);
        EXPECT_EQ(Service(kServiceTextUnderMouse, answer), 1);
        EXPECT_EQ(std::string(answer, sizeof answer), expected);

        // Outside the topic pane there is no answer and the buffer stays.
        InjectMouseMove(RowPoint(0));
        std::memset(answer, 'x', sizeof answer);
        EXPECT_EQ(Service(kServiceTextUnderMouse, answer), 0);
        EXPECT_EQ(std::string(answer, sizeof answer), std::string(sizeof answer, 'x'));
        InjectMouseMove(inside);
        EXPECT_EQ(Service(kServiceTextUnderMouse, nullptr), 0);
        // A hidden pane is no pane: with the contents alone the point lies
        // over the contents.
        frame->SendMessage(WM_COMMAND, tavrin_cmd::kContentOnly, 0);
        EXPECT_EQ(Service(kServiceTextUnderMouse, answer), 0);
        frame->SendMessage(WM_COMMAND, tavrin_cmd::kContentAndTopic, 0);
        EXPECT_EQ(Service(kServiceTextUnderMouse, answer), 1);
        EXPECT_EQ(std::string(answer, sizeof answer), expected);

        // Codes the reader does not know go to the add-ons: the sample
        // answers 300 with the last topic's key, nobody answers 301.
        char key[32] = {};
        EXPECT_EQ(Service(300, key), 1);
        EXPECT_STREQ(key, "101");
        EXPECT_EQ(Service(301, key), 0);
    });
    RunScript();
    EXPECT_EQ(LinesWith(Lines(log), "sample_addon.so: service"),
              (std::vector<std::string>{"sample_addon.so: service 300"}));
}

TEST_F(AddOnReaderTest, ACommandAnAddOnAnswersIsStillTheReadersToCarryOut) {
    CopySample(dir / "sample_addon.so");
    WriteSystem("AddOnDll", "sample_addon");
    WriteSetting("LastBookName", BuildBook());
    Start();
    hb->Run([&] {
        ASSERT_EQ(frame->m_wndSplitter.CurrentViewMode(), tavrin_cmd::kContentAndTopic);
        frame->SendMessage(WM_COMMAND, tavrin_cmd::kContentOnly, 0);
        EXPECT_EQ(frame->m_wndSplitter.CurrentViewMode(), tavrin_cmd::kContentOnly);
    });
    RunScript();
    EXPECT_EQ(LinesWith(Lines(log), "sample_addon.so: command " + std::to_string(tavrin_cmd::kContentOnly)).size(),
              1u);
}

TEST_F(AddOnReaderTest, OnlyPlainNamesOfExistingLibrariesLoad) {
    WriteSetting("LastBookName", BuildBook());
    Start();
    const std::string a124(124, 'a');
    const struct {
        const char* what;
        std::string value;
        std::vector<std::string> files;  // in the case's folder; "bare:" a library without entry points
        std::vector<std::string> loaded;
    } cases[] = {
        {"the list's own example", " one , two.xyz, three.dll", {"one.so", "two.xyz", "three.dll"},
         {"one.so", "two.xyz", "three.dll"}},
        {"x.dll falls back to x.so", " one , two.xyz, three.dll", {"one.so", "three.so"}, {"one.so", "three.so"}},
        {"nothing there", " one , two.xyz, three.dll", {}, {}},
        {"a backslash after the full stop", "lib.old\\tool", {"lib.old/tool.so", "lib.old\\tool.so"}, {}},
        {"folders and parents refused", "sub/one.so, sub\\one, ../sub/one.so, ..\\one, .., one..so, ok",
         {"sub/one.so", "one..so", "ok.so"}, {"ok.so"}},
        {"127 characters as read", a124 + ".so", {a124 + ".so"}, {a124 + ".so"}},
        {"the rest is cut", std::string(124, 'b') + ",one,two", {"one.so", "on.so", "two.so"}, {"on.so"}},
        {"not a library, and one without entry points", "text, bare", {"text.so", "bare:bare.so"}, {"bare.so"}},
    };
    int number = 0;
    for (const auto& c : cases) {
        const fs::path folder = dir / ("case" + std::to_string(++number));
        fs::create_directories(folder);
        for (const std::string& file : c.files) {
            if (file == "text.so")
                std::ofstream(folder / file) << "not a library\n";
            else if (file.rfind("bare:", 0) == 0)
                fs::copy_file(BARE_ADDON, folder / file.substr(5));
            else
                CopySample(folder / file);
        }
        setenv("TAVRIN_ADDONS", folder.c_str(), 1);
        WriteSystem("AddOnDll", c.value);
        frame->LoadAddOns();
        EXPECT_EQ(Loaded(), c.loaded) << c.what;
        // Absolute paths are refused as well, even to a file that exists.
        if (number == 1) {
            WriteSystem("AddOnDll", (folder / "one.so").string());
            frame->LoadAddOns();
            EXPECT_EQ(Loaded(), std::vector<std::string>{}) << "absolute";
        }
    }
    // The library without entry points is kept and never called: the
    // reader goes on through a book's announcement, a topic and a command.
    hb->Run([&] {
        EXPECT_EQ(Loaded(), std::vector<std::string>{"bare.so"});
        frame->AnnounceBook();
        DoubleClickNow(RowPoint(1));
    });
    hb->Run([&] {
        frame->SendMessage(WM_COMMAND, tavrin_cmd::kTopicOnly, 0);
        EXPECT_EQ(frame->m_wndSplitter.CurrentViewMode(), tavrin_cmd::kTopicOnly);
    });
    RunScript();
}

TEST_F(AddOnReaderTest, CtrlDSendsAOneRowSelectionToTheDictionary) {
    StartOnMoonBook();
    hb->Run([&] { ASSERT_NE(OpenDictionaryWindow(), nullptr); });
    hb->Drag(OnTopic(1, 10), OnTopic(300, 10));
    hb->Run([&] { ASSERT_EQ(static_cast<LPCSTR>(Topic().SelectedText()), kMoonlight + "\r\n"); });
    hb->Key('D', false, true);
    hb->Run([&] {
        ASSERT_EQ(g_received.size(), 1u);
        EXPECT_EQ(g_received[0].message, kDictionaryLookup);
        EXPECT_EQ(g_received[0].wParam, 0u);
        EXPECT_EQ(g_received[0].text, kMoonlight);
        EXPECT_EQ(frame->m_hWndDictionary, m_hDictionary);
        // Service 259 hands its own text on quietly.
        char word[] = "\xB4\xB2";
        EXPECT_EQ(Service(kServiceDictionary, word), 1);
        ASSERT_EQ(g_received.size(), 2u);
        EXPECT_EQ(g_received[1].message, kDictionaryService);
        EXPECT_EQ(g_received[1].wParam, kServiceDictionary);
        EXPECT_EQ(g_received[1].text, "\xB4\xB2");
        // Without a text it only makes sure the dictionary runs.
        EXPECT_EQ(Service(kServiceDictionary, nullptr), 1);
        EXPECT_EQ(g_received.size(), 2u);
    });
    RunScript();
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(AddOnReaderTest, CtrlDRefusesTwoRowsAndNoSelection) {
    StartOnMoonBook();
    hb->Run([&] { ASSERT_NE(OpenDictionaryWindow(), nullptr); });
    hb->Drag(OnTopic(1, 10), OnTopic(300, 30));
    hb->Key('D', false, true);
    hb->Key(VK_RETURN);  // the box
    hb->Run([&] {
        EXPECT_EQ(g_received.size(), 0u);
        ASSERT_EQ(Reports(), std::vector<std::string>{"No Valid Selection."});
        Topic().ClearSelection();
    });
    hb->Key('D', false, true);
    hb->Key(VK_RETURN);
    hb->Run([&] {
        EXPECT_EQ(g_received.size(), 0u);
        EXPECT_EQ(Reports(), (std::vector<std::string>{"No Valid Selection.", "No Valid Selection."}));
    });
    RunScript();
}

TEST_F(AddOnReaderTest, WithoutDictionaryAndWithAnEmptyCommandLineMirufIsNotFound) {
    WriteSystem("MIRUF", "");
    StartOnMoonBook();
    hb->Drag(OnTopic(1, 10), OnTopic(300, 10));
    hb->Key('D', false, true);
    hb->Key(VK_RETURN);
    hb->Run([&] {
        EXPECT_EQ(Reports(), std::vector<std::string>{"MIRUF not found"});
        // Quietly, too.
        char word[] = "x";
        EXPECT_EQ(Service(kServiceDictionary, word), 1);
    });
    hb->Key(VK_RETURN);
    hb->Run([&] {
        EXPECT_EQ(Reports(), (std::vector<std::string>{"MIRUF not found", "MIRUF not found"}));
        // A command line that starts nothing leaves it at that.
        WriteSystem("MIRUF", (dir / "no-such-dictionary").string());
        frame->SendMessage(WM_COMMAND, tavrin_cmd::kStartDictionary, 0);
        EXPECT_EQ(Reports().size(), 2u);
        EXPECT_EQ(frame->m_hWndDictionary, nullptr);
    });
    RunScript();
}

// A profile without a MIRUF line starts the dictionary that comes with the
// reader, by its bare name: here a stand-in found in the current folder.
TEST_F(AddOnReaderTest, WithoutACommandLineTheBuiltInDictionaryIsStarted) {
    const fs::path starts = dir / "starts";
    const fs::path stand_in = dir / "miruf";
    {
        std::ofstream script(stand_in);
        script << "#!/bin/sh\necho started >> '" << starts.string() << "'\n";
    }
    fs::permissions(stand_in, fs::perms::owner_all);
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    StartOnMoonBook();
    hb->Drag(OnTopic(1, 10), OnTopic(300, 10));
    hb->Key('D', false, true);
    hb->Run([&] { EXPECT_TRUE(PumpUntilLines(starts, 1)); });
    RunScript();
    fs::current_path(before);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(AddOnReaderTest, ADictionaryStillStartingIsNotStartedAgain) {
    // A command that starts, leaves a line and never shows a window.
    const fs::path starts = dir / "starts";
    WriteSystem("MIRUF", "/bin/sh -c \"echo started >> " + starts.string() + "\"");
    StartOnMoonBook();
    hb->Drag(OnTopic(1, 10), OnTopic(300, 10));
    hb->Key('D', false, true);
    hb->Key('D', false, true);
    hb->Run([&] {
        ASSERT_TRUE(PumpUntilLines(starts, 1));
        frame->SendMessage(WM_COMMAND, tavrin_cmd::kStartDictionary, 0);
        // A second start would have written by now; the wait goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(Lines(starts).size(), 1u);
    });
    RunScript();
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// The dictionary as the program it is: started from the profile's command
// line by Ctrl+D, found among the other programs' windows and sent the
// selection across; one that hangs in its handler holds the reader up for
// the send timeout only.  Each test has a socket folder of its own.
class DictionaryProgramTest : public AddOnReaderTest {
protected:
    void SetUp() override {
        AddOnReaderTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "tavrin-dictionary-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        runtime = pattern;
        setenv("TAVRIN_RUNTIME_DIR", runtime.c_str(), 1);
        ResetRemoteMessaging();
        record = dir / "peer.record";
    }
    void TearDown() override {
        // The peer runs detached from the reader: it is ended by the
        // process id it wrote first.
        const std::vector<std::string> lines = Lines(record);
        if (!lines.empty()) kill(static_cast<pid_t>(std::stol(lines[0])), SIGKILL);
        AddOnReaderTest::TearDown();
        ResetRemoteMessaging();
        setenv("TAVRIN_RUNTIME_DIR", "", 1);
        unsetenv("DICTIONARY_PEER_RECORD");
        std::error_code ignored;
        fs::remove_all(runtime, ignored);
    }
    // The command line of the dictionary holds at most 127 characters:
    // the peer is copied into the test's folder, and told of its record
    // through the environment it inherits.
    void UsePeer(const char* mode) {
        const fs::path peer = dir / "peer";
        fs::copy_file(DICTIONARY_PEER, peer);
        setenv("DICTIONARY_PEER_RECORD", record.c_str(), 1);
        const std::string command = peer.string() + " " + mode;
        ASSERT_LE(command.size(), 127u);
        WriteSystem("MIRUF", command);
    }
    bool PumpUntilRecorded(size_t count) { return PumpUntilLines(record, count); }

    std::string runtime;
    fs::path record;
};

TEST_F(DictionaryProgramTest, CtrlDStartsTheDictionaryWhichReceivesExactlyTheSelectedBytes) {
    UsePeer("answer");
    StartOnMoonBook();
    hb->Drag(OnTopic(1, 10), OnTopic(300, 10));
    hb->Key('D', false, true);
    hb->Run([&] {
        ASSERT_TRUE(PumpUntilRecorded(2));
        // Running now, it gets the next Ctrl+D and service 259 at once.
        frame->SendMessage(WM_COMMAND, tavrin_cmd::kStartDictionary, 0);
        EXPECT_EQ(Lines(record).size(), 3u);
        char word[] = "\xB4\xB2";
        EXPECT_EQ(Service(kServiceDictionary, word), 1);
        EXPECT_EQ(Lines(record).size(), 4u);
    });
    RunScript();
    const std::vector<std::string> lines = Lines(record);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "5200 0 D4C2B9E2");
    EXPECT_EQ(lines[2], "5200 0 D4C2B9E2");
    EXPECT_EQ(lines[3], "5202 259 B4B2");
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(DictionaryProgramTest, ADictionaryThatHangsDoesNotHangTheReader) {
    SetRemoteSendTimeout(300);
    UsePeer("hang");
    StartOnMoonBook();
    hb->Drag(OnTopic(1, 10), OnTopic(300, 10));
    hb->Key('D', false, true);
    bool answered = false;
    hb->Run([&] {
        ASSERT_TRUE(PumpUntilRecorded(2));
        // The send gives up; the reader answers as before, and another
        // Ctrl+D gives up the same way.
        frame->SendMessage(WM_COMMAND, tavrin_cmd::kStartDictionary, 0);
        char title[kTopicTitleBytes] = {};
        answered = Service(kServiceTopicTitle, title) == 1;
    });
    RunScript();
    EXPECT_TRUE(answered);
    const std::vector<std::string> lines = Lines(record);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "5200 0 D4C2B9E2");
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(DictionaryProgramTest, AnotherProgramAsksTheReaderAndItsAddOnsForServices) {
    CopySample(dir / "sample_addon.so");
    WriteSystem("AddOnDll", "sample_addon");
    UsePeer("ask");
    WriteSetting("LastBookName", BuildBook());
    Start();
    ShowQuietNight();
    hb->Run([&] {
        // Service 259 without a text starts the dictionary and nothing
        // more; the peer then asks.
        EXPECT_EQ(Service(kServiceDictionary, nullptr), 1);
        ASSERT_TRUE(PumpUntilRecorded(4));
    });
    RunScript();
    const std::vector<std::string> lines = Lines(record);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "ask 256 1 Quiet Night");
    EXPECT_EQ(lines[2], "ask 300 1 101");
    EXPECT_EQ(lines[3], "ask 300 0 (null)");
}

// MIRUF end to end on the headless screen: the real application object
// with a profile of the test's own, the messages the reader sends, what
// the window shows and draws.
#include "gb_text.h"
#include "memory_canvas.h"
#include "test_dir.h"

#include <app/miruf_app.h>
#include <app/miruf_view.h>

#include <addons/dictionary_messages.h>
#include <shell/profile.h>

#include <platform/headless/headless_backend.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

const std::string kProgramDir = TAVRIN_PROGRAM_DIR;
const std::string kSampleBook = kProgramDir + "/dictionary-sample.dat";

// A title longer than 255 bytes comes back cut, since the buffer also holds the NUL. The text is
// in GB2312 bytes, as the window functions give it.
std::string WindowText(HWND hwnd) {
    char text[256] = {};
    GetWindowText(hwnd, text, static_cast<int>(sizeof text));
    return text;
}

// As each line ends with a newline, a phrase is found only when it stands whole within one line of
// the page.
std::string PageText(const miruf::LookupPage& page) {
    std::string text;
    for (const miruf::PageLine& line : page.lines) text += line.text + "\n";
    return text;
}

// A test first calls Start, which sets frame; ActivateOther and Send come after it. Since app,
// frame and other live in the fixture, TearDown can take them down in order even when a test stops
// at a fatal check.
class MirufWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Fonts, tables and books lie in the program folder of the build.
        setenv("TAVRIN_DATA", TAVRIN_PROGRAM_DIR, 1);
        // The backend has to be in place before any window is created, and the program path is
        // moved to the fresh folder before the application starts, so that a profile written by
        // the test stays out of the build folder.
        hb = &CHeadlessBackend::Install();
        dir = tavrin_test::FreshTestDirectory();
        shell::SetProgramPathOverride((dir / "miruf").string().c_str());
    }
    // The windows go first, while the backend that carries them is still installed. The override
    // is cleared as well, as it would otherwise last into the next test of this process.
    void TearDown() override {
        if (other != nullptr) other->DestroyWindow();
        other.reset();
        app.reset();
        shell::SetProgramPathOverride(nullptr);
        CHeadlessBackend::Uninstall();
    }

    // Starts MIRUF with book in its profile (none: its default).
    void Start(const std::string& book) {
        // Written before InitInstance runs, because the book named here is already in use on the
        // start page. An empty name writes nothing and so leaves the choice of the book to the
        // application.
        if (!book.empty()) {
            ASSERT_TRUE(WriteIniString(kDictionarySection, kDictionaryBookKey, book.c_str()));
        }
        app = std::make_unique<CMirufApp>();
        ASSERT_TRUE(app->InitInstance());
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        hb->PumpUntilIdle();
    }

    // Another program's window in front, as the reader's is when it sends.
    void ActivateOther() {
        other = std::make_unique<CFrameWnd>();
        ASSERT_TRUE(other->Create(nullptr, "Other", WS_OVERLAPPEDWINDOW, RECT{500, 300, 900, 600}));
        other->ShowWindow(SW_SHOW);
        other->SetActiveWindow();
        // Without this check a test could find MIRUF in front simply because it had never lost
        // that place.
        ASSERT_EQ(GetActiveWindow(), other->m_hWnd);
    }

    // SendMessage returns after the window has handled the message, so the page can be checked at
    // once and the text has to live only as long as the call.
    LRESULT Send(UINT message, WPARAM wParam, const std::string& text) {
        return frame->SendMessage(message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
    }

    CHeadlessBackend* hb = nullptr;
    fs::path dir;
    std::unique_ptr<CMirufApp> app;
    CMirufFrame* frame = nullptr;
    std::unique_ptr<CFrameWnd> other;
};

TEST_F(MirufWindow, FoundByItsTitleAsTheReaderFindsIt) {
    Start(kSampleBook);
    EXPECT_EQ(WindowText(frame->m_hWnd), kMirufTitle);
    EXPECT_EQ(hb->WindowTitle(frame->m_hWnd), "MIRUF - 字典");
    // The reader takes the first top-level window whose title, in lower
    // case, holds "miruf".
    struct Search {
        // The callback of EnumWindows is a plain function, so the lambda cannot capture; the
        // result travels through the LPARAM instead. Returning FALSE ends the search at the first
        // match.
        HWND found = nullptr;
    } search;
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            std::string title = WindowText(hwnd);
            // The bytes go through unsigned char because tolower is undefined for negative values,
            // and the GB2312 part of the title has bytes above 0x7F.
            std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::tolower(c); });
            if (title.find("miruf") == std::string::npos) return TRUE;
            reinterpret_cast<Search*>(param)->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    EXPECT_EQ(search.found, frame->m_hWnd);
}

TEST_F(MirufWindow, LookupShowsTheWordAndComesForward) {
    Start(kSampleBook);
    ActivateOther();
    EXPECT_EQ(Send(kDictionaryLookup, 0, gb::kTangShi), 1);
    EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);
    EXPECT_EQ(WindowText(frame->m_hWnd), std::string(kMirufTitle) + " - " + gb::kTangShi);
    const miruf::LookupPage& page = frame->Page();
    EXPECT_EQ(page.text, gb::kTangShi);
    EXPECT_EQ(page.result, miruf::LookupResult::Found);
    ASSERT_GE(page.lines.size(), 3u);
    EXPECT_EQ(page.lines[1].text, gb::kTang + "  Pinyin tang2  Wubi yvhk  QuWei 4438  GB2312 CCC6");
    // A search from the end limited to position 0 tests for a prefix: the line must begin with
    // this, and the codes after it are left open.
    EXPECT_EQ(page.lines[2].text.rfind(gb::kShi + "  Pinyin shi1  Wubi ", 0), 0u);
    EXPECT_NE(PageText(page).find("Tang poetry"), std::string::npos);

    // The character 唐 on screen, pixel for pixel as the drawer draws it.
    hb->PumpUntilIdle();
    CMirufView* view = frame->View();
    ASSERT_NE(view, nullptr);
    POINT at = view->RowOrigin(view->FirstRowOf(1));
    ClientToScreen(view->m_hWnd, &at);
    CMemoryCanvas glyph(16, 16, false);
    // The glyph is drawn with SRCAND, which can only darken, so the canvas has to start white.
    glyph.Fill(RGB(255, 255, 255));
    SetTextColor(glyph.Dc(), RGB(0, 0, 0));
    SetBkColor(glyph.Dc(), RGB(255, 255, 255));
    frame->Drawer().AttachDC(glyph.Dc());
    // Drawn with the frame's own drawer, so both pictures come from the same fonts. The length is
    // in bytes: 2 is one character.
    frame->Drawer().DrawText(0, 0, gb::kTang.c_str(), 2, kTextLevel16, SRCAND, 0);
    frame->Drawer().DetachDC(glyph.Dc());
    const RECT ink = glyph.InkBox(16, 16, RGB(255, 255, 255));
    ASSERT_LT(ink.left, ink.right);
    int inked = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Only black or not black is compared, in both directions: ink missing from the screen
            // fails, and so does ink too much.
            const bool want = glyph.At(x, y) == RGB(0, 0, 0);
            inked += want ? 1 : 0;
            EXPECT_EQ(hb->ScreenPixel(at.x + x, at.y + y) == RGB(0, 0, 0), want) << x << "," << y;
        }
    // Two blank squares would match as well; this makes sure that there was a real glyph to
    // compare.
    EXPECT_GT(inked, 20);
}

TEST_F(MirufWindow, ServiceLooksUpWithoutComingForward) {
    Start(kSampleBook);
    ActivateOther();
    EXPECT_EQ(Send(kDictionaryService, kServiceDictionary, gb::kZhongGuo), 1);
    EXPECT_EQ(frame->Page().text, gb::kZhongGuo);
    EXPECT_EQ(frame->Page().result, miruf::LookupResult::Found);
    EXPECT_NE(PageText(frame->Page()).find("China"), std::string::npos);
    // The difference from kDictionaryLookup: the page changes in the same way, but the window of
    // the other program stays in front.
    EXPECT_EQ(GetActiveWindow(), other->m_hWnd);
    // Other services are not MIRUF's.
    for (const WPARAM service : {WPARAM{0}, kServiceTopicTitle, kServiceTextUnderMouse, WPARAM{260}}) {
        // The answer 0 tells the sender that nobody handled the service, and the page must still
        // show the word from before.
        EXPECT_EQ(Send(kDictionaryService, service, gb::kTangShi), 0) << service;
        EXPECT_EQ(frame->Page().text, gb::kZhongGuo);
    }
    EXPECT_EQ(GetActiveWindow(), other->m_hWnd);
}

TEST_F(MirufWindow, HostileTexts) {
    Start(kSampleBook);
    // Exactly the bytes a lookup carries between programs, without a NUL:
    // MIRUF reads one byte less, never past the end.
    const auto unterminated = std::make_unique<char[]>(kLookupTextBytes);
    // No byte is a NUL, so a reader that trusts the end mark would run out of the buffer.
    std::fill_n(unterminated.get(), kLookupTextBytes, 'A');
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
        miruf::LookupResult result;
    } const cases[] = {
        {"empty", "", "", miruf::LookupResult::NoKey},
        {"lone lead byte", "\xCC", "\xCC", miruf::LookupResult::NotFound},
        {"single byte", "a", "a", miruf::LookupResult::NotFound},
        {"character and lone lead byte", gb::kTang + "\xCC", gb::kTang + "\xCC", miruf::LookupResult::NotFound},
        {"control bytes", "\x01\x02\x7F\x1B", "\x01\x02\x7F\x1B", miruf::LookupResult::NoKey},
        {"bytes outside GB2312", "\xFF\xFF\x80\x80", "\xFF\xFF\x80\x80", miruf::LookupResult::NotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is 1 even where nothing is found: it says that the text was taken, and the
        // outcome is in the page. The text is shown as it was sent, even when it gives no key.
        // Pumping afterwards lets the window draw these bytes too.
        EXPECT_EQ(Send(kDictionaryLookup, 0, c.text), 1);
        EXPECT_EQ(frame->Page().text, c.shown);
        EXPECT_EQ(frame->Page().result, c.result);
        hb->PumpUntilIdle();
    }
    EXPECT_EQ(frame->SendMessage(kDictionaryLookup, 0, reinterpret_cast<LPARAM>(unterminated.get())), 1);
    // One byte less than the buffer holds, and far too long for a key, hence NoKey.
    EXPECT_EQ(frame->Page().text, std::string(kLookupTextBytes - 1, 'A'));
    EXPECT_EQ(frame->Page().result, miruf::LookupResult::NoKey);
    hb->PumpUntilIdle();
    // No text at all.
    EXPECT_EQ(frame->SendMessage(kDictionaryLookup, 0, 0), 0);
    EXPECT_EQ(frame->SendMessage(kDictionaryService, kServiceDictionary, 0), 0);
}

TEST_F(MirufWindow, StartPageNamesTheBook) {
    Start(kSampleBook);
    // Nothing has been looked up yet, so the page is that of an empty text, which has no key,
    // though the book is open.
    EXPECT_EQ(frame->Page().result, miruf::LookupResult::NoKey);
    EXPECT_TRUE(frame->Page().text.empty());
    EXPECT_NE(PageText(frame->Page()).find("Dictionary: \xD0\xA1\xB4\xCA\xB5\xE4 (" + kSampleBook + ")"),
              std::string::npos)
        << PageText(frame->Page());
}

TEST_F(MirufWindow, BooksThatCannotBeReadAreNamed) {
    const std::string missing = (dir / "gone.dat").string();
    Start(missing);
    EXPECT_EQ(frame->Page().result, miruf::LookupResult::NoBook);
    EXPECT_NE(PageText(frame->Page()).find("The dictionary " + missing + " was not found."), std::string::npos);
    Send(kDictionaryLookup, 0, gb::kTangShi);
    // Still NoBook and not NotFound: the word was never searched for, and the page has to say so.
    EXPECT_EQ(frame->Page().result, miruf::LookupResult::NoBook);
    EXPECT_NE(PageText(frame->Page()).find("The dictionary " + missing + " was not found."), std::string::npos)
        << PageText(frame->Page());
    // The characters are shown all the same.
    EXPECT_NE(PageText(frame->Page()).find("QuWei 4438"), std::string::npos);
}

TEST_F(MirufWindow, DefaultBookIsCcCedictWhenBuilt) {
    Start("");
    const std::string cedict = kProgramDir + "/cedict.dat";
    const std::string expected = fs::exists(cedict) ? cedict : kSampleBook;
    // The application may spell the path in another way than the test does, so both are brought to
    // one form before they are compared.
    EXPECT_EQ(fs::weakly_canonical(app->Book().Path()), fs::weakly_canonical(expected));
    EXPECT_EQ(app->Book().State(), miruf::BookState::Open);
    // The test may run with either book, so it uses a word and a meaning that must be in both.
    Send(kDictionaryLookup, 0, gb::kYueLiang);
    EXPECT_EQ(frame->Page().result, miruf::LookupResult::Found);
    EXPECT_NE(PageText(frame->Page()).find("moon"), std::string::npos);
}

TEST_F(MirufWindow, LongPagesScroll) {
    Start(kSampleBook);
    // Many characters make many lines.
    std::string text;
    // 60 characters are 120 bytes, too long for a key, but the page still has a line for each
    // character, far more than fit in the window.
    for (int i = 0; i < 60; ++i) text += gb::kTang;
    Send(kDictionaryLookup, 0, text);
    hb->PumpUntilIdle();
    CMirufView* view = frame->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TopRow(), 0);
    // Keys go to the window with the focus, so without this the scrolling keys might never reach
    // the view.
    view->SetFocus();
    hb->Key(VK_NEXT);
    hb->PumpUntilIdle();
    EXPECT_GT(view->TopRow(), 1);
    hb->Key(VK_END);
    hb->PumpUntilIdle();
    RECT client{};
    view->GetClientRect(&client);
    const int last = view->RowCount() - 1;
    // These two checks enclose the end position: the last row is fully visible, and one more row
    // below it would not fit. So the view neither stops short of the end nor scrolls on into empty
    // space.
    EXPECT_LE(view->RowOrigin(last).y + CMirufView::kLineHeight, client.bottom);
    EXPECT_GT(view->RowOrigin(last).y + 2 * CMirufView::kLineHeight, client.bottom);
    hb->Key(VK_HOME);
    hb->PumpUntilIdle();
    EXPECT_EQ(view->TopRow(), 0);
    // A new lookup starts at the top.
    hb->Key(VK_NEXT);
    hb->PumpUntilIdle();
    Send(kDictionaryLookup, 0, gb::kTangShi);
    EXPECT_EQ(view->TopRow(), 0);
}

TEST_F(MirufWindow, LongLinesWrapBetweenWordsAndCharacters) {
    Start(kSampleBook);
    // The text line: 120 ASCII words, then 60 Chinese characters.
    std::string text;
    // 20 rounds of 6 bytes give 40 short words in 120 bytes, and the 60 characters another 120, so
    // the line has to break both at spaces and between characters that have none.
    for (int i = 0; i < 20; ++i) text += "ab cd ";
    for (int i = 0; i < 60; ++i) text += gb::kYue;
    Send(kDictionaryLookup, 0, text);
    CMirufView* view = frame->View();
    ASSERT_NE(view, nullptr);
    const int rows = view->FirstRowOf(1);
    ASSERT_GT(rows, 1);
    RECT client{};
    view->GetClientRect(&client);
    std::string joined;
    size_t characters = 0;
    for (int row = 0; row < rows; ++row) {
        const std::string part = view->RowText(row);
        SCOPED_TRACE(part);
        joined += part;
        CClientDC dc(view->m_hWnd);
        frame->Drawer().AttachDC(dc.GetSafeHdc());
        // Measured with the same drawer and text size as the view uses, against the width that is
        // left between the two margins.
        EXPECT_LE(frame->Drawer().MeasureText(part.c_str(), static_cast<int>(part.size()), kTextLevel16, 0),
                  client.right - 2 * CMirufView::kMargin);
        frame->Drawer().DetachDC(dc.GetSafeHdc());
        // Rows end after a word's space or after a whole character.
        EXPECT_TRUE(part.back() == ' ' || static_cast<unsigned char>(part.back()) == 0xC2);
        // 月 is the bytes D4 C2, so a row that ends in C2 ends after a whole character. Counting
        // row by row confirms it: a character split between two rows would be missing from the
        // total of 60.
        characters += miruf::Gb2312Characters(part).size();
    }
    // Wrapping must not lose or add anything: the rows put together give the line back, including
    // the spaces at which it was broken.
    EXPECT_EQ(joined, "Text: " + text);
    EXPECT_EQ(characters, 60u);
    // Wider, fewer rows.
    frame->SetWindowPos(nullptr, 0, 0, 1000, 420, SWP_NOMOVE | SWP_NOZORDER);
    // Nothing is pumped in between, so the rows have to be up to date as soon as the window has
    // its new size.
    EXPECT_LT(view->FirstRowOf(1), rows);
}

}  // namespace

// Edit fields as a user types into them: insertion, selection by keys and
// by mouse, words, the clipboard, the limit, double-byte characters and
// the order of the change notifications.
#include "control_test_fixture.h"

#include <cstring>

namespace {

// Supplies a focused field with the id 100, its selection as a pair, and pixel positions measured
// from the text, so that the mouse tests do not depend on the widths of a particular font.
class EditTest : public ControlTest {
protected:
    // Focus comes before ClearRecords, so EN_SETFOCUS is not among the notifications a test
    // counts, and typed keys go to the field straight away.
    HWND MakeEdit(const char* text, DWORD style = ES_AUTOHSCROLL, int width = 300, int height = 24) {
        HWND edit = Make(kEditClass, text, style | WS_BORDER, 10, 10, width, height, 100);
        SetFocus(edit);
        Pump();
        ClearRecords();
        return edit;
    }
    static std::pair<DWORD, DWORD> Sel(HWND edit) {
        // Both ends are fetched through pointers, as the packed return value has only 16 bits for
        // each. Equal ends mean a bare caret.
        DWORD from = 0;
        DWORD to = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        return {from, to};
    }
    // The client x at which the character after prefix begins: the margin of 2 plus the width of
    // prefix in the field's font, so a width of 30 gives 32. It holds for left-aligned text that
    // is not scrolled.
    static int TextX(HWND edit, const char* prefix) {
        HDC dc = GetDC(edit);
        // A null answer means that the field draws with the system font.
        HFONT font = reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0));
        SelectObject(dc, font != nullptr ? font : GetStockFont(SYSTEM_FONT));
        SIZE size;
        GetTextExtentPoint(dc, prefix, static_cast<int>(std::strlen(prefix)), &size);
        ReleaseDC(edit, dc);
        return 2 + static_cast<int>(size.cx);  // the field's left margin
    }
};

TEST_F(EditTest, TypingInsertsAtTheCaret) {
    HWND edit = MakeEdit("");
    hb->Type("helo");
    hb->Key(VK_LEFT);
    hb->Type("l");
    hb->Key(VK_END);
    hb->Type("!");
    hb->Key(VK_HOME);
    hb->Key(VK_DELETE);
    hb->Type("H");
    Pump();
    EXPECT_EQ(Text(edit), "Hello!");
    // The text went from "helo" to "hello", "hello!" and "ello!" before the "H" was typed at the
    // start, which leaves the caret at 1.
    EXPECT_EQ(Sel(edit), std::make_pair(DWORD{1}, DWORD{1}));
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    hb->Key(VK_BACK);
    Pump();
    EXPECT_EQ(Text(edit), "ello!");
}

TEST_F(EditTest, ShiftKeysExtendTheSelection) {
    HWND edit = MakeEdit("hello big world");
    struct Step {
        UINT key;
        bool shift;
        bool ctrl;
        DWORD from;
        DWORD to;
    };
    // The steps build on each other. In these 15 characters the words begin at 0, 6 and 10, so
    // Ctrl+Right with Shift goes from 2 to 6 and then 10 while the other end stays at 0. Left
    // without Shift then collapses the selection 0 to 15 to its start and does not move one
    // character from its end.
    const Step steps[] = {
        {VK_HOME, false, false, 0, 0},  {VK_RIGHT, true, false, 0, 1}, {VK_RIGHT, true, false, 0, 2},
        {VK_RIGHT, true, true, 0, 6},   {VK_RIGHT, true, true, 0, 10}, {VK_LEFT, true, true, 0, 6},
        {VK_END, true, false, 0, 15},   {VK_LEFT, false, false, 0, 0}, {VK_RIGHT, false, true, 6, 6},
        {VK_END, false, false, 15, 15}, {VK_HOME, true, false, 0, 15},
    };
    for (const Step& s : steps) {
        hb->Key(s.key, s.shift, s.ctrl);
        Pump();
        EXPECT_EQ(Sel(edit), std::make_pair(s.from, s.to)) << "key " << s.key << " shift " << s.shift << " ctrl " << s.ctrl;
    }
    // The last step left everything selected, so one letter replaces the whole text.
    hb->Type("X");
    Pump();
    EXPECT_EQ(Text(edit), "X");
}

TEST_F(EditTest, MouseClickPlacesCaretDragSelectsDoubleClickSelectsWord) {
    HWND edit = MakeEdit("alpha beta gamma");
    // One pixel past the boundary puts the click in the left part of the next character, which
    // places the caret before it, at 8.
    hb->Click(Screen(edit, TextX(edit, "alpha be") + 1, 10));
    Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(DWORD{8}, DWORD{8}));

    hb->Drag(Screen(edit, TextX(edit, "al") + 1, 10), Screen(edit, TextX(edit, "alpha bet") + 1, 10));
    Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(DWORD{2}, DWORD{9}));

    hb->DoubleClick(Screen(edit, TextX(edit, "alpha be") + 1, 10));
    Pump();
    // The word "beta" alone, without the space that follows it.
    EXPECT_EQ(Sel(edit), std::make_pair(DWORD{6}, DWORD{10}));
}

TEST_F(EditTest, SelectionIsDrawnHighlighted) {
    HWND edit = MakeEdit("wide selection");
    RECT client;
    GetClientRect(edit, &client);
    // The boundary between "i" and "d" is expected to show background and not glyph, so its colour
    // tells whether the selection is drawn.
    const POINT inside = Screen(edit, TextX(edit, "wi"), client.bottom / 2);
    EXPECT_NE(hb->ScreenPixel(inside.x, inside.y), GetSysColor(COLOR_HIGHLIGHT));
    SendMessage(edit, EM_SETSEL, 0, -1);
    Pump();
    EXPECT_EQ(hb->ScreenPixel(inside.x, inside.y), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(EditTest, CutCopyPasteRoundTripThroughTheClipboard) {
    HWND edit = MakeEdit("copy me");
    SendMessage(edit, EM_SETSEL, 0, 4);
    hb->Key('C', false, true);
    // Collapses the selection first; pasting straight after the copy would replace "copy" with
    // itself.
    hb->Key(VK_END);
    hb->Key('V', false, true);
    Pump();
    EXPECT_EQ(hb->ClipboardText(), "copy");
    EXPECT_EQ(Text(edit), "copy mecopy");

    SendMessage(edit, EM_SETSEL, 0, 5);
    // Five characters are cut, the space included, which is why the clipboard then holds "copy "
    // and the later paste ends in a space.
    hb->Key('X', false, true);
    Pump();
    EXPECT_EQ(Text(edit), "mecopy");
    EXPECT_EQ(hb->ClipboardText(), "copy ");

    hb->Key(VK_END);
    hb->Key(VK_INSERT, true);  // Shift+Ins pastes
    Pump();
    EXPECT_EQ(Text(edit), "mecopycopy ");
    SendMessage(edit, EM_SETSEL, 0, 2);
    hb->Key(VK_DELETE, true);  // Shift+Del cuts
    Pump();
    EXPECT_EQ(Text(edit), "copycopy ");
    EXPECT_EQ(hb->ClipboardText(), "me");

    // Undo brings the cut text back; undoing again redoes.
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit), "mecopycopy ");
    SendMessage(edit, WM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit), "copycopy ");

    // Chinese text travels as UTF-8 on the desktop side.
    SetWindowText(edit, "\xD6\xD0\xCE\xC4");
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_COPY, 0, 0);
    // Two characters: four bytes in the field's double-byte text, six bytes in UTF-8.
    EXPECT_EQ(hb->ClipboardText(), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST_F(EditTest, LimitStopsTypingWithEnMaxText) {
    HWND edit = MakeEdit("");
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    hb->Type("abcdefg");
    Pump();
    EXPECT_EQ(Text(edit), "abcde");
    // At least one, so the test does not depend on whether each of the two refused letters
    // notifies.
    EXPECT_GE(CountOf(EN_MAXTEXT, 100), 1);

    // A paste is cut to what fits.
    SetWindowText(edit, "ab");
    SendMessage(edit, EM_SETSEL, 2, 2);
    // The limit of 5 still holds after SetWindowText. Two bytes are there, so three of the six
    // fit.
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("123456"));
    EXPECT_EQ(Text(edit), "ab123");
}

TEST_F(EditTest, FieldWithoutAutoHScrollRefusesTextWiderThanItself) {
    // The style 0 takes the place of the default ES_AUTOHSCROLL, so the text has to fit into the
    // 60 pixels.
    HWND edit = MakeEdit("", 0, 60);
    hb->Type("wwwwwwwwwwwwwwwwwwww");
    Pump();
    const std::string text = Text(edit);
    EXPECT_LT(text.size(), 20u);
    EXPECT_FALSE(text.empty());
    EXPECT_GE(CountOf(EN_MAXTEXT, 100), 1);
    EXPECT_LE(TextX(edit, text.c_str()), 60);
}

// "a" 中 "b" 文: bytes 0, 1-2, 3, 4-5.
constexpr const char* kMixed = "a\xD6\xD0" "b\xCE\xC4";

TEST_F(EditTest, DoubleByteCharactersAreNeverSplit) {
    struct Case {
        const char* name;
        DWORD caret;       // collapsed selection before the key
        // 0 stands for Ctrl+Right, which the loop sends itself because a case has no field for
        // Ctrl.
        UINT key;
        bool shift;
        const char* text;  // afterwards
        DWORD from;
        DWORD to;
    };
    // Carets and ends are byte offsets into six bytes. Offsets 2 and 5 lie inside a pair, so no
    // case expects them.
    const Case cases[] = {
        {"right over a pair", 1, VK_RIGHT, false, kMixed, 3, 3},
        {"left over a pair", 3, VK_LEFT, false, kMixed, 1, 1},
        {"left from the end", 6, VK_LEFT, false, kMixed, 4, 4},
        {"shift+right selects the pair", 1, VK_RIGHT, true, kMixed, 1, 3},
        {"shift+left selects the pair", 6, VK_LEFT, true, kMixed, 4, 6},
        {"backspace deletes the pair", 3, VK_BACK, false, "ab\xCE\xC4", 1, 1},
        {"delete deletes the pair", 1, VK_DELETE, false, "ab\xCE\xC4", 1, 1},
        {"backspace at the end", 6, VK_BACK, false, "a\xD6\xD0" "b", 4, 4},
        {"ctrl+right stops after one character", 1, 0, false, kMixed, 3, 3},
    };
    HWND edit = MakeEdit(kMixed);
    for (const Case& c : cases) {
        // Text and caret are set anew for each case, so a deletion in one does not shift the next.
        SetWindowText(edit, kMixed);
        SendMessage(edit, EM_SETSEL, c.caret, c.caret);
        if (c.key == 0)
            hb->Key(VK_RIGHT, false, true);
        else
            hb->Key(c.key, c.shift);
        Pump();
        EXPECT_EQ(Text(edit), c.text) << c.name;
        EXPECT_EQ(Sel(edit), std::make_pair(c.from, c.to)) << c.name;
    }

    // A selection asked for in the middle of a pair starts before it.
    SetWindowText(edit, kMixed);
    SendMessage(edit, EM_SETSEL, 2, 5);
    // Offset 2 is inside the first pair and moves back to 1; offset 5 is inside the second and
    // moves back to 4.
    EXPECT_EQ(Sel(edit), std::make_pair(DWORD{1}, DWORD{4}));

    // A pair that does not fit under the limit is refused whole.
    SetWindowText(edit, "ab");
    // With two bytes present, a limit of 3 leaves room for half a pair. The limit of 4 further
    // down fits it exactly.
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    SendMessage(edit, EM_SETSEL, 2, 2);
    ClearRecords();
    hb->Type("\xE4\xB8\xAD");  // 中 from the desktop
    Pump();
    EXPECT_EQ(Text(edit), "ab");
    EXPECT_GE(CountOf(EN_MAXTEXT, 100), 1);
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    hb->Type("\xE4\xB8\xAD");
    Pump();
    EXPECT_EQ(Text(edit), "ab\xD6\xD0");
}

TEST_F(EditTest, EnUpdateComesBeforeAndEnChangeAfterThePaint) {
    HWND edit = MakeEdit("");
    std::vector<bool> paintedAtChange;
    onCommand = [&](WORD code, HWND control) {
        if (code == EN_CHANGE) {
            RECT dirty;
            // Runs inside the parent's handling of the notification, so it sees the field at that
            // very moment. GetUpdateRect returns zero when nothing waits to be painted, which is
            // stored as true.
            paintedAtChange.push_back(!GetUpdateRect(control, &dirty, FALSE));
        }
    };
    hb->Type("x");
    Pump();
    EXPECT_EQ(CodesOf(100), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(paintedAtChange, std::vector<bool>{true});
    // The callback refers to a local vector. It has to be gone before the test body ends, since
    // TearDown still destroys windows that may notify.
    onCommand = nullptr;

    // Focus notifications.
    ClearRecords();
    SetFocus(parent);
    SetFocus(edit);
    // There is no Pump before this check: the focus notifications must arrive during the SetFocus
    // calls themselves.
    EXPECT_EQ(CodesOf(100), (std::vector<WORD>{EN_KILLFOCUS, EN_SETFOCUS}));
}

TEST_F(EditTest, MultiLineFieldKeepsLines) {
    HWND edit = MakeEdit("", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, 200, 60);
    hb->Type("one");
    hb->Key(VK_RETURN);
    hb->Type("two");
    hb->Key(VK_RETURN);
    hb->Type("three");
    Pump();
    EXPECT_EQ(Text(edit), "one\r\ntwo\r\nthree");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
    // CR and LF count as characters, so the lines start at 0, 5 and 10.
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 5);
    // EM_LINELENGTH takes a character offset and not a line number; 5 is the start of "two".
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 5, 0), 3);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 12, 0), 2);
    // EM_GETLINE adds no terminator, so the zeroed array supplies it. The first word tells the
    // field the room it has, 15 bytes, which keeps the last one zero.
    char line[16] = {};
    *reinterpret_cast<WORD*>(line) = sizeof(line) - 1;
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 3);
    EXPECT_STREQ(line, "two");

    // Up keeps the column as far as the line allows; Right crosses CR LF at once.
    hb->Key(VK_UP);
    Pump();
    // The caret was in column 5 at the end of "three". Line "two" has only three columns, so it
    // stops at 5 + 3 = 8.
    EXPECT_EQ(Sel(edit), std::make_pair(DWORD{8}, DWORD{8}));
    hb->Key(VK_RIGHT);
    Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(DWORD{10}, DWORD{10}));
    // From 10, the start of the last line, one Backspace removes CR and LF together and joins the
    // lines.
    hb->Key(VK_BACK);
    Pump();
    EXPECT_EQ(Text(edit), "one\r\ntwothree");
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL, DLGC_HASSETSEL);
}

TEST_F(EditTest, MultiLineWordWrapAndScrolling) {
    HWND edit = MakeEdit("", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 120, 40);
    // Without a horizontal bar or ES_AUTOHSCROLL a multi-line field wraps its text to the width.
    SetWindowText(edit, "the quick brown fox jumps over the lazy dog again and again");
    const LRESULT lines = SendMessage(edit, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 2);
    // Wrapped lines start at words.
    for (LRESULT i = 1; i < lines; ++i) {
        const LRESULT start = SendMessage(edit, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        EXPECT_NE(Text(edit)[static_cast<size_t>(start)], ' ') << i;
        EXPECT_EQ(Text(edit)[static_cast<size_t>(start) - 1], ' ') << i;
    }
    hb->Key(VK_END, false, true);
    Pump();
    EXPECT_GT(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // The vertical bar counts in lines, so its position equals the first visible line.
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    DestroyWindow(edit);

    // With a horizontal bar the lines stay whole and the field scrolls sideways.
    HWND wide = MakeEdit("", ES_MULTILINE | WS_HSCROLL, 120, 60);
    SetWindowText(wide, "the quick brown fox jumps over the lazy dog\r\nshort");
    EXPECT_EQ(SendMessage(wide, EM_GETLINECOUNT, 0, 0), 2);
    // Offset 40 lies near the end of the first line, which has 43 characters, so showing the caret
    // forces a sideways scroll.
    SendMessage(wide, EM_SETSEL, 40, 40);
    EXPECT_GT(GetScrollPos(wide, SB_HORZ), 0);
    SendMessage(wide, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
    EXPECT_EQ(GetScrollPos(wide, SB_HORZ), 0);
}

TEST_F(EditTest, AutoHScrollKeepsTheCaretInView) {
    HWND edit = MakeEdit("", ES_AUTOHSCROLL, 60);
    hb->Type("abcdefghijklmnopqrstuvwxyz0123456789");
    Pump();
    EXPECT_EQ(Text(edit).size(), 36u);
    RECT client;
    GetClientRect(edit, &client);
    POINT caret;
    GetCaretPos(&caret);
    EXPECT_GT(caret.x, 0);
    EXPECT_LT(caret.x, client.right);
    hb->Key(VK_HOME);
    Pump();
    GetCaretPos(&caret);
    // Back at the left margin, which shows that the field has scrolled to the start again.
    EXPECT_EQ(caret.x, 2);
}

TEST_F(EditTest, RightAndCentreAlignedFields) {
    HWND right = MakeEdit("abc", ES_RIGHT, 120);
    RECT client;
    GetClientRect(right, &client);
    hb->Key(VK_END);
    Pump();
    POINT caret;
    GetCaretPos(&caret);
    EXPECT_EQ(caret.x, client.right - 2);
    DestroyWindow(right);

    HWND centre = MakeEdit("abc", ES_CENTER, 120);
    hb->Key(VK_HOME);
    Pump();
    GetCaretPos(&caret);
    const int width = TextX(centre, "abc") - 2;
    // The text is centred between two margins of 2: with a client width of 118 and a text 20 wide,
    // the caret stands at 2 + (118 - 4 - 20) / 2 = 49. The client rectangle is the first field's,
    // which was made with the same size and border.
    EXPECT_EQ(caret.x, 2 + (client.right - 4 - width) / 2);
    // A click lands on the character drawn there.
    hb->Click(Screen(centre, caret.x + TextX(centre, "a") - 2 + 1, client.bottom / 2));
    Pump();
    EXPECT_EQ(Sel(centre), std::make_pair(DWORD{1}, DWORD{1}));
}

TEST_F(EditTest, CaseStylesConvertSingleBytesOnly) {
    HWND upper = MakeEdit("", ES_AUTOHSCROLL | ES_UPPERCASE);
    hb->Type("abc\xE4\xB8\xAD");  // "abc中"
    Pump();
    // The pair must come through unchanged. The second byte of a double-byte character can have
    // the value of a letter, so converting byte by byte could turn one character into another.
    EXPECT_EQ(Text(upper), "ABC\xD6\xD0");
    DestroyWindow(upper);
    HWND lower = MakeEdit("", ES_AUTOHSCROLL | ES_LOWERCASE);
    hb->Type("XyZ");
    Pump();
    EXPECT_EQ(Text(lower), "xyz");
}

TEST_F(EditTest, ReadOnlyAndPasswordFields) {
    HWND edit = MakeEdit("fixed", ES_AUTOHSCROLL | ES_READONLY);
    hb->Type("x");
    hb->Key(VK_BACK);
    Pump();
    EXPECT_EQ(Text(edit), "fixed");
    DestroyWindow(edit);

    HWND secret = MakeEdit("", ES_AUTOHSCROLL | ES_PASSWORD);
    hb->Type("pw");
    Pump();
    // A known text goes in first, so a copy from the password field would show by replacing it.
    hb->SetClipboardText("before");
    SendMessage(secret, EM_SETSEL, 0, -1);
    hb->Key('C', false, true);
    Pump();
    // The program still reads the real text; the style affects what is shown and copied.
    EXPECT_EQ(Text(secret), "pw");
    EXPECT_EQ(hb->ClipboardText(), "before");
}

}  // namespace

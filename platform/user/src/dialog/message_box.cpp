// Message boxes: a modal dialog of our own with the wrapped text, an icon
// drawn here, and a centred row of buttons; and the beeps.
#include "dialog/dialog_state.h"
#include "dialog/message_text.h"

#include <platform/user/backend.h>
#include <platform/user/user.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The type word packs three fields of four bits each. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2
// is 0x124: buttons 0x4, icon 0x20, default 0x100, which LayOut shifts down to index 1.
constexpr UINT kButtonMask = 0x000F;
constexpr UINT kIconMask = 0x00F0;
constexpr UINT kDefaultMask = 0x0F00;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonGap = 8;

struct MessageButton {
    int id;
    const char* label;
};

// The list order is the order on screen, left to right, and the one the default index counts in.
// An unknown button set falls back to OK, so the list is never empty; LayOut relies on that when
// it indexes with buttonCount - 1.
std::vector<MessageButton> ButtonsFor(UINT type) {
    switch (type & kButtonMask) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// Lives on MessageBox's stack while the dialog runs, and the window holds only a pointer to it.
// MessageBox fills in the request and the buttons; LayOut adds the lines, line height and
// positions that WM_PAINT reads.
struct MessageBoxData {
    std::string text;
    std::string caption;
    UINT type = 0;
    HWND owner = nullptr;
    std::vector<MessageButton> buttons;
    std::vector<std::string> lines;
    int lineHeight = 16;
    POINT textAt{};
    POINT iconAt{};
};

UINT IconOf(UINT type) { return type & kIconMask; }

void FilledEllipse(HDC dc, int x, int y, int size, COLORREF fill, COLORREF edge) {
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, edge);
    auto oldBrush = SelectObject(dc, brush);
    auto oldPen = SelectObject(dc, pen);
    Ellipse(dc, x, y, x + size, y + size);
    // The old objects go back first, because a pen or brush must not be deleted while it is
    // selected into a device context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT rect{left, top, right, bottom};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void DrawGlyph(HDC dc, int x, int y, const char* glyph, COLORREF colour) {
    RECT rect{x, y, x + kIconSize, y + kIconSize};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawText(dc, glyph, -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}

void DrawMessageIcon(HDC dc, UINT icon, int x, int y) {
    switch (icon) {
    case MB_ICONHAND: {
        FilledEllipse(dc, x, y, kIconSize, RGB(255, 0, 0), RGB(128, 0, 0));
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        auto old = SelectObject(dc, pen);
        // Three strokes one pixel apart make each arm of the cross three pixels thick. LineTo
        // leaves out its end point, so at t = 0 one arm runs over columns 9 to 22 and the other
        // from 22 back to 9, which is why their end offsets differ.
        for (int t = -1; t <= 1; ++t) {
            Line(dc, x + 9 + t, y + 9, x + 23 + t, y + 23);
            Line(dc, x + 22 + t, y + 9, x + 8 + t, y + 23);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
        break;
    }
    case MB_ICONQUESTION:
        FilledEllipse(dc, x, y, kIconSize, RGB(255, 255, 255), RGB(0, 0, 0));
        DrawGlyph(dc, x, y, "?", RGB(0, 0, 255));
        break;
    case MB_ICONEXCLAMATION: {
        // A yellow triangle, row by row, with a black edge and mark.
        HPEN fill = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
        auto old = SelectObject(dc, fill);
        for (int row = 2; row < kIconSize; ++row) {
            // The half width grows by one pixel every two rows: row 2 gives 0, a single pixel at x
            // + 16, and row 31 gives 14, the pixels x + 2 to x + 30.
            const int half = (row - 2) / 2;
            Line(dc, x + 16 - half, y + row, x + 17 + half, y + row);
        }
        SelectObject(dc, old);
        DeleteObject(fill);
        // Drawn after the yellow fill so that the edge lies on top of it, with the pen the device
        // context had before.
        Line(dc, x + 16, y + 2, x + 1, y + kIconSize - 1);
        Line(dc, x + 16, y + 2, x + 31, y + kIconSize - 1);
        Line(dc, x + 1, y + kIconSize - 1, x + 31, y + kIconSize - 1);
        FillBox(dc, x + 15, y + 10, x + 18, y + 23, RGB(0, 0, 0));
        FillBox(dc, x + 15, y + 25, x + 18, y + 28, RGB(0, 0, 0));
        break;
    }
    case MB_ICONASTERISK:
        FilledEllipse(dc, x, y, kIconSize, RGB(255, 255, 255), RGB(0, 0, 128));
        FillBox(dc, x + 14, y + 7, x + 18, y + 11, RGB(0, 0, 255));
        FillBox(dc, x + 14, y + 13, x + 18, y + 26, RGB(0, 0, 255));
        break;
    default:
        break;
    }
}

// Null until WM_INITDIALOG has stored the pointer, so the paint and command handlers check for it.
MessageBoxData* DataOf(HWND dialog) { return reinterpret_cast<MessageBoxData*>(GetWindowLong(dialog, DWL_USER)); }

// Lays the box out in pixels once the dialog window exists: text lines,
// icon, buttons; then sizes and centres the window.
void LayOut(HWND dialog, MessageBoxData* data) {
    // A memory device context is enough for measuring. It must have the same font that WM_PAINT
    // selects, or the wrapped lines would not fit the space worked out here.
    HDC dc = CreateCompatibleDC(nullptr);
    auto oldFont = SelectObject(dc, GetStockFont(SYSTEM_FONT));
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    data->lineHeight = std::max(metrics.tmHeight, 1);

    const int screenWidth = std::max(GetSystemMetrics(SM_CXSCREEN), 320);
    const int screenHeight = std::max(GetSystemMetrics(SM_CYSCREEN), 240);
    // Three fifths of the screen: a width of 1024 lets a line run to 614 pixels before it wraps.
    const int maxTextWidth = screenWidth * 3 / 5;
    data->lines = WrapMessageText(dc, data->text, maxTextWidth);
    int textWidth = 0;
    for (const std::string& line : data->lines) {
        SIZE size{};
        GetTextExtentPoint(dc, line.data(), static_cast<int>(line.size()), &size);
        textWidth = std::max(textWidth, static_cast<int>(size.cx));
    }
    const int textHeight = static_cast<int>(data->lines.size()) * data->lineHeight;

    int buttonWidth = 75;
    for (const MessageButton& button : data->buttons) {
        RECT rect{0, 0, 0, 0};
        // DT_CALCRECT draws nothing and only writes the label's size into rect. The widest label
        // sets the width of all the buttons: one of 40 pixels keeps the minimum of 75, one of 70
        // makes it 90.
        DrawText(dc, button.label, -1, &rect, DT_SINGLELINE | DT_CALCRECT);
        buttonWidth = std::max(buttonWidth, static_cast<int>(rect.right) + 20);
    }
    const int buttonHeight = data->lineHeight + 10;
    SIZE captionSize{};
    GetTextExtentPoint(dc, data->caption.data(), static_cast<int>(data->caption.size()), &captionSize);
    SelectObject(dc, oldFont);
    DeleteDC(dc);

    const bool hasIcon = IconOf(data->type) != 0;
    const int iconPart = hasIcon ? kIconSize + kMargin : 0;
    const auto buttonCount = static_cast<int>(data->buttons.size());
    const int buttonsWidth = buttonCount * buttonWidth + (buttonCount - 1) * kButtonGap;
    // The widest of three needs wins. Yes and No at 75 pixels need 24 + 158 = 182, an icon with
    // 200 pixels of text needs 24 + 44 + 200 = 268, and a caption of 100 needs 160, so the client
    // area is 268 wide.
    const int clientWidth = std::max({2 * kMargin + iconPart + textWidth, 2 * kMargin + buttonsWidth,
                                      static_cast<int>(captionSize.cx) + 60});
    const int bodyHeight = std::max(textHeight, hasIcon ? kIconSize : 0);
    const int clientHeight = kMargin + bodyHeight + kMargin + buttonHeight + kMargin;

    data->iconAt = POINT{kMargin, kMargin};
    // Text shorter than the icon is centred beside it: one line of 16 pixels in a body of 32
    // starts at 12 + 8 = 20. Taller text sets the body height itself, so the offset is 0.
    data->textAt = POINT{kMargin + iconPart, kMargin + (bodyHeight - textHeight) / 2};

    // The buttons, centred under the text; the default one by MB_DEFBUTTONn.
    const auto defaultIndex = std::min<int>(static_cast<int>((data->type & kDefaultMask) >> 8), buttonCount - 1);
    int x = (clientWidth - buttonsWidth) / 2;
    const int y = kMargin + bodyHeight + kMargin;
    HFONT font = GetStockFont(SYSTEM_FONT);
    HWND defaultButton = nullptr;
    for (int i = 0; i < buttonCount; ++i) {
        const MessageButton& button = data->buttons[static_cast<size_t>(i)];
        // Only the first button starts a group, so the arrow keys treat the whole row as one.
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                            (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND hwnd = CreateWindow("BUTTON", button.label, style, x, y, buttonWidth, buttonHeight, dialog,
                                 ControlId(button.id), nullptr, nullptr);
        if (hwnd != nullptr) SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (i == defaultIndex) defaultButton = hwnd;
        x += buttonWidth + kButtonGap;
    }
    if (DialogState* state = FindDialogState(dialog); state != nullptr) {
        // Must come from the same index that got BS_DEFPUSHBUTTON, or Enter would answer with a
        // different button from the one that looks like the default.
        state->defaultId = data->buttons[static_cast<size_t>(defaultIndex)].id;
        state->savedFocus = defaultButton;
    }

    DWORD style = static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLong(dialog, GWL_EXSTYLE));
    // The client rectangle grows outwards to take in the frame and caption, so left and top can
    // turn negative and the window size is the difference of the edges.
    RECT window{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&window, style, FALSE, exStyle);
    const int width = static_cast<int>(window.right - window.left);
    const int height = static_cast<int>(window.bottom - window.top);
    RECT area{0, 0, screenWidth, screenHeight};
    if (data->owner != nullptr) GetWindowRect(data->owner, &area);
    // The midpoint of the area less half the size: an owner from 100 to 500 and a box 300 wide
    // give (600 - 300) / 2 = 150. Without an owner the area is the screen.
    int left = static_cast<int>(area.left + area.right - width) / 2;
    int top = static_cast<int>(area.top + area.bottom - height) / 2;
    // The outer max with 0 is applied last, so a box larger than the screen keeps its top left
    // corner in view.
    left = std::max(0, std::min(left, screenWidth - width));
    top = std::max(0, std::min(top, screenHeight - height));
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool HasButton(const MessageBoxData& data, int id) {
    return std::any_of(data.buttons.begin(), data.buttons.end(), [id](const MessageButton& b) { return b.id == id; });
}

BOOL MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* data = reinterpret_cast<MessageBoxData*>(lParam);
        // Stored before LayOut creates the buttons, so a command that arrives meanwhile already
        // finds the data.
        SetWindowLong(dialog, DWL_USER, lParam);
        LayOut(dialog, data);
        MessageBeep(IconOf(data->type));
        return FALSE;  // the focus goes to the default button, chosen above
    }
    case WM_PAINT: {
        MessageBoxData* data = DataOf(dialog);
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint run even when there is no data, since they validate the window;
        // otherwise WM_PAINT would keep coming.
        HDC dc = BeginPaint(dialog, &paint);
        if (data != nullptr) {
            DrawMessageIcon(dc, IconOf(data->type), static_cast<int>(data->iconAt.x),
                            static_cast<int>(data->iconAt.y));
            auto oldFont = SelectObject(dc, GetStockFont(SYSTEM_FONT));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, DialogTextColour());
            int y = static_cast<int>(data->textAt.y);
            for (const std::string& line : data->lines) {
                TextOut(dc, static_cast<int>(data->textAt.x), y, line.data(), static_cast<int>(line.size()));
                y += data->lineHeight;
            }
            SelectObject(dc, oldFont);
        }
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_COMMAND: {
        MessageBoxData* data = DataOf(dialog);
        if (data == nullptr) return FALSE;
        const int id = LOWORD(static_cast<DWORD>(wParam));
        // Only an id the box offers can end it. Escape arrives as IDCANCEL, so it ends a box with
        // a Cancel button, while a Yes and No box stays open.
        if (HasButton(*data, id)) {
            EndDialog(dialog, id);
        } else if (id == IDCANCEL && data->buttons.size() == 1 && data->buttons[0].id == IDOK) {
            EndDialog(dialog, IDOK);  // Escape closes a box that has only OK
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    MessageBoxData data;
    data.text = text != nullptr ? text : "";
    data.caption = caption != nullptr ? caption : "Error";
    data.type = type;
    // A handle that is no longer a window is dropped, and the box is then shown without an owner.
    data.owner = owner != nullptr && IsWindow(owner) ? owner : nullptr;
    data.buttons = ButtonsFor(type);

    DialogTemplate box;
    box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Only a starting size; LayOut sets the real one in pixels. The caption pointer below borrows
    // from data, which outlives the call.
    box.cx = 100;
    box.cy = 40;
    box.caption = data.caption.c_str();
    // Returns only once the dialog has ended, which is what makes it sound to pass the address of
    // a local.
    const int answer =
        DialogBoxIndirectParam(nullptr, &box, data.owner, MessageBoxProc, reinterpret_cast<LPARAM>(&data));
    // A failure to make the dialog comes back as -1 or 0, and both are reported as 0, which no
    // button uses as its id.
    return answer > 0 ? answer : 0;
}

// The type is ignored: every kind sounds the same beep, and the answer is TRUE even with no
// backend to sound it.
BOOL MessageBeep(UINT) {
    if (IWindowBackend* backend = GetWindowBackend(); backend != nullptr) backend->Beep();
    return TRUE;
}

// The caret: one per program, a blinking inverted rectangle drawn straight
// into its window's pixels.  It is taken off before its window paints or
// scrolls and put back afterwards, so painting never leaves half a caret.
#include "window_internal.h"

namespace {

// Draws the caret by inverting pixels, so the same step both shows and removes it, and the drawn
// flag records which state the screen is in. Anything that changes where the inversion lands must
// therefore take the caret off first, while the old window, position and size are still stored.
// Two things decide whether it may show: hideCount, moved by ShowCaret and HideCaret, and blinkOn,
// flipped by the timer.
constexpr UINT kBlinkTimerId = kFirstInternalTimerId + 1;

struct Caret {
    HWND hwnd = nullptr;
    int width = 0;
    int height = 0;
    POINT pos{};
    int hideCount = 1;  // shown when 0; a new caret starts hidden
    bool drawn = false;
    bool blinkOn = true;
    UINT blinkMs = 530;
};

Caret& TheCaret() {
    static Caret caret;
    return caret;
}

// 0 and 0xFFFFFFFF both mean a steady caret: RestartBlink then sets no timer and leaves blinkOn
// true.
bool Blinks(const Caret& c) { return c.blinkMs != 0 && c.blinkMs != 0xFFFFFFFFu; }

void Invert() {
    Caret& c = TheCaret();
    // When the window or its DC is gone, drawn stays as it was, because no pixel changed.
    if (GetWindowObject(c.hwnd) == nullptr) return;
    HDC hdc = GetDC(c.hwnd);
    if (hdc == nullptr) return;
    const RECT r{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
    InvertRect(hdc, &r);
    ReleaseDC(c.hwnd, hdc);
    c.drawn = !c.drawn;
}

void TakeOff() {
    if (TheCaret().drawn) Invert();
}

void PutOn() {
    Caret& c = TheCaret();
    if (!c.drawn && c.hideCount == 0 && c.blinkOn && IsWindowVisible(c.hwnd)) Invert();
}

void Blink(HWND, UINT, UINT, DWORD) {
    Caret& c = TheCaret();
    if (c.hwnd == nullptr || c.hideCount != 0) return;
    c.blinkOn = !c.blinkOn;
    if (c.blinkOn) PutOn(); else TakeOff();
}

void RestartBlink() {
    Caret& c = TheCaret();
    // Starting the timer afresh with blinkOn set keeps the caret lit for a full interval after it
    // moves or is shown.
    KillInternalTimer(nullptr, kBlinkTimerId);
    c.blinkOn = true;
    if (c.hwnd != nullptr && Blinks(c)) SetInternalTimer(nullptr, kBlinkTimerId, c.blinkMs, Blink);
}

bool CoversCaret(HWND hwnd) {
    const Caret& c = TheCaret();
    // A parent counts too, since painting or scrolling it can touch the pixels of the child that
    // holds the caret.
    return c.hwnd != nullptr && (hwnd == c.hwnd || IsChild(hwnd, c.hwnd));
}

}  // namespace

void HideCaretForPaint(HWND hwnd) {
    if (CoversCaret(hwnd)) TakeOff();
}

void ShowCaretAfterPaint(HWND hwnd) {
    if (CoversCaret(hwnd)) PutOn();
}

void CaretWindowDestroyed(HWND hwnd) {
    if (TheCaret().hwnd == hwnd) DestroyCaret();
}

BOOL CreateCaret(HWND hwnd, HBITMAP shape, int width, int height) {
    if (GetWindowObject(hwnd) == nullptr) return FALSE;
    DestroyCaret();
    Caret& c = TheCaret();
    // 0 and 1 are not bitmap handles. A real bitmap lends only its size; its pixels are not used.
    if (shape != nullptr && reinterpret_cast<uintptr_t>(shape) > 1) {
        BITMAP bm;
        if (GetObject(shape, sizeof bm, &bm) != 0) {
            width = bm.bmWidth;
            height = bm.bmHeight;
        }
    }
    c.hwnd = hwnd;
    c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    c.pos = POINT{};
    c.hideCount = 1;
    c.drawn = false;
    RestartBlink();
    return TRUE;
}

BOOL DestroyCaret() {
    Caret& c = TheCaret();
    if (c.hwnd == nullptr) return FALSE;
    TakeOff();
    KillInternalTimer(nullptr, kBlinkTimerId);
    c.hwnd = nullptr;
    c.drawn = false;
    c.hideCount = 1;
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    Caret& c = TheCaret();
    if (c.hwnd == nullptr || (hwnd != nullptr && hwnd != c.hwnd)) return FALSE;
    // Hides add up: after two HideCaret calls it takes two ShowCaret calls to reach 0. Extra shows
    // stop at 0.
    if (c.hideCount > 0) --c.hideCount;
    if (c.hideCount == 0) {
        RestartBlink();
        PutOn();
    }
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    Caret& c = TheCaret();
    if (c.hwnd == nullptr || (hwnd != nullptr && hwnd != c.hwnd)) return FALSE;
    TakeOff();
    ++c.hideCount;
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    Caret& c = TheCaret();
    if (c.hwnd == nullptr) return FALSE;
    // An unchanged position returns early, so repeated calls do not restart the blink.
    if (c.pos.x == x && c.pos.y == y) return TRUE;
    TakeOff();
    c.pos = POINT{x, y};
    RestartBlink();
    PutOn();
    return TRUE;
}

BOOL GetCaretPos(POINT* point) {
    if (point == nullptr) return FALSE;
    *point = TheCaret().pos;
    return TRUE;
}

void SetCaretBlinkTime(UINT ms) {
    TheCaret().blinkMs = ms;
    RestartBlink();
    PutOn();
}

UINT GetCaretBlinkTime() { return TheCaret().blinkMs; }

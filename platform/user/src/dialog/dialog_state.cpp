/*
 * Keeps one record per dialog window, found by its handle, and one program-wide pair of dialog
 * colours with a brush of the background. CreateDialogState makes a record, FindDialogState
 * reaches it and DeleteDialogState ends it. Pointers to a record survive the adding and erasing of
 * others, as unordered_map does not move its elements, but not the erasing of their own.
 */
#include "dialog/dialog_state.h"

#include <platform/user/user.h>

#include <unordered_map>

namespace {

std::unordered_map<HWND, DialogState>& States() {
    static std::unordered_map<HWND, DialogState> states;
    return states;
}

struct DialogColours {
    COLORREF background = 0;
    COLORREF text = RGB(0, 0, 0);
    bool set = false;
    HBRUSH brush = nullptr;
    DialogColours() = default;
    DialogColours(const DialogColours&) = delete;
    DialogColours& operator=(const DialogColours&) = delete;
    ~DialogColours() {
        if (brush != nullptr) DeleteObject(brush);
    }
};

DialogColours& Colours() {
    // The graphics layer's tables must outlive the brush deleted at exit:
    // statics go in the reverse order they were made, so make them first.
    static const bool graphicsFirst = GetStockObject(WHITE_BRUSH) != nullptr;
    (void)graphicsFirst;
    static DialogColours colours;
    return colours;
}

}  // namespace

DialogState* FindDialogState(HWND dialog) {
    auto found = States().find(dialog);
    return found == States().end() ? nullptr : &found->second;
}

DialogState& CreateDialogState(HWND dialog) {
    States()[dialog] = DialogState{};
    return States()[dialog];
}

void DeleteDialogState(HWND dialog) {
    auto found = States().find(dialog);
    if (found == States().end()) return;
    // Only a font the record owns is deleted, and before the erase, which destroys the handle's
    // only copy here.
    if (found->second.ownsFont && found->second.font != nullptr) DeleteObject(found->second.font);
    States().erase(found);
}

void SetDialogColors(COLORREF background, COLORREF text) {
    DialogColours& colours = Colours();
    colours.background = background;
    colours.text = text;
    colours.set = true;
    if (colours.brush != nullptr) DeleteObject(colours.brush);
    colours.brush = CreateSolidBrush(background);
}

COLORREF DialogBackgroundColour() {
    return Colours().set ? Colours().background : static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE));
}

COLORREF DialogTextColour() { return Colours().text; }

HBRUSH DialogBackgroundBrush() {
    // Either brush is borrowed: callers must not delete it, and the next SetDialogColors replaces
    // the one held here.
    if (!Colours().set) return GetSysColorBrush(COLOR_BTNFACE);
    return Colours().brush;
}

// The clipboard.  CF_TEXT travels to and from the desktop's clipboard as
// UTF-8 through the backend; other formats stay inside the program.
#include "user_internal.h"
#include "window_internal.h"

#include <platform/kernel/memory.h>

#include <cstring>
#include <map>

namespace {

// Keeps one memory block per format and owns those blocks. A program opens the clipboard, empties,
// sets or reads it, then closes it; setting and reading fail while it is closed. For text,
// exportedText and exported remember what was last exchanged with the desktop, so a read can tell
// whether another program has since replaced it.
struct Clipboard {
    ~Clipboard() {
        for (auto& [format, block] : data) GlobalFree(block);
    }
    bool open = false;
    HWND owner = nullptr;
    std::map<UINT, HGLOBAL> data;
    std::string exportedText;  // what we last gave the desktop, as our bytes
    bool exported = false;
};

Clipboard& Board() {
    // The memory blocks must outlive the clipboard that frees them at exit:
    // touching the block heap first makes it the older static.
    static const bool heapReady = (GlobalFree(GlobalAlloc(GHND, 1)), true);
    static Clipboard board;
    (void)heapReady;
    return board;
}

void Free(UINT format) {
    Clipboard& c = Board();
    auto it = c.data.find(format);
    // The entry goes together with its block, so no freed handle stays in the map. An absent
    // format is ignored.
    if (it == c.data.end()) return;
    GlobalFree(it->second);
    c.data.erase(it);
}

std::string TextOf(HGLOBAL block) {
    const DWORD size = GlobalSize(block);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (bytes == nullptr) return {};
    // The block's size limits the search, so text without a closing NUL ends at the block's end.
    const size_t length = strnlen(bytes, size);
    std::string text(bytes, length);
    GlobalUnlock(block);
    return text;
}

HGLOBAL BlockOf(const std::string& text) {
    // One byte more for the closing NUL: "abc" takes 4 bytes.
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(text.size() + 1));
    if (block == nullptr) return nullptr;
    if (auto* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    return block;
}

// The desktop's text when it is not what we put there ourselves.
bool DesktopTextChanged(std::string* mixed) {
    IWindowBackend* backend = GetWindowBackend();
    if (backend == nullptr) return false;
    std::string utf8;
    if (!backend->GetClipboardText(&utf8)) return false;
    Clipboard& c = Board();
    // Compared in UTF-8, the form in which the text was sent. On a match the stored block stays in
    // use, and handles already given out for it remain valid.
    if (c.exported && utf8 == MixedToUtf8(c.exportedText)) return false;
    *mixed = Utf8ToMixed(utf8);
    return true;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    Clipboard& c = Board();
    if (c.open) return FALSE;
    c.open = true;
    c.owner = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& c = Board();
    if (!c.open) return FALSE;
    c.open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = Board();
    if (!c.open) return FALSE;
    for (auto& [format, block] : c.data) GlobalFree(block);
    c.data.clear();
    // With no block of our own left, the desktop's text must count as new even if it equals
    // exportedText.
    c.exported = false;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& c = Board();
    if (!c.open || data == nullptr) return nullptr;
    auto block = static_cast<HGLOBAL>(data);
    // From here the clipboard owns the block and frees it when the format is set again, on
    // EmptyClipboard or at exit. The caller must not free it.
    Free(format);
    c.data[format] = block;
    if (format == CF_TEXT) {
        c.exportedText = TextOf(block);
        c.exported = true;
        if (IWindowBackend* backend = GetWindowBackend()) backend->SetClipboardText(MixedToUtf8(c.exportedText));
    }
    return data;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& c = Board();
    if (!c.open) return nullptr;
    if (format == CF_TEXT) {
        std::string mixed;
        if (DesktopTextChanged(&mixed)) {
            Free(CF_TEXT);
            HGLOBAL block = BlockOf(mixed);
            if (block == nullptr) return nullptr;
            c.data[CF_TEXT] = block;
            // Remembering the imported text makes the next read return this same block, as long as
            // the text converts back to the same UTF-8. Otherwise each read would free the block
            // the caller got before.
            c.exportedText = mixed;
            c.exported = true;
            return block;
        }
    }
    auto it = c.data.find(format);
    return it == c.data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard& c = Board();
    // Works without opening the clipboard. The desktop is asked only when no text block is stored
    // here.
    if (c.data.count(format) != 0) return TRUE;
    if (format == CF_TEXT) {
        std::string mixed;
        return DesktopTextChanged(&mixed) ? TRUE : FALSE;
    }
    return FALSE;
}

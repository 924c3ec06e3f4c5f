// CAddOn: one loaded add-on library, owned by the main frame's list, and
// the rules that turn the profile's list of names into libraries.
//
// The entry points an add-on may export are described, for add-on
// authors, in addons/include/tavrin_addon.h.  Each is optional; the ones
// found are looked up once, when the library loads.
#ifndef READER_SHELL_ADD_ON_H
#define READER_SHELL_ADD_ON_H

#include <platform/framework/object.h>
#include <platform/framework/string.h>
#include <platform/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CAddOn : public CObject {
    DECLARE_DYNAMIC(CAddOn)

public:
    CAddOn(LPCSTR name, HWND hWndMain, HINSTANCE hInstance);
    // Frees the library.
    ~CAddOn() override;
    CAddOn(const CAddOn&) = delete;
    CAddOn& operator=(const CAddOn&) = delete;

    // Loads the library m_strName names and looks its entry points up;
    // FALSE (m_hModule stays 0) when it cannot be loaded.
    BOOL Load();
    // Calls "InitAddOn" with the main window and the instance, when the
    // library has it.
    void Init();
    // "OnParentNotification"; nothing when the library lacks it.
    void Notify(WORD code, const void* pointer);
    // "OnParentNotificationWM" and "OnCommand": the add-on's answer, 0
    // when the library lacks the entry point.
    LRESULT OfferMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OfferCommand(WPARAM wParam, LPARAM lParam);
    // Whether the library exports any of the four entry points.
    BOOL HasEntryPoints() const;

    CString m_strName;  // the library's file as given to the loader
    HINSTANCE m_hModule = nullptr;
    HWND m_hWndMain = nullptr;
    HINSTANCE m_hInstance = nullptr;

private:
    using InitProc = void (*)(void*, void*);
    using NotifyProc = void (*)(uint16_t, const void*);
    using MessageProc = intptr_t (*)(uint32_t, uintptr_t, intptr_t);
    using CommandProc = intptr_t (*)(uintptr_t, intptr_t);
    InitProc m_pfnInit = nullptr;
    NotifyProc m_pfnNotify = nullptr;
    MessageProc m_pfnMessage = nullptr;
    CommandProc m_pfnCommand = nullptr;
};

namespace addons {

// The pieces of a `System`/`AddOnDll` value, in order: the text between
// commas with blanks cut from both ends; empty pieces are left out.
std::vector<std::string> SplitAddOnList(std::string_view value);

// The library file a piece names: ".so" is appended when the piece has no
// full stop, when more than 3 characters follow its last full stop, or when
// a backslash comes after it; otherwise the piece is used as it is.
std::string LibraryNameOf(std::string_view piece);

// Whether a library name may be loaded at all: a plain file name, without
// a separator of either kind and without "..", so that a profile can only
// name libraries inside the folders the reader searches.
bool IsPlainLibraryName(std::string_view name);

// The files tried for a plain library name inside one folder, in order:
// "x.dll" stands for "x.dll", else "x.so"; any other name for itself.
std::vector<std::string> LibraryFilesIn(std::string_view folder, std::string_view name);

// The folders searched for add-ons, in order and without repeats: the
// program's, the profile's, then each folder of addOnPath (a list
// separated by ":", as the environment's TAVRIN_ADDONS).  Empty entries
// are skipped.
std::vector<std::string> AddOnFolders(std::string_view programPath, std::string_view profilePath,
                                      std::string_view addOnPath);

// The answer to the service "text under the mouse": found (the bytes at
// the column under the point, at most 4 are used), a NUL, "*", 4 bytes of
// rowText from 2 before column (from 0 when column is nearer the start; 0
// bytes where the row ends), two NULs, and 0 for the rest of the 12 bytes.
inline constexpr size_t kTextUnderMouseSize = 12;
void FormatTextUnderMouse(std::string_view found, std::string_view rowText, int column,
                          char (&out)[kTextUnderMouseSize]);

// What a selection gives the dictionary: the text with CR and LF cut from
// its end.  False when the selection is not one to look up: text left
// with a CR in it (more than one row) or 20 bytes or more.
inline constexpr size_t kLookupLimit = 20;
bool LookupTextOfSelection(std::string_view selected, std::string* text);

// Whether a window title names the dictionary: it contains "miruf" in any
// case (the title's double-byte characters never match).
bool IsDictionaryTitle(std::string_view title);

}  // namespace addons

#endif

/*
 * Runs the open and save dialogs over an OPENFILENAME record and wraps them in CFileDialog.
 * RunFileDialog keeps the state of one dialog in a FileDialogRun on its stack and hands it to
 * FileDialogProc, which stores the pointer in the window and routes commands with it. The folder,
 * patterns and lists live in CFileDialogModel; the functions here copy them into the controls and
 * ask the model what typed text means. Only an accepted file sets the chosen path, which is
 * written back to the record after the dialog has closed.
 */
#include <platform/framework/file_dialog.h>

#include "file_dialog_model.h"

#include <platform/framework/win_app.h>
#include <platform/framework/wnd.h>
#include <platform/kernel/strings.h>
#include <platform/kernel/text_encoding.h>
#include <platform/user/user.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

using platform::framework::CFileDialogModel;
using platform::framework::FileFilter;
using platform::framework::ParseFileFilter;

namespace {

// LBS_NOTIFY makes the lists report selections and double clicks, which OnCommand depends on.
// There is no sorting style, so entries stay in the order the model gives.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;

// The dialog in dialog units; built once, kept for the life of the process
// because dialogs refer to their template while they run.
const DialogTemplate& FileDialogTemplate() {
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        d.cx = 268;
        d.cy = 140;
        d.caption = "Open";
        // The order here is the tab order, and each label stands directly before its control
        // because the label's Alt key moves the focus to the next item.
        d.items = {
            {kStaticClass, "File &Name:", -1, WS_CHILD | WS_VISIBLE | SS_LEFT, 6, 6, 90, 9},
            {kEditClass, "", kFileDlgNameEdit, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 16,
             90, 12},
            {kListBoxClass, "", kFileDlgFileList, kListStyle, 6, 32, 90, 68},
            {kStaticClass, "&Directories:", -1, WS_CHILD | WS_VISIBLE | SS_LEFT, 106, 6, 96, 9},
            {kStaticClass, "", kFileDlgFolderText, WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 106, 18,
             96, 9},
            {kListBoxClass, "", kFileDlgFolderList, kListStyle, 106, 32, 96, 68},
            {kStaticClass, "List Files of &Type:", -1, WS_CHILD | WS_VISIBLE | SS_LEFT, 6, 104, 90, 9},
            {kComboBoxClass, "", kFileDlgTypeCombo, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
             6, 114, 196, 60},
            {kButtonClass, "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 212, 6, 50, 14},
            {kButtonClass, "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 212, 24, 50, 14},
            {kButtonClass, "&Help", kFileDlgHelp, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 212, 46, 50, 14},
        };
        return d;
    }();
    return dialog;
}

// Everything one running dialog knows; lives on the caller's stack.
struct FileDialogRun {
    // Borrowed from the caller and written to when a file is accepted, so it must stay valid while
    // the dialog runs.
    OPENFILENAME* ofn = nullptr;
    bool open = true;
    CFileDialogModel model;
    std::vector<FileFilter> filters;
    std::string defExt;
    std::string caption;
    // Filled by AcceptFile just before the dialog ends with IDOK; empty until then.
    std::string chosen;
};

std::string ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    const int length = GetWindowTextLength(item);
    // One extra byte for the terminator; the resize below drops it, and anything after it, again.
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    GetWindowText(item, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string ListSelection(HWND dialog, int id) {
    const LRESULT index = SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0);
    // With nothing selected the result is empty, which callers treat as no choice.
    if (index == LB_ERR) return {};
    const LRESULT length = SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

void FillList(HWND dialog, int id, const std::vector<std::string>& entries) {
    // Emptying the list also drops its selection.
    SendDlgItemMessage(dialog, id, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries)
        SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

// A long folder shows its end, the part that says where one is: leading
// folders give way to "..." until the text fits the label.
std::string FitFolderText(HWND label, const std::string& folder) {
    RECT client{};
    GetClientRect(label, &client);
    HDC dc = GetDC(label);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(label, WM_GETFONT, 0, 0));
    // A fresh device context has the system font, so the label's own must be selected for the
    // measured width to match what is drawn.
    HFONT old = font != nullptr ? SelectObject(dc, font) : nullptr;
    auto fits = [&](const std::string& text) {
        SIZE size{};
        GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx <= client.right;
    };
    std::string text = folder;
    // "/home/docs/letters" is tried whole, then as ".../docs/letters", then as ".../letters". When
    // even that is too wide it is used anyway, since no further slash is found.
    for (size_t slash = folder.find('/', 1); !fits(text) && slash != std::string::npos;
         slash = folder.find('/', slash + 1))
        text = "..." + folder.substr(slash);
    // The label's font must be out of the device context before that is released.
    if (old != nullptr) SelectObject(dc, old);
    ReleaseDC(label, dc);
    return text;
}

// Needed after each change of folder, so that both lists and the label describe the same one.
void Refill(HWND dialog, FileDialogRun& run) {
    FillList(dialog, kFileDlgFileList, run.model.Files());
    FillList(dialog, kFileDlgFolderList, run.model.FolderEntries());
    HWND label = GetDlgItem(dialog, kFileDlgFolderText);
    SetWindowText(label, FitFolderText(label, run.model.Folder()).c_str());
}

void ShowPatternInName(HWND dialog, const FileDialogRun& run) {
    SetDlgItemText(dialog, kFileDlgNameEdit, run.model.Patterns().c_str());
    // Selected whole, so the first key typed replaces the pattern.
    SendDlgItemMessage(dialog, kFileDlgNameEdit, EM_SETSEL, 0, -1);
}

// Where a dialog starts when its caller names no folder: the folder of the
// application's most recent file, else the user's home folder.  Never the
// current folder first: a program started from a desktop menu runs in
// whatever folder that was, often its own, which holds no documents.
void StartInDefaultFolder(CFileDialogModel& model) {
    if (const CWinApp* app = AfxGetApp(); app != nullptr && app->GetRecentFileCount() > 0) {
        const std::string recent(static_cast<LPCSTR>(app->GetRecentFile(0)));
        const std::string::size_type slash = recent.find_last_of("/\\");
        // For "/a.txt" the slash is at 0 and the part before it would be empty, so the root is
        // named explicitly. A folder that cannot be used falls through to the next choice.
        if (slash != std::string::npos && model.SetFolder(slash == 0 ? "/" : recent.substr(0, slash))) return;
    }
    const char* home = std::getenv("HOME");
    // Only an absolute HOME is used. It is in the system's file name encoding and is converted to
    // the text encoding the model works with.
    if (home != nullptr && home[0] == '/' && model.SetFolder(platform::kernel::TextFromOsPath(home))) return;
    // With an error code the call does not throw when the current folder has been removed.
    std::error_code error;
    model.SetFolder(platform::kernel::TextFromOsPath(std::filesystem::current_path(error).native()));
}

void Initialise(HWND dialog, FileDialogRun& run) {
    // Stored first, because filling the controls below can already send commands to
    // FileDialogProc, which finds the run through this value.
    SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(&run));
    const OPENFILENAME& ofn = *run.ofn;
    run.caption = ofn.lpstrTitle != nullptr ? ofn.lpstrTitle : (run.open ? "Open" : "Save As");
    SetWindowText(dialog, run.caption.c_str());

    run.filters = ParseFileFilter(ofn.lpstrFilter, true);
    // At least one filter is needed, or the index below would have nothing to point at.
    if (run.filters.empty()) run.filters.push_back(FileFilter{"All Files (*.*)", "*.*"});
    for (const FileFilter& filter : run.filters)
        SendDlgItemMessage(dialog, kFileDlgTypeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.description.c_str()));
    // The record counts filters from 1, with 0 for none chosen: 2 becomes index 1, while 0 or a
    // number past the end selects the first.
    size_t filterIndex = ofn.nFilterIndex > 0 ? ofn.nFilterIndex - 1 : 0;
    if (filterIndex >= run.filters.size()) filterIndex = 0;
    SendDlgItemMessage(dialog, kFileDlgTypeCombo, CB_SETCURSEL, filterIndex, 0);
    run.model.SetPatterns(run.filters[filterIndex].patterns);

    // The starting folder: the one asked for, else the initial name's own,
    // else the default one.
    std::string initialName = ofn.lpstrFile != nullptr ? std::string(ofn.lpstrFile) : std::string();
    // Folders are applied from weakest to strongest, so when a later one cannot be used, the
    // earlier one is still in place.
    StartInDefaultFolder(run.model);
    if (!initialName.empty()) {
        // "/docs/a.txt" splits into the folder "/docs" and the name "a.txt". If the folder is
        // refused, the full path stays in the name box.
        const std::string::size_type slash = initialName.find_last_of("/\\");
        if (slash != std::string::npos && run.model.SetFolder(slash == 0 ? "/" : initialName.substr(0, slash)))
            initialName = initialName.substr(slash + 1);
    }
    // Applied last, so it wins over the folder in the initial name.
    if (ofn.lpstrInitialDir != nullptr && ofn.lpstrInitialDir[0] != '\0') run.model.SetFolder(ofn.lpstrInitialDir);

    if (!(ofn.Flags & OFN_SHOWHELP)) {
        HWND help = GetDlgItem(dialog, kFileDlgHelp);
        ShowWindow(help, SW_HIDE);
        // Hiding is not enough: disabling also keeps the button from answering its Alt key.
        EnableWindow(help, FALSE);
    }
    // An initial name with wildcards is the pattern to list by.
    if (HasWildcard(initialName)) {
        // Replaces the patterns of the selected filter, and the name box then shows them as the
        // pattern.
        run.model.SetPatterns(initialName);
        initialName.clear();
    }
    // Has to wait until folder and patterns are both settled, as the lists depend on them.
    Refill(dialog, run);
    if (initialName.empty())
        ShowPatternInName(dialog, run);
    else
        SetDlgItemText(dialog, kFileDlgNameEdit, initialName.c_str());
    SendDlgItemMessage(dialog, kFileDlgNameEdit, EM_SETSEL, 0, -1);
}

bool Confirm(HWND dialog, const FileDialogRun& run, const std::string& text, UINT type) {
    const int answer = MessageBox(dialog, text.c_str(), run.caption.c_str(), type);
    // Also used for plain messages with just an OK button, where the callers ignore the answer.
    return answer == IDYES || answer == IDOK;
}

// Checks the chosen file against the flags; true ends the dialog.
bool AcceptFile(HWND dialog, FileDialogRun& run, std::string path) {
    const DWORD flags = run.ofn->Flags;
    const std::string name = platform::framework::PathFileName(path);
    // The path under which the file is really present, or empty when there is none.
    const std::string existing = CFileDialogModel::FindExisting(path);
    std::error_code error;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Either flag requires the folder, since a file cannot exist without it. The error code keeps
    // an unreadable path from throwing; it simply counts as no folder.
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) &&
        !std::filesystem::is_directory(platform::kernel::OsPathFromText(folder), error)) {
        Confirm(dialog, run, name + "\nThe folder does not exist.\nCheck the path and try again.",
                MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if ((flags & OFN_FILEMUSTEXIST) && existing.empty()) {
        Confirm(dialog, run, name + "\nThe file does not exist.\nCheck the name and try again.",
                MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The caller gets the name as it exists on disk, not as it was typed.
    if (!existing.empty()) path = existing;
    // Asked only when saving over an existing file. Any answer but yes returns to the dialog with
    // nothing chosen.
    if (!run.open && (flags & OFN_OVERWRITEPROMPT) && !existing.empty() &&
        !Confirm(dialog, run, platform::framework::PathFileName(path) + " already exists.\nDo you want to replace it?",
                 MB_YESNO | MB_ICONEXCLAMATION))
        return false;
    run.chosen = path;
    return true;
}

void OnOk(HWND dialog, FileDialogRun& run) {
    HWND focus = GetFocus();
    // Enter presses the default button even while the folder list has the focus; there it opens
    // the selected folder instead of accepting the name.
    if (focus == GetDlgItem(dialog, kFileDlgFolderList)) {
        if (run.model.EnterFolderEntry(ListSelection(dialog, kFileDlgFolderList))) Refill(dialog, run);
        return;
    }
    const std::string typed = ItemText(dialog, kFileDlgNameEdit);
    // Sorts the text into folder, pattern or file. For the first two the model has already changed
    // when this returns, so the cases below only refresh the controls.
    const CFileDialogModel::Input input = run.model.Interpret(typed, run.defExt);
    switch (input.kind) {
    case CFileDialogModel::InputKind::Nothing:
        MessageBeep(0);
        break;
    case CFileDialogModel::InputKind::Folder:
        Refill(dialog, run);
        ShowPatternInName(dialog, run);
        break;
    case CFileDialogModel::InputKind::Pattern:
        Refill(dialog, run);
        SendDlgItemMessage(dialog, kFileDlgNameEdit, EM_SETSEL, 0, -1);
        break;
    case CFileDialogModel::InputKind::File:
        if (AcceptFile(dialog, run, input.path)) {
            // The combo box counts from 0 and the record from 1. Written only on acceptance, so
            // cancelling leaves the caller's value alone.
            run.ofn->nFilterIndex =
                static_cast<DWORD>(SendDlgItemMessage(dialog, kFileDlgTypeCombo, CB_GETCURSEL, 0, 0) + 1);
            EndDialog(dialog, IDOK);
        } else {
            // Sends the user back to the name, selected for retyping.
            SetFocus(GetDlgItem(dialog, kFileDlgNameEdit));
            SendDlgItemMessage(dialog, kFileDlgNameEdit, EM_SETSEL, 0, -1);
        }
        break;
    }
}

void OnCommand(HWND dialog, FileDialogRun& run, int id, WORD code) {
    switch (id) {
    case IDOK: OnOk(dialog, run); break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    case kFileDlgHelp:
        MessageBox(dialog,
                   "Choose a folder in the Directories list, then a file in the list below File Name,\n"
                   "or type its name and press Enter.",
                   run.caption.c_str(), MB_OK | MB_ICONINFORMATION);
        break;
    case kFileDlgFileList:
        // A double click copies the name too, because OnOk reads the name box and not the list.
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
            const std::string name = ListSelection(dialog, kFileDlgFileList);
            if (!name.empty()) SetDlgItemText(dialog, kFileDlgNameEdit, name.c_str());
            if (code == LBN_DBLCLK && !name.empty()) {
                SetFocus(GetDlgItem(dialog, kFileDlgNameEdit));
                OnOk(dialog, run);
            }
        }
        break;
    case kFileDlgFolderList:
        if (code == LBN_DBLCLK && run.model.EnterFolderEntry(ListSelection(dialog, kFileDlgFolderList)))
            Refill(dialog, run);
        break;
    case kFileDlgTypeCombo:
        if (code == CBN_SELCHANGE) {
            const LRESULT index = SendDlgItemMessage(dialog, kFileDlgTypeCombo, CB_GETCURSEL, 0, 0);
            // With no selection the index is -1, which must be caught before it is cast to an
            // unsigned type.
            if (index >= 0 && static_cast<size_t>(index) < run.filters.size()) {
                run.model.SetPatterns(run.filters[static_cast<size_t>(index)].patterns);
                // Patterns affect only the files, so the folder list keeps its contents and
                // selection.
                FillList(dialog, kFileDlgFileList, run.model.Files());
                // A pattern in the name box follows the type; a name stays.
                const std::string typed = ItemText(dialog, kFileDlgNameEdit);
                if (typed.empty() || HasWildcard(typed)) ShowPatternInName(dialog, run);
            }
        }
        break;
    default: break;
    }
}

BOOL FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        Initialise(dialog, *reinterpret_cast<FileDialogRun*>(lParam));
        return TRUE;
    }
    // Messages sent before WM_INITDIALOG find no run yet and are left to the dialog manager.
    auto* run = reinterpret_cast<FileDialogRun*>(GetWindowLong(dialog, DWL_USER));
    if (run == nullptr) return FALSE;
    if (message == WM_COMMAND) {
        OnCommand(dialog, *run, LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)));
        return TRUE;
    }
    return FALSE;
}

bool CopyOut(LPSTR buffer, DWORD size, const std::string& text) {
    // A null buffer means the caller does not want the text and counts as success; a buffer of
    // size 0 is a failure.
    if (buffer == nullptr || size == 0) return buffer == nullptr;
    // The terminator needs room too: five characters fit into six bytes. Text that does not fit is
    // not copied in part.
    if (text.size() + 1 > size) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// FALSE covers both cancelling and a path too long for the caller's buffer. The run can live on
// the stack because the modal call returns only once the dialog is gone.
BOOL RunFileDialog(OPENFILENAME* ofn, bool open) {
    if (ofn == nullptr) return FALSE;
    FileDialogRun run;
    run.ofn = ofn;
    run.open = open;
    run.defExt = ofn->lpstrDefExt != nullptr ? ofn->lpstrDefExt : "";
    const int answer = DialogBoxIndirectParam(nullptr, &FileDialogTemplate(), ofn->hwndOwner, FileDialogProc,
                                              reinterpret_cast<LPARAM>(&run));
    if (answer != IDOK) return FALSE;
    const std::string name = platform::framework::PathFileName(run.chosen);
    const std::string ext = platform::framework::PathFileExt(run.chosen);
    if (ofn->lpstrFile == nullptr || !CopyOut(ofn->lpstrFile, ofn->nMaxFile, run.chosen)) return FALSE;
    // The result is ignored: a title buffer that is too small does not spoil a path already
    // delivered.
    CopyOut(ofn->lpstrFileTitle, ofn->nMaxFileTitle, name);
    // For "/docs/a.txt", 11 characters with a name of 5 and the extension "txt", the name starts
    // at 6 and the extension at 8. Without an extension the second value is 0.
    ofn->nFileOffset = static_cast<WORD>(run.chosen.size() - name.size());
    ofn->nFileExtension = ext.empty() ? 0 : static_cast<WORD>(run.chosen.size() - ext.size());
    // A default extension may be given as "txt" or ".txt"; the dot is dropped before comparing
    // without regard to case. The flag is also cleared explicitly, so one left from an earlier
    // call does not survive.
    std::string wantedExt = run.defExt.empty() || run.defExt[0] != '.' ? run.defExt : run.defExt.substr(1);
    if (!wantedExt.empty() && lstrcmpi(wantedExt.c_str(), ext.c_str()) != 0)
        ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    else
        ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
    return TRUE;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, true); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, false); }

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(defExt) {
    m_hWndParent = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    if (filter != nullptr) {
        // The framework's bars become the record's NULs; the final "||"
        // leaves the empty part that ends the list.
        std::string text(filter);
        for (char& c : text)
            if (c == '|') c = '\0';
        text.push_back('\0');
        // Built from the string object and not from a character pointer, which would end at the
        // first NUL and lose the other filters.
        m_strFilter = CString(text);
    }
    // A longer name is cut to fit and still terminated.
    if (fileName != nullptr) lstrcpyn(m_szFileName, fileName, static_cast<int>(sizeof m_szFileName));
    m_ofn.hwndOwner = m_hWndParent;
    // The record points into this object's own buffers, so it can be used only while the object
    // exists.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.lpstrDefExt = defExt != nullptr && defExt[0] != '\0' ? static_cast<LPCSTR>(m_strDefExt) : nullptr;
    m_ofn.Flags = flags;
    m_ofn.nFilterIndex = 1;
}

int CFileDialog::DoModal() {
    // Filled in late, so a filter the caller put into the record itself takes precedence.
    if (m_ofn.lpstrFilter == nullptr && !m_strFilter.IsEmpty()) m_ofn.lpstrFilter = m_strFilter;
    const BOOL ok = m_bOpenFileDialog ? GetOpenFileName(&m_ofn) : GetSaveFileName(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

// The name functions read the record's buffer, so they follow a buffer the caller has substituted.
// After a cancelled dialog it still holds the initial name.
CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }
CString CFileDialog::GetFileName() const {
    return CString(platform::framework::PathFileName(m_ofn.lpstrFile != nullptr ? m_ofn.lpstrFile : "").c_str());
}
CString CFileDialog::GetFileExt() const {
    return CString(platform::framework::PathFileExt(m_ofn.lpstrFile != nullptr ? m_ofn.lpstrFile : "").c_str());
}
CString CFileDialog::GetFileTitle() const {
    return CString(platform::framework::PathFileTitle(m_ofn.lpstrFile != nullptr ? m_ofn.lpstrFile : "").c_str());
}

/*
 * Builds a dialog template in memory, runs it modally and turns the answer into a printer name or
 * a completed PDF path. RunPrintDialog keeps a PrintDialogRun on its stack and passes its address
 * as the creation parameter; the dialog procedure stores that address in the window and hands the
 * object to the helpers. The selected list index alone decides between printer and file, so the
 * list must keep the order of the printers vector. OK and a double click both go through Accept,
 * which fills in the choice before the dialog ends.
 */
#include "print_dialog.h"

#include "file_dialog_model.h"

#include <platform/framework/file_dialog.h>
#include <platform/kernel/strings.h>
#include <platform/kernel/text_encoding.h>
#include <platform/user/user.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform::framework {

namespace {

// In dialog units; kept for the life of the process, since dialogs refer
// to their template while they run.
const DialogTemplate& PrintDialogTemplate() {
    // The lambda runs on the first call only; later calls return the same object.
    static const DialogTemplate dialog = [] {
        DialogTemplate d;
        d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        d.cx = 250;
        d.cy = 132;
        d.caption = "Print";
        d.items = {
            {kStaticClass, "&Print to:", -1, WS_CHILD | WS_VISIBLE | SS_LEFT, 6, 6, 180, 9},
            {kListBoxClass, "", kPrintDlgList,
             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 6, 16, 180, 60},
            {kStaticClass, "&File name:", -1, WS_CHILD | WS_VISIBLE | SS_LEFT, 6, 82, 180, 9},
            {kEditClass, "", kPrintDlgFile, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 92,
             180, 12},
            {kButtonClass, "&Browse...", kPrintDlgBrowse, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 194,
             91, 50, 14},
            {kStaticClass, "", kPrintDlgStatus, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 6, 110, 238, 18},
            {kButtonClass, "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 194, 16, 50, 14},
            {kButtonClass, "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 194, 34, 50, 14},
        };
        return d;
    }();
    return dialog;
}

// One running dialog; lives on the caller's stack.
struct PrintDialogRun {
    // Borrowed from the caller of RunPrintDialog and set before the dialog starts, so the helpers
    // use it without a null test.
    const platform::print::PrinterList* printers = nullptr;
    std::string pdfName;
    PrintDestination choice;
};

std::string ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    // The buffer has one char more than the reported length for the terminator, and the text is
    // then cut at the first NUL, since the reported length may exceed what is copied. An empty
    // field gives an empty string.
    const int length = GetWindowTextLength(item);
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    GetWindowText(item, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string CurrentFolder() {
    // With an error_code, current_path returns an empty path on failure instead of throwing.
    std::error_code error;
    return platform::kernel::TextFromOsPath(std::filesystem::current_path(error).native());
}

// The list's entries are the printers in order, then "Save as PDF".
bool SaveAsPdfChosen(HWND dialog, const PrintDialogRun& run) {
    const LRESULT index = SendDlgItemMessage(dialog, kPrintDlgList, LB_GETCURSEL, 0, 0);
    // With two printers, indexes 0 and 1 are printers and 2 is the PDF entry. No selection counts
    // as PDF too, which keeps Accept from using LB_ERR as a vector index.
    return index == LB_ERR || static_cast<size_t>(index) >= run.printers->printers.size();
}

void FollowChoice(HWND dialog, const PrintDialogRun& run) {
    const BOOL file = SaveAsPdfChosen(dialog, run) ? TRUE : FALSE;
    EnableWindow(GetDlgItem(dialog, kPrintDlgFile), file);
    EnableWindow(GetDlgItem(dialog, kPrintDlgBrowse), file);
}

void Initialise(HWND dialog, PrintDialogRun& run) {
    // Stored before anything else, because the procedure ignores every command until this pointer
    // is set.
    SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(&run));
    for (const platform::print::PrinterInfo& printer : run.printers->printers) {
        // Names come from the print system in UTF-8.
        std::string entry = platform::kernel::Utf8ToMixedText(printer.name);
        if (printer.isDefault) entry += " (default)";
        SendDlgItemMessage(dialog, kPrintDlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    SendDlgItemMessage(dialog, kPrintDlgList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kSaveAsPdfEntry));
    // Entry 0 is the first printer, or the PDF entry when there are no printers.
    SendDlgItemMessage(dialog, kPrintDlgList, LB_SETCURSEL, 0, 0);
    SetDlgItemText(dialog, kPrintDlgFile, run.pdfName.c_str());
    std::string status;
    if (!run.printers->reachable)
        status = platform::kernel::Utf8ToMixedText(run.printers->message) + " Only Save as PDF is offered.";
    else if (run.printers->printers.empty())
        status = "No printer is installed. Only Save as PDF is offered.";
    SetDlgItemText(dialog, kPrintDlgStatus, status.c_str());
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the file controls must be matched to the first
    // selection by hand.
    FollowChoice(dialog, run);
    SetFocus(GetDlgItem(dialog, kPrintDlgList));
}

void Browse(HWND dialog) {
    OPENFILENAME ofn;
    char file[1024] = {};
    const std::string typed = ItemText(dialog, kPrintDlgFile);
    // The typed name seeds the file dialog, cut to 1023 characters and a terminator.
    lstrcpyn(file, typed.c_str(), static_cast<int>(sizeof file));
    ofn.hwndOwner = dialog;
    ofn.lpstrFilter = "PDF Files (*.pdf)\0*.pdf\0All Files (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = "pdf";
    ofn.lpstrTitle = "Save as PDF";
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    // Cancelling leaves the typed name as it was.
    if (GetSaveFileName(&ofn)) SetDlgItemText(dialog, kPrintDlgFile, file);
}

// True when the choice is made and the dialog may end.
bool Accept(HWND dialog, PrintDialogRun& run) {
    if (!SaveAsPdfChosen(dialog, run)) {
        // In range here, since SaveAsPdfChosen has ruled out both LB_ERR and indexes past the last
        // printer. The name is taken from the printer list, not from the entry text, which may
        // carry " (default)".
        const auto index = static_cast<size_t>(SendDlgItemMessage(dialog, kPrintDlgList, LB_GETCURSEL, 0, 0));
        run.choice = PrintDestination{PrintDestination::Kind::Printer, CString(run.printers->printers[index].name)};
        return true;
    }
    const std::string typed = ItemText(dialog, kPrintDlgFile);
    // A name of nothing but spaces counts as empty: the dialog beeps, returns to the field and
    // stays open.
    if (typed.find_first_not_of(' ') == std::string::npos) {
        MessageBeep(0);
        SetFocus(GetDlgItem(dialog, kPrintDlgFile));
        return false;
    }
    // Completed before the existence test, so that the question concerns the very path that is
    // returned.
    const std::string path = CompletePdfName(typed, CurrentFolder());
    std::error_code error;
    if (std::filesystem::exists(platform::kernel::OsPathFromText(path), error)) {
        const std::string question = PathFileName(path) + " already exists.\nDo you want to replace it?";
        if (MessageBox(dialog, question.c_str(), "Print", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            SetFocus(GetDlgItem(dialog, kPrintDlgFile));
            // Selects the whole name, so that typing replaces it.
            SendDlgItemMessage(dialog, kPrintDlgFile, EM_SETSEL, 0, -1);
            return false;
        }
    }
    run.choice = PrintDestination{PrintDestination::Kind::PdfFile, CString(path.c_str())};
    return true;
}

BOOL PrintDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        Initialise(dialog, *reinterpret_cast<PrintDialogRun*>(lParam));
        return FALSE;  // the focus is set
    }
    auto* run = reinterpret_cast<PrintDialogRun*>(GetWindowLong(dialog, DWL_USER));
    // Messages can arrive before WM_INITDIALOG, when no run is stored yet.
    if (run == nullptr || message != WM_COMMAND) return FALSE;
    const int id = LOWORD(static_cast<DWORD>(wParam));
    const WORD code = HIWORD(static_cast<DWORD>(wParam));
    switch (id) {
    case IDOK:
        if (Accept(dialog, *run)) EndDialog(dialog, IDOK);
        break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    case kPrintDlgBrowse: Browse(dialog); break;
    case kPrintDlgList:
        // The high word tells the list's notifications apart; others are taken without any action.
        if (code == LBN_SELCHANGE) FollowChoice(dialog, *run);
        if (code == LBN_DBLCLK && Accept(dialog, *run)) EndDialog(dialog, IDOK);
        break;
    default: break;
    }
    return TRUE;
}

}  // namespace

std::string CompletePdfName(const std::string& typed, const std::string& folder) {
    std::string name = typed;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    // Only a leading slash keeps the folder off: with folder "/home/u", "report" becomes
    // "/home/u/report.pdf" and "sub/a.txt" becomes "/home/u/sub/a.txt". An empty folder adds
    // nothing.
    if (name.find('/') != 0) name = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + name;
    if (PathFileExt(name).empty()) name += ".pdf";
    return name;
}

std::string SuggestPdfName(const std::string& documentTitle, const std::string& folder) {
    std::string title = documentTitle;
    // Separators in a title would otherwise be read as folders: "A/B" becomes "A_B".
    for (char& c : title)
        if (c == '/' || c == '\\') c = '_';
    // A book's title keeps its extension; a PDF named "X.DAT" would be
    // taken for the book.  The last full stop is always a single byte here.
    const size_t dot = title.rfind('.');
    // A full stop in first place is kept, since cutting there would leave nothing of the title.
    if (dot != std::string::npos && dot > 0) title.erase(dot);
    if (title.empty()) title = "Untitled";
    // The extension is added here because a remaining full stop would pass for one: "v1.2.DAT" is
    // cut to "v1.2", and CompletePdfName would take ".2" as its extension.
    return CompletePdfName(title + ".pdf", folder);
}

bool RunPrintDialog(HWND owner, const platform::print::PrinterList& printers, const std::string& pdfName,
                    PrintDestination* choice) {
    PrintDialogRun run;
    run.printers = &printers;
    run.pdfName = pdfName;
    const int answer = DialogBoxIndirectParam(nullptr, &PrintDialogTemplate(), owner, PrintDialogProc,
                                              reinterpret_cast<LPARAM>(&run));
    // Any answer but IDOK, a failed creation included, leaves *choice untouched.
    if (answer != IDOK) return false;
    if (choice != nullptr) *choice = run.choice;
    return true;
}

}  // namespace platform::framework

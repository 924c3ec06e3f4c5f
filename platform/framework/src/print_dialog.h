// The print dialog: our own modal dialog (no desktop dialog) offering the
// print system's printers, the default first, and "Save as PDF" with a file
// name.  Layout:
//
//   Print to:                       [OK]
//   [destinations list 1200]        [Cancel]
//   File name: [edit 1201] [Browse... 1202]
//   <status 1203: why only "Save as PDF" is offered, when so>
//
// The list has the focus at first; arrows choose, Tab reaches the name,
// Enter is OK and a double click in the list too.  The name and Browse are
// enabled while "Save as PDF" is chosen.  A name without a folder is taken
// in the current folder and one without an extension gets ".pdf"; an
// existing file is replaced only when the user agrees.
#ifndef PLATFORM_FRAMEWORK_SRC_PRINT_DIALOG_H
#define PLATFORM_FRAMEWORK_SRC_PRINT_DIALOG_H

#include <platform/framework/print.h>
#include <platform/print/print_service.h>
#include <platform/user/user_defs.h>

#include <string>

namespace platform::framework {

inline constexpr int kPrintDlgList = 1200;
inline constexpr int kPrintDlgFile = 1201;
inline constexpr int kPrintDlgBrowse = 1202;
inline constexpr int kPrintDlgStatus = 1203;
// The list entry for a file rather than a printer.
inline constexpr const char* kSaveAsPdfEntry = "Save as PDF";

// Shows the dialog over owner.  pdfName is the file name offered (program
// text).  True with the choice in *choice on OK; false on Cancel.
bool RunPrintDialog(HWND owner, const platform::print::PrinterList& printers, const std::string& pdfName,
                    PrintDestination* choice);

// A typed file name as the dialog takes it: in folder when it has none,
// ".pdf" added when it has no extension.  Program text in and out.
std::string CompletePdfName(const std::string& typed, const std::string& folder);
// The name offered for a document's title: its file name with ".pdf" in
// place of its own extension ("SAMPLE.DAT" gives "SAMPLE.pdf"), in folder.
std::string SuggestPdfName(const std::string& documentTitle, const std::string& folder);

}  // namespace platform::framework

#endif

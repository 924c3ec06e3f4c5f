// The print architecture: a view's print command runs the job
//
//   OnPreparePrinting (which calls DoPreparePrinting: the destination is
//   chosen, the printer context made) → OnBeginPrinting → for each page:
//   OnPrepareDC, StartPage, OnPrint, EndPage → OnEndPrinting
//
// Pages are drawn onto a printer context of the graphics layer (a PDF page
// through cairo); a job for a printer is sent to the desktop's print system
// once its PDF is complete.  CPrintInfo is the job's state.
//
// Pages run from GetFromPage to GetToPage while m_bContinuePrinting stays
// set; CView's own OnPrepareDC clears it after page 1 when the view never
// said how many pages it has (GetMaxPage still 0xFFFF).  OnEndPrinting runs
// whenever OnPreparePrinting ran, also when that answered FALSE (the
// context then holds no printer) and after a failed page, so whatever the
// view made for the job is released.
#ifndef PLATFORM_FRAMEWORK_PRINT_H
#define PLATFORM_FRAMEWORK_PRINT_H

#include <platform/framework/geometry.h>
#include <platform/framework/string.h>

#include <cstdint>

// Where jobs go.  Default: the desktop's default printer for a direct job,
// else the print dialog's choice.  Command-line printing and tests set a
// fixed destination, which no dialog overrides.
struct PrintDestination {
    enum class Kind { Default, PdfFile, Printer };
    Kind kind = Kind::Default;
    CString target;  // the PDF's path (program text) or the printer's name
};

class CPrintInfo {
public:
    CPrintInfo() = default;
    ~CPrintInfo();  // deletes a printer context no job took over
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const { return m_nMinPage; }
    UINT GetToPage() const { return m_nMaxPage; }

    // TRUE: take the default printer without showing the print dialog (the
    // dialog still appears when there is no default printer).
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    // A page's OnPrepareDC may clear it to end the job early.
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    // The page's printable area in the context's logical units, set before
    // each OnPrint.
    CRect m_rectDraw;
    void* m_lpUserData = nullptr;
    // Where the job goes, as DoPreparePrinting chose it.
    PrintDestination m_destination;

private:
    friend class CView;
    HDC m_hPrinterDC = nullptr;  // made by DoPreparePrinting; the job's CDC takes it over
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};

void AfxSetPrintDestination(const PrintDestination& destination);
PrintDestination AfxGetPrintDestination();

// The outcome of the last job a view ran.  Failures were also shown in a
// message box, except under a fixed destination, which leaves reporting to
// whoever set it.
struct PrintJobResult {
    enum class Outcome { None, Printed, Cancelled, Failed };
    Outcome outcome = Outcome::None;
    UINT pages = 0;
    CString message;  // what failed, naming the file or printer
};
const PrintJobResult& AfxGetLastPrintJob();

#endif

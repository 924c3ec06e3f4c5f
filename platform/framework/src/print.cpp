// The print architecture (print.h): a view's print job.
#include <platform/framework/print.h>
#include <platform/framework/view.h>

namespace {
PrintDestination g_destination;
PrintJobResult g_lastJob;
}  // namespace

void AfxSetPrintDestination(const PrintDestination& destination) { g_destination = destination; }
PrintDestination AfxGetPrintDestination() { return g_destination; }
const PrintJobResult& AfxGetLastPrintJob() { return g_lastJob; }

BOOL CView::DoPreparePrinting(CPrintInfo*) { return FALSE; }
void CView::OnFilePrint() {}

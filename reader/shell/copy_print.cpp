// Copying the topic pane's text to the clipboard and printing the topic or
// the selection: the main frame's commands.
#include "tavrin_frame.h"

void CTavrinFrame::OnCopySelection() {}
void CTavrinFrame::OnCopyTopic() {}
void CTavrinFrame::OnPrintTopic() {}
void CTavrinFrame::OnPrintSelection() {}

// Add-on libraries and the companion dictionary: the main frame's and the
// application's add-on members.
#include "tavrin_app.h"
#include "tavrin_doc.h"
#include "tavrin_frame.h"

void CTavrinFrame::AnnounceBook() {
    CTavrinDoc* doc = GetTavrinDoc();
    m_strAnnouncedBook = doc != nullptr ? doc->m_strBookPath : CString();
}

void CTavrinFrame::NotifyTopicShown(LPCSTR) {}

BOOL CTavrinFrame::OfferCommandToAddOns(WPARAM, LPARAM) { return FALSE; }

void CTavrinFrame::OnStartDictionary() {}

BOOL CTavrinApp::OfferToAddOns(MSG*) { return FALSE; }

#include "app/miruf_app.h"

#include <addons/dictionary_messages.h>
#include <chinese/input/table_format.h>
#include <shell/profile.h>

#include <platform/kernel/files.h>

#include <cstring>

namespace {

// A bare name becomes the path the kernel's search finds; any other name,
// or one that is not found, stays as it is.
std::string Located(const std::string& name) {
    OFSTRUCT found;
    if (OpenFile(name.c_str(), &found, OF_EXIST) == HFILE_ERROR) return {};
    // A path cut to fit the record would name another file.
    return strnlen(found.szPathName, OFS_MAXPATHNAME) < OFS_MAXPATHNAME - 1 ? std::string(found.szPathName) : name;
}

}  // namespace

CMirufApp::CMirufApp() : CWinApp("MIRUF") {}

CMirufApp::~CMirufApp() {
    // The window reads the book and the tables while it lives.
    if (m_pMainWnd != nullptr) m_pMainWnd->DestroyWindow();
}

std::string CMirufApp::ChosenBookPath() {
    char named[1024] = {};
    if (ReadIniLongString(kDictionarySection, kDictionaryBookKey, named, static_cast<int>(sizeof named)) > 0) {
        const std::string found = Located(named);
        return found.empty() ? std::string(named) : found;
    }
    for (const char* name : kDefaultBooks)
        if (std::string found = Located(name); !found.empty()) return found;
    return {};
}

BOOL CMirufApp::InitInstance() {
    RegisterDictionaryMessages();
    m_tables.Load(tavrin::input::kIndexTableFile, tavrin::input::kTextTableFile);
    m_book.Open(ChosenBookPath());
    auto* frame = new CMirufFrame(&m_tables, &m_book);
    frame->m_bAutoDelete = TRUE;
    if (!frame->CreateMain()) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return TRUE;
}

CMirufFrame* CMirufApp::GetMainFrame() const { return dynamic_cast<CMirufFrame*>(m_pMainWnd); }

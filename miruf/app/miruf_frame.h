// MIRUF's main window: a frame titled "MIRUF - 字典" (the reader finds it
// by that title) with one view that shows the page of the last lookup.
//
// Messages from the reader and its add-ons:
//   5200 (wParam 0, lParam the text): look the text up, show it and bring
//        the window forward;
//   5202 (wParam the service, lParam the text): service 259 looks the text
//        up without bringing the window forward; other services answer 0.
// Both answer 1 when they looked something up.  The caption names the key
// of the last lookup after the title ("MIRUF - 字典 - 唐诗").  The text may
// come from another program: it is read up to its NUL but never past the
// bytes a lookup carries between programs.
#ifndef MIRUF_APP_MIRUF_FRAME_H
#define MIRUF_APP_MIRUF_FRAME_H

#include "lookup/lookup_page.h"

#include <chinese/text/text_drawer.h>

#include <platform/framework/framework.h>

#include <string_view>

class CMirufView;

// The window's caption, GB2312 text.
inline constexpr const char* kMirufTitle = "MIRUF - \xD7\xD6\xB5\xE4";

class CMirufFrame : public CFrameWnd {
    DECLARE_DYNAMIC(CMirufFrame)

public:
    // The tables and the book stay the caller's and must outlive the frame.
    CMirufFrame(const miruf::CCharacterTables* tables, const miruf::CDictionaryBook* book);
    ~CMirufFrame() override;

    // Creates the window with its view; FALSE when it could not be made.
    BOOL CreateMain();

    // Looks the text up and shows the page; with activate the window also
    // comes forward.
    void ShowLookup(std::string_view text, bool activate);

    // The page shown: the start page until the first lookup.
    const miruf::LookupPage& Page() const { return m_page; }
    CTextDrawer& Drawer() { return m_drawer; }
    CMirufView* View() const { return m_pView; }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    afx_msg LRESULT OnDictionaryLookup(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDictionaryService(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    const miruf::CCharacterTables* m_pTables;
    const miruf::CDictionaryBook* m_pBook;
    CMirufView* m_pView = nullptr;  // the client pane; deletes itself with its window
    CTextDrawer m_drawer;
    miruf::LookupPage m_page;
};

#endif

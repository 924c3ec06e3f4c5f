// CTextDrawer: the shared text drawer.  The main frame owns one; the topic
// window, the dialogs and the input window borrow it, attaching their device
// context before they measure or draw, and may switch it to simple drawing
// for the time of their own drawing (restoring the previous flag after).
#ifndef READER_CHINESE_TEXT_TEXT_DRAWER_H
#define READER_CHINESE_TEXT_TEXT_DRAWER_H

#include "chinese/text/text_drawing.h"
#include "chinese/text/text_fonts.h"
#include "topicview/text_run_attr.h"

#include <platform/framework/object.h>
#include <platform/types.h>

class CTextDrawer : public CObject {
    DECLARE_DYNAMIC(CTextDrawer)

public:
    // Makes the two level fonts only.
    CTextDrawer();
    // Also opens the 16-dot and ASCII font files named, read-only, for the
    // drawer's lifetime: each at directory/name when directory is not empty,
    // else by the bare name through the platform's file search.  A file that
    // does not exist or cannot be opened leaves its handle 0.  Glyphs are
    // read through the process-wide font files all the same.
    CTextDrawer(LPCSTR hanziFileName, LPCSTR asciiFileName, LPCSTR directory);
    ~CTextDrawer() override;

    void AttachDC(HDC dc) { m_hDC = dc; }
    // Clears the context only when it is the one attached.
    void DetachDC(HDC dc) {
        if (m_hDC == dc) m_hDC = nullptr;
    }
    HDC GetDC() const { return m_hDC; }

    // Returns the previous flag.
    BOOL SetSimple(BOOL simple);
    BOOL IsSimple() const { return m_bSimple != 0; }

    // Owned by the drawer; callers must not delete them.
    HFONT GetSmallFont() const { return m_hSmallFont; }
    HFONT GetLargeFont() const { return m_hLargeFont; }
    HFILE GetHanziFile() const { return m_hHanziFile; }
    HFILE GetAsciiFile() const { return m_hAsciiFile; }

    // Draws a private copy of the first length bytes of text (up to a NUL) on
    // the attached context: simple drawing when simple is set, else full
    // drawing with the run.  FALSE when length is 0.
    BOOL DrawText(int x, int y, LPCSTR text, int length, int level, DWORD rop, TextRunAttr run);
    // The width of the first length bytes (-1: all) on the attached context;
    // in simple mode every single-byte character takes a fixed cell.
    int MeasureText(LPCSTR text, int length, int level, TextRunAttr run) const;
    // The number of leading bytes that fit into width pixels.
    int FitText(LPCSTR text, int width, int level) const;

private:
    TextFonts Fonts() const { return TextFonts{m_hSmallFont, m_hLargeFont}; }

    HFILE m_hHanziFile = 0;
    HFILE m_hAsciiFile = 0;
    HDC m_hDC = nullptr;
    WORD m_bSimple = 0;
    HFONT m_hSmallFont = nullptr;
    HFONT m_hLargeFont = nullptr;
};

#endif

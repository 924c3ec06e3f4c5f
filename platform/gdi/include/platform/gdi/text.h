// Text through FreeType.  Single bytes are Windows-1252.
#ifndef PLATFORM_GDI_TEXT_H
#define PLATFORM_GDI_TEXT_H

#include <platform/gdi/gdi_defs.h>

// Faces come from /usr/share/fonts/truetype/dejavu unless TAVRIN_FONT_DIR
// names another folder.  A face that cannot be loaded draws nothing and
// measures zero.
HFONT CreateFontIndirect(const LOGFONT* logFont);

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int length);
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int length, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
// length -1 means up to the NUL.  Returns the height of the text.
int DrawText(HDC hdc, LPCSTR text, int length, RECT* rect, UINT format);

// The Unicode character a Windows-1252 byte stands for.
char32_t Windows1252ToUnicode(unsigned char byte);

#endif

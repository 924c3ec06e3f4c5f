// Printer contexts: the drawing calls of a screen context, drawn onto A4
// pages of a PDF file.  Device units are dots of kPrinterDpi; the page is
// 210 x 297 mm.  Fills become vector rectangles, monochrome bitmaps become
// image masks scaled by the page's transformation (crisp at any zoom), and
// TextOut becomes real text in the face the screen uses.
//
// Page control, as on the system we follow:
//
//   CreatePrinterDC → StartDoc → (StartPage, drawing, EndPage) ... → EndDoc
//                                          ↘ AbortDoc at any point
//
// Drawing outside StartPage/EndPage draws nothing.  StartDoc opens a
// temporary file beside the target; EndDoc completes it and renames it onto
// the target, so the target is either the whole document or untouched.
// Every failure leaves no file behind and a message naming the file
// (GetPrinterDCError).  Deleting the context aborts an open document.
#ifndef PLATFORM_GDI_PRINTER_H
#define PLATFORM_GDI_PRINTER_H

#include <platform/gdi/gdi_defs.h>

#include <string>

inline constexpr int kPrinterDpi = 300;
inline constexpr int kA4WidthMm = 210;
inline constexpr int kA4HeightMm = 297;
inline constexpr int SP_ERROR = -1;

HDC CreatePrinterDC();
BOOL IsPrinterDC(HDC hdc);

// pdfPath is program text (converted to the OS's name here); title goes
// into the document's information.  Answers a positive job number, or
// SP_ERROR.
int StartDoc(HDC hdc, LPCSTR pdfPath, LPCSTR title);
// Each answers a positive number on success, else SP_ERROR.
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);

// Why the last page-control call failed, naming the file; empty after
// success.
std::string GetPrinterDCError(HDC hdc);
// Pages ended in the current or last document.
int GetPrinterDCPageCount(HDC hdc);

#endif

// Resources: what a program would link into its executable (strings,
// menus, accelerator tables, dialog templates, bitmaps, icons, cursors)
// registered at start-up as C++ data under a numeric id or a name, and
// loaded by the usual Load* calls.  The instance argument of those calls is
// accepted and ignored: one program, one resource table.
#ifndef PLATFORM_USER_RESOURCES_H
#define PLATFORM_USER_RESOURCES_H

#include <platform/user/dialog_template.h>
#include <platform/user/user_defs.h>

#include <string>
#include <vector>

// A menu as data: a tree of items.  Popups hold children; a separator has
// neither text nor id.
struct MenuTemplateItem {
    std::string text;  // "&File", "&Open...\tCtrl+O"; empty for a separator
    UINT id = 0;
    UINT flags = 0;  // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_HELP ...
    std::vector<MenuTemplateItem> children;  // non-empty: a popup
};

// Registering again under the same id replaces the earlier resource.
void RegisterStringResource(UINT id, const char* text);
void RegisterMenuResource(UINT id, std::vector<MenuTemplateItem> menu);
void RegisterAcceleratorResource(UINT id, std::vector<ACCEL> table);
void RegisterDialogResource(UINT id, const DialogTemplate* dialog);  // kept by pointer: static data
// Bitmaps come as a packed device-independent bitmap (the bytes of a .bmp
// file without its 14-byte file header), copied.
void RegisterBitmapResource(UINT id, std::vector<BYTE> packedDib);
// Icons: a colour bitmap and a monochrome mask (1 = transparent).
void RegisterIconResource(UINT id, HBITMAP colour, HBITMAP mask);
// Cursors: monochrome AND and XOR masks (32 x 32, rows of 4 bytes).
void RegisterCursorResource(UINT id, int hotX, int hotY, std::vector<BYTE> andMask, std::vector<BYTE> xorMask);

// The same resources under a name instead of an id; names are matched
// without regard to case, and "#123" stands for the id 123.
void RegisterMenuResource(LPCSTR name, std::vector<MenuTemplateItem> menu);
void RegisterAcceleratorResource(LPCSTR name, std::vector<ACCEL> table);
void RegisterDialogResource(LPCSTR name, const DialogTemplate* dialog);
void RegisterBitmapResource(LPCSTR name, std::vector<BYTE> packedDib);

// The registered dialog, or null.
const DialogTemplate* FindDialogResource(LPCSTR name);

// Answers the length copied (without the NUL), 0 when there is no string.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
// A new bitmap the caller deletes, or null.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

#endif

// Breaking a message box's text into lines: at line feeds, then at the last
// space or double-byte character boundary that fits; a GB2312 character
// (two bytes with the top bit set) is never split.
#ifndef PLATFORM_USER_DIALOG_MESSAGE_TEXT_H
#define PLATFORM_USER_DIALOG_MESSAGE_TEXT_H

#include <platform/gdi/gdi.h>

#include <string>
#include <vector>

std::vector<std::string> WrapMessageText(HDC dc, const std::string& text, int maxWidth);

#endif

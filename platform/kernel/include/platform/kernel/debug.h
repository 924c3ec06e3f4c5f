// Debug output, seen only when TAVRIN_DEBUG is set (to anything but "" or
// "0"); it then goes to standard error as given.
#ifndef PLATFORM_KERNEL_DEBUG_H
#define PLATFORM_KERNEL_DEBUG_H

#include <platform/types.h>

void OutputDebugString(LPCSTR text);

#endif

// A formatter in the manner of wsprintf: %d %i %u %x %X %s %c %% with the
// "l" size (a 32-bit LONG or DWORD argument), a width, the flags '-' (left
// align), '0' (pad with zeros) and '#' (0x prefix), and a precision for %s.
// Output stops at WSPRINTF_MAX - 1 bytes and a NUL, like the classic formatter.
// Unknown conversions are copied as they stand.
#ifndef PLATFORM_KERNEL_FORMAT_H
#define PLATFORM_KERNEL_FORMAT_H

#include <platform/types.h>

#include <cstdarg>
#include <cstddef>

inline constexpr std::size_t WSPRINTF_MAX = 1024;

// The buffer must hold WSPRINTF_MAX bytes or the whole result; prefer the
// sized forms.  Return the bytes stored without the NUL.
int wsprintf(LPSTR buffer, LPCSTR format, ...);
int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);
// Never write more than size bytes (nor WSPRINTF_MAX), always NUL-terminated
// when size > 0.
int wsnprintf(LPSTR buffer, std::size_t size, LPCSTR format, ...);
int wvsnprintf(LPSTR buffer, std::size_t size, LPCSTR format, va_list arguments);

#endif

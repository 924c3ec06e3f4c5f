// Movable global memory blocks on handles, in the manner of the Windows 3.1
// kernel.  Every block is zero-initialised, and bytes added by growing it are
// zero too.  A handle stays valid until it is freed; a freed or unknown
// handle is caught: debug builds stop with a message, release builds return
// the failure value.
#ifndef PLATFORM_KERNEL_MEMORY_H
#define PLATFORM_KERNEL_MEMORY_H

#include <platform/types.h>

using LPVOID = void*;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_NOCOMPACT = 0x0010;
inline constexpr UINT GMEM_NODISCARD = 0x0020;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;
inline constexpr UINT GMEM_DISCARDABLE = 0x0100;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_MOVEABLE = 0x0002;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// The largest block, as in the 386 enhanced mode of the original.  It also
// keeps a size read from a damaged file from exhausting memory.
inline constexpr DWORD GLOBAL_MAX_BLOCK = 0x00FF0000;

// A new block of size bytes, zeroed; null when size exceeds
// GLOBAL_MAX_BLOCK or memory runs out.  A block of size 0 is valid but
// locks to null.
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
// Resizes the block; the content is kept up to the smaller size and new
// bytes are zero.  A locked block moves only with GMEM_MOVEABLE in flags.
// With GMEM_MODIFY only the flags change.  Returns the handle, null on
// failure (the old block is then unchanged).
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD size, UINT flags);
// The block's address, valid until its lock count drops to 0; each lock
// counts.  Null for an empty or invalid block.
LPVOID GlobalLock(HGLOBAL block);
// Drops one lock; TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
// The block's size in bytes; 0 for an invalid handle.
DWORD GlobalSize(HGLOBAL block);
// The lock count in the low byte; GMEM_INVALID_HANDLE for a bad handle.
inline constexpr UINT GMEM_INVALID_HANDLE = 0x8000;
UINT GlobalFlags(HGLOBAL block);
// Frees the block, locked or not; null on success, the handle on failure.
HGLOBAL GlobalFree(HGLOBAL block);

// Local memory is the same heap here.
inline HLOCAL LocalAlloc(UINT flags, UINT size) { return GlobalAlloc(flags, size); }
inline HLOCAL LocalReAlloc(HLOCAL block, UINT size, UINT flags) { return GlobalReAlloc(block, size, flags); }
inline LPVOID LocalLock(HLOCAL block) { return GlobalLock(block); }
inline BOOL LocalUnlock(HLOCAL block) { return GlobalUnlock(block); }
inline UINT LocalSize(HLOCAL block) { return GlobalSize(block); }
inline HLOCAL LocalFree(HLOCAL block) { return GlobalFree(block); }

#endif

// Expansion of the packed input tables into memory.  The files are SZDD
// packed; their first 512 bytes are scrambled on disk and are restored while
// libmspack reads them, so no expanded copy is ever written to disk.
#ifndef CHINESE_INPUT_PACKED_FILE_H
#define CHINESE_INPUT_PACKED_FILE_H

#include <platform/types.h>

#include <cstddef>
#include <span>
#include <vector>

namespace tavrin::input {

// The largest expansion accepted: a directory and 16 full tables.  Anything
// that claims more is damaged.
inline constexpr std::size_t kMaxExpandedSize = 512 + 16 * 65536;

// Expands the packed file found under name (a bare name is searched for as
// the kernel does).  False, with out emptied, when the file cannot be
// opened, is not a packed file, or does not expand to the length its header
// announces.
bool ExpandPackedFile(LPCSTR name, std::vector<BYTE>* out);

// The same for a packed file that is already in memory (tests, fuzzing).
bool ExpandPackedBytes(std::span<const BYTE> packed, std::vector<BYTE>* out);

}  // namespace tavrin::input

#endif

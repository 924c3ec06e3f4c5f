// Loading one named table of the packed input-table files into the two
// blocks of an input method, and the exact lookup over the loaded blocks.
#ifndef CHINESE_INPUT_TABLE_LOADER_H
#define CHINESE_INPUT_TABLE_LOADER_H

#include "chinese/input/candidate_record.h"

#include <platform/types.h>

#include <cstddef>
#include <span>
#include <string_view>

namespace tavrin::input {

// Where a table's key table and candidate text lie in the expanded files.
struct TableSlot {
    DWORD textOffset = 0;
    DWORD keyOffset = 0;
    WORD textLength = 0;
    WORD keyLength = 0;
};

// Finds the first directory slot whose name equals name without regard to
// ASCII case.  The directory is the first 512 bytes of the expanded index
// file; false when it is shorter or no slot matches.
bool FindTableSlot(std::span<const BYTE> expandedIndex, std::string_view name, TableSlot* slot);

// Expands both packed files and copies the named table into the blocks
// (the key table to keyBlock from its start; textLength and the text to
// textBlock).  False on any missing file, failed expansion, absent name or
// slot that points outside its file; the blocks are then left zeroed, so
// nothing is found in them.
bool LoadTable(LPCSTR indexFile, LPCSTR textFile, std::string_view name, HGLOBAL keyBlock, HGLOBAL textBlock);

// The same from packed files already in memory.
bool LoadTableFromBytes(std::span<const BYTE> packedIndex, std::span<const BYTE> packedText,
                        std::string_view name, HGLOBAL keyBlock, HGLOBAL textBlock);

// Bisection over the key table for the code, then the candidates up to the
// CR of its text.  Appends to the record; true when the key was found.
bool AppendExactMatch(HGLOBAL keyBlock, HGLOBAL textBlock, std::string_view code, CandidateRecord* record);

}  // namespace tavrin::input

#endif

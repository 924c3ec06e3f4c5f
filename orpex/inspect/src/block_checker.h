// Checks the blocks of a record file: the chain of record headers behind the
// header area, and how free blocks and node blocks agree with the free-space
// tree.
#ifndef ORPEX_INSPECT_BLOCK_CHECKER_H
#define ORPEX_INSPECT_BLOCK_CHECKER_H

#include <cstdint>
#include <map>
#include <set>

#include "orpex/inspect/file_view.h"
#include "problem_list.h"
#include "tree_checker.h"

namespace orpex::inspect {

struct BlockMap {
    bool complete = false;                  // the chain was walked to the last used position
    std::map<int32_t, uint16_t> freeBlocks; // data position -> capacity
    std::set<int32_t> nodeBlocks;           // data positions of 0xFBFB blocks
};

// Walks every block from the end of the header area to the last used
// position by the capacities in their headers.
BlockMap WalkBlocks(const FileView& view, ProblemList& problems);

// Every free block has exactly one key (its capacity, its position), every
// key names a free block of that capacity, and the node blocks are exactly
// the nodes of the tree.
void MatchFreeSpace(const BlockMap& blocks, const TreeWalk& tree, ProblemList& problems);

}  // namespace orpex::inspect

#endif

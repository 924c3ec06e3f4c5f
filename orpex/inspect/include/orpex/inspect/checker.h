// The integrity checker for ORPEX files.
//
// For every tree of the file it verifies key order and uniqueness, high keys
// and separator ranges, right and left links, node counts, the depth along
// every path and the header's key count.  For record files it also walks
// every block behind the header area and matches free blocks against the
// free-space tree and node blocks against the tree's nodes.
//
// A problem names the object concerned by position: a node by its position,
// a block of a record file by the position of its data (six bytes behind its
// header, the position a record or node in it carries), a tree's header by
// its header position (0 for the main header, 64 * t for extra tree t).
// Reading is bounded and checked throughout, so the checker neither crashes,
// hangs nor reads outside the file on hostile input.
#ifndef ORPEX_INSPECT_CHECKER_H
#define ORPEX_INSPECT_CHECKER_H

#include <cstdint>
#include <string>
#include <vector>

namespace orpex::inspect {

class FileView;

struct Problem {
    int32_t position;  // the node or block concerned (0 for the header)
    std::string what;
};

// Empty when the file is sound.  A file that cannot be opened at all gives a
// single problem at position 0.
std::vector<Problem> CheckFile(const std::string& path);
std::vector<Problem> CheckFile(const FileView& view);

}  // namespace orpex::inspect

#endif

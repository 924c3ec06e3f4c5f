// Checks one key tree of a file, level by level from the root.
//
// Each level is walked along its right links from its leftmost node.  The
// child entries of a level, taken in order, must name exactly the nodes of
// the level below in right-link order; that one comparison shows missing,
// foreign and misordered children and makes every path equally deep.  Key
// order is checked inside each node and across neighbours, so keys are
// unique across the tree.  Every node is visited at most once, which bounds
// the walk by the number of blocks in the file.
#ifndef ORPEX_INSPECT_TREE_CHECKER_H
#define ORPEX_INSPECT_TREE_CHECKER_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "orpex/inspect/file_view.h"
#include "problem_list.h"

namespace orpex::inspect {

struct LeafEntry {
    std::vector<uint8_t> key;
    int32_t position = 0;  // record position the entry carries
    int32_t leaf = 0;      // the leaf that holds it
};

struct TreeWalk {
    bool complete = false;         // every node of every level was reached and readable
    std::set<int32_t> nodes;       // every node met
    std::vector<LeafEntry> entries; // leaf entries in order, when asked for
};

class TreeChecker {
public:
    TreeChecker(const FileView& view, int tree, ProblemList& problems, bool keepEntries);
    TreeWalk Run();

private:
    // A child that the level above expects, with the separator of its entry.
    struct Expected {
        int32_t child;
        int32_t parent;  // node holding the entry; the header position for the root
        int entry;
        std::vector<uint8_t> separator;
    };
    struct Level {
        std::vector<Expected> next;  // children for the level below
        bool leaf = false;
        bool complete = true;
        bool childrenKnown = true;  // every internal node's entries could be read
    };

    bool CheckGeometry();
    std::string NodePositionFault(int32_t position) const;
    Level WalkLevel(int depth, const std::vector<Expected>& expected, bool expectedKnown);
    bool CheckNode(const Node& node);
    void MatchParent(const Node& node, bool usable, const std::vector<Expected>& expected, size_t index);
    int Compare(const uint8_t* a, const uint8_t* b) const;
    std::vector<uint8_t> Key(const uint8_t* key) const;

    const FileView& view_;
    const int tree_;
    const format::FileHeader& header_;
    const int32_t headerPosition_;
    ProblemList& problems_;
    const bool keepEntries_;
    int keyLength_ = 0;
    std::map<int32_t, int> levelOf_;
    TreeWalk walk_;
    int64_t keysFound_ = 0;
};

}  // namespace orpex::inspect

#endif

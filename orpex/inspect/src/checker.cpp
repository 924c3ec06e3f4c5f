#include "orpex/inspect/checker.h"

#include <string>

#include "block_checker.h"
#include "orpex/inspect/file_view.h"
#include "problem_list.h"
#include "tree_checker.h"

namespace orpex::inspect {

using format::FileHeader;

namespace {

std::string Str(int64_t v) { return std::to_string(v); }

// Fields of the main header that describe the whole file.  False when the
// block size makes nodes and blocks unreadable, so nothing else is checked.
bool CheckMainHeader(const FileView& view, ProblemList& problems) {
    const FileHeader& h = view.Header(0);
    if (h.status != 0)
        problems.Add(0, h.status == format::kStatusClosedByCrash ? std::string("status byte is \"c\"")
                                                                  : "status byte is " + Str(h.status) + ", not 0");
    if (h.kind == format::kKindFixed) return false;  // no trees, no blocks to check
    if (h.blockSize == 0 || h.blockSize % 128 != 0) {
        problems.Add(0, "block size " + Str(h.blockSize) + " is not a positive multiple of 128");
        if (h.blockSize <= format::kNodeHeaderSize + format::kRecordHeaderSize) return false;
    }
    if (h.kind == format::kKindRecords && h.extraTrees != 0)
        problems.Add(0, "a record file has " + Str(h.extraTrees) + " extra trees");
    if (h.treeNumber != 0) problems.Add(0, "main header carries tree number " + Str(h.treeNumber));
    if (h.deletedChain != 0) problems.Add(0, "deleted-record chain " + Str(h.deletedChain) + " in a file of kind " + Str(h.kind));

    const int64_t area = view.HeaderAreaEnd();
    const int64_t lastUsed = h.lastUsed;
    if (lastUsed < area - 1) {
        problems.Add(0, "last used position " + Str(lastUsed) + " lies inside the header area, which ends at " +
                            Str(area - 1));
        return false;
    }
    if (h.allocatedEnd < h.lastUsed)
        problems.Add(0, "allocated end " + Str(h.allocatedEnd) + " lies below the last used position " + Str(lastUsed));
    if (view.PositionSpace() < area) {
        problems.Add(0, "the file ends at position " + Str(view.PositionSpace()) + ", inside the header area");
        return false;
    }
    if (h.kind == format::kKindIndex) {
        // Index files hold nothing but whole nodes behind the header area,
        // each written in full as soon as it is appended.
        if ((lastUsed + 1 - area) % h.blockSize != 0)
            problems.Add(0, "last used position " + Str(lastUsed) + " does not end a whole block");
        if (view.PositionSpace() < lastUsed + 1)
            problems.Add(0, "the file ends at position " + Str(view.PositionSpace()) + ", before the last used position " +
                                Str(lastUsed));
    }
    return true;
}

// An extra tree's header holds -1 where the main header's values apply.
void CheckExtraHeader(const FileView& view, int tree, ProblemList& problems) {
    const FileHeader& h = view.Header(tree);
    const FileHeader& main = view.Header(0);
    const int32_t at = FileView::HeaderPosition(tree);
    if (h.kind != format::kKindIndex) problems.Add(at, "extra tree header has kind " + Str(h.kind));
    if (h.treeNumber != tree) problems.Add(at, "extra tree header carries tree number " + Str(h.treeNumber));
    if (h.extraTrees != -1) problems.Add(at, "extra tree header counts " + Str(h.extraTrees) + " extra trees, not -1");
    if (h.blockSize != main.blockSize)
        problems.Add(at, "block size " + Str(h.blockSize) + " differs from the file's " + Str(main.blockSize));
    if (h.lastUsed != -1 || h.allocatedEnd != -1 || h.mode != -1 || h.growth != 0xFFFF)
        problems.Add(at, "file-wide fields of an extra tree header are not -1");
}

// Nodes are never given back in an index file, so every block behind the
// header area belongs to one of its trees.
void CheckEveryBlockIsANode(const FileView& view, const std::set<int32_t>& nodes, ProblemList& problems) {
    const FileHeader& h = view.Header(0);
    for (int64_t p = view.HeaderAreaEnd(); p + h.blockSize - 1 <= h.lastUsed && !problems.Full(); p += h.blockSize)
        if (!nodes.count(static_cast<int32_t>(p)))
            problems.Add(static_cast<int32_t>(p), "block is a node of no tree");
}

}  // namespace

std::vector<Problem> CheckFile(const std::string& path) {
    std::string error;
    std::optional<FileView> view = FileView::Open(path, &error);
    if (!view) return {{0, error}};
    return CheckFile(*view);
}

std::vector<Problem> CheckFile(const FileView& view) {
    ProblemList problems;
    if (!CheckMainHeader(view, problems)) return problems.Take();

    const bool records = view.Header(0).kind == format::kKindRecords;
    std::set<int32_t> allNodes;
    bool allComplete = true;
    TreeWalk freeSpace;
    for (int t = 0; t < view.TreeCount(); ++t) {
        if (t > 0) CheckExtraHeader(view, t, problems);
        TreeWalk walk = TreeChecker(view, t, problems, records).Run();
        allComplete = allComplete && walk.complete;
        allNodes.insert(walk.nodes.begin(), walk.nodes.end());
        if (records) freeSpace = std::move(walk);
    }
    if (records) {
        BlockMap blocks = WalkBlocks(view, problems);
        // Matching against a tree or a chain that was not walked in full
        // would only repeat what is already reported.
        if (blocks.complete && freeSpace.complete) MatchFreeSpace(blocks, freeSpace, problems);
    } else if (allComplete) {
        CheckEveryBlockIsANode(view, allNodes, problems);
    }
    return problems.Take();
}

}  // namespace orpex::inspect

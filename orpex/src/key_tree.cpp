// B-link trees: search inside a node, descent with moves to the right,
// insertion with splits, deletion, ordered finds and the walk cursor.
//
// Every node has a high key (the largest key that may lie below it) and a
// right link, so a descent that lands too far left recovers by moving right.
// That is also what keeps a tree searchable when a split stopped half way:
// the left node already links to its new right sibling.
//
// Nodes are cached in a handful of buffers; a NodeBuffer* stays valid only
// until the next GetNode/NewNode may evict it.  The code below never uses a
// pointer across a load of another node unless the pointer's node is more
// recent than the least recently used buffer.
#include <cstring>

#include "engine.h"

namespace orpex {

namespace {

enum class Mode { Locate, NotBelow, Exact };
enum class Purpose { Insert, Delete, Find };

constexpr int kRight = -1;   // the key lies to the right of this node
constexpr int kAbsent = -2;  // the key is not in this node
constexpr int kFailed = -3;  // an internal error was reported

struct SearchResult {
    int result = kAbsent;
    int stop = 0;  // the index where the search stopped
    int cmp = 1;   // the last comparison, key against entry
};

int Compare(const FileSlot& tree, const uint8_t* a, const uint8_t* b) {
    return format::CompareKeys(a, b, tree.header.keyLength, tree.header.keyDirection);
}

SearchResult SearchInNode(FileSlot& tree, NodeBuffer& b, const uint8_t* key, Mode mode) {
    SearchResult r;
    if (tree.header.keyDirection > 1) {
        Internal(ORPEX_INTERNAL_KEY_DIRECTION);
        r.result = kFailed;
        return r;
    }
    const int count = b.header.count;
    if (b.header.leaf) {
        if (Compare(tree, key, HighKey(b)) > 0) {
            r.result = kRight;
            return r;
        }
        if (mode == Mode::NotBelow && count == 0 && b.header.right != 0) {
            r.result = kRight;
            return r;
        }
    } else if (count > 0 && Compare(tree, key, EntryKey(b, count)) > 0) {
        r.result = kRight;
        return r;
    }
    if (count == 0) return r;

    int lo = 1, hi = count;
    while (hi - lo + 1 > 3) {
        const int mid = lo + (hi - lo + 1) / 2;
        const int c = Compare(tree, key, EntryKey(b, mid));
        if (c > 0) {
            lo = mid + 1;
        } else if (c == 0) {
            r.result = r.stop = mid;
            r.cmp = 0;
            return r;
        } else {
            hi = mid;
        }
    }
    if (lo > hi) {
        Internal(ORPEX_INTERNAL_SEARCH_BOUNDS);
        r.result = kFailed;
        return r;
    }
    for (int i = lo; i <= hi; ++i) {
        r.cmp = Compare(tree, key, EntryKey(b, i));
        if (r.cmp <= 0) {
            r.stop = i;
            r.result = (mode == Mode::Exact && r.cmp < 0) ? kAbsent : i;
            return r;
        }
    }
    r.stop = count + 1;
    r.result = (mode == Mode::NotBelow && b.header.right != 0) ? kRight : kAbsent;
    return r;
}

struct Descent {
    NodeBuffer* leaf = nullptr;
    SearchResult at;  // the search at the leaf
    bool failed = false;
};

int16_t NoLeafCode(Purpose p) {
    return p == Purpose::Insert   ? ORPEX_INTERNAL_INSERT_NO_LEAF
           : p == Purpose::Delete ? ORPEX_INTERNAL_DELETE_NO_LEAF
                                  : ORPEX_INTERNAL_FIND_NO_LEAF;
}

int16_t EndsNowhereCode(Purpose p) {
    return p == Purpose::Insert   ? ORPEX_INTERNAL_INSERT_ENDS_NOWHERE
           : p == Purpose::Delete ? ORPEX_INTERNAL_DELETE_ENDS_NOWHERE
                                  : ORPEX_INTERNAL_FIND_ENDS_NOWHERE;
}

// Walks from the root to the leaf that holds (or would hold) the key and
// searches it in `leafMode`, moving right wherever the key lies beyond a
// node.  Inserts record the internal nodes passed in g.parents.
Descent Descend(FileSlot& tree, const uint8_t* key, Purpose purpose, Mode leafMode) {
    Descent d;
    g.parentCount = 0;
    int32_t pos = tree.header.root;
    int64_t visits = NodeVisitLimit(tree);
    int depth = 0;
    auto fail = [&](int16_t code) {
        if (code) Internal(code);
        d.failed = true;
        d.leaf = nullptr;
        return d;
    };
    while (true) {
        if (pos == 0) return fail(EndsNowhereCode(purpose));
        if (--visits < 0) return fail(ORPEX_INTERNAL_LINK_CYCLE);
        NodeBuffer* b = GetNode(tree, pos);
        if (!b) return fail(0);
        if (b->header.leaf) {
            const SearchResult r = SearchInNode(tree, *b, key, leafMode);
            if (r.result == kFailed) return fail(0);
            if (r.result == kRight) {
                pos = b->header.right;
                continue;
            }
            d.leaf = b;
            d.at = r;
            return d;
        }
        const SearchResult r = SearchInNode(tree, *b, key, Mode::Locate);
        if (r.result == kFailed) return fail(0);
        if (r.result == kRight) {
            pos = b->header.right;
            continue;
        }
        if (r.result == kAbsent) return fail(NoLeafCode(purpose));
        if (++depth > kMaxDepth) return fail(ORPEX_INTERNAL_LINK_CYCLE);
        if (purpose == Purpose::Insert) g.parents[static_cast<size_t>(g.parentCount++)] = b->position;
        pos = EntryPosition(*b, r.result);
    }
}

void SetCursor(FileSlot& tree, int32_t leaf, int index) { tree.cursor = {leaf, index}; }

// Copies entry i of the node to g.foundKey and returns its position.
int32_t Found(NodeBuffer& b, int i) {
    std::memcpy(g.foundKey.data(), EntryKey(b, i), static_cast<size_t>(b.keyLength));
    return EntryPosition(b, i);
}

void StoreEntry(NodeBuffer& b, int i, const uint8_t* key, int32_t pointer) {
    std::memcpy(EntryKey(b, i), key, static_cast<size_t>(b.keyLength));
    if (!b.positionInKey) SetEntryPointer(b, i, pointer);
}

uint8_t* EntryStart(NodeBuffer& b, int i) { return b.block + format::kNodeHeaderSize + (i - 1) * EntrySize(b); }

int SplitPoint(int n, int splitMode) {
    if (splitMode == 0) return n / 2;
    if (splitMode == 1) return 6 * n / 7;
    return n / 7 + 1;
}

// Puts (key, pointer) at index i of node and splits upwards as needed.
bool InsertAt(FileSlot& tree, NodeBuffer* node, int i, const uint8_t* keyIn, int32_t pointer, int splitMode) {
    uint8_t key[format::kMaxKeyLength];
    std::memcpy(key, keyIn, static_cast<size_t>(tree.header.keyLength));
    const int k = tree.header.keyLength;
    while (true) {
        if (i == 0) i = 1;
        const int n = node->header.count + 1;
        const bool leaf = node->header.leaf != 0;
        const int size = EntrySize(*node);
        if (leaf && n == node->capacity) std::memcpy(EntryKey(*node, n + 1), EntryKey(*node, n), static_cast<size_t>(k));
        std::memmove(EntryStart(*node, i + 1), EntryStart(*node, i), static_cast<size_t>((n - i) * size));
        StoreEntry(*node, i, key, pointer);
        if (n < node->capacity || (!leaf && n == node->capacity)) return WriteNode(*node, n);

        // Split: entries m+1..n move to a new right sibling.
        NodeBuffer* right = NewNode(tree);
        if (!right) return false;
        right->header.leaf = node->header.leaf;
        right->capacity = node->capacity;
        right->positionInKey = node->positionInKey;
        const int m = SplitPoint(n, splitMode);
        uint8_t separator[format::kMaxKeyLength];
        std::memcpy(separator, EntryKey(*node, m), static_cast<size_t>(k));
        std::memcpy(EntryStart(*right, 1), EntryStart(*node, m + 1), static_cast<size_t>((n - m) * size));
        if (leaf) {
            std::memcpy(EntryKey(*right, right->capacity), EntryKey(*node, n + 1), static_cast<size_t>(k));
            std::memcpy(EntryKey(*node, n), separator, static_cast<size_t>(k));
            right->header.left = node->position;
        }
        right->header.right = node->header.right;
        node->header.right = right->position;
        const int32_t leftPos = node->position;
        const int32_t rightPos = right->position;
        const int32_t neighbour = right->header.right;
        if (!WriteNode(*right, n - m) || !WriteNode(*node, m)) return false;
        if (leaf && neighbour != 0) {
            NodeBuffer* nb = GetNode(tree, neighbour);
            if (!nb) return false;
            nb->header.left = rightPos;
            if (!WriteNode(*nb, nb->header.count)) return false;
        }

        if (g.parentCount == 0) {
            NodeBuffer* root = NewNode(tree);
            if (!root) return false;
            root->header.leaf = 0;
            root->capacity = tree.header.internalCapacity;
            root->positionInKey = false;
            StoreEntry(*root, 1, separator, leftPos);
            uint8_t top[format::kMaxKeyLength];
            std::memset(top, 0xFF, sizeof top);
            StoreEntry(*root, 2, top, rightPos);
            if (!WriteNode(*root, 2)) return false;
            tree.header.root = root->position;
            return WriteHeaders(tree);
        }

        int32_t parentPos = g.parents[static_cast<size_t>(--g.parentCount)];
        int64_t visits = NodeVisitLimit(tree);
        NodeBuffer* parent;
        SearchResult r;
        while (true) {
            if (parentPos == 0) return Internal(ORPEX_INTERNAL_INSERT_ENDS_NOWHERE);
            if (--visits < 0) return Internal(ORPEX_INTERNAL_LINK_CYCLE);
            parent = GetNode(tree, parentPos);
            if (!parent) return false;
            if (parent->header.leaf) return Internal(ORPEX_INTERNAL_INSERT_NO_LEAF);
            r = SearchInNode(tree, *parent, separator, Mode::Locate);
            if (r.result == kFailed) return false;
            if (r.result != kRight) break;
            parentPos = parent->header.right;
        }
        if (r.result == kAbsent) return Internal(ORPEX_INTERNAL_INSERT_NO_LEAF);
        i = r.stop;
        pointer = EntryPosition(*parent, i);
        SetEntryPointer(*parent, i, rightPos);
        std::memcpy(key, separator, static_cast<size_t>(k));
        node = parent;
    }
}

void PrepareWorkKey(FileSlot& tree, const uint8_t* key, int32_t position) {
    const int k = tree.header.keyLength;
    std::memcpy(g.keyWork.data(), key, static_cast<size_t>(k));
    if (tree.header.PositionInKey()) format::PutBE32(g.keyWork.data() + k - 4, static_cast<uint32_t>(position));
}

bool BumpKeyCount(FileSlot& tree, int delta) {
    tree.header.keyCount += delta;
    return WriteHeaders(tree);
}

// Position results report failures as 0 as well.
int32_t InternalZero(int16_t code) {
    Internal(code);
    return 0;
}

}  // namespace

bool TreeInsert(FileSlot& tree, const uint8_t* key, int32_t position, int splitMode) {
    if (position == 0) return Fail(ORPEX_ERR_POSITION_ZERO_INSERT);
    PrepareWorkKey(tree, key, position);
    const uint8_t* work = g.keyWork.data();
    if (tree.header.root == 0) {
        NodeBuffer* leaf = NewNode(tree);
        if (!leaf) return false;
        leaf->header.leaf = 1;
        leaf->capacity = tree.header.leafCapacity;
        leaf->positionInKey = tree.header.PositionInKey();
        StoreEntry(*leaf, 1, work, position);
        std::memset(EntryKey(*leaf, leaf->capacity), 0xFF, tree.header.keyLength);
        if (!WriteNode(*leaf, 1)) return false;
        tree.header.root = leaf->position;
        if (!WriteHeaders(tree)) return false;
        return BumpKeyCount(tree, 1);
    }
    const Descent d = Descend(tree, work, Purpose::Insert, Mode::Locate);
    if (d.failed) return false;
    if (d.at.cmp == 0) return Fail(ORPEX_ERR_KEY_EXISTS);
    if (!InsertAt(tree, d.leaf, d.at.stop, work, position, splitMode)) return false;
    return BumpKeyCount(tree, 1);
}

bool TreeDelete(FileSlot& tree, const uint8_t* key, int32_t position) {
    PrepareWorkKey(tree, key, position);
    if (tree.header.root == 0) return Fail(ORPEX_ERR_KEY_NOT_FOUND);
    const Descent d = Descend(tree, g.keyWork.data(), Purpose::Delete, Mode::Locate);
    if (d.failed) return false;
    if (d.at.cmp != 0) return Fail(ORPEX_ERR_KEY_NOT_FOUND);
    NodeBuffer& leaf = *d.leaf;
    const int i = d.at.stop;
    if (EntryPosition(leaf, i) != position) return Fail(ORPEX_ERR_KEY_OTHER_POSITION);
    const int count = leaf.header.count;
    std::memmove(EntryStart(leaf, i), EntryStart(leaf, i + 1), static_cast<size_t>((count - i) * EntrySize(leaf)));
    if (!WriteNode(leaf, count - 1)) return false;
    return BumpKeyCount(tree, -1);
}

namespace {

int32_t Find(FileSlot& tree, const uint8_t* key, Mode mode) {
    if (tree.header.root == 0) {
        SetCursor(tree, 0, 0);
        return 0;
    }
    const Descent d = Descend(tree, key, Purpose::Find, mode);
    if (d.failed) return 0;
    const bool found = d.at.result > 0;
    if (mode == Mode::Exact || found)
        SetCursor(tree, d.leaf->position, d.at.stop);
    else
        SetCursor(tree, 0, 0);
    return found ? Found(*d.leaf, d.at.result) : 0;
}

}  // namespace

int32_t TreeFindExact(FileSlot& tree, const uint8_t* key) { return Find(tree, key, Mode::Exact); }

int32_t TreeFindNotBelow(FileSlot& tree, const uint8_t* key) { return Find(tree, key, Mode::NotBelow); }

int32_t TreeFindAbove(FileSlot& tree, const uint8_t* key) {
    const int32_t p = TreeFindNotBelow(tree, key);
    if (p && Compare(tree, g.foundKey.data(), key) == 0) return TreeNext(tree);
    return p;
}

int32_t TreeFirst(FileSlot& tree) {
    SetCursor(tree, 0, 0);
    int32_t pos = tree.header.root;
    if (pos == 0) return 0;
    int64_t visits = NodeVisitLimit(tree);
    while (true) {
        if (--visits < 0) return InternalZero(ORPEX_INTERNAL_LINK_CYCLE);
        NodeBuffer* b = GetNode(tree, pos);
        if (!b) return 0;
        if (b->header.leaf) {
            if (b->header.count > 0) {
                SetCursor(tree, pos, 1);
                return Found(*b, 1);
            }
            pos = b->header.right;
            if (pos == 0) return 0;
            continue;
        }
        if (b->header.count < 1) return InternalZero(ORPEX_INTERNAL_NO_CHILD_FIRST);
        pos = EntryPosition(*b, 1);
        if (pos == 0) return InternalZero(ORPEX_INTERNAL_NO_CHILD_FIRST);
    }
}

int32_t TreeLast(FileSlot& tree) {
    SetCursor(tree, 0, 0);
    int32_t pos = tree.header.root;
    if (pos == 0) return 0;
    int64_t visits = NodeVisitLimit(tree);
    while (true) {
        if (--visits < 0) return InternalZero(ORPEX_INTERNAL_LINK_CYCLE);
        NodeBuffer* b = GetNode(tree, pos);
        if (!b) return 0;
        if (b->header.leaf) {
            if (b->header.count > 0) {
                SetCursor(tree, pos, b->header.count);
                return Found(*b, b->header.count);
            }
            pos = b->header.left;
            if (pos == 0) return 0;
            continue;
        }
        if (b->header.right != 0) {
            pos = b->header.right;
            continue;
        }
        if (b->header.count < 1) return InternalZero(ORPEX_INTERNAL_NO_CHILD_LAST);
        pos = EntryPosition(*b, b->header.count);
        if (pos == 0) return InternalZero(ORPEX_INTERNAL_NO_CHILD_LAST);
    }
}

// A right neighbour holds only keys above the high key of the leaf to its
// left.  Checking that on every step to the right stops a walk whose links
// lead back to keys already walked over, which would otherwise go on and on
// one call at a time.
int32_t TreeNext(FileSlot& tree) {
    int64_t visits = NodeVisitLimit(tree);
    uint8_t bound[format::kMaxKeyLength];
    bool bounded = false;
    while (tree.cursor.leaf != 0) {
        if (--visits < 0) return InternalZero(ORPEX_INTERNAL_LINK_CYCLE);
        NodeBuffer* b = GetNode(tree, tree.cursor.leaf);
        if (!b) return 0;
        if (!b->header.leaf) return InternalZero(ORPEX_INTERNAL_NODE_COUNT);
        if (tree.cursor.index < b->header.count) {
            if (bounded && Compare(tree, EntryKey(*b, 1), bound) <= 0) return InternalZero(ORPEX_INTERNAL_LINK_CYCLE);
            ++tree.cursor.index;
            return Found(*b, tree.cursor.index);
        }
        std::memcpy(bound, HighKey(*b), static_cast<size_t>(tree.header.keyLength));
        bounded = true;
        SetCursor(tree, b->header.right, 0);
    }
    return 0;
}

int32_t TreePrevious(FileSlot& tree) {
    if (tree.cursor.leaf == 0) return 0;
    NodeBuffer* b = GetNode(tree, tree.cursor.leaf);
    if (!b) return 0;
    if (!b->header.leaf) return InternalZero(ORPEX_INTERNAL_NODE_COUNT);
    // Deletes since the cursor was set may have shortened the leaf; step
    // back from its current end rather than from a slot that is gone.
    if (tree.cursor.index > b->header.count + 1) tree.cursor.index = b->header.count + 1;
    // Mirror of the check in TreeNext: a left neighbour's high key lies
    // below every key of the leaf to its right.
    int64_t visits = NodeVisitLimit(tree);
    uint8_t bound[format::kMaxKeyLength];
    bool bounded = false;
    while (tree.cursor.index <= 1) {
        if (--visits < 0) return InternalZero(ORPEX_INTERNAL_LINK_CYCLE);
        const int32_t left = b->header.left;
        if (left == 0) return 0;
        const int32_t from = b->position;
        if (b->header.count > 0) {
            std::memcpy(bound, EntryKey(*b, 1), static_cast<size_t>(tree.header.keyLength));
            bounded = true;
        }
        b = GetNode(tree, left);
        if (!b) return 0;
        if (!b->header.leaf) return InternalZero(ORPEX_INTERNAL_NODE_COUNT);
        if (b->header.right != from) {
            Fail(ORPEX_ERR_LEAF_CHAIN_BROKEN);
            return 0;
        }
        if (bounded && Compare(tree, HighKey(*b), bound) >= 0) return InternalZero(ORPEX_INTERNAL_LINK_CYCLE);
        SetCursor(tree, left, b->header.count);
        if (b->header.count != 0) return Found(*b, b->header.count);
    }
    --tree.cursor.index;
    return Found(*b, tree.cursor.index);
}

}  // namespace orpex

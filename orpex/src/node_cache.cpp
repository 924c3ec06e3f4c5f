// The node cache: a few block-sized buffers, least recently used replaced,
// keyed by (position, owning tree).  Every change is written through at
// once, so the cache never holds anything the file lacks once an operation
// has finished.
#include <cstring>

#include "engine.h"

namespace orpex {

namespace {

// The counter is shared by every buffer, so a larger stamp means a later use, whichever tree the
// buffer serves.
void StampBuffer(NodeBuffer& b) { b.stamp = ++g.bufferCounter; }

// The least recently used buffer; free ones (stamp 0) first, and on equal
// stamps the last in the table.
NodeBuffer* Victim() {
    NodeBuffer* v = nullptr;
    for (NodeBuffer& b : g.buffers)
        if (!v || b.stamp <= v->stamp) v = &b;
    return v;
}

// The owner is checked before it indexes g.slots, and the tree numbers must agree, so a node
// cannot land in a slot that now stands for another tree. A failed transfer leaves the buffer
// marked modified.
bool WriteBack(NodeBuffer& b) {
    if (b.owner < 0 || b.owner >= g.slotCount) return Internal(ORPEX_INTERNAL_WRITE_TREE_MISMATCH);
    FileSlot& tree = g.slots[b.owner];
    if (tree.header.treeNumber != b.header.tree) return Internal(ORPEX_INTERNAL_WRITE_TREE_MISMATCH);
    // Callers change the decoded header only, so the block's header bytes are stale until this
    // point.
    b.header.Encode(b.block);
    if (!TransferOut(tree, b.position, b.block, MainSlot(tree).header.blockSize)) return false;
    b.modified = false;
    return true;
}

// Hands out the buffer with owner -1, so GetNode's lookup cannot match it until the caller has
// filled it in. If the old contents cannot be written back, the result is null and the victim
// keeps its owner.
NodeBuffer* TakeBuffer() {
    NodeBuffer* v = Victim();
    if (v->owner >= 0 && v->modified && !WriteBack(*v)) return nullptr;
    v->owner = -1;
    v->modified = false;
    return v;
}

int32_t NodeAreaStart(FileSlot& tree) {
    FileSlot& main = MainSlot(tree);
    const int32_t end = HeaderAreaEnd(main);
    return main.header.kind == format::kKindRecords ? end + format::kRecordHeaderSize : end;
}

}  // namespace

// An upper bound for loops that follow node pointers, so that a cycle in a damaged file can be
// noticed. With lastUsed 10240 and blocks of 1024 it gives 12; the max keeps a block size of 0
// from dividing by zero.
int64_t NodeVisitLimit(FileSlot& tree) {
    const FileSlot& main = MainSlot(tree);
    return int64_t{main.header.lastUsed} / std::max<int>(1, main.header.blockSize) + 2;
}

int EntrySize(const NodeBuffer& b) { return b.positionInKey ? b.keyLength : b.keyLength + 4; }

// Entries count from 1, and i is not checked. With 10-byte keys and separate pointers an entry
// takes 14 bytes, so entry 3 starts 28 bytes behind the node header and its key 32 bytes behind
// it.
uint8_t* EntryKey(NodeBuffer& b, int i) {
    const int base = format::kNodeHeaderSize + (i - 1) * EntrySize(b);
    return b.block + base + (b.positionInKey ? 0 : 4);
}

int32_t EntryPosition(NodeBuffer& b, int i) {
    if (b.positionInKey) return static_cast<int32_t>(format::GetBE32(EntryKey(b, i) + b.keyLength - 4));
    return static_cast<int32_t>(format::Get32(b.block + format::kNodeHeaderSize + (i - 1) * EntrySize(b)));
}

void SetEntryPointer(NodeBuffer& b, int i, int32_t position) {
    if (b.positionInKey) {
        // Such an entry has no pointer field; storing one would overwrite the start of its key.
        Internal(ORPEX_INTERNAL_CHILD_OF_LEAF);
        return;
    }
    format::Put32(b.block + format::kNodeHeaderSize + (i - 1) * EntrySize(b), static_cast<uint32_t>(position));
}

// A leaf keeps its high key in the fixed last slot, which is why GetNode accepts at most
// leafCapacity - 1 entries there. An internal node uses its last entry, so its count must be at
// least 1.
uint8_t* HighKey(NodeBuffer& b) { return EntryKey(b, b.header.leaf ? b.capacity : b.header.count); }

// The returned pointer holds only until a later GetNode or NewNode reuses the buffer.
NodeBuffer* GetNode(FileSlot& tree, int32_t position) {
    for (NodeBuffer& b : g.buffers) {
        if (b.owner == tree.handle && b.position == position) {
            StampBuffer(b);
            return &b;
        }
    }
    FileSlot& main = MainSlot(tree);
    const int blockSize = main.header.blockSize;
    if (position < NodeAreaStart(tree) || !InsideFile(tree, position, blockSize)) {
        Internal(ORPEX_INTERNAL_NODE_POSITION);
        return nullptr;
    }
    NodeBuffer* b = TakeBuffer();
    if (!b) return nullptr;
    if (!TransferIn(tree, position, b->block, static_cast<uint32_t>(blockSize))) return nullptr;
    b->header.Decode(b->block);
    if (b->header.tree != tree.header.treeNumber) {
        Internal(ORPEX_INTERNAL_LOAD_TREE_MISMATCH);
        return nullptr;
    }
    const format::FileHeader& th = tree.header;
    const bool leaf = b->header.leaf == 1;
    const int limit = leaf ? th.leafCapacity - 1 : th.internalCapacity;
    if (b->header.leaf > 1 || b->header.count < 0 || b->header.count > limit) {
        Internal(ORPEX_INTERNAL_NODE_COUNT);
        return nullptr;
    }
    // Ownership is set only after all checks, so a rejected block is never found as a cached node.
    b->position = position;
    b->owner = tree.handle;
    b->keyLength = th.keyLength;
    b->capacity = leaf ? th.leafCapacity : th.internalCapacity;
    b->positionInKey = leaf && th.PositionInKey();
    b->modified = false;
    StampBuffer(*b);
    return b;
}

NodeBuffer* NewNode(FileSlot& tree) {
    FileSlot& main = MainSlot(tree);
    const int blockSize = main.header.blockSize;
    int32_t position;
    if (main.header.kind == format::kKindRecords) {
        const int32_t q = Append(tree, blockSize + format::kRecordHeaderSize);
        if (!q) return nullptr;
        uint8_t raw[format::kRecordHeaderSize];
        const auto size = static_cast<uint16_t>(blockSize);
        // ReadBlockHeader expects a known marker behind each block, so nodes in a record file
        // carry a record header too.
        format::RecordHeader{format::kMarkerNode, size, size}.Encode(raw);
        if (!TransferOut(tree, q, raw, sizeof raw)) return nullptr;
        position = q + format::kRecordHeaderSize;
    } else {
        position = Append(tree, blockSize);
        if (!position) return nullptr;
    }
    if (!WriteHeaders(tree)) return nullptr;
    NodeBuffer* b = TakeBuffer();
    if (!b) return nullptr;
    std::memset(b->block, 0, static_cast<size_t>(g.blockSize) + kSpareEntryBytes);
    b->position = position;
    b->owner = tree.handle;
    b->keyLength = tree.header.keyLength;
    b->header = {};
    b->header.tree = static_cast<uint8_t>(tree.header.treeNumber);
    // The new node's contents are not in the file yet; WriteNode, or TakeBuffer on reuse, puts
    // them there.
    b->modified = true;
    StampBuffer(*b);
    return b;
}

bool WriteNode(NodeBuffer& b, int count) {
    if (count < 0) return Internal(ORPEX_INTERNAL_NEGATIVE_COUNT_WRITE);
    StampBuffer(b);
    b.modified = true;
    b.header.count = static_cast<int16_t>(count);
    return WriteBack(b);
}

// Drops the buffers without writing them. A file's trees have consecutive handles: main handle 3
// with two trees covers owners 3 and 4.
void FreeBuffersOf(const FileSlot& main) {
    const int trees = TreeCount(main);
    for (NodeBuffer& b : g.buffers) {
        if (b.owner >= main.handle && b.owner < main.handle + trees) {
            b.owner = -1;
            b.modified = false;
            b.stamp = 0;
        }
    }
}

bool AnyModifiedBufferOf(const FileSlot& main) {
    const int trees = TreeCount(main);
    for (const NodeBuffer& b : g.buffers)
        if (b.owner >= main.handle && b.owner < main.handle + trees && b.modified) return true;
    return false;
}

}  // namespace orpex

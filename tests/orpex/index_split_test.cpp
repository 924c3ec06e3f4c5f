// Node splits of the reader's index (key length 29, positions beside the
// keys, 1024-byte blocks: 30 slots per leaf, 30 entries per internal node),
// checked on the nodes as they lie on disk.
#include <algorithm>
#include <cstdio>
#include <random>

#include "orpex_test_support.h"

namespace orpex_test {
namespace {

const std::string kTopKey = Repeat('\xFF', kIndexKeyLength);

std::string NumberedKey(const char* prefix, int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%04d", prefix, i);
    return text;
}

struct LeafSplitCase {
    int16_t splitMode;
    int leftCount;
};

void PrintTo(const LeafSplitCase& c, std::ostream* os) { *os << "mode " << c.splitMode; }

class LeafSplitTest : public EngineTest, public testing::WithParamInterface<LeafSplitCase> {};

TEST_P(LeafSplitTest, ThirtiethKeySplitsTheLeaf) {
    const LeafSplitCase c = GetParam();
    std::string path = PathFor("idx");
    int16_t h = CreateIndex(path);
    std::vector<int> order(30);
    for (int i = 0; i < 30; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(1234));

    for (size_t n = 0; n < 29; ++n) ASSERT_EQ(Insert(h, NumberedKey("K", order[n]), 500 + order[n], c.splitMode), 0);
    fmt::FileHeader hdr = ReadHeader(path);
    ASSERT_EQ(hdr.root, 1024);
    EXPECT_EQ(ReadNode(path, 1024).header.count, 29);
    ASSERT_EQ(Insert(h, NumberedKey("K", order[29]), 500 + order[29], c.splitMode), 0);

    hdr = ReadHeader(path);
    EXPECT_EQ(hdr.keyCount, 30);
    RawNode left = ReadNode(path, 1024);
    ASSERT_NE(hdr.root, 1024);
    RawNode root = ReadNode(path, hdr.root);
    EXPECT_EQ(root.header.leaf, 0);
    ASSERT_EQ(root.header.count, 2);
    EXPECT_EQ(EntryPointer(root, 1, hdr), 1024);
    const int32_t right_at = EntryPointer(root, 2, hdr);
    RawNode right = ReadNode(path, right_at);
    const std::string separator = PrepareKey(NumberedKey("K", c.leftCount - 1), kIndexKeyLength);
    EXPECT_EQ(Hex(EntryKey(root, 1, hdr)), Hex(separator));
    EXPECT_EQ(Hex(EntryKey(root, 2, hdr)), Hex(kTopKey));

    EXPECT_EQ(left.header.leaf, 1);
    EXPECT_EQ(right.header.leaf, 1);
    EXPECT_EQ(left.header.count, c.leftCount);
    EXPECT_EQ(right.header.count, 30 - c.leftCount);
    EXPECT_EQ(left.header.right, right_at);
    EXPECT_EQ(left.header.left, 0);
    EXPECT_EQ(right.header.left, 1024);
    EXPECT_EQ(right.header.right, 0);
    EXPECT_EQ(Hex(EntryKey(left, 30, hdr)), Hex(separator)) << "left high key";
    EXPECT_EQ(Hex(EntryKey(right, 30, hdr)), Hex(kTopKey)) << "right high key";
    for (int i = 0; i < 30; ++i) {
        const RawNode& node = i < c.leftCount ? left : right;
        const int entry = i < c.leftCount ? i + 1 : i - c.leftCount + 1;
        EXPECT_EQ(EntryKey(node, entry, hdr), PrepareKey(NumberedKey("K", i), kIndexKeyLength)) << i;
        EXPECT_EQ(EntryPointer(node, entry, hdr), 500 + i) << i;
        EXPECT_EQ(FindExact(h, NumberedKey("K", i), kIndexKeyLength).position, 500 + i);
    }
}

INSTANTIATE_TEST_SUITE_P(SplitModes, LeafSplitTest,
                         testing::Values(LeafSplitCase{0, 15}, LeafSplitCase{1, 25}, LeafSplitCase{2, 5},
                                         LeafSplitCase{7, 5}, LeafSplitCase{-1, 5}));

// Keys in ascending order fill the rightmost leaf again and again, adding one
// separator to the root per split, until the root itself splits.
TEST_F(EngineTest, InternalNodeSplitsOnItsThirtyFirstEntry) {
    std::string path = PathFor("idx");
    int16_t h = CreateIndex(path);
    int32_t first_root = 0;
    int previous_count = 0;
    int inserted = 0;
    for (; inserted < 2000; ++inserted) {
        ASSERT_EQ(Insert(h, NumberedKey("N", inserted), 10 + inserted), 0);
        fmt::FileHeader hdr = ReadHeader(path);
        RawNode root = ReadNode(path, hdr.root);
        if (root.header.leaf != 0) continue;
        if (first_root == 0) first_root = hdr.root;
        if (hdr.root == first_root) {
            ASSERT_LE(root.header.count, 30);
            previous_count = root.header.count;
            continue;
        }
        // The old root split: 15 entries stay, 16 move to its new neighbour.
        EXPECT_EQ(previous_count, 30);
        RawNode left = ReadNode(path, first_root);
        ASSERT_EQ(root.header.count, 2);
        EXPECT_EQ(EntryPointer(root, 1, hdr), first_root);
        RawNode right = ReadNode(path, EntryPointer(root, 2, hdr));
        EXPECT_EQ(left.header.leaf, 0);
        EXPECT_EQ(right.header.leaf, 0);
        EXPECT_EQ(left.header.count, 15);
        EXPECT_EQ(right.header.count, 16);
        EXPECT_EQ(left.header.right, right.position);
        EXPECT_EQ(left.header.left, 0);
        EXPECT_EQ(right.header.left, 0);
        EXPECT_EQ(right.header.right, 0);
        EXPECT_EQ(Hex(EntryKey(root, 1, hdr)), Hex(EntryKey(left, 15, hdr)));
        EXPECT_EQ(Hex(EntryKey(root, 2, hdr)), Hex(kTopKey));
        EXPECT_EQ(Hex(EntryKey(right, 16, hdr)), Hex(kTopKey));
        break;
    }
    ASSERT_LT(inserted, 2000) << "the root never split";
    ++inserted;
    EXPECT_EQ(ReadHeader(path).keyCount, inserted);
    int walked = 0;
    for (Found f = First(h, kIndexKeyLength); f.position != 0 && walked <= inserted; f = Next(h, kIndexKeyLength)) {
        EXPECT_EQ(f.position, 10 + walked);
        ++walked;
    }
    EXPECT_EQ(walked, inserted);
}

// A leaf split that leaves a right neighbour behind the new node relinks
// that neighbour's left link.
TEST_F(EngineTest, SplitRelinksTheRightNeighbour) {
    std::string path = PathFor("idx");
    int16_t h = CreateIndex(path);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Insert(h, NumberedKey("K", i * 10), 1 + i), 0);
    // Now two leaves of 15; fill the left one until it splits again.
    for (int i = 0; i < 15; ++i) ASSERT_EQ(Insert(h, NumberedKey("K", i < 14 ? i * 10 + 1 : 2), 100 + i), 0);
    fmt::FileHeader hdr = ReadHeader(path);
    std::vector<RawNode> leaves = Leaves(path, hdr);
    ASSERT_EQ(leaves.size(), 3u);
    EXPECT_EQ(leaves[0].header.left, 0);
    for (size_t i = 1; i < leaves.size(); ++i) {
        EXPECT_EQ(leaves[i].header.left, leaves[i - 1].position) << "leaf " << i;
        EXPECT_EQ(leaves[i - 1].header.right, leaves[i].position) << "leaf " << i - 1;
    }
    int previous = 0;
    for (Found f = Last(h, kIndexKeyLength); f.position != 0 && previous < 100; f = Previous(h, kIndexKeyLength))
        ++previous;
    EXPECT_EQ(previous, 45);
}

// A split whose separator never reached the parent (the parent still names
// the left leaf for the whole range) keeps every key reachable through the
// right links, and later splits in that range repair the parent's view.
TEST_F(EngineTest, HalfFinishedSplitStaysSearchable) {
    std::string path = PathFor("idx");
    int16_t h = CreateIndex(path);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(Insert(h, NumberedKey("K", i * 10), 1 + i), 0);
    Close(h);
    fmt::FileHeader hdr = ReadHeader(path);
    RawNode root = ReadNode(path, hdr.root);
    ASSERT_EQ(root.header.leaf, 0);
    ASSERT_GE(root.header.count, 3);
    // Drop entry 1 and let entry 2 name entry 1's leaf.
    const int32_t first_leaf = EntryPointer(root, 1, hdr);
    const size_t entry = static_cast<size_t>(hdr.InternalEntrySize());
    root.bytes.erase(root.bytes.begin() + fmt::kNodeHeaderSize,
                     root.bytes.begin() + fmt::kNodeHeaderSize + static_cast<std::ptrdiff_t>(entry));
    root.bytes.resize(static_cast<size_t>(hdr.blockSize), 0);
    root.header.count = static_cast<int16_t>(root.header.count - 1);
    SetEntryPointer(root, 1, hdr, first_leaf);
    WriteNode(path, root);

    h = Open(path);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(FindExact(h, NumberedKey("K", i * 10), kIndexKeyLength).position, 1 + i) << i;
    // Fill the range the parent no longer separates until it splits again.
    for (int i = 0; i < 60; ++i) ASSERT_EQ(Insert(h, NumberedKey("K", i * 10 + 5), 100 + i), 0) << i;
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(FindExact(h, NumberedKey("K", i * 10), kIndexKeyLength).position, 1 + i) << i;
        EXPECT_EQ(FindExact(h, NumberedKey("K", i * 10 + 5), kIndexKeyLength).position, 100 + i) << i;
        EXPECT_EQ(FindNotBelow(h, NumberedKey("K", i * 10 + 1), kIndexKeyLength).position, 100 + i) << i;
    }
    EXPECT_EQ(Delete(h, NumberedKey("K", 145), 114), 0);
    EXPECT_EQ(FindExact(h, NumberedKey("K", 145), kIndexKeyLength).position, 0);
    int walked = 0;
    for (Found f = First(h, kIndexKeyLength); f.position != 0 && walked < 500; f = Next(h, kIndexKeyLength)) ++walked;
    EXPECT_EQ(walked, 119);
}

}  // namespace
}  // namespace orpex_test

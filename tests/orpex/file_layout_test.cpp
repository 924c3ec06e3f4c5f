// How new files look on disk, how every transfer is scrambled, and how files
// grow at their end.
#include "orpex_test_support.h"

namespace orpex_test {
namespace {

class FileLayoutTest : public EngineTest {};

// Expected geometry for one block size. The key length is 6 in each case, and the capacities agree
// with 10 bytes per internal entry (the key plus 4 bytes) and 6 per leaf entry: in a 1024-byte
// block, 101 * 10 = 1010 and 168 * 6 = 1008.
struct RecordFileCase {
    int16_t blockUnits;
    uint16_t internalCapacity;
    uint16_t leafCapacity;
};

void PrintTo(const RecordFileCase& c, std::ostream* os) { *os << "units " << c.blockUnits; }

class NewRecordFileTest : public FileLayoutTest, public testing::WithParamInterface<RecordFileCase> {};

TEST_P(NewRecordFileTest, HeaderAndSizeFollowTheBlockSize) {
    const RecordFileCase c = GetParam();
    CloseAll();
    InitEngine(kReaderBuffers, kReaderSlots, c.blockUnits);
    const int32_t bs = c.blockUnits * 128;
    std::string path = PathFor("dat");
    int16_t h = CreateRecords(path, 50, 0, 6);
    ASSERT_EQ(h, 0);

    EXPECT_EQ(FileSize(path), fmt::kPrefixSize + bs);
    fmt::FileHeader hdr = ReadHeader(path);
    EXPECT_EQ(hdr.version, 81);
    EXPECT_EQ(hdr.blockSize, bs);
    EXPECT_EQ(hdr.splitThreshold, 50);
    EXPECT_EQ(hdr.growth, 0);
    EXPECT_EQ(hdr.mode, 6);
    EXPECT_EQ(hdr.kind, fmt::kKindRecords);
    EXPECT_EQ(hdr.status, 0);
    EXPECT_EQ(hdr.keyDirection, 0);
    // The caller passes neither the leaf layout nor the key length; a record file gets both fixed.
    // The 6 in the CreateRecords call is the mode and only happens to equal the key length.
    EXPECT_EQ(hdr.leafLayout, 1);
    EXPECT_EQ(hdr.keyLength, 6);
    EXPECT_EQ(hdr.internalCapacity, c.internalCapacity);
    EXPECT_EQ(hdr.leafCapacity, c.leafCapacity);
    // Both ends are the offset of the last byte, not a length, and they count from behind the
    // prefix. A 1024-byte header block therefore ends at 1023.
    EXPECT_EQ(hdr.lastUsed, bs - 1);
    EXPECT_EQ(hdr.allocatedEnd, bs - 1);
    EXPECT_EQ(hdr.root, 0);
    EXPECT_EQ(hdr.keyCount, 0);
    EXPECT_EQ(hdr.extraTrees, 0);
    EXPECT_EQ(hdr.treeNumber, 0);
    // Unused bytes are zero: encoding the decoded fields gives the stored bytes.
    std::vector<uint8_t> stored = ReadHeaderBytes(path);
    std::vector<uint8_t> encoded(fmt::kHeaderSize);
    hdr.Encode(encoded.data());
    EXPECT_EQ(stored, encoded);
    // The prefix is 128 zero bytes, scrambled.
    auto prefix = ReadRaw(path, -fmt::kPrefixSize, fmt::kPrefixSize);
    ASSERT_TRUE(prefix.has_value());
    EXPECT_EQ(*prefix, std::vector<uint8_t>(fmt::kPrefixSize, 0));
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, NewRecordFileTest,
                         testing::Values(RecordFileCase{8, 101, 168}, RecordFileCase{4, 50, 83},
                                         RecordFileCase{16, 203, 339}, RecordFileCase{1, 11, 19}));

// Expected capacities for a key length and a leaf layout. They agree with internal entries of key
// length plus 4 bytes in both layouts. Layout 0 leaves use the same size, so the two capacities
// are equal; layout 1 leaves use the key length alone and hold more. With 29-byte keys in 1024
// bytes that is 30 * 33 = 990 against 34 * 29 = 986.
struct IndexFileCase {
    int16_t blockUnits;
    int16_t keyLength;
    int16_t layout;
    uint16_t internalCapacity;
    uint16_t leafCapacity;
};

void PrintTo(const IndexFileCase& c, std::ostream* os) {
    *os << "units " << c.blockUnits << " key " << c.keyLength << " layout " << c.layout;
}

class NewIndexFileTest : public FileLayoutTest, public testing::WithParamInterface<IndexFileCase> {};

TEST_P(NewIndexFileTest, HeaderAndFirstNodeFollowTheKeyLength) {
    const IndexFileCase c = GetParam();
    CloseAll();
    InitEngine(kReaderBuffers, kReaderSlots, c.blockUnits);
    const int32_t bs = c.blockUnits * 128;
    std::string path = PathFor("idx");
    int16_t h = CreateIndex(path, c.keyLength, c.layout, 200, 2);
    ASSERT_EQ(h, 0);

    EXPECT_EQ(FileSize(path), fmt::kPrefixSize + bs);
    fmt::FileHeader hdr = ReadHeader(path);
    EXPECT_EQ(hdr.version, 81);
    EXPECT_EQ(hdr.blockSize, bs);
    EXPECT_EQ(hdr.growth, 200);
    EXPECT_EQ(hdr.mode, 2);
    EXPECT_EQ(hdr.kind, fmt::kKindIndex);
    EXPECT_EQ(hdr.keyDirection, 0);
    EXPECT_EQ(hdr.leafLayout, c.layout);
    EXPECT_EQ(hdr.keyLength, c.keyLength);
    EXPECT_EQ(hdr.internalCapacity, c.internalCapacity);
    EXPECT_EQ(hdr.leafCapacity, c.leafCapacity);
    EXPECT_EQ(hdr.lastUsed, bs - 1);
    EXPECT_EQ(hdr.allocatedEnd, bs - 1);
    EXPECT_EQ(hdr.root, 0);
    EXPECT_EQ(hdr.extraTrees, 0);
    std::vector<uint8_t> stored = ReadHeaderBytes(path);
    std::vector<uint8_t> encoded(fmt::kHeaderSize);
    hdr.Encode(encoded.data());
    EXPECT_EQ(stored, encoded);

    // The first key makes the first node, right behind the header area.
    ASSERT_EQ(Insert(h, "first", 4242, 0, c.keyLength), 0);
    // The header is read from disk while the file is still open, so the insert itself must have
    // stored the new root and count, without waiting for a close.
    hdr = ReadHeader(path);
    EXPECT_EQ(hdr.root, bs);
    EXPECT_EQ(hdr.keyCount, 1);
    // A whole block is added although the growth is only 200, because a node fills a block. With
    // 1024-byte blocks the node covers 1024 to 2047 and the file is 128 + 2048 = 2176 bytes long.
    EXPECT_EQ(hdr.lastUsed, 2 * bs - 1);
    EXPECT_EQ(FileSize(path), fmt::kPrefixSize + 2 * bs);
    RawNode leaf = ReadNode(path, bs, bs);
    EXPECT_EQ(leaf.header.leaf, 1);
    EXPECT_EQ(leaf.header.count, 1);
    EXPECT_EQ(leaf.header.right, 0);
    EXPECT_EQ(leaf.header.left, 0);
    EXPECT_EQ(leaf.header.tree, 0);
    std::string key = PrepareKey("first", c.keyLength);
    // Layout 1 carries the record position inside the stored key, so the expected key must get it
    // before the comparison.
    if (c.layout == 1) key = WithPosition(key, 4242);
    EXPECT_EQ(Hex(EntryKey(leaf, 1, hdr)), Hex(key));
    EXPECT_EQ(EntryPointer(leaf, 1, hdr), 4242);
    // Entry numbers start at 1, so leafCapacity names the last slot. With one key stored that slot
    // is unused, and its key bytes must all be 0xFF.
    EXPECT_EQ(Hex(EntryKey(leaf, hdr.leafCapacity, hdr)), Hex(Repeat('\xFF', static_cast<size_t>(c.keyLength))));
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, NewIndexFileTest,
                         testing::Values(IndexFileCase{8, 29, 0, 30, 30}, IndexFileCase{8, 29, 1, 30, 34},
                                         IndexFileCase{8, 64, 0, 14, 14}, IndexFileCase{8, 8, 1, 84, 126},
                                         IndexFileCase{4, 29, 0, 15, 15}, IndexFileCase{2, 64, 0, 3, 3},
                                         IndexFileCase{8, 5, 0, 112, 112}));

struct CreateRefusal {
    int16_t blockUnits;
    int16_t keyLength;
    int16_t code;
};

void PrintTo(const CreateRefusal& c, std::ostream* os) { *os << "units " << c.blockUnits << " key " << c.keyLength; }

class IndexCreateRefusalTest : public FileLayoutTest, public testing::WithParamInterface<CreateRefusal> {};

// Too small an internal node is reported before too long a key.
TEST_P(IndexCreateRefusalTest, RefusesGeometryThatCannotWork) {
    const CreateRefusal c = GetParam();
    CloseAll();
    InitEngine(kReaderBuffers, kReaderSlots, c.blockUnits);
    std::string path = PathFor("idx");
    // Code 20 stands for too few entries in an internal node, 45 for a key longer than 64 bytes.
    // Key length 65 at 1 unit breaks both rules and gives 20, which fixes the order of the checks.
    EXPECT_EQ(CodeOf(FN01_01(1, path.c_str(), c.keyLength, 0, 0, 200, 2)), c.code);
    // The handle number is free again.
    int16_t h = CreateRecords(PathFor("dat"));
    EXPECT_EQ(h, 0);
}

// At 1 unit a 40-byte key makes 44-byte entries, of which only two fit into 128 bytes, and that is
// refused. The suite above accepts a block with room for three.
INSTANTIATE_TEST_SUITE_P(Geometry, IndexCreateRefusalTest,
                         testing::Values(CreateRefusal{1, 64, 20}, CreateRefusal{1, 65, 20}, CreateRefusal{8, 65, 45},
                                         CreateRefusal{1, 40, 20}));

TEST_F(FileLayoutTest, FirstRecordLiesBehindTheHeaderBlock) {
    std::string path = PathFor("dat");
    int16_t h = CreateRecords(path);
    Allocated a = Allocate(h, 100);
    ASSERT_EQ(a.error, 0);
    // A position names the data of a record, not its 6-byte header. The header block ends at 1023,
    // the record header takes 1024 to 1029, and the data starts at 1030.
    EXPECT_EQ(a.position, 1030);
    fmt::RecordHeader rh = ReadRecordHeader(path, a.position);
    EXPECT_EQ(rh.marker, fmt::kMarkerUsed);
    EXPECT_EQ(rh.capacity, 100);
    EXPECT_EQ(rh.used, 0);

    std::vector<uint8_t> data = Pattern(100, 1);
    ASSERT_EQ(WriteRecord(h, a.position, data), 0);
    EXPECT_EQ(FileSize(path), 128 + 1024 + 6 + 100);
    fmt::FileHeader hdr = ReadHeader(path);
    EXPECT_EQ(hdr.lastUsed, 1024 + 106 - 1);
    EXPECT_EQ(hdr.allocatedEnd, hdr.lastUsed);
    rh = ReadRecordHeader(path, a.position);
    EXPECT_EQ(rh.marker, fmt::kMarkerUsed);
    EXPECT_EQ(rh.capacity, 100);
    EXPECT_EQ(rh.used, 100);

    // The data on disk is the scrambled record, read back by the same grid.
    std::vector<uint8_t> file = ReadFileBytes(path);
    // Scramble works in place, so it runs on a copy and data stays plain for the comparisons
    // below. It starts at the first byte of the record, not at the start of the file.
    std::vector<uint8_t> expected = data;
    fmt::Scramble(expected.data(), expected.size());
    ASSERT_EQ(file.size(), 128u + 1130u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 128 + 1030, file.end()), expected);
    EXPECT_NE(std::vector<uint8_t>(file.begin() + 128 + 1030, file.end()), data);

    Allocated b = Allocate(h, 10);
    EXPECT_EQ(b.position, 1030 + 100 + 6);
}

// Records of any length come back as written; odd ones leave the bytes
// behind them alone, and records at odd positions work like the rest.
TEST_F(FileLayoutTest, OddLengthRecordsRoundTrip) {
    std::string path = PathFor("dat");
    int16_t h = CreateRecords(path);
    std::vector<int32_t> positions;
    std::vector<std::vector<uint8_t>> records;
    // Each block takes its length plus 6 bytes of header, so the positions are 1030, 1037, 1050,
    // 1089, 1097 and 2126. Three of them are odd.
    for (uint32_t length : {1u, 7u, 33u, 2u, 1023u, 5u}) {
        Allocated a = Allocate(h, length);
        ASSERT_EQ(a.error, 0);
        records.push_back(Pattern(length, length));
        positions.push_back(a.position);
        ASSERT_EQ(WriteRecord(h, a.position, records.back()), 0) << "length " << length;
    }
    EXPECT_EQ(positions[1], 1030 + 1 + 6);  // odd position
    // Reading starts only after the last write, so a write that ran past its odd length would show
    // up here. The header of the next record lies directly behind the data, which is why the
    // marker is checked as well.
    for (size_t i = 0; i < records.size(); ++i) {
        ReadResult r = ReadRecord(h, positions[i], static_cast<uint32_t>(records[i].size()));
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.bytes, records[i]) << "record " << i;
        auto raw = ReadRaw(path, positions[i], records[i].size());
        ASSERT_TRUE(raw.has_value());
        EXPECT_EQ(*raw, records[i]);
        EXPECT_EQ(ReadRecordHeader(path, positions[i]).marker, fmt::kMarkerUsed);
    }

    // Rewriting 20 bytes with 7 keeps the block and leaves bytes 7 to 19 as
    // they lay on disk.
    Allocated a = Allocate(h, 20);
    ASSERT_EQ(WriteRecord(h, a.position, Pattern(20, 99)), 0);
    // The snapshot must be taken between the two writes: it holds the stored form of the 20-byte
    // record, whose tail the shorter write has to leave alone.
    std::vector<uint8_t> before = ReadFileBytes(path);
    std::vector<uint8_t> shorter = Pattern(7, 5);
    ASSERT_EQ(WriteRecord(h, a.position, shorter), 0);
    std::vector<uint8_t> after = ReadFileBytes(path);
    ASSERT_EQ(before.size(), after.size());
    const size_t at = static_cast<size_t>(a.position) + 128;
    EXPECT_EQ(std::vector<uint8_t>(before.begin() + static_cast<std::ptrdiff_t>(at + 7),
                                   before.begin() + static_cast<std::ptrdiff_t>(at + 20)),
              std::vector<uint8_t>(after.begin() + static_cast<std::ptrdiff_t>(at + 7),
                                   after.begin() + static_cast<std::ptrdiff_t>(at + 20)));
    ReadResult r = ReadRecord(h, a.position, 7);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.bytes, shorter);
    // Capacity describes the block and stays 20; used follows the last write and drops to 7.
    EXPECT_EQ(ReadRecordHeader(path, a.position).capacity, 20);
    EXPECT_EQ(ReadRecordHeader(path, a.position).used, 7);
}

struct GrowthCase {
    bool index;
    int16_t growth;
    int32_t allocatedEnd;  // after the first append behind the header block
    bool flushes;          // the append extends the file and reopens it
};

void PrintTo(const GrowthCase& c, std::ostream* os) { *os << (c.index ? "index" : "records") << " growth " << c.growth; }

class GrowthTest : public FileLayoutTest, public testing::WithParamInterface<GrowthCase> {};

TEST_P(GrowthTest, FirstAppendGrowsByTheIncrement) {
    const GrowthCase c = GetParam();
    RecordingFileApi::Install();
    std::string path = PathFor(c.index ? "idx" : "dat");
    int16_t h = c.index ? CreateIndex(path, kIndexKeyLength, 0, c.growth, 2) : CreateRecords(path, 50, c.growth, 6);
    ASSERT_EQ(h, 0);
    RecordingFileApi::ClearLog();
    if (c.index) {
        ASSERT_EQ(Insert(h, "key", 77), 0);
    } else {
        Allocated a = Allocate(h, 100);
        ASSERT_EQ(a.error, 0);
        ASSERT_EQ(a.position, 1030);
    }
    fmt::FileHeader hdr = ReadHeader(path);
    EXPECT_EQ(hdr.allocatedEnd, c.allocatedEnd);
    EXPECT_EQ(hdr.lastUsed, c.index ? 2047 : 1129);
    // An append that extends the file by the increment closes the system file once and opens it
    // again. One that takes just the space it needs does neither.
    EXPECT_EQ(RecordingFileApi::Count(FileCall::kClose), c.flushes ? 1 : 0);
    EXPECT_EQ(RecordingFileApi::Count(FileCall::kOpen), c.flushes ? 1 : 0);
    if (c.flushes) {
        EXPECT_EQ(FileSize(path), 128 + c.allocatedEnd + 1);
        // The last byte of the added space reads as 0xFF, and the file reaches exactly to it: 128
        // + 4095 + 1 = 4224 bytes.
        auto mark = ReadRaw(path, c.allocatedEnd, 1);
        ASSERT_TRUE(mark.has_value());
        EXPECT_EQ((*mark)[0], 0xFF);
    }
    // The file still works after its handle was reopened.
    if (c.index) {
        EXPECT_EQ(FindExact(h, "key", kIndexKeyLength).position, 77);
    } else {
        ASSERT_EQ(WriteRecord(h, 1030, Pattern(100, 3)), 0);
        EXPECT_EQ(ReadRecord(h, 1030, 100).bytes, Pattern(100, 3));
    }
}

// The increment counts only when it exceeds the append: 100 is less than the 106 bytes of the
// record, and 1024 is no more than one node, so those cases take the exact need. With 4096 the end
// falls on a multiple of the increment, giving 4095 and not 1024 + 4096 - 1 = 5119.
INSTANTIATE_TEST_SUITE_P(Increments, GrowthTest,
                         testing::Values(GrowthCase{false, 0, 1129, false}, GrowthCase{false, 100, 1129, false},
                                         GrowthCase{false, 4096, 4095, true}, GrowthCase{true, 200, 2047, false},
                                         GrowthCase{true, 1024, 2047, false}, GrowthCase{true, 4096, 4095, true}));

// With a growth increment the allocated end moves in steps, and only appends
// that pass it extend the file.
TEST_F(FileLayoutTest, AllocatedEndAdvancesByTheIncrement) {
    std::string path = PathFor("dat");
    int16_t h = CreateRecords(path, 50, 4096, 6);
    ASSERT_EQ(Allocate(h, 100).position, 1030);
    EXPECT_EQ(ReadHeader(path).allocatedEnd, 4095);
    ASSERT_EQ(Allocate(h, 100).position, 1136);
    EXPECT_EQ(ReadHeader(path).allocatedEnd, 4095);
    EXPECT_EQ(FileSize(path), 128 + 4096);
    // This block covers 1236 to 4241 and so passes 4095; the allocated end moves one step of 4096
    // to 8191.
    ASSERT_EQ(Allocate(h, 3000).position, 1242);
    EXPECT_EQ(ReadHeader(path).lastUsed, 1235 + 3006);
    EXPECT_EQ(ReadHeader(path).allocatedEnd, 8191);
    EXPECT_EQ(FileSize(path), 128 + 8192);
    // An append larger than the increment takes exactly what it needs.
    ASSERT_EQ(Allocate(h, 5000).position, 4248);
    // The 5006 bytes exceed the step of 4096, so the end is the last used byte itself, 9247, and
    // no longer falls on a multiple of 4096.
    EXPECT_EQ(ReadHeader(path).allocatedEnd, 4241 + 5006);
}

}  // namespace
}  // namespace orpex_test

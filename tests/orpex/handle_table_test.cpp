// The engine's set-up, the handle-number table, index files with extra trees
// and the parking of files beyond the system-handle budget.
#include "orpex_test_support.h"

namespace orpex_test {
namespace {

class HandleTableTest : public EngineTest {
protected:
    std::string MakeRecordFile(const std::string& tag, int16_t mode = 6) {
        std::string path = PathFor(tag);
        int16_t h = CreateRecords(path, 50, 0, mode);
        Close(h);
        return path;
    }
};

struct Config {
    int16_t buffers;
    int16_t slots;
    int16_t blockUnits;
    int16_t code;
};

void PrintTo(const Config& c, std::ostream* os) {
    *os << c.buffers << " buffers " << c.slots << " slots " << c.blockUnits << " units";
}

class EngineConfigTest : public HandleTableTest, public testing::WithParamInterface<Config> {};

TEST_P(EngineConfigTest, ChecksTheConfiguration) {
    const Config c = GetParam();
    CloseAll();
    EXPECT_EQ(CodeOf(FN00_00(1, c.buffers, c.slots, c.blockUnits)), c.code);
    // Whatever happened, a good configuration sets the engine up again.
    InitEngine(kReaderBuffers, kReaderSlots, kReaderBlockUnits);
    EXPECT_EQ(CreateRecords(PathFor("dat")), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, EngineConfigTest,
                         testing::Values(Config{2, 8, 8, 11}, Config{0, 8, 8, 11}, Config{-3, 8, 8, 11},
                                         Config{3, 8, 0, 11}, Config{3, 8, -8, 11}, Config{3, -1, 8, 11},
                                         Config{3, 8, 8, 0}, Config{3, 0, 8, 0}, Config{3, 8, 1, 0},
                                         Config{3, 40, 8, 0}));

TEST_F(HandleTableTest, OrdinalsNameTheEntryPoints) {
    const void* expected[] = {
        reinterpret_cast<void*>(&WEP),     reinterpret_cast<void*>(&FN00_00), reinterpret_cast<void*>(&FN01_00),
        reinterpret_cast<void*>(&FN01_01), reinterpret_cast<void*>(&FN01_02), reinterpret_cast<void*>(&FN01_03),
        reinterpret_cast<void*>(&FN01_04), reinterpret_cast<void*>(&FN01_05), reinterpret_cast<void*>(&FN02_00),
        reinterpret_cast<void*>(&FN02_01), reinterpret_cast<void*>(&FN02_02), reinterpret_cast<void*>(&FN02_03),
        reinterpret_cast<void*>(&FN02_04), reinterpret_cast<void*>(&FN03_00), reinterpret_cast<void*>(&FN03_01),
        reinterpret_cast<void*>(&FN03_02), reinterpret_cast<void*>(&FN03_03), reinterpret_cast<void*>(&FN03_04),
        reinterpret_cast<void*>(&FN03_05), reinterpret_cast<void*>(&FN03_06), reinterpret_cast<void*>(&FN03_07),
        reinterpret_cast<void*>(&FN03_08), reinterpret_cast<void*>(&FN03_09)};
    for (int n = 1; n <= 23; ++n) EXPECT_EQ(orpex_ordinal(n), expected[n - 1]) << "ordinal " << n;
    EXPECT_EQ(orpex_ordinal(0), nullptr);
    EXPECT_EQ(orpex_ordinal(24), nullptr);
    EXPECT_EQ(WEP(1, 0), 1);
}

TEST_F(HandleTableTest, NoSlotsMeansNoHandles) {
    CloseAll();
    InitEngine(3, 0, 8);
    std::string path = PathFor("dat");
    EXPECT_EQ(CodeOf(FN01_00(1, path.c_str(), 50, 0, 6)), 22);
    EXPECT_FALSE(FileExists(path));
}

TEST_F(HandleTableTest, HandlesAreHandedOutLowestFirst) {
    std::vector<std::string> paths;
    for (int i = 0; i < 9; ++i) paths.push_back(MakeRecordFile("f" + std::to_string(i)));
    for (int16_t i = 0; i < 8; ++i) EXPECT_EQ(Open(paths[static_cast<size_t>(i)]), i);
    EXPECT_EQ(CodeOf(FN01_02(1, paths[8].c_str(), 2)), 22);
    EXPECT_EQ(CodeOf(FN01_00(1, PathFor("new").c_str(), 50, 0, 6)), 22);
    EXPECT_FALSE(FileExists(PathFor("new")));

    Close(5);
    Close(2);
    EXPECT_EQ(Open(paths[8]), 2);
    EXPECT_EQ(Open(paths[2]), 5);
}

TEST_F(HandleTableTest, ClosingAHandleThatIsNotOpenChangesNothing) {
    std::string a = MakeRecordFile("a");
    std::string b = MakeRecordFile("b");
    std::string c = MakeRecordFile("c");
    ASSERT_EQ(Open(a), 0);
    ASSERT_EQ(Open(b), 1);
    EXPECT_EQ(CodeOf(FN01_04(1, 2, 0)), 26);
    EXPECT_EQ(CodeOf(FN01_04(1, 7, 0)), 26);
    Close(1);
    EXPECT_EQ(CodeOf(FN01_04(1, 1, 0)), 26);
    EXPECT_EQ(CodeOf(FN01_04(1, 8, 0)), 22);
    EXPECT_EQ(CodeOf(FN01_04(1, -1, 0)), 22);
    // Handle 0 is still open and usable; 1 is the lowest free number again.
    EXPECT_EQ(Allocate(0, 10).error, 0);
    EXPECT_EQ(Open(c), 1);
    EXPECT_EQ(Open(b), 2);
}

TEST_F(HandleTableTest, OperationsOnHandlesThatAreNotOpen) {
    int16_t err = -1;
    EXPECT_EQ(FN02_03(1, 3, 10, &err), 0);
    EXPECT_EQ(err, 26);
    EXPECT_EQ(FN02_03(1, 8, 10, &err), 0);
    EXPECT_EQ(err, 22);
    EXPECT_EQ(FindExact(4, "x", kIndexKeyLength).error, 26);
    EXPECT_EQ(Insert(4, "x", 5), 26);
    EXPECT_EQ(First(100, kIndexKeyLength).error, 22);
}

// An index file with extra trees (made by patching a fresh file, since the
// entry points create only one tree) opens into consecutive handles.
class ExtraTreesTest : public HandleTableTest {
protected:
    std::string MakeIndexWithExtraTrees(const std::string& tag, int16_t extra) {
        std::string path = PathFor(tag);
        int16_t h = CreateIndex(path);
        EXPECT_EQ(Insert(h, "main", 100), 0);
        Close(h);
        fmt::FileHeader main = ReadHeader(path);
        main.extraTrees = extra;
        WriteHeader(path, main);
        for (int16_t t = 1; t <= extra; ++t) {
            fmt::FileHeader tree = main;
            tree.treeNumber = t;
            tree.extraTrees = -1;
            tree.growth = 0xFFFF;
            tree.mode = -1;
            tree.lastUsed = -1;
            tree.allocatedEnd = -1;
            tree.root = 0;
            tree.keyCount = 0;
            WriteHeader(path, tree, t);
        }
        return path;
    }
};

TEST_F(ExtraTreesTest, EachTreeKeepsItsOwnKeys) {
    std::string path = MakeIndexWithExtraTrees("idx", 2);
    ASSERT_EQ(Open(path), 0);
    // The extra trees' numbers are taken while the file is open.
    EXPECT_EQ(Open(MakeRecordFile("dat")), 3);
    EXPECT_EQ(CodeOf(FN01_04(1, 1, 0)), 23);
    EXPECT_EQ(CodeOf(FN01_04(1, 2, 0)), 23);

    for (int i = 0; i < 70; ++i) {
        ASSERT_EQ(Insert(1, "one" + std::to_string(i), 1000 + i), 0);
        ASSERT_EQ(Insert(2, "two" + std::to_string(i), 2000 + i), 0);
    }
    EXPECT_EQ(FindExact(0, "main", kIndexKeyLength).position, 100);
    EXPECT_EQ(FindExact(0, "one5", kIndexKeyLength).position, 0);
    EXPECT_EQ(FindExact(1, "one5", kIndexKeyLength).position, 1005);
    EXPECT_EQ(FindExact(2, "one5", kIndexKeyLength).position, 0);
    Close(0);
    Close(3);

    fmt::FileHeader t1 = ReadHeader(path, 1);
    fmt::FileHeader t2 = ReadHeader(path, 2);
    EXPECT_EQ(t1.keyCount, 70);
    EXPECT_EQ(t2.keyCount, 70);
    EXPECT_EQ(t1.treeNumber, 1);
    EXPECT_EQ(t1.extraTrees, -1);
    EXPECT_EQ(t1.lastUsed, -1);
    EXPECT_EQ(ReadHeader(path).keyCount, 1);
    for (const RawNode& leaf : Leaves(path, t2)) EXPECT_EQ(leaf.header.tree, 2);

    ASSERT_EQ(Open(path), 0);
    int count = 0;
    for (Found f = First(2, kIndexKeyLength); f.position != 0 && count < 1000; f = Next(2, kIndexKeyLength)) {
        EXPECT_EQ(f.key->substr(0, 3), "two");
        ++count;
    }
    EXPECT_EQ(count, 70);
}

TEST_F(ExtraTreesTest, NeedsFreeSlotsForEveryTree) {
    std::string seven = MakeIndexWithExtraTrees("seven", 7);
    std::string eight = MakeIndexWithExtraTrees("eight", 8);
    EXPECT_EQ(CodeOf(FN01_02(1, eight.c_str(), 2)), 22);
    ASSERT_EQ(Open(seven), 0);
    Close(0);

    std::string one = MakeIndexWithExtraTrees("one", 1);
    ASSERT_EQ(Open(MakeRecordFile("a")), 0);
    ASSERT_EQ(Open(MakeRecordFile("b")), 1);
    Close(0);
    EXPECT_EQ(CodeOf(FN01_02(1, one.c_str(), 2)), 46);
    // The failed open left handle 0 free.
    EXPECT_EQ(Open(MakeRecordFile("c")), 0);
}

// Files that are not kept open share a budget of 20 system handles; the least
// recently used one is parked and comes back on its next use.  Files kept open
// (mode value 2) never give up their handle.
TEST_F(HandleTableTest, ParksTheLeastRecentlyUsedFile) {
    CloseAll();
    InitEngine(kReaderBuffers, 30, kReaderBlockUnits);
    // Created beforehand: creating probes for an existing file first, and a
    // failed open parks a file by itself (see FailedOpenParksAFileAndRetries).
    std::vector<std::string> kept, parkable;
    for (int i = 0; i < 3; ++i) kept.push_back(MakeRecordFile("kept" + std::to_string(i), 6));
    for (int i = 0; i < 21; ++i) parkable.push_back(MakeRecordFile("park" + std::to_string(i), i % 2 == 0 ? 4 : 5));
    RecordingFileApi::Install();

    std::vector<int32_t> positions;
    for (int i = 0; i < 3; ++i) {
        int16_t h = Open(kept[static_cast<size_t>(i)], 2);
        ASSERT_EQ(h, i);
        Allocated a = Allocate(h, 30);
        ASSERT_EQ(WriteRecord(h, a.position, Pattern(30, 100u + static_cast<uint32_t>(i))), 0);
    }
    for (int i = 0; i < 21; ++i) {
        int16_t h = Open(parkable[static_cast<size_t>(i)], static_cast<int16_t>(i % 2));
        ASSERT_EQ(h, 3 + i);
        Allocated a = Allocate(h, 30);
        positions.push_back(a.position);
        ASSERT_EQ(WriteRecord(h, a.position, Pattern(30, static_cast<uint32_t>(i))), 0);
        EXPECT_LE(RecordingFileApi::OpenNow(), 23);
    }
    EXPECT_EQ(RecordingFileApi::OpenNow(), 23);
    EXPECT_LE(RecordingFileApi::MaxOpen(), 23);
    EXPECT_FALSE(RecordingFileApi::IsOpen(parkable[0]));
    for (int i = 1; i < 21; ++i) EXPECT_TRUE(RecordingFileApi::IsOpen(parkable[static_cast<size_t>(i)])) << i;

    // Using the parked file reopens it and parks the next oldest.
    ReadResult r = ReadRecord(3, positions[0], 30);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.bytes, Pattern(30, 0));
    EXPECT_TRUE(RecordingFileApi::IsOpen(parkable[0]));
    EXPECT_FALSE(RecordingFileApi::IsOpen(parkable[1]));

    // Writes to a file that was parked and reopened stay.
    Allocated more = Allocate(4, 50);
    ASSERT_EQ(more.error, 0);
    ASSERT_EQ(WriteRecord(4, more.position, Pattern(50, 77)), 0);
    EXPECT_TRUE(RecordingFileApi::IsOpen(parkable[1]));
    EXPECT_FALSE(RecordingFileApi::IsOpen(parkable[2]));

    // Round and round: every file still answers, never more than 20 of them
    // hold a handle.
    RecordingFileApi::ResetMaxOpen();
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 21; ++i) {
            ReadResult again = ReadRecord(static_cast<int16_t>(3 + i), positions[static_cast<size_t>(i)], 30);
            EXPECT_EQ(again.error, 0) << "file " << i;
            EXPECT_EQ(again.bytes, Pattern(30, static_cast<uint32_t>(i)));
        }
    EXPECT_LE(RecordingFileApi::MaxOpen(), 23);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadRecord(static_cast<int16_t>(i), 1030, 30).bytes, Pattern(30, 100u + static_cast<uint32_t>(i)));
        EXPECT_TRUE(RecordingFileApi::IsOpen(kept[static_cast<size_t>(i)]));
    }
    for (const FileCall& call : RecordingFileApi::Log()) {
        if (call.kind != FileCall::kClose) continue;
        for (const std::string& k : kept) EXPECT_NE(call.name, k) << "a kept-open file was parked";
    }

    CloseAll();
    EXPECT_EQ(RecordingFileApi::OpenNow(), 0);
    RecordingFileApi::Uninstall();
    int16_t h = Open(parkable[1]);
    EXPECT_EQ(ReadRecord(h, more.position, 50).bytes, Pattern(50, 77));
}

// A record file opened with mode 2 is kept open from then on, so it is never
// parked even though it was created parkable.
TEST_F(HandleTableTest, OpeningWithModeTwoKeepsAParkableFileOpen) {
    CloseAll();
    InitEngine(kReaderBuffers, 30, kReaderBlockUnits);
    std::string first = MakeRecordFile("first", 4);
    for (int i = 0; i < 22; ++i) MakeRecordFile("p" + std::to_string(i), 4);
    RecordingFileApi::Install();
    ASSERT_EQ(Open(first, 2), 0);
    for (int i = 0; i < 22; ++i) ASSERT_EQ(Open(PathFor("p" + std::to_string(i)), 0), i + 1);
    EXPECT_TRUE(RecordingFileApi::IsOpen(first));
    EXPECT_FALSE(RecordingFileApi::IsOpen(PathFor("p0")));
    EXPECT_FALSE(RecordingFileApi::IsOpen(PathFor("p1")));
    EXPECT_TRUE(RecordingFileApi::IsOpen(PathFor("p2")));
    EXPECT_EQ(RecordingFileApi::OpenNow(), 21);
}

// When the system refuses an open, the least recently used parkable file is
// parked and the open is tried once more, whatever the mode of the file being
// opened.  Creating a file probes for an existing one first, so a create parks
// one file too.
TEST_F(HandleTableTest, FailedOpenParksAFileAndRetries) {
    std::string kept = MakeRecordFile("kept", 6);
    std::string older = MakeRecordFile("older", 4);
    std::string newer = MakeRecordFile("newer", 4);
    RecordingFileApi::Install();
    ASSERT_EQ(Open(kept, 2), 0);
    ASSERT_EQ(Open(older, 0), 1);
    ASSERT_EQ(Open(newer, 0), 2);
    RecordingFileApi::ClearLog();

    std::string missing = PathFor("missing");
    EXPECT_EQ(CodeOf(FN01_02(1, missing.c_str(), 2)), 12);
    int attempts = 0;
    for (const FileCall& call : RecordingFileApi::Log()) attempts += call.kind == FileCall::kOpen && call.name == missing;
    EXPECT_EQ(attempts, 2);
    EXPECT_FALSE(RecordingFileApi::IsOpen(older));
    EXPECT_TRUE(RecordingFileApi::IsOpen(newer));
    EXPECT_TRUE(RecordingFileApi::IsOpen(kept));

    ASSERT_EQ(CreateRecords(PathFor("created"), 50, 0, 4), 3);
    EXPECT_FALSE(RecordingFileApi::IsOpen(newer));
    EXPECT_TRUE(RecordingFileApi::IsOpen(kept));
    // Both come back on their next use.
    EXPECT_EQ(Allocate(1, 10).error, 0);
    EXPECT_EQ(Allocate(2, 10).error, 0);
    EXPECT_TRUE(RecordingFileApi::IsOpen(older));
    EXPECT_TRUE(RecordingFileApi::IsOpen(newer));
}

}  // namespace
}  // namespace orpex_test

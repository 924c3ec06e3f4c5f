// Creating, opening, closing and deleting files: the checks each makes, their
// order, the modes stored in the header, and what reaches the disk.
#include <functional>

#include "orpex_test_support.h"

namespace orpex_test {
namespace {

// The helpers build a file, close it and return its path, so a test starts from a finished file
// with no handle held. They use EXPECT and not ASSERT, because a fatal gtest assertion can only
// stand in a function that returns void.
class FileOpenTest : public EngineTest {
protected:
    // A sound record file holding one record, closed again.
    std::string MakeRecordFile(const std::string& tag) {
        std::string path = PathFor(tag);
        int16_t h = CreateRecords(path);
        Allocated a = Allocate(h, 40);
        EXPECT_EQ(WriteRecord(h, a.position, Pattern(40, 7)), 0);
        Close(h);
        return path;
    }
    std::string MakeIndexFile(const std::string& tag) {
        std::string path = PathFor(tag);
        int16_t h = CreateIndex(path);
        // The key with number i points to 1000 + i. Later tests rely on this, for example when
        // they look up key7 and expect 1007.
        for (int i = 0; i < 40; ++i) EXPECT_EQ(Insert(h, "key" + std::to_string(i), 1000 + i), 0);
        Close(h);
        return path;
    }
};

struct HeaderDamage {
    const char* name;
    std::function<void(fmt::FileHeader&)> damage;
    int16_t code;
};

void PrintTo(const HeaderDamage& c, std::ostream* os) { *os << c.name; }

class OpenCheckTest : public FileOpenTest, public testing::WithParamInterface<HeaderDamage> {};

// Each header is damaged in one or two fields; with two, the one checked
// first decides the code.
TEST_P(OpenCheckTest, RefusesDamagedHeaderWithTheFirstFailingCheck) {
    const HeaderDamage& c = GetParam();
    // Both kinds of file go through the same checks in the same order, so each damage must give
    // the same code for either.
    for (bool index : {false, true}) {
        SCOPED_TRACE(index ? "index file" : "record file");
        std::string path = index ? MakeIndexFile("idx") : MakeRecordFile("dat");
        fmt::FileHeader hdr = ReadHeader(path);
        c.damage(hdr);
        WriteHeader(path, hdr);
        // Taken after the damage, so the later comparison shows that the refused open neither
        // repairs nor changes the bad header.
        std::vector<uint8_t> before = ReadFileBytes(path);

        RecordingFileApi::Install();
        EXPECT_EQ(CodeOf(FN01_02(1, path.c_str(), 2)), c.code);
        // The system file was closed again, nothing was written, and the
        // handle number is free.
        EXPECT_EQ(RecordingFileApi::OpenNow(), 0);
        EXPECT_EQ(RecordingFileApi::Count(FileCall::kWrite), 0);
        EXPECT_EQ(ReadFileBytes(path), before);
        std::string sound = MakeRecordFile(index ? "sound.i" : "sound.r");
        EXPECT_EQ(Open(sound), 0);
        // The sound file holds handle 0, so it has to be closed before the second pass, which
        // expects to get 0 again.
        CloseAll();
        RecordingFileApi::Uninstall();
    }
}

// The cases fix this order: kind 13, block size 40, version 43, key length 45, status 'c' 15,
// extra trees or tree number 23, status 1 or 0xFF 14. Status is thus checked at two points: 'c'
// with 16 extra trees still gives 15, while status 1 with 20 gives 23. Block size 0x8000 would be
// -32768 as a signed 16-bit value and pass as smaller than the engine's; unsigned it is 32768 and
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Fields, OpenCheckTest,
    testing::Values(
        HeaderDamage{"KindThree", [](fmt::FileHeader& h) { h.kind = 3; }, 13},
        HeaderDamage{"KindBeforeVersion", [](fmt::FileHeader& h) { h.kind = 0xFFFF; h.version = 80; }, 13},
        HeaderDamage{"KindBeforeBlockSize", [](fmt::FileHeader& h) { h.kind = 7; h.blockSize = 2048; }, 13},
        HeaderDamage{"BlockSizeAboveEngine", [](fmt::FileHeader& h) { h.blockSize = 2048; }, 40},
        HeaderDamage{"BlockSizeComparedUnsigned", [](fmt::FileHeader& h) { h.blockSize = 0x8000; }, 40},
        HeaderDamage{"BlockSizeBeforeVersion", [](fmt::FileHeader& h) { h.blockSize = 4096; h.version = 1; }, 40},
        HeaderDamage{"Version", [](fmt::FileHeader& h) { h.version = 80; }, 43},
        HeaderDamage{"VersionBeforeKeyLength", [](fmt::FileHeader& h) { h.version = 82; h.keyLength = 65; }, 43},
        HeaderDamage{"KeyLength", [](fmt::FileHeader& h) { h.keyLength = 65; }, 45},
        HeaderDamage{"KeyLengthBeforeStatus", [](fmt::FileHeader& h) { h.keyLength = 300; h.status = 'c'; }, 45},
        HeaderDamage{"StatusC", [](fmt::FileHeader& h) { h.status = 'c'; }, 15},
        HeaderDamage{"StatusCBeforeExtraTrees", [](fmt::FileHeader& h) { h.status = 'c'; h.extraTrees = 16; }, 15},
        HeaderDamage{"ExtraTrees", [](fmt::FileHeader& h) { h.extraTrees = 16; }, 23},
        HeaderDamage{"ExtraTreeHeader", [](fmt::FileHeader& h) { h.treeNumber = 1; }, 23},
        HeaderDamage{"ExtraTreesBeforeStatus", [](fmt::FileHeader& h) { h.extraTrees = 20; h.status = 1; }, 23},
        HeaderDamage{"StatusOne", [](fmt::FileHeader& h) { h.status = 1; }, 14},
        HeaderDamage{"StatusFF", [](fmt::FileHeader& h) { h.status = 0xFF; }, 14}),
    [](const testing::TestParamInfo<HeaderDamage>& param_info) { return std::string(param_info.param.name); });

TEST_F(FileOpenTest, MissingFileCannotBeOpened) {
    std::string path = PathFor("missing");
    EXPECT_EQ(CodeOf(FN01_02(1, path.c_str(), 2)), 12);
    EXPECT_EQ(CodeOf(FN01_03(1, path.c_str(), 2)), 12);
    EXPECT_EQ(Open(MakeRecordFile("dat")), 0);
}

TEST_F(FileOpenTest, KindZeroFilesAreAccepted) {
    std::string path = MakeRecordFile("fixed");
    fmt::FileHeader hdr = ReadHeader(path);
    hdr.kind = fmt::kKindFixed;
    WriteHeader(path, hdr);
    EXPECT_EQ(Open(path), 0);
}

// A file made by an engine with larger blocks cannot be opened by one with
// smaller blocks; the other way round works, nodes keep the file's size.
TEST_F(FileOpenTest, BlockSizeOfTheFileAgainstTheEngine) {
    CloseAll();
    // Units 16, 4 and 8 give blocks of 2048, 512 and 1024 bytes. A file takes its block size from
    // the engine that creates it, so the engine is set up anew for each size, with all handles
    // closed first.
    InitEngine(kReaderBuffers, kReaderSlots, 16);
    std::string big_dat = MakeRecordFile("big.dat");
    std::string big_idx = MakeIndexFile("big.idx");
    CloseAll();
    InitEngine(kReaderBuffers, kReaderSlots, 4);
    std::string small_idx = MakeIndexFile("small.idx");
    CloseAll();

    InitEngine(kReaderBuffers, kReaderSlots, 8);
    EXPECT_EQ(CodeOf(FN01_02(1, big_dat.c_str(), 2)), 40);
    EXPECT_EQ(CodeOf(FN01_02(1, big_idx.c_str(), 2)), 40);
    int16_t h = Open(small_idx);
    ASSERT_EQ(h, 0);
    // The 160 new keys make the engine with 1024-byte blocks add nodes to a file whose blocks are
    // 512 bytes.
    for (int i = 40; i < 200; ++i) ASSERT_EQ(Insert(h, "key" + std::to_string(i), 1000 + i), 0);
    int count = 0;
    // Position 0 marks the end of the keys. The limit of 1000 ends the loop even if the walk
    // through the keys never does.
    for (Found f = First(h, kIndexKeyLength); f.position != 0 && count < 1000; f = Next(h, kIndexKeyLength)) ++count;
    EXPECT_EQ(count, 200);
    EXPECT_EQ(ReadHeader(small_idx).blockSize, 512);
    EXPECT_EQ((FileSize(small_idx) - 128) % 512, 0);
}

struct ExistingCase {
    bool index;
    bool ourFormat;
    int16_t code;
};

void PrintTo(const ExistingCase& c, std::ostream* os) {
    *os << (c.index ? "index" : "records") << (c.ourFormat ? " over a database file" : " over other bytes");
}

class CreateExistingTest : public FileOpenTest, public testing::WithParamInterface<ExistingCase> {};

TEST_P(CreateExistingTest, LeavesTheExistingFileAlone) {
    const ExistingCase c = GetParam();
    std::string path = PathFor("existing");
    if (c.ourFormat) {
        path = c.index ? MakeIndexFile("existing") : MakeRecordFile("existing");
    } else {
        WriteFileBytes(path, Bytes("not a database file at all"));
    }
    std::vector<uint8_t> before = ReadFileBytes(path);
    // This file keeps handle 0 taken. The refused create therefore works with number 1, and the
    // last check, which expects 1, shows that the number was given back.
    int16_t other = Open(MakeRecordFile("other"));
    ASSERT_EQ(other, 0);

    RecordingFileApi::Install();
    // The code depends on the kind being created, 18 for an index and 19 for records, and not on
    // what the existing file contains.
    int32_t r = c.index ? FN01_01(1, path.c_str(), kIndexKeyLength, 0, 0, 200, 2) : FN01_00(1, path.c_str(), 50, 0, 6);
    EXPECT_EQ(CodeOf(r), c.code);
    EXPECT_EQ(ReadFileBytes(path), before);
    // The refusal comes before any create or write call, so the old content is not truncated even
    // for a moment.
    EXPECT_EQ(RecordingFileApi::Count(FileCall::kCreate), 0);
    EXPECT_EQ(RecordingFileApi::Count(FileCall::kWrite), 0);
    EXPECT_FALSE(RecordingFileApi::IsOpen(path));
    // The handle number it took is free again.
    EXPECT_EQ(CreateRecords(PathFor("next")), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CreateExistingTest,
                         testing::Values(ExistingCase{false, true, 19}, ExistingCase{false, false, 19},
                                         ExistingCase{true, true, 18}, ExistingCase{true, false, 18}));

class CreateModeTest : public FileOpenTest, public testing::WithParamInterface<int16_t> {};

TEST_P(CreateModeTest, RecordFileModeOutsideFourToSevenIsRefused) {
    const int16_t mode = GetParam();
    // This file holds number 0, so the last create getting 1 shows that the refusal gave its
    // number back.
    int16_t first = CreateRecords(PathFor("first"));
    ASSERT_EQ(first, 0);
    std::string path = PathFor("refused");
    EXPECT_EQ(CodeOf(FN01_00(1, path.c_str(), 50, 0, mode)), 200);
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(CreateRecords(PathFor("second")), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, CreateModeTest, testing::Values(int16_t{3}, int16_t{8}, int16_t{0}, int16_t{-1}));

TEST_F(FileOpenTest, RecordFileModesFourToSevenAreStored) {
    for (int16_t mode = 4; mode <= 7; ++mode) {
        std::string path = PathFor("mode" + std::to_string(mode));
        int16_t h = CreateRecords(path, 50, 0, mode);
        EXPECT_EQ(ReadHeader(path).mode, mode);
        Close(h);
    }
}

// storedMode is what the header holds after the open. For an index it is openMode itself; for a
// record file it is openMode + 4, so opening with 2 stores 6 and opening with 3 stores 7.
// createMode only decides whether that is a change.
struct OpenModeCase {
    const char* name;
    bool index;
    int16_t createMode;
    int16_t openMode;
    int16_t storedMode;
};

void PrintTo(const OpenModeCase& c, std::ostream* os) { *os << c.name; }

class OpenModeTest : public FileOpenTest, public testing::WithParamInterface<OpenModeCase> {};

// Open stores a changed mode with one header write; an unchanged mode, and
// closing, write nothing.
TEST_P(OpenModeTest, StoresTheModeOnlyWhenItChanges) {
    const OpenModeCase c = GetParam();
    std::string path = PathFor("file");
    int16_t h = c.index ? CreateIndex(path, kIndexKeyLength, 0, 200, c.createMode)
                        : CreateRecords(path, 50, 0, c.createMode);
    Close(h);
    fmt::FileHeader created = ReadHeader(path);

    RecordingFileApi::Install();
    h = Open(path, c.openMode);
    // The header is read while the file is still open, so a changed mode has to be on disk by the
    // time the open returns.
    fmt::FileHeader opened = ReadHeader(path);
    EXPECT_EQ(opened.mode, c.storedMode);
    std::vector<FileCall> writes = RecordingFileApi::Writes();
    if (c.storedMode == created.mode) {
        EXPECT_TRUE(writes.empty());
    } else {
        ASSERT_EQ(writes.size(), 1u);
        // Logged offsets count from the start of the file, so the header lies at 128, right behind
        // the prefix. It is written whole, as one piece of 64 bytes.
        EXPECT_EQ(writes[0].offset, 128);
        EXPECT_EQ(writes[0].length, 64u);
        // Nothing but the mode changed.
        created.mode = c.storedMode;
        std::vector<uint8_t> a(64), b(64);
        // created now carries the new mode, so encoding both headers compares the remaining fields
        // byte for byte.
        created.Encode(a.data());
        opened.Encode(b.data());
        EXPECT_EQ(a, b);
    }
    RecordingFileApi::ClearLog();
    Close(h);
    EXPECT_TRUE(RecordingFileApi::Writes().empty()) << "close wrote";
    // The first open has stored the mode, so the same openMode is no longer a change, even in the
    // cases where the first open had to write.
    h = Open(path, c.openMode);
    EXPECT_TRUE(RecordingFileApi::Writes().empty()) << "second open wrote";
    Close(h);
}

INSTANTIATE_TEST_SUITE_P(Modes, OpenModeTest,
                         testing::Values(OpenModeCase{"RecordsCreated4Opened2", false, 4, 2, 6},
                                         OpenModeCase{"RecordsCreated6Opened2", false, 6, 2, 6},
                                         OpenModeCase{"RecordsCreated6Opened0", false, 6, 0, 4},
                                         OpenModeCase{"RecordsCreated5Opened3", false, 5, 3, 7},
                                         OpenModeCase{"IndexCreated2Opened2", true, 2, 2, 2},
                                         OpenModeCase{"IndexCreated2Opened0", true, 2, 0, 0},
                                         OpenModeCase{"IndexCreated0Opened1", true, 0, 1, 1}),
                         [](const testing::TestParamInfo<OpenModeCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(FileOpenTest, BothOpenEntryPointsOpen) {
    std::string dat = MakeRecordFile("dat");
    std::string idx = MakeIndexFile("idx");
    // Numbers are given out in the order of opening, so the index gets 0 and the record file 1.
    // The lookups below use these numbers as literals.
    EXPECT_EQ(ORPEX_HANDLE(FN01_03(1, idx.c_str(), 2)), 0);
    EXPECT_EQ(ORPEX_HANDLE(FN01_02(1, dat.c_str(), 2)), 1);
    EXPECT_EQ(FindExact(0, "key7", kIndexKeyLength).position, 1007);
    EXPECT_EQ(ReadRecord(1, 1030, 40).bytes, Pattern(40, 7));
}

TEST_F(FileOpenTest, DeleteRemovesTheFile) {
    std::string path = MakeRecordFile("dat");
    EXPECT_EQ(CodeOf(FN01_05(1, path.c_str())), 0);
    EXPECT_FALSE(FileExists(path));
    // Deleting a file that is already gone reports 201, while opening the same path gives 12, as
    // for a file that never existed.
    EXPECT_EQ(CodeOf(FN01_05(1, path.c_str())), 201);
    EXPECT_EQ(CodeOf(FN01_02(1, path.c_str(), 2)), 12);
}

}  // namespace
}  // namespace orpex_test

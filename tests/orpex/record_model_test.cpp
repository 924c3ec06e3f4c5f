// Thousands of random record operations against a std::map of position to
// bytes.  Rewrites that no longer fit free the record and allocate a new one,
// as the reader's binding does.  The file is checked after each phase and
// reopened between phases; a fixed seed makes every failure repeat.
#include <orpex/inspect/checker.h>
#include <orpex/inspect/file_view.h>

#include <map>
#include <random>

#include "orpex_test_support.h"

namespace orpex_test {
namespace {

// The phases share one model, so the records from earlier phases are still there to be read and
// rewritten after each reopen.
constexpr int kPhases = 4;
constexpr int kOpsPerPhase = 3000;

struct RecordConfig {
    int16_t threshold;
    int16_t buffers;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecordConfig. Without it a failing case would print its parameter as raw bytes.
void PrintTo(const RecordConfig& c, std::ostream* os) { *os << "threshold " << c.threshold << " buffers " << c.buffers; }

// Each problem becomes a non-fatal failure, so the whole list is reported and the caller goes on.
void ExpectClean(const std::string& path, const char* when) {
    std::vector<orpex::inspect::Problem> problems = orpex::inspect::CheckFile(path);
    for (const auto& p : problems) ADD_FAILURE() << when << ": at " << p.position << ": " << p.what;
}

// Each operation is made on the engine and mirrored in model_. Expectations come from the model or
// from record headers read out of the file by path, not through the handle.
class RecordModelTest : public EngineTest, public testing::WithParamInterface<RecordConfig> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        config_ = GetParam();
        // Each configuration gets its own repeatable sequence: threshold 50 with 4 buffers seeds
        // 500 + 150 + 4 = 654, and with 3 buffers 653.
        rng_.seed(static_cast<uint32_t>(500 + config_.threshold * 3 + config_.buffers));
        CloseAll();
        InitEngine(config_.buffers, kReaderSlots, kReaderBlockUnits);
        path_ = PathFor("dat");
        h_ = CreateRecords(path_, config_.threshold, 0, 6);
        // A fatal failure in SetUp keeps the test body from running, so no operation uses a bad
        // handle.
        ASSERT_EQ(h_, 0);
    }

    // Gives 0 to n - 1. n must not be zero, because it is the divisor.
    uint32_t Roll(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
    // One length in ten is drawn from 1 to 20000, the others from 1 to 3000. It is never 0, and
    // Rewrite relies on that when it rolls on a record's size.
    uint32_t RandomLength() { return Roll(10) == 0 ? 1 + Roll(20000) : 1 + Roll(3000); }
    std::vector<uint8_t> RandomBytes(uint32_t length) { return Pattern(length, static_cast<uint32_t>(rng_())); }

    // Rolls an offset below end_ and takes the first record at or after it, wrapping to the first
    // record past the last one. With records at 100 and 900, offsets 101 to 900 all pick 900, so
    // the choice is not uniform. The model must not be empty, since the iterator is dereferenced
    // unchecked.
    int32_t SomeRecord() {
        auto it = model_.lower_bound(static_cast<int32_t>(Roll(static_cast<uint32_t>(std::max<int32_t>(end_, 1)))));
        if (it == model_.end()) it = model_.begin();
        return it->first;
    }

    // The block of a live record must not overlap the block of another.
    void ExpectNoOverlap(int32_t position) {
        fmt::RecordHeader rh = ReadRecordHeader(path_, position);
        // A block starts 6 bytes before its position, and the capacity counts from the position.
        // Position 106 with capacity 40 covers 100 up to but not including 146, so the next
        // record's position must be at least 152.
        const int64_t begin = position - 6, end = position + static_cast<int64_t>(rh.capacity);
        auto after = model_.upper_bound(position);
        if (after != model_.end()) {
            EXPECT_LE(end, after->first - 6) << "record " << position << " runs into " << after->first;
        }
        // upper_bound above and the step back from lower_bound here both skip the position itself,
        // so the check works whether or not the record is in the model yet.
        auto before = model_.lower_bound(position);
        if (before != model_.begin()) {
            --before;
            EXPECT_LE(before->first + static_cast<int64_t>(ReadRecordHeader(path_, before->first).capacity), begin)
                << "record " << before->first << " runs into " << position;
        }
        // end_ only grows, even when records are freed. It may therefore lie past the last live
        // record, which is why SomeRecord needs its wrap.
        end_ = std::max<int32_t>(end_, static_cast<int32_t>(end));
    }

    // A successful write leaves no more spare room than the threshold allows.
    void ExpectTight(int32_t position, size_t length) {
        fmt::RecordHeader rh = ReadRecordHeader(path_, position);
        EXPECT_EQ(rh.marker, fmt::kMarkerUsed);
        EXPECT_EQ(rh.used, length);
        EXPECT_GE(rh.capacity, length);
        // With threshold 50 and 100 bytes written, a capacity of 100 to 156 passes. The
        // subtraction is unsigned, so a block that is too small wraps to a huge value and fails
        // here as well.
        EXPECT_LE(rh.capacity - length, static_cast<size_t>(config_.threshold) + 6) << "record " << position;
    }

    // The overlap check comes before the position enters the model and looks at the block as
    // allocated. The tightness check has to follow the write, because it compares the used length
    // with the bytes written.
    int32_t AllocateAndWrite(const std::vector<uint8_t>& bytes) {
        Allocated a = Allocate(h_, static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(a.error, 0);
        EXPECT_NE(a.position, 0);
        // Position 0 means no record was handed out. Returning here keeps it out of the model, and
        // the failure already recorded ends the phase loop.
        if (a.position == 0) return 0;
        EXPECT_EQ(model_.count(a.position), 0u) << "position " << a.position << " handed out twice";
        ExpectNoOverlap(a.position);
        EXPECT_EQ(WriteRecord(h_, a.position, bytes), 0);
        ExpectTight(a.position, bytes.size());
        model_[a.position] = bytes;
        return a.position;
    }

    // One time in three the write is tried first and may be refused; otherwise the length is asked
    // first. Both routes fall through to free and allocate when the new bytes do not go in place.
    void Rewrite() {
        const int32_t p = SomeRecord();
        // Half of the new contents are no longer than the current ones, so rewriting in place is
        // exercised often.
        std::vector<uint8_t> bytes = RandomBytes(Roll(2) == 0 ? 1 + Roll(static_cast<uint32_t>(model_[p].size())) : RandomLength());
        if (Roll(3) == 0) {
            // Try in place first; a refusal must mean the block is too small.
            std::string error;
            auto view = orpex::inspect::FileView::Open(path_, &error);
            ASSERT_TRUE(view.has_value()) << error;
            // The capacity must be read before the write, as the expected result depends on the
            // block as it was then.
            auto rh = view->ReadRecordHeader(p);
            ASSERT_TRUE(rh.has_value());
            const int16_t code = WriteRecord(h_, p, bytes);
            // A capacity of 120 must take 120 bytes with code 0 and refuse 121 with code 148.
            EXPECT_EQ(code, rh->capacity < bytes.size() ? 148 : 0) << "capacity " << rh->capacity;
            if (code == 0) {
                model_[p] = bytes;
                ExpectTight(p, bytes.size());
                return;
            }
            EXPECT_EQ(ReadRecord(h_, p, static_cast<uint32_t>(model_[p].size())).bytes, model_[p])
                << "a refused write changed the record";
        } else {
            LengthResult len = RecordLength(h_, p);
            EXPECT_EQ(len.length, static_cast<int32_t>(model_[p].size()));
            // This compares with the used length, not the capacity. A 100-byte record in a block
            // of 150 is moved for 120 new bytes here, while the route above would write them in
            // place.
            if (static_cast<size_t>(len.length) >= bytes.size()) {
                EXPECT_EQ(WriteRecord(h_, p, bytes), 0);
                model_[p] = bytes;
                ExpectTight(p, bytes.size());
                return;
            }
        }
        EXPECT_EQ(FreeRecord(h_, p), 0);
        // The old position has to leave the model first, because the allocation may hand the same
        // one out again and would then be reported as a duplicate.
        model_.erase(p);
        AllocateAndWrite(bytes);
    }

    void Free() {
        const int32_t p = SomeRecord();
        EXPECT_EQ(FreeRecord(h_, p), 0);
        model_.erase(p);
        // Asking for the length of a freed record is expected to give 0 without an error.
        LengthResult len = RecordLength(h_, p);
        EXPECT_EQ(len.length, 0);
        EXPECT_EQ(len.error, 0);
    }

    void Read() {
        const int32_t p = SomeRecord();
        const std::vector<uint8_t>& bytes = model_[p];
        LengthResult len = RecordLength(h_, p);
        EXPECT_EQ(len.length, static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(len.error, 0);
        ReadResult r = ReadRecord(h_, p, static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.bytes, bytes) << "record " << p;
        // Now and then a read asks for one byte too few and must be refused with 153. The size
        // check keeps the requested length above zero.
        if (Roll(8) == 0 && bytes.size() > 1) {
            EXPECT_EQ(ReadRecord(h_, p, static_cast<uint32_t>(bytes.size() - 1)).error, 153);
        }
    }

    void ExpectAllRecords() {
        for (const auto& [p, bytes] : model_) {
            ReadResult r = ReadRecord(h_, p, static_cast<uint32_t>(bytes.size()));
            EXPECT_EQ(r.error, 0) << "record " << p;
            EXPECT_EQ(r.bytes, bytes) << "record " << p;
        }
    }

    RecordConfig config_{};
    // Keyed by position; the sorted order is what lets ExpectNoOverlap find the neighbours.
    std::map<int32_t, std::vector<uint8_t>> model_;
    int32_t end_ = 0;
    std::mt19937 rng_;
    std::string path_;
    int16_t h_ = -1;
};

TEST_P(RecordModelTest, AgreesWithAMap) {
    size_t frees = 0;
    for (int phase = 0; phase < kPhases; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        // HasFailure also sees non-fatal failures, so the loop stops at the first operation that
        // goes wrong, before later ones bury it.
        for (int op = 0; op < kOpsPerPhase && !HasFailure(); ++op) {
            const uint32_t pick = Roll(100);
            // An empty model forces an allocation, since the other operations need a record to
            // pick. Otherwise the shares are 35 allocate, 20 rewrite, 20 free and 25 read in a
            // hundred, so the file tends to grow.
            if (model_.empty() || pick < 35) {
                AllocateAndWrite(RandomBytes(RandomLength()));
            } else if (pick < 55) {
                Rewrite();
            } else if (pick < 75) {
                Free();
                ++frees;
            } else {
                Read();
            }
        }
        ASSERT_FALSE(HasFailure()) << "the model and the file parted in this phase";
        ExpectAllRecords();
        // The check runs before Close, so the file must already be consistent on disk while the
        // engine has it open.
        ExpectClean(path_, "after a phase");
        Close(h_);
        // Only after the second phase is the whole engine restarted; the other phases just close
        // and reopen the file.
        if (phase == 1) {
            CloseAll();
            InitEngine(config_.buffers, kReaderSlots, kReaderBlockUnits);
        }
        h_ = Open(path_);
        ASSERT_EQ(h_, 0);
        EXPECT_EQ(ReadHeader(path_).mode, 6);
    }
    // About a fifth of the 12000 operations are frees, some 2400, so 800 only guards against a
    // sequence that hardly frees at all.
    EXPECT_GT(frees, 800u);
    ExpectAllRecords();
    // Freeing everything leaves only free blocks behind, all of them in the
    // free-space tree.
    while (!model_.empty()) {
        EXPECT_EQ(FreeRecord(h_, model_.begin()->first), 0);
        model_.erase(model_.begin());
    }
    ExpectClean(path_, "after freeing everything");
}

// The generated names, such as Threshold50Buffers4, must be unique and alphanumeric, so each pair
// may appear once and neither value may be negative.
INSTANTIATE_TEST_SUITE_P(Configs, RecordModelTest,
                         testing::Values(RecordConfig{50, 4}, RecordConfig{50, 3}, RecordConfig{0, 4},
                                         RecordConfig{300, 3}),
                         [](const testing::TestParamInfo<RecordConfig>& param_info) {
                             return "Threshold" + std::to_string(param_info.param.threshold) + "Buffers" +
                                    std::to_string(param_info.param.buffers);
                         });

}  // namespace
}  // namespace orpex_test

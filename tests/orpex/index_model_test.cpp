// Thousands of random key operations against a std::map that models the
// tree, in every split mode, with both leaf layouts and with a tree that
// compares from the last byte.  The file is checked after each phase and
// reopened between phases; a fixed seed makes every failure repeat.
#include <orpex/inspect/checker.h>
#include <orpex/inspect/file_view.h>

#include <map>
#include <random>

#include "orpex_test_support.h"

namespace orpex_test {
namespace {

constexpr int16_t K = kIndexKeyLength;
// Four phases of 3000 steps give at most 12000 operations for each configuration, because the step
// loop stops at the first failure.
constexpr int kPhases = 4;
constexpr int kOpsPerPhase = 3000;

struct ModelConfig {
    int16_t splitMode;
    int16_t layout;
    bool fromLastByte;
    int16_t buffers;
};

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique, so all four fields go in without separators. {1, 1, true, 3} becomes
// Mode1Layout1FromLastBuffers3.
std::string ConfigName(const testing::TestParamInfo<ModelConfig>& info) {
    const ModelConfig& c = info.param;
    return "Mode" + std::to_string(c.splitMode) + "Layout" + std::to_string(c.layout) +
           (c.fromLastByte ? "FromLast" : "") + "Buffers" + std::to_string(c.buffers);
}

void PrintTo(const ModelConfig& c, std::ostream* os) {
    *os << "mode " << c.splitMode << " layout " << c.layout << (c.fromLastByte ? " from last byte" : "") << " buffers "
        << c.buffers;
}

// Orders the model the way the tree orders its keys. Bytes compare as unsigned, so 0xB0 sorts
// above 'A' even where char is signed. From the last byte, "ZA" comes before "AZ", because 'A' and
// 'Z' at the end are compared first.
struct KeyOrder {
    bool fromLastByte = false;
    bool operator()(const std::string& a, const std::string& b) const {
        auto less = [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); };
        if (fromLastByte) return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend(), less);
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less);
    }
};

// Keeps the arguments of the insert, not just the key, since a delete passes text, position and
// tail flag again and must arrive at the same stored key.
struct Entry {
    std::string text;
    int16_t zeroTail;
    int32_t position;
};

using Model = std::map<std::string, Entry, KeyOrder>;

// Each problem becomes its own non-fatal failure, so one run lists them all. The test then stops
// at the next HasFailure check.
void ExpectClean(const std::string& path, const char* when) {
    std::vector<orpex::inspect::Problem> problems = orpex::inspect::CheckFile(path);
    for (const auto& p : problems) ADD_FAILURE() << when << ": at " << p.position << ": " << p.what;
}

class IndexModelTest : public EngineTest, public testing::WithParamInterface<ModelConfig> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        config_ = GetParam();
        // The map holds its comparator from construction on, so the order can only be chosen by
        // assigning a new map while it is still empty.
        model_ = Model(KeyOrder{config_.fromLastByte});
        // Each listed configuration gets its own seed. Mode 1, layout 1, from the last byte with 3
        // buffers gives 1000 + 10 + 100 + 7 + 3 = 1120.
        rng_.seed(static_cast<uint32_t>(1000 + config_.splitMode * 10 + config_.layout * 100 +
                                        (config_.fromLastByte ? 7 : 0) + config_.buffers));
        CloseAll();
        InitEngine(config_.buffers, kReaderSlots, kReaderBlockUnits);
        path_ = PathFor("idx");
        h_ = CreateIndex(path_, K, config_.layout);
        // The direction is stored in the file header. It is patched while the file is closed and
        // the tree has no keys, so no key is ever placed under the other order.
        if (config_.fromLastByte) {
            Close(h_);
            fmt::FileHeader hdr = ReadHeader(path_);
            hdr.keyDirection = 1;
            WriteHeader(path_, hdr);
            h_ = Open(path_);
        }
        ASSERT_EQ(h_, 0);
    }

    // With layout 1 the position is part of the key, so one text may occur at many positions. With
    // layout 0 the position has no effect here, and callers may pass 0.
    std::string StoredKey(const std::string& text, int16_t zeroTail, int32_t position) const {
        std::string key = PrepareKey(text, K, zeroTail != 0);
        return config_.layout == 1 ? WithPosition(key, position) : key;
    }

    // Gives 0 to n - 1, so n must not be 0. All random choices draw from this one generator, so an
    // added or removed call changes every later operation of the run.
    uint32_t Roll(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }

    std::string RandomText() {
        // Holds bytes on both sides of the padding space, such as 0x01 and 0xB0, to test padding
        // and unsigned order. It must hold no zero byte, because DeleteByKey passes the text as a
        // C string.
        static const std::string alphabet = "AB ab09=_\xB0\xA1\xC4\xE3\x7F\x01~";
        // One text in ten has 29 to 40 characters, the others 1 to 28, so keys both with and
        // without padding occur.
        const uint32_t length = Roll(10) == 0 ? 29 + Roll(12) : 1 + Roll(28);
        std::string text;
        for (uint32_t i = 0; i < length; ++i) text += alphabet[Roll(static_cast<uint32_t>(alphabet.size()))];
        return text;
    }
    // An existing entry's text most of the time, else a new one.
    const Entry* SomeEntry() {
        if (model_.empty()) return nullptr;
        // A random key picks the first entry not below it, and a key past the end wraps to the
        // first entry. The pointer goes into the map, so callers copy what they need before they
        // erase the entry.
        auto it = model_.lower_bound(StoredKey(RandomText(), 0, 1));
        if (it == model_.end()) it = model_.begin();
        return &it->second;
    }
    // The range is 1 to 0x7FFFFFFE. Zero stays out because a search reports it for "nothing
    // found".
    int32_t RandomPosition() { return static_cast<int32_t>(1 + Roll(0x7FFFFFFE)); }

    // The model's end() stands for "nothing found". The key is not compared in that case, because
    // some calls empty the buffer and others leave it alone; callers check that themselves.
    void CheckFound(const Found& f, Model::const_iterator expected, const std::string& what) {
        if (expected == model_.end()) {
            EXPECT_EQ(f.position, 0) << what;
            EXPECT_EQ(f.error, 0) << what;
            return;
        }
        EXPECT_EQ(f.position, expected->second.position) << what;
        EXPECT_EQ(f.error, 0) << what;
        EXPECT_EQ(f.key, FoundKeyOf(expected->first)) << what;
    }

    // A few steps of the walk from a cursor the model also knows.
    void WalkFrom(Model::const_iterator at) {
        for (uint32_t steps = Roll(9); steps > 0; --steps) {
            if (Roll(2) == 0) {
                Found f = Next(h_, K);
                ++at;
                CheckFound(f, at, "next");
                if (at == model_.end()) return;
            } else {
                Found f = Previous(h_, K);
                // Tested before the step, since decrementing begin() is undefined. The engine has
                // to report the start of the tree as nothing found, without an error.
                if (at == model_.begin()) {
                    CheckFound(f, model_.end(), "previous at the start");
                    return;
                }
                --at;
                CheckFound(f, at, "previous");
            }
            // After one mismatch the two cursors no longer stand on the same entry, so further
            // steps would only repeat the failure.
            if (testing::Test::HasFailure()) return;
        }
    }

    void InsertOne() {
        const Entry* existing = Roll(4) == 0 ? SomeEntry() : nullptr;
        // A braced list is evaluated left to right, which keeps the random draws in a fixed order.
        // The tail flag is drawn anew, so even a reused text can form a new key.
        Entry e{existing != nullptr ? existing->text : RandomText(), static_cast<int16_t>(Roll(10) == 0),
                Roll(3) == 0 && existing != nullptr ? existing->position : RandomPosition()};
        const std::string key = StoredKey(e.text, e.zeroTail, e.position);
        const bool present = model_.count(key) != 0;
        // A key that is present gives 2 whatever position comes with it, and the model then keeps
        // its old entry.
        EXPECT_EQ(Insert(h_, e.text, e.position, config_.splitMode, K, e.zeroTail), present ? 2 : 0)
            << "insert " << Hex(key);
        if (!present) model_.emplace(key, e);
    }

    void DeleteOne() {
        const Entry* existing = Roll(4) != 0 ? SomeEntry() : nullptr;
        Entry e = existing != nullptr ? *existing : Entry{RandomText(), 0, RandomPosition()};
        if (Roll(5) == 0) e.position = RandomPosition();
        const std::string key = StoredKey(e.text, e.zeroTail, e.position);
        auto it = model_.find(key);
        int16_t expected = 4;
        // The result is 0 when key and position match, 3 when the key is there with another
        // position, and 4 when it is missing. With layout 1 a changed position makes another key,
        // so that case ends in 4.
        if (it != model_.end()) expected = it->second.position == e.position ? 0 : 3;
        EXPECT_EQ(Delete(h_, e.text, e.position, K, e.zeroTail), expected) << "delete " << Hex(key);
        if (expected == 0) model_.erase(it);
    }

    void DeleteByKey() {
        const Entry* existing = Roll(2) == 0 ? SomeEntry() : nullptr;
        // This call has no tail flag, so an entry stored with a zeroed tail can't be named by its
        // text and a random text is used instead.
        const std::string text = existing != nullptr && existing->zeroTail == 0 ? existing->text : RandomText();
        int16_t err = -1;
        int32_t got = FN03_02(1, h_, text.c_str(), K, &err);
        // With positions in the keys the call refuses every text with error 5, and neither tree
        // nor model changes.
        if (config_.layout == 1) {
            EXPECT_EQ(got, 0);
            EXPECT_EQ(err, 5);
            return;
        }
        auto it = model_.find(StoredKey(text, 0, 0));
        if (it == model_.end()) {
            EXPECT_EQ(got, 0);
            EXPECT_EQ(err, 4);
        } else {
            EXPECT_EQ(got, it->second.position);
            EXPECT_EQ(err, 0);
            model_.erase(it);
        }
    }

    void FindExactOne() {
        const Entry* existing = Roll(3) != 0 ? SomeEntry() : nullptr;
        const std::string text = existing != nullptr ? existing->text : RandomText();
        auto it = model_.find(PrepareKey(text, K));
        Found f = FindExact(h_, text, K);
        EXPECT_EQ(f.position, it == model_.end() ? 0 : it->second.position) << "exact " << Hex(text);
        EXPECT_EQ(f.error, 0);
        // Walks only after a hit. A miss leaves the tree's cursor at a place for which the model
        // has no iterator here.
        if (it != model_.end()) WalkFrom(it);
    }

    void FindOrdered(bool above) {
        const Entry* existing = Roll(2) == 0 ? SomeEntry() : nullptr;
        const std::string text = existing != nullptr ? existing->text : RandomText();
        const int16_t zeroTail = static_cast<int16_t>(Roll(3) == 0);
        const std::string search = PrepareKey(text, K, zeroTail != 0);
        Model::const_iterator it = model_.lower_bound(search);
        // lower_bound gives the first key not below the search key. "Above" differs only when that
        // key is equal, and then takes the one behind it.
        if (above && it != model_.end() && it->first == search) ++it;
        Found f = above ? FindAbove(h_, text, K, zeroTail) : FindNotBelow(h_, text, K, zeroTail);
        CheckFound(f, it, above ? "above " + Hex(search) : "not below " + Hex(search));
        if (!above && it == model_.end()) {
            EXPECT_EQ(f.key, std::string());
            EXPECT_EQ(Next(h_, K).position, 0) << "the cursor is cleared";
        }
        if (it != model_.end()) WalkFrom(it);
    }

    void FromAnEnd() {
        const bool first = Roll(2) == 0;
        Found f = first ? First(h_, K) : Last(h_, K);
        if (model_.empty()) {
            CheckFound(f, model_.end(), "end of an empty tree");
            EXPECT_FALSE(f.key.has_value());
            return;
        }
        Model::const_iterator it = first ? model_.begin() : std::prev(model_.end());
        CheckFound(f, it, first ? "first" : "last");
        WalkFrom(it);
    }

    void ExpectWholeTree() {
        std::vector<int32_t> forward, backward, expected;
        for (const auto& [key, e] : model_) expected.push_back(e.position);
        // The bound lets a walk collect one position more than the model holds, so a chain that
        // loops ends and still shows up as a difference.
        for (Found f = First(h_, K); f.position != 0 && forward.size() <= model_.size(); f = Next(h_, K))
            forward.push_back(f.position);
        for (Found f = Last(h_, K); f.position != 0 && backward.size() <= model_.size(); f = Previous(h_, K))
            backward.push_back(f.position);
        EXPECT_EQ(forward, expected);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(backward, expected);

        std::string error;
        auto view = orpex::inspect::FileView::Open(path_, &error);
        ASSERT_TRUE(view.has_value()) << error;
        EXPECT_EQ(view->Header().keyCount, static_cast<int32_t>(model_.size()));
        EXPECT_EQ(view->Header().keyDirection, config_.fromLastByte ? 1 : 0);
    }

    ModelConfig config_{};
    Model model_;
    std::mt19937 rng_;
    std::string path_;
    int16_t h_ = -1;
};

TEST_P(IndexModelTest, AgreesWithAMap) {
    for (int phase = 0; phase < kPhases; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        for (int op = 0; op < kOpsPerPhase && !HasFailure(); ++op) {
            // One draw from 0 to 99 picks the operation: 45 inserts stand against 18 + 3 deletes
            // in a hundred, so the tree keeps growing over the phases.
            const uint32_t pick = Roll(100);
            if (pick < 45) {
                InsertOne();
            } else if (pick < 63) {
                DeleteOne();
            } else if (pick < 66) {
                DeleteByKey();
            } else if (pick < 78) {
                FindExactOne();
            } else if (pick < 88) {
                FindOrdered(false);
            } else if (pick < 95) {
                FindOrdered(true);
            } else {
                FromAnEnd();
            }
        }
        ASSERT_FALSE(HasFailure()) << "the model and the tree parted in this phase";
        ExpectWholeTree();
        ExpectClean(path_, "after a phase");
        // Reopen; once also with a freshly set-up engine.
        Close(h_);
        ExpectClean(path_, "after closing");
        // Once, after the second phase, the engine is set up again too, so the tree must be usable
        // from its file alone.
        if (phase == 1) {
            CloseAll();
            InitEngine(config_.buffers, kReaderSlots, kReaderBlockUnits);
        }
        h_ = Open(path_);
        ASSERT_EQ(h_, 0);
    }
    // Guards the test itself: with few keys left, the checks above could pass without having
    // exercised a deep tree.
    EXPECT_GT(model_.size(), 1000u) << "the tree should have grown over several levels";
    ExpectWholeTree();
}

// The first six cases pair every split mode with both leaf layouts at 4 buffers. The rest add the
// reversed comparison and runs with only 3 buffers.
INSTANTIATE_TEST_SUITE_P(Configs, IndexModelTest,
                         testing::Values(ModelConfig{0, 0, false, 4}, ModelConfig{1, 0, false, 4},
                                         ModelConfig{2, 0, false, 4}, ModelConfig{0, 1, false, 4},
                                         ModelConfig{1, 1, false, 4}, ModelConfig{2, 1, false, 4},
                                         ModelConfig{0, 0, true, 4}, ModelConfig{1, 1, true, 3},
                                         ModelConfig{0, 0, false, 3}, ModelConfig{2, 1, false, 3}),
                         ConfigName);

}  // namespace
}  // namespace orpex_test

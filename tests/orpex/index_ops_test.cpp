// Key operations: duplicates, deletes, searches, the walk cursor, key
// preparation, found-key rules and trees that compare from the last byte.
#include <algorithm>
#include <cstdio>
#include <random>

#include "orpex_test_support.h"

namespace orpex_test {
namespace {

constexpr int16_t K = kIndexKeyLength;

// Four digits with leading zeros make byte order equal number order, so K0009 sorts before K0010.
// This holds for 0 to 9999.
std::string Numbered(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "K%04d", i);
    return text;
}

class IndexOpsTest : public EngineTest {
protected:
    int16_t NewIndex(int16_t layout = 0, int16_t keyLength = K) {
        // Each call takes a new file name, so one test can hold several trees. path_ names only
        // the newest, and header or byte checks on an older tree need its path saved first.
        path_ = PathFor("idx" + std::to_string(++files_));
        return CreateIndex(path_, keyLength, layout);
    }
    // Keys of the tree from first to last (bounded, so a broken chain fails
    // instead of hanging).
    std::vector<std::string> WalkForward(int16_t h, int16_t keyLength = K) {
        std::vector<std::string> keys;
        // An entry that is found without its key being written appears as "<unchanged>", so it
        // fails the comparison instead of passing as an empty key.
        for (Found f = First(h, keyLength); f.position != 0 && keys.size() < 100000; f = Next(h, keyLength))
            keys.push_back(f.key.value_or("<unchanged>"));
        return keys;
    }
    std::vector<std::string> WalkBackward(int16_t h, int16_t keyLength = K) {
        std::vector<std::string> keys;
        // Returns the keys from last to first, so callers compare it with a reversed list.
        for (Found f = Last(h, keyLength); f.position != 0 && keys.size() < 100000; f = Previous(h, keyLength))
            keys.push_back(f.key.value_or("<unchanged>"));
        return keys;
    }

    std::string path_;
    int files_ = 0;
};

TEST_F(IndexOpsTest, DuplicateKeyIsRefusedAndChangesNothing) {
    int16_t h = NewIndex(0);
    ASSERT_EQ(Insert(h, "dup", 100), 0);
    // The whole file is kept as bytes, so a refused insert that touches any header or node byte in
    // it is noticed, not just a changed key count.
    std::vector<uint8_t> before = ReadFileBytes(path_);
    EXPECT_EQ(Insert(h, "dup", 200), 2);
    EXPECT_EQ(Insert(h, "dup", 100), 2);
    EXPECT_EQ(Insert(h, "dup   ", 300), 2) << "trailing spaces are padding";
    EXPECT_EQ(ReadFileBytes(path_), before);
    EXPECT_EQ(FindExact(h, "dup", K).position, 100);
    EXPECT_EQ(ReadHeader(path_).keyCount, 1);
}

TEST_F(IndexOpsTest, PositionInKeyMakesSameTextWithOtherPositionAnotherKey) {
    int16_t h = NewIndex(1);
    // The higher position goes in first, so the walk below shows that entries of one text are
    // ordered by position and not by time of insertion.
    ASSERT_EQ(Insert(h, "dup", 200), 0);
    ASSERT_EQ(Insert(h, "dup", 100), 0);
    std::vector<uint8_t> before = ReadFileBytes(path_);
    EXPECT_EQ(Insert(h, "dup", 100), 2);
    EXPECT_EQ(ReadFileBytes(path_), before);
    EXPECT_EQ(ReadHeader(path_).keyCount, 2);
    Found first = First(h, K);
    EXPECT_EQ(first.position, 100);
    EXPECT_EQ(first.key, FoundKeyOf(WithPosition(PrepareKey("dup", K), 100)));
    EXPECT_EQ(Next(h, K).position, 200);
    EXPECT_EQ(Next(h, K).position, 0);
    // Position 0 is refused with 28 before it can become an entry; searches use 0 to say that
    // nothing was found.
    EXPECT_EQ(Insert(h, "zero", 0), 28);
}

TEST_F(IndexOpsTest, DeleteChecksKeyAndPosition) {
    int16_t h = NewIndex(0);
    EXPECT_EQ(Delete(h, "a", 100), 4);
    ASSERT_EQ(Insert(h, "a", 100), 0);
    ASSERT_EQ(Insert(h, "c", 300), 0);
    // Key "a" exists but belongs to position 100, so the answer is 3 and the entry stays. For "b"
    // there is no key at all, which gives 4.
    EXPECT_EQ(Delete(h, "a", 200), 3);
    EXPECT_EQ(FindExact(h, "a", K).position, 100);
    EXPECT_EQ(Delete(h, "b", 100), 4);
    EXPECT_EQ(ReadHeader(path_).keyCount, 2);
    EXPECT_EQ(Delete(h, "a", 100), 0);
    EXPECT_EQ(ReadHeader(path_).keyCount, 1);
    // A search that finds nothing is not an error: the position is 0 and the error code is 0 as
    // well.
    Found gone = FindExact(h, "a", K);
    EXPECT_EQ(gone.position, 0);
    EXPECT_EQ(gone.error, 0);
    EXPECT_EQ(Delete(h, "a", 100), 4);
    EXPECT_EQ(Insert(h, "zero", 0), 28);
}

TEST_F(IndexOpsTest, DeleteByKeyAlone) {
    int16_t h = NewIndex(0);
    ASSERT_EQ(Insert(h, "x", 123), 0);
    // Starts at -1, a value no check here expects, so a call that never sets the code fails the
    // test.
    int16_t err = -1;
    EXPECT_EQ(FN03_02(1, h, "x", K, &err), 123);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(FindExact(h, "x", K).position, 0);
    EXPECT_EQ(FN03_02(1, h, "x", K, &err), 0);
    EXPECT_EQ(err, 4);

    int16_t with_position = NewIndex(1);
    ASSERT_EQ(Insert(with_position, "x", 123), 0);
    // The key text alone is refused with 5 when positions are part of the keys. The entry has to
    // survive, which the First call below confirms.
    EXPECT_EQ(FN03_02(1, with_position, "x", K, &err), 0);
    EXPECT_EQ(err, 5);
    EXPECT_EQ(First(with_position, K).position, 123);
}

TEST_F(IndexOpsTest, TreeEmptiedByDeletesFindsNothing) {
    int16_t h = NewIndex(0);
    std::vector<int> order(200);
    for (int i = 0; i < 200; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i : order) ASSERT_EQ(Insert(h, Numbered(i), 1 + i), 0);
    // Another seed gives another order, so leaves run empty in a different sequence than they were
    // filled.
    std::shuffle(order.begin(), order.end(), std::mt19937(8));
    for (int i : order) ASSERT_EQ(Delete(h, Numbered(i), 1 + i), 0);

    fmt::FileHeader hdr = ReadHeader(path_);
    EXPECT_EQ(hdr.keyCount, 0);
    std::vector<RawNode> leaves = Leaves(path_, hdr);
    EXPECT_GT(leaves.size(), 1u) << "leaves stay in the tree";
    for (const RawNode& leaf : leaves) EXPECT_EQ(leaf.header.count, 0);

    // The braced list makes all four calls, in this order, before the first check runs. Each must
    // leave the key unset.
    for (Found f : {First(h, K), Last(h, K), Next(h, K), Previous(h, K)}) {
        EXPECT_EQ(f.position, 0);
        EXPECT_EQ(f.error, 0);
        EXPECT_FALSE(f.key.has_value());
    }
    // The four searches cover the empty text, a prefix of the deleted keys, one deleted key and a
    // text above them all.
    for (const std::string& key : {std::string(), std::string("K"), Numbered(100), std::string("\xFF\xFF")}) {
        Found f = FindNotBelow(h, key, K);
        EXPECT_EQ(f.position, 0);
        EXPECT_EQ(f.error, 0);
        EXPECT_EQ(f.key, std::string());
        EXPECT_EQ(Next(h, K).position, 0) << "cursor cleared";
        EXPECT_EQ(FindAbove(h, key, K).position, 0);
        EXPECT_EQ(FindExact(h, key, K).position, 0);
    }
    // The emptied tree must still take keys. K0000, K0020 and so on up to K0180 spread over the
    // old key range, and both walks must find all ten.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Insert(h, Numbered(i * 20), 5 + i), 0);
    EXPECT_EQ(WalkForward(h).size(), 10u);
    EXPECT_EQ(WalkBackward(h).size(), 10u);
}

// Split mode 2 leaves 5 keys in the first leaf, mode 1 leaves 5 in the last.
TEST_F(IndexOpsTest, FirstAndLastStepOverEmptiedEndLeaves) {
    int16_t h = NewIndex(0);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Insert(h, Numbered(i), 1 + i, 2), 0);
    // Leaves K0000 alone in the first leaf, so First still answers from it. The next delete
    // empties that leaf, and First must move on to K0005 at position 6.
    for (int i = 1; i < 5; ++i) ASSERT_EQ(Delete(h, Numbered(i), 1 + i), 0);
    EXPECT_EQ(First(h, K).position, 1);
    ASSERT_EQ(Delete(h, Numbered(0), 1), 0);
    Found first = First(h, K);
    EXPECT_EQ(first.position, 6);
    EXPECT_EQ(first.key, PrepareKey(Numbered(5), K).substr(0, 28));
    // Going back from K0005 meets only the emptied leaf, which has to count as the start of the
    // tree.
    EXPECT_EQ(Previous(h, K).position, 0);

    int16_t g = NewIndex(0);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Insert(g, Numbered(i), 1 + i, 1), 0);
    // Mode 1 left K0025 to K0029 in the last leaf. With those gone the last entry is K0024, at
    // position 25.
    for (int i = 25; i < 30; ++i) ASSERT_EQ(Delete(g, Numbered(i), 1 + i), 0);
    Found last = Last(g, K);
    EXPECT_EQ(last.position, 25);
    EXPECT_EQ(Next(g, K).position, 0);
    // Sets the cursor anew, so the step back does not depend on where the fruitless Next left it.
    EXPECT_EQ(Last(g, K).position, 25);
    EXPECT_EQ(Previous(g, K).position, 24);
}

TEST_F(IndexOpsTest, WalksCrossEmptyLeavesBothWays) {
    int16_t h = NewIndex(0);
    std::vector<int> order(300);
    for (int i = 0; i < 300; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    for (int i : order) ASSERT_EQ(Insert(h, Numbered(i), 1 + i), 0);
    // Cuts a gap of 150 neighbouring keys and, below, one of two keys, so the walks have to cross
    // both a long and a short hole.
    for (int i = 50; i < 200; ++i) ASSERT_EQ(Delete(h, Numbered(i), 1 + i), 0);
    for (int i = 260; i < 262; ++i) ASSERT_EQ(Delete(h, Numbered(i), 1 + i), 0);

    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i)
        if ((i < 50 || i >= 200) && i != 260 && i != 261) expected.push_back(PrepareKey(Numbered(i), K).substr(0, 28));
    EXPECT_EQ(WalkForward(h), expected);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(WalkBackward(h), expected);

    // Searches into the emptied range land on the next key that is left.
    Found f = FindNotBelow(h, Numbered(120), K);
    // K0120 is deleted and the next key left is K0200, inserted with position 201. FindAbove from
    // K0049 crosses the same gap, and one step back returns to K0049 at position 50.
    EXPECT_EQ(f.position, 201);
    EXPECT_EQ(Next(h, K).position, 202);
    EXPECT_EQ(FindAbove(h, Numbered(49), K).position, 201);
    EXPECT_EQ(Previous(h, K).position, 50);
}

struct MissingKeyCase {
    const char* key;
    int32_t next;      // position that the walk returns next, 0 for none
    int32_t previous;  // position of the step back, 0 for none
};

void PrintTo(const MissingKeyCase& c, std::ostream* os) { *os << c.key; }

class MissingExactTest : public IndexOpsTest, public testing::WithParamInterface<MissingKeyCase> {};

// A failed exact search leaves the cursor on the entry where it stopped: the
// first entry above the key, or one past the leaf's last entry.
TEST_P(MissingExactTest, CursorRestsWhereTheSearchStopped) {
    const MissingKeyCase c = GetParam();
    int16_t h = NewIndex(0);
    // The positions are 1 to 5. A search for "C" stops on "D", so Next gives "F" (3) and Previous
    // gives "B" (1). A search for "K" stops behind "J", so Next finds nothing and Previous gives
    // "J" (5).
    const char* keys[] = {"B", "D", "F", "H", "J"};
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Insert(h, keys[i], 1 + i), 0);
    Found f = FindExact(h, c.key, K);
    EXPECT_EQ(f.position, 0);
    EXPECT_EQ(f.error, 0);
    EXPECT_EQ(Next(h, K).position, c.next);
    // Searches again because the Next above has moved the cursor, and the step back must start
    // from where the search stopped.
    f = FindExact(h, c.key, K);
    Found back = Previous(h, K);
    EXPECT_EQ(back.position, c.previous);
    EXPECT_EQ(back.error, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, MissingExactTest,
                         testing::Values(MissingKeyCase{"A", 2, 0}, MissingKeyCase{"C", 3, 1},
                                         MissingKeyCase{"E", 4, 2}, MissingKeyCase{"I", 0, 4},
                                         MissingKeyCase{"K", 0, 5}));

TEST_F(IndexOpsTest, ExactFindSetsTheCursorOnTheKey) {
    int16_t h = NewIndex(0);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Insert(h, Numbered(i), 1 + i), 0);
    EXPECT_EQ(FindExact(h, Numbered(29), K).position, 30);
    EXPECT_EQ(Next(h, K).position, 31);
    // The search is repeated so that Previous starts from K0029 and not from the entry that Next
    // reached. Positions are the number plus one.
    EXPECT_EQ(FindExact(h, Numbered(29), K).position, 30);
    EXPECT_EQ(Previous(h, K).position, 29);
    EXPECT_EQ(Previous(h, K).position, 28);
}

TEST_F(IndexOpsTest, FindAboveSkipsAnEqualKey) {
    int16_t h = NewIndex(0);
    // The key's character code serves as its position, so the expected key can be rebuilt from the
    // position in the table below.
    for (const char* key : {"B", "D", "F"}) ASSERT_EQ(Insert(h, key, key[0]), 0);
    struct {
        const char* key;
        int32_t position;
    } cases[] = {{"A", 'B'}, {"B", 'D'}, {"C", 'D'}, {"E", 'F'}, {"F", 0}, {"G", 0}};
    for (const auto& c : cases) {
        Found f = FindAbove(h, c.key, K);
        EXPECT_EQ(f.position, c.position) << c.key;
        EXPECT_EQ(f.error, 0);
        if (c.position != 0) {
            EXPECT_EQ(f.key, PrepareKey(std::string(1, static_cast<char>(c.position)), K).substr(0, 28)) << c.key;
        }
    }
    // The cursor rests on the entry returned, "D", and not on the key searched for, so Next goes
    // on to "F".
    EXPECT_EQ(FindAbove(h, "B", K).position, 'D');
    EXPECT_EQ(Next(h, K).position, 'F');
}

TEST_F(IndexOpsTest, FoundKeyBufferRules) {
    int16_t h = NewIndex(0);
    Found f = FindNotBelow(h, "any", K);
    EXPECT_EQ(f.position, 0);
    EXPECT_EQ(f.error, 0);
    EXPECT_EQ(f.key, std::string()) << "not-below with nothing found empties the key";
    for (Found g : {First(h, K), Last(h, K), Next(h, K), Previous(h, K)}) {
        EXPECT_EQ(g.position, 0);
        EXPECT_EQ(g.error, 0);
        EXPECT_FALSE(g.key.has_value()) << "walks that find nothing leave the buffer";
    }
    ASSERT_EQ(Insert(h, "only", 9), 0);
    // "past" sorts behind "only", so nothing is found. Both ordered searches then empty the key,
    // while a walk that runs off either end leaves it unset.
    f = FindNotBelow(h, "past", K);
    EXPECT_EQ(f.position, 0);
    EXPECT_EQ(f.key, std::string());
    EXPECT_EQ(FindAbove(h, "past", K).key, std::string());
    EXPECT_EQ(First(h, K).position, 9);
    Found end = Next(h, K);
    EXPECT_EQ(end.position, 0);
    EXPECT_EQ(end.error, 0);
    EXPECT_FALSE(end.key.has_value());
    EXPECT_EQ(Last(h, K).position, 9);
    EXPECT_FALSE(Previous(h, K).key.has_value());
}

TEST_F(IndexOpsTest, ShortKeysArePaddedWithSpacesAndANul) {
    int16_t h = NewIndex(0);
    ASSERT_EQ(Insert(h, "abc", 1), 0);
    fmt::FileHeader hdr = ReadHeader(path_);
    RawNode leaf = ReadNode(path_, hdr.root);
    // Three characters, 25 spaces and the NUL make up the 29 bytes of the stored key. A found key
    // stops at the NUL, which leaves 28.
    EXPECT_EQ(Hex(EntryKey(leaf, 1, hdr)), Hex("abc" + Repeat(' ', 25) + std::string(1, '\0')));
    EXPECT_EQ(First(h, K).key, "abc" + Repeat(' ', 25));
    // 28 characters fill the key up to its NUL; empty text is all spaces.
    const std::string full = Repeat('m', 28);
    ASSERT_EQ(Insert(h, full, 2), 0);
    EXPECT_EQ(FindExact(h, full, K).position, 2);
    // An empty text and ten spaces both pad out to the same key. It sorts before the other two, so
    // First returns it.
    ASSERT_EQ(Insert(h, "", 3), 0);
    EXPECT_EQ(FindExact(h, Repeat(' ', 10), K).position, 3);
    EXPECT_EQ(First(h, K).key, Repeat(' ', 28));
}

TEST_F(IndexOpsTest, LongKeyComparesOnItsFirstKeyLengthBytes) {
    int16_t h = NewIndex(0);
    const std::string long_key = "0123456789abcdefghijklmnopqrstuvwxyzABCD";  // 40 characters
    ASSERT_EQ(Insert(h, long_key, 40), 0);
    // Only the first 29 bytes count, so any text that shares them is the same key, for the search
    // here and for the refused insert below.
    EXPECT_EQ(FindExact(h, long_key.substr(0, 29) + "-other tail", K).position, 40);
    EXPECT_EQ(FindExact(h, long_key.substr(0, 29), K).position, 40);
    // The 28-byte text has its NUL where the stored key has 's', so the two differ in the last
    // byte.
    EXPECT_EQ(FindExact(h, long_key.substr(0, 28), K).position, 0) << "a 28-byte text ends in a NUL";
    EXPECT_EQ(Insert(h, long_key.substr(0, 29) + "zzz", 41), 2);
    Found f = First(h, K);
    EXPECT_EQ(f.key, long_key.substr(0, 29)) << "a key without a zero byte fills the buffer";
    fmt::FileHeader hdr = ReadHeader(path_);
    EXPECT_EQ(EntryKey(ReadNode(path_, hdr.root), 1, hdr), long_key.substr(0, 29));
}

TEST_F(IndexOpsTest, ZeroTailClearsTheLastFiveBytes) {
    int16_t h = NewIndex(0);
    ASSERT_EQ(Insert(h, "abc", 1, 0, K, 1), 0);
    fmt::FileHeader hdr = ReadHeader(path_);
    EXPECT_EQ(Hex(EntryKey(ReadNode(path_, hdr.root), 1, hdr)), Hex(PrepareKey("abc", K, true)));
    // Three characters and 21 spaces fill 24 bytes, and the five zero bytes follow. The found key
    // ends at the first of them.
    EXPECT_EQ(First(h, K).key, "abc" + Repeat(' ', 21));
    // The exact search pads with spaces up to the NUL, so it looks for another key. Delete
    // likewise needs the flag that was used for the insert.
    EXPECT_EQ(FindExact(h, "abc", K).position, 0);
    EXPECT_EQ(FindNotBelow(h, "abc", K, 1).position, 1);
    EXPECT_EQ(Delete(h, "abc", 1, K, 0), 4);
    EXPECT_EQ(Delete(h, "abc", 1, K, 1), 0);
}

// With positions in the keys, a zeroed tail finds the first entry of a text;
// the padded text without it sorts behind all of them.
TEST_F(IndexOpsTest, ZeroTailFindsTheFirstEntryOfAText) {
    int16_t h = NewIndex(1);
    ASSERT_EQ(Insert(h, "abc", 6000), 0);
    ASSERT_EQ(Insert(h, "abc", 5000), 0);
    ASSERT_EQ(Insert(h, "abd", 7000), 0);
    ASSERT_EQ(Insert(h, "abb", 4000), 0);
    // Zero bytes sort below any stored position, so the search lands on the lowest one, 5000,
    // although 6000 was inserted first.
    EXPECT_EQ(FindNotBelow(h, "abc", K, 1).position, 5000);
    EXPECT_EQ(Next(h, K).position, 6000);
    EXPECT_EQ(FindNotBelow(h, "abc", K, 0).position, 7000);
    // No stored key can equal the zeroed one, since position 0 is refused. Above and not-below
    // therefore agree here.
    EXPECT_EQ(FindAbove(h, "abc", K, 1).position, 5000);
    EXPECT_EQ(Delete(h, "abc", 6000), 0);
    // The second delete gives 4 and not 3, because the position belongs to the key and "abc" at
    // 5000 is a different key.
    EXPECT_EQ(Delete(h, "abc", 6000), 4);
    EXPECT_EQ(FindNotBelow(h, "abc", K, 1).position, 5000);
    EXPECT_EQ(Next(h, K).position, 7000);
}

TEST_F(IndexOpsTest, KeysSortByUnsignedBytes) {
    int16_t h = NewIndex(0);
    const std::vector<std::string> texts = {"\xC4\xE3", "a", "\xB0\xA1", "Z", "\xB0\xA2", "a\x01", "\x7F"};
    for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(Insert(h, texts[i], static_cast<int32_t>(i + 1)), 0);
    std::vector<std::string> expected;
    // "a" is padded with spaces, and 0x20 is above 0x01, so "a\x01" comes before it. The bytes
    // from 0x80 up come last, which a signed comparison would turn round.
    for (const char* t : {"Z", "a\x01", "a", "\x7F", "\xB0\xA1", "\xB0\xA2", "\xC4\xE3"})
        expected.push_back(FoundKeyOf(PrepareKey(t, K)));
    EXPECT_EQ(WalkForward(h), expected);
}

// Creation always makes trees that compare from the first byte; the header's
// direction byte is patched to make one that compares from the last.
TEST_F(IndexOpsTest, KeyDirectionOneOrdersByTheLastByteFirst) {
    // Seven letters and the NUL fill the key exactly. No padding is needed, and the NUL is the
    // same in all keys, so comparing the bare texts gives the tree's order.
    constexpr int16_t k = 8;
    int16_t h = NewIndex(0, k);
    Close(h);
    fmt::FileHeader hdr = ReadHeader(path_);
    hdr.keyDirection = 1;
    WriteHeader(path_, hdr);
    h = Open(path_);

    std::mt19937 rng(99);
    std::vector<std::string> texts = {"AAAAAAZ", "ZZZZZZA", "BBBBBBY", "CCCCCCX"};
    while (texts.size() < 400) {
        std::string t(7, ' ');
        for (char& ch : t) ch = static_cast<char>('A' + rng() % 26);
        // Repeated texts are dropped, since a second insert of the same key would be refused and
        // stop the test.
        if (std::find(texts.begin(), texts.end(), t) == texts.end()) texts.push_back(t);
    }
    for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(Insert(h, texts[i], static_cast<int32_t>(i + 1), 0, k), 0);

    auto from_last = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend(),
                                            [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
    };
    std::vector<std::string> sorted = texts;
    std::sort(sorted.begin(), sorted.end(), from_last);
    EXPECT_EQ(WalkForward(h, k), sorted);
    std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
    EXPECT_EQ(WalkBackward(h, k), reversed);
    // The two fixed texts show the direction: "ZZZZZZA" ends in the lower letter and so comes
    // first, while from the first byte it would come second.
    EXPECT_LT(std::find(sorted.begin(), sorted.end(), "ZZZZZZA"), std::find(sorted.begin(), sorted.end(), "AAAAAAZ"));
    for (size_t i = 0; i < texts.size(); i += 37) EXPECT_EQ(FindExact(h, texts[i], k).position, static_cast<int32_t>(i + 1));
    // Not-below follows the same order.
    Found f = FindNotBelow(h, "ZZZZZZZ", k);
    auto at = std::lower_bound(sorted.begin(), sorted.end(), std::string("ZZZZZZZ"), from_last);
    // No text of seven capital letters sorts above "ZZZZZZZ". Unless the random texts contain it,
    // the search finds nothing and the key must come back empty.
    EXPECT_EQ(f.key, at == sorted.end() ? std::string() : *at);
    // The patched direction has to survive the header updates made by the 400 inserts.
    EXPECT_EQ(ReadHeader(path_).keyDirection, 1);
}

}  // namespace
}  // namespace orpex_test

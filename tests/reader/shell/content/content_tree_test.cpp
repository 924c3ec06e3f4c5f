// Building the tree from entry tables, and reading the entries' parts.
#include "content_fixture.h"

namespace content_test {
namespace {

struct BuildCase {
    const char* name;
    std::vector<int> levels;  // entry i is titled "e<i>"
    const char* shape;
};

std::vector<std::string> EntriesOfLevels(const std::vector<int>& levels) {
    std::vector<std::string> entries;
    for (size_t i = 0; i < levels.size(); ++i) entries.push_back(Entry(levels[i], "e" + std::to_string(i), "k" + std::to_string(i)));
    return entries;
}

class TreeBuildTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(TreeBuildTest, BuildsTheShape) {
    // The tree is built even without a window: the rows come on top of it.
    CContentList list;
    CEntryTable table(EntriesOfLevels(GetParam().levels));
    EXPECT_EQ(list.FillContent(table.Table(), table.Count()), 1);
    ASSERT_NE(list.m_pRoots, nullptr);
    EXPECT_EQ(Shape(list.m_pRoots), GetParam().shape);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TreeBuildTest,
    ::testing::Values(
        BuildCase{"TwoTopTwoChildren", {1, 2, 2, 1}, "e0:1(e1:1,e2:-2),e3:-2"},
        BuildCase{"Siblings", {1, 1, 1}, "e0:1,e1:2,e2:-3"},
        BuildCase{"ThreeDeepThenTop", {1, 2, 3, 1}, "e0:1(e1:-1(e2:-1)),e3:-2"},
        BuildCase{"DeepEndsTheTable", {1, 2, 3}, "e0:-1(e1:-1(e2:-1))"},
        // A jump of two levels nests under the last node with its own level;
        // the level-2 entry after it then replaces that children list.
        BuildCase{"JumpThenShallower", {1, 3, 2}, "e0:-1(e2:-1)"},
        BuildCase{"JumpKeepsItsLevel", {1, 3, 3, 1}, "e0:1(e1:1,e2:-2),e3:-2"},
        BuildCase{"OnlyTheTerminator", {}, ""},
        BuildCase{"FirstEntryNotTopLevel", {2, 1}, ""},
        // An entry of level -1 ends the whole build; the level right above
        // it keeps its last node unmarked, as the build leaves it.
        BuildCase{"MinusOneEndsAll", {1, 2, -1, 1}, "e0:1(e1:-1)"},
        BuildCase{"MinusOneDeep", {1, 1, 2, 3, -1, 1}, "e0:1,e1:-2(e2:1(e3:-1))"}),
    [](const ::testing::TestParamInfo<BuildCase>& param) { return param.param.name; });

TEST(TreeBuildLimits, NestingAsDeepAsTheTableIsLong) {
    // A damaged table whose every entry is one level deeper than the one
    // before must neither overflow the stack when built, searched or freed.
    std::vector<int> levels;
    for (int i = 1; i <= 15350; ++i) levels.push_back(i);
    CContentList list;
    CEntryTable table(EntriesOfLevels(levels));
    list.FillContent(table.Table(), table.Count());
    ASSERT_NE(list.m_pRoots, nullptr);
    ASSERT_EQ(list.m_pRoots->GetCount(), 1);
    auto* top = static_cast<CContentNode*>(list.m_pRoots->GetHead());
    CContentNode* deepest = CContentList::FindNode("k15349", top);
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->Level(), 15350);
    EXPECT_TRUE(CContentList::IsInSubtree(deepest, top));
    EXPECT_FALSE(CContentList::IsInSubtree(top, deepest));
}

struct EntryCase {
    const char* entry;
    int level;
    const char* title;
    const char* key;
};

class EntryPartsTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryPartsTest, ReadsLevelTitleAndKey) {
    const EntryCase& c = GetParam();
    EXPECT_EQ(CContentNode::EntryLevel(c.entry), c.level);
    EXPECT_STREQ(CContentNode::EntryTitle(c.entry), c.title);
    EXPECT_STREQ(CContentNode::EntryKey(c.entry), c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryPartsTest,
    ::testing::Values(EntryCase{"1,\"Introduction\",intro", 1, "Introduction", "intro"},
                      EntryCase{"2,\"Part\",0", 2, "Part", "0"},
                      EntryCase{"3 no quotes here", 3, "", ""},
                      EntryCase{"1,\"only one quote", 1, "", "only one quote"},
                      EntryCase{"1,\"a \"b\" c\",k", 1, "a \"b\" c", "k"},
                      EntryCase{" \t+2 ignored \"T\" ,., key", 2, "T", "key"},
                      EntryCase{"-1,\"x\",y", -1, "x", "y"},
                      EntryCase{"letzte Zeile", 0, "", ""},
                      // The level is read within the first 16 characters only.
                      EntryCase{"               7\"t\"k", 7, "t", "k"},
                      EntryCase{"                7\"t\"k", 0, "t", "k"},
                      EntryCase{"99999999999999\"t\"k", 32767, "t", "k"}));

TEST(ContentNodeTest, PathTitleJoinsTheAncestorsFromTheTop) {
    CContentList list;
    CEntryTable table({Entry(1, "K", "a"), Entry(2, "M", "b"), Entry(3, "N", "c"), Entry(1, "Z", "d")});
    list.FillContent(table.Table(), table.Count());
    CContentNode* top = static_cast<CContentNode*>(list.m_pRoots->GetHead());
    CContentNode* n = CContentList::FindNode("c", top);
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(CContentList::PathTitle(n), "K | M | N");
    EXPECT_STREQ(CContentList::PathTitle(top), "K");
    EXPECT_EQ(CContentList::ChildCount(top), 1);
    EXPECT_EQ(CContentList::ChildCount(n), 0);
    EXPECT_TRUE(CContentList::IsOpen(n));     // a leaf counts as open
    EXPECT_FALSE(CContentList::IsOpen(top));  // built closed
    // Keys are compared exactly.
    EXPECT_EQ(CContentList::FindNode("C", top), nullptr);
    EXPECT_EQ(list.FindNodeInTree("d"), list.m_pRoots->GetTail());
}

}  // namespace
}  // namespace content_test

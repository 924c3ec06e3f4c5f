/*
 * Checks rectangle, point and size arithmetic. A table of rectangle pairs feeds one parameterised
 * test, which sends a pair through both the pointer-taking calls and the operators and expects the
 * two routes to agree. The remaining tests are plain sequences that change a value step by step,
 * so an expectation often builds on the call before it. Right and bottom edges lie outside a
 * rectangle, which settles the touching and hit-test cases.
 */
#include <platform/framework/geometry.h>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct RectPairCase {
    const char* label;
    CRect a;
    CRect b;
    BOOL intersects;
    CRect intersection;
    BOOL unionNonEmpty;
    CRect unionRect;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct; failures then show the label instead of raw bytes.
void PrintTo(const RectPairCase& c, std::ostream* os) { *os << c.label; }

class CRectPairs : public ::testing::TestWithParam<RectPairCase> {};

TEST_P(CRectPairs, IntersectAndUnion) {
    const RectPairCase& c = GetParam();
    // Starts non-empty, so a pair without overlap passes only if the call overwrites the target
    // with zeros.
    CRect r(1, 2, 3, 4);
    EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.intersects);
    EXPECT_EQ(r, c.intersection);
    EXPECT_EQ(c.a & c.b, c.intersection);
    EXPECT_EQ(r.UnionRect(&c.a, &c.b), c.unionNonEmpty);
    EXPECT_EQ(r, c.unionRect);
    EXPECT_EQ(c.a | c.b, c.unionRect);
}

// A rectangle counts as empty when either side is zero or negative: {3, 3, 8, 3} is 5 wide but 0
// high, so the union is just the other rectangle.
INSTANTIATE_TEST_SUITE_P(
    Table, CRectPairs,
    ::testing::Values(
        // overlapping
        RectPairCase{"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}},
        // one inside the other
        RectPairCase{"nested", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}, TRUE, {0, 0, 10, 10}},
        // touching edges do not overlap (right and bottom are outside)
        RectPairCase{"touching", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 20, 10}},
        // apart
        RectPairCase{"apart", {0, 0, 2, 2}, {5, 5, 6, 6}, FALSE, {0, 0, 0, 0}, TRUE, {0, 0, 6, 6}},
        // an empty rectangle takes no part in a union
        RectPairCase{"first_empty", {0, 0, 0, 0}, {5, 5, 6, 6}, FALSE, {0, 0, 0, 0}, TRUE, {5, 5, 6, 6}},
        RectPairCase{"degenerate_first", {3, 3, 8, 3}, {1, 1, 2, 2}, FALSE, {0, 0, 0, 0}, TRUE, {1, 1, 2, 2}},
        // both empty
        RectPairCase{"both_empty", {4, 4, 2, 2}, {0, 0, 0, 5}, FALSE, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}}));

TEST(CRectTest, MembersAndOperators) {
    CRect r(10, 20, 40, 60);
    EXPECT_EQ(r.Width(), 30);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.Size(), CSize(30, 40));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(40, 60));
    EXPECT_EQ(r.CenterPoint(), CPoint(25, 40));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(r.PtInRect(CPoint(39, 59)));
    EXPECT_FALSE(r.PtInRect(CPoint(40, 30)));
    EXPECT_FALSE(r.PtInRect(CPoint(20, 60)));
    EXPECT_FALSE(r.PtInRect(CPoint(9, 30)));

    CRect moved = r + CPoint(1, -1);
    EXPECT_EQ(moved, CRect(11, 19, 41, 59));
    moved -= CSize(1, -1);
    EXPECT_EQ(moved, r);
    moved.OffsetRect(-10, -20);
    EXPECT_EQ(moved, CRect(0, 0, 30, 40));
    moved.InflateRect(2, 3);
    EXPECT_EQ(moved, CRect(-2, -3, 32, 43));
    moved.DeflateRect(CSize(2, 3));
    EXPECT_EQ(moved, CRect(0, 0, 30, 40));
    // The four-value form takes left, top, right and bottom amounts: 0 - 1, 0 - 2, 30 + 3 and 40 +
    // 4.
    moved.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(moved, CRect(-1, -2, 33, 44));

    CRect flipped(30, 40, 10, 20);
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(10, 20, 30, 40));
    EXPECT_FALSE(flipped.IsRectEmpty());
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    // Null means that all four coordinates are zero, whereas no width is enough to be empty.
    EXPECT_FALSE(CRect(5, 5, 5, 9).IsRectNull());
    EXPECT_TRUE(CRect().IsRectNull());

    CRect both(0, 0, 10, 10);
    // The larger left and top and the smaller right and bottom win: 5, 0, 10, 5.
    both &= CRect(5, -5, 20, 5);
    EXPECT_EQ(both, CRect(5, 0, 10, 5));
    both |= CRect(0, 0, 1, 1);
    EXPECT_EQ(both, CRect(0, 0, 10, 5));
    const RECT raw{0, 0, 10, 5};
    EXPECT_TRUE(both == raw);
    EXPECT_TRUE(both.EqualRect(&raw));
    const RECT* asPointer = both;
    EXPECT_EQ(asPointer->right, 10);

    CRect cut;
    const CRect whole(0, 0, 10, 10);
    const CRect top(0, 0, 10, 4);
    // The result has to be a single rectangle, so only a cut across a full side shortens it. A
    // hole in the middle leaves the whole, and removing everything returns false.
    EXPECT_TRUE(cut.SubtractRect(&whole, &top));
    EXPECT_EQ(cut, CRect(0, 4, 10, 10));
    const CRect middle(2, 2, 8, 8);
    EXPECT_TRUE(cut.SubtractRect(&whole, &middle));
    EXPECT_EQ(cut, whole);
    EXPECT_FALSE(cut.SubtractRect(&whole, &whole));
}

TEST(CPointSizeTest, Arithmetic) {
    CPoint p(3, 4);
    p += CSize(1, 1);
    EXPECT_EQ(p, CPoint(4, 5));
    EXPECT_EQ(p - CPoint(1, 2), CSize(3, 3));
    EXPECT_EQ(p + CPoint(1, 1), CPoint(5, 6));
    EXPECT_EQ(-p, CPoint(-4, -5));
    // The low word holds x. Here it is 0xFFFD, which must be sign-extended to come out as -3 and
    // not 65533.
    EXPECT_EQ(CPoint(MAKELONG(static_cast<WORD>(-3), 7)), CPoint(-3, 7));
    EXPECT_EQ(CSize(MAKELONG(12, 34)), CSize(12, 34));
    EXPECT_EQ(CSize(2, 3) + CSize(1, 1), CSize(3, 4));
    EXPECT_TRUE(CSize(2, 3) != CSize(3, 2));
}

}  // namespace

/*
 * Checks the pointer list, the string list and the arrays: order after inserts and removals,
 * lookups, and what misuse answers. The list tests build a sequence with few calls and read it
 * from both ends, so that a broken link in either direction is noticed. The array test follows one
 * sequence of values through growth, insertion and removal.
 */
#include <platform/framework/collections.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CItem : public CObject {
public:
    explicit CItem(int value) : m_nValue(value) {}
    int m_nValue;
};

// The loop has no step of its own: GetNext returns the object at pos and moves pos on, to null
// after the tail.
std::vector<int> Forward(const CObList& list) {
    std::vector<int> values;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        values.push_back(static_cast<CItem*>(list.GetNext(pos))->m_nValue);
    return values;
}

std::vector<int> Backward(const CObList& list) {
    std::vector<int> values;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        values.push_back(static_cast<CItem*>(list.GetPrev(pos))->m_nValue);
    return values;
}

// The list holds plain pointers into m_items. The items are declared first, so they are destroyed
// after the list.
class CObListTest : public ::testing::Test {
protected:
    CItem m_items[6] = {CItem(0), CItem(1), CItem(2), CItem(3), CItem(4), CItem(5)};
    CObList m_list;
};

// The list grows as 2; 0 2; 0 2 4; 0 2 3 4; 0 1 2 3 4 and then 0 to 5. The position kept in last
// stays valid through the inserts around it.
TEST_F(CObListTest, InsertsAndIteratesBothWays) {
    m_list.AddTail(&m_items[2]);
    m_list.AddHead(&m_items[0]);
    const POSITION last = m_list.AddTail(&m_items[4]);
    m_list.InsertBefore(last, &m_items[3]);
    m_list.InsertAfter(m_list.GetHeadPosition(), &m_items[1]);
    m_list.InsertAfter(last, &m_items[5]);
    EXPECT_EQ(Forward(m_list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Backward(m_list), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(m_list.GetCount(), 6);
    EXPECT_EQ(m_list.GetHead(), &m_items[0]);
    EXPECT_EQ(m_list.GetTail(), &m_items[5]);
    EXPECT_EQ(m_list.GetAt(m_list.FindIndex(3)), &m_items[3]);
    // Indexes run from 0 to 5; those outside give a null position.
    EXPECT_EQ(m_list.FindIndex(6), nullptr);
    EXPECT_EQ(m_list.FindIndex(-1), nullptr);
    EXPECT_EQ(m_list.Find(&m_items[4]), last);
    EXPECT_EQ(m_list.Find(&m_items[4], last), nullptr);  // searching after it
}

TEST_F(CObListTest, RemovesAtEveryPlace) {
    for (CItem& item : m_items) m_list.AddTail(&item);
    m_list.RemoveAt(m_list.GetHeadPosition());
    m_list.RemoveAt(m_list.GetTailPosition());
    // With 0 and 5 gone from the ends, this takes 3 from the middle and leaves 1, 2, 4.
    m_list.RemoveAt(m_list.Find(&m_items[3]));
    EXPECT_EQ(Forward(m_list), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Backward(m_list), (std::vector<int>{4, 2, 1}));
    EXPECT_EQ(m_list.RemoveHead(), &m_items[1]);
    EXPECT_EQ(m_list.RemoveTail(), &m_items[4]);
    EXPECT_EQ(m_list.RemoveTail(), &m_items[2]);
    EXPECT_TRUE(m_list.IsEmpty());
    EXPECT_EQ(m_list.GetHeadPosition(), nullptr);
    EXPECT_EQ(m_list.GetTailPosition(), nullptr);
    // Misuse answers defaults and leaves the list intact.
    EXPECT_EQ(m_list.RemoveHead(), nullptr);
    EXPECT_EQ(m_list.GetHead(), nullptr);
    // GetNext changes the position it is given, so the null has to be a variable.
    POSITION none = nullptr;
    EXPECT_EQ(m_list.GetNext(none), nullptr);
    m_list.RemoveAt(nullptr);
    m_list.AddTail(&m_items[0]);
    EXPECT_EQ(Forward(m_list), (std::vector<int>{0}));
}

TEST_F(CObListTest, SetAtAppendListAndRemoveAll) {
    m_list.AddTail(&m_items[0]);
    m_list.AddTail(&m_items[1]);
    m_list.SetAt(m_list.GetHeadPosition(), &m_items[5]);
    CObList other;
    other.AddTail(&m_items[2]);
    other.AddTail(&m_items[3]);
    // SetAt has made the list 5 1. Appending gives 5 1 2 3, and adding at the head puts 2 3 in
    // front in their own order.
    m_list.AddTail(&other);
    m_list.AddHead(&other);
    EXPECT_EQ(Forward(m_list), (std::vector<int>{2, 3, 5, 1, 2, 3}));
    m_list.RemoveAll();
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_EQ(other.GetCount(), 2);  // the objects and the other list are untouched
}

TEST(CStringListTest, FindsTextAndKeepsCopies) {
    CStringList list;
    CString text("two");
    list.AddTail("one");
    list.AddTail(text);
    list.AddHead("zero");
    // Changing the source string afterwards must not alter the element already in the list.
    text = "changed";
    EXPECT_EQ(list.GetAt(list.Find("two")), "two");
    EXPECT_EQ(list.Find("TWO"), nullptr);
    EXPECT_EQ(list.Find("zero"), list.GetHeadPosition());
    EXPECT_EQ(list.RemoveHead(), "zero");
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(CArrayTest, GrowsInsertsAndRemovesWithinBounds) {
    CWordArray words;
    words.SetSize(3);
    EXPECT_EQ(words.GetSize(), 3);
    EXPECT_EQ(words[2], 0);
    words[0] = 10;
    words.SetAt(1, 11);
    words.SetAt(7, 99);  // out of range: ignored
    EXPECT_EQ(words.Add(13), 3);
    // From 10 11 0 13 this makes 10 11 12 0 13; the next call puts two nines in front, seven
    // elements in all.
    words.InsertAt(2, 12);
    words.InsertAt(0, 9, 2);
    EXPECT_EQ(words.GetSize(), 7);
    std::vector<int> values;
    for (int i = 0; i < words.GetSize(); ++i) values.push_back(words[i]);
    EXPECT_EQ(values, (std::vector<int>{9, 9, 10, 11, 12, 0, 13}));
    words.RemoveAt(0, 2);
    // Only one element remains from index 4 on, so the count of 99 is cut down to it, leaving 10
    // 11 12 0.
    words.RemoveAt(4, 99);
    EXPECT_EQ(words.GetSize(), 4);
    EXPECT_EQ(words.GetAt(2), 12);
    EXPECT_EQ(words.GetAt(3), 0);
    // Reading past either end answers 0.
    EXPECT_EQ(words.GetAt(4), 0);
    EXPECT_EQ(words.GetAt(-1), 0);
    words.InsertAt(6, 7);  // past the end: grows with zeros first
    EXPECT_EQ(words.GetSize(), 7);
    EXPECT_EQ(words[6], 7);
    EXPECT_EQ(words.GetUpperBound(), 6);
    words.SetSize(1);
    EXPECT_EQ(words.GetSize(), 1);
    // Growing from one element to reach index 3 gives a size of 4.
    words.SetAtGrow(3, 5);
    EXPECT_EQ(words.GetSize(), 4);
    words.RemoveAll();
    EXPECT_EQ(words.GetData(), nullptr);

    CObArray objects;
    CItem item(1);
    objects.Add(&item);
    objects.InsertAt(0, static_cast<CObject*>(nullptr));
    EXPECT_EQ(objects[1], &item);
    CDWordArray dwords;
    dwords.Add(0xFFFFFFFFu);
    EXPECT_EQ(dwords[0], 0xFFFFFFFFu);
    CPtrArray pointers;
    // The slots skipped while growing are filled with null.
    pointers.SetAtGrow(2, &item);
    EXPECT_EQ(pointers.GetSize(), 3);
    EXPECT_EQ(pointers[0], nullptr);
}

}  // namespace

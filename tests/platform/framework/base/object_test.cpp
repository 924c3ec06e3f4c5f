/*
 * Checks run-time class information on a small tree of test classes: CBird derives from CAnimal,
 * and CRock stands apart. The macros in the class bodies declare the class records and those at
 * file scope define them; the tests then climb the base links, create objects from a record and
 * look records up by name.
 */
#include <platform/framework/collections.h>
#include <platform/framework/object.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CAnimal : public CObject {
    DECLARE_DYNCREATE(CAnimal)
    CAnimal() = default;
    int m_nLegs = 4;
};

class CBird : public CAnimal {
    DECLARE_DYNCREATE(CBird);
    CBird() { m_nLegs = 2; }
    // A member of its own makes CBird larger than CAnimal, so the size check would notice a record
    // that reported the base's size.
    double m_dWingSpan = 0.5;
};

class CRock : public CObject {
    DECLARE_DYNAMIC(CRock)
};

}  // namespace

// The second argument becomes the base link that IsKindOf follows, so it must name the real base.
// The DYNCREATE form also needs a default constructor, because CreateObject passes no arguments.
IMPLEMENT_DYNCREATE(CAnimal, CObject)
IMPLEMENT_DYNCREATE(CBird, CAnimal);
IMPLEMENT_DYNAMIC(CRock, CObject)

namespace {

TEST(RuntimeClass, KindsFollowTheClassTree) {
    const CBird bird;
    const CAnimal animal;
    const CRock rock;
    // Asking through a base reference shows that the object's real type answers, not the static
    // one.
    const CObject& asObject = bird;
    EXPECT_EQ(asObject.GetRuntimeClass(), RUNTIME_CLASS(CBird));
    EXPECT_TRUE(bird.IsKindOf(RUNTIME_CLASS(CBird)));
    EXPECT_TRUE(bird.IsKindOf(RUNTIME_CLASS(CAnimal)));
    EXPECT_TRUE(bird.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(animal.IsKindOf(RUNTIME_CLASS(CBird)));
    EXPECT_FALSE(rock.IsKindOf(RUNTIME_CLASS(CAnimal)));
    EXPECT_FALSE(rock.IsKindOf(nullptr));
    EXPECT_STREQ(RUNTIME_CLASS(CBird)->m_lpszClassName, "CBird");
    EXPECT_EQ(RUNTIME_CLASS(CBird)->m_pBaseClass, RUNTIME_CLASS(CAnimal));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CBird)->m_nObjectSize, static_cast<int>(sizeof(CBird)));
    CObList list;
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CObList)));
}

TEST(RuntimeClass, CreatesDynamicClassesOnly) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CBird)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CBird));
    // Two legs instead of four prove that the derived constructor ran.
    EXPECT_EQ(static_cast<CBird*>(made.get())->m_nLegs, 2);
    // CRock is only DYNAMIC, so its record can identify objects but has no way to make one, and
    // creation yields null.
    EXPECT_EQ(RUNTIME_CLASS(CRock)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(RuntimeClass, LooksClassesUpByName) {
    EXPECT_EQ(CRuntimeClass::FromName("CAnimal"), RUNTIME_CLASS(CAnimal));
    EXPECT_EQ(CRuntimeClass::FromName("CRock"), RUNTIME_CLASS(CRock));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName("CStringList"), RUNTIME_CLASS(CStringList));
    // Names must match in case; an unknown or null name gives null, so callers have to test the
    // result before using it.
    EXPECT_EQ(CRuntimeClass::FromName("canimal"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CUnicorn"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
    std::unique_ptr<CObject> made(CRuntimeClass::FromName("CAnimal")->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CAnimal)));
}

}  // namespace

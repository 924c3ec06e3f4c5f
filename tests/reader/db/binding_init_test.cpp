/*
 * Checks that binding the engine's entry points is all or nothing: with one ordinal hidden, DbInit
 * must fail and later calls must fail too, leaving their output untouched.
 */
#include "db/binding.h"
#include "db/engine_binding.h"

#include <orpex/orpex.h>

#include <gtest/gtest.h>

namespace {

int g_missingOrdinal = 0;

void* ResolverMissingOne(int ordinal) { return ordinal == g_missingOrdinal ? nullptr : orpex_ordinal(ordinal); }

// Restores the normal binding even when an ASSERT leaves the test early. The resolver is reset
// before DbInit, which would otherwise bind through the one that hides an ordinal.
class ResolverGuard {
public:
    ~ResolverGuard() {
        DbSetOrdinalResolver(nullptr);
        DbInit();
    }
};

}  // namespace

TEST(DbInitTest, FailsWhenAnyEntryPointIsMissing) {
    ResolverGuard restore;
    for (int ordinal = 1; ordinal <= 23; ++ordinal) {
        SCOPED_TRACE(ordinal);
        g_missingOrdinal = ordinal;
        DbSetOrdinalResolver(&ResolverMissingOne);
        EXPECT_EQ(DbInit(), 0);
        // Nothing may reach the engine through a half-bound table.
        char found[DB_FOUND_KEY_SIZE] = "untouched";
        int16_t err = 0;
        EXPECT_EQ(DbFirstKey(DB_HANDLE_IDX, found, &err), 0);
        EXPECT_STREQ(found, "untouched");
        EXPECT_EQ(DbOpenBook("a.dat", "a.ref", "a.idx"), 0);
    }
}

TEST(DbInitTest, BindsAgainOnceTheEntryPointsAreThere) {
    ResolverGuard restore;
    g_missingOrdinal = 2;
    DbSetOrdinalResolver(&ResolverMissingOne);
    ASSERT_EQ(DbInit(), 0);
    DbSetOrdinalResolver(nullptr);
    EXPECT_EQ(DbInit(), 1);
}

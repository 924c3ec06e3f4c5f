// A table of damages, each applied to a copy of a sound file, with the
// position at which the checker must report it.
#ifndef TESTS_INSPECT_DAMAGE_H
#define TESTS_INSPECT_DAMAGE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orpex/inspect/checker.h"

namespace orpex::testing {

struct Damage {
    std::string name;
    // Damages the file at `path` and returns the position the checker must name.
    std::function<int32_t(const std::string& path)> apply;
    std::string expect;  // part of the message; empty when any message will do
};

// For a sound index file whose main tree has at least two levels and three
// leaves of two keys or more.
std::vector<Damage> IndexDamages();
// For a sound record file with a used record and a free block, so a
// free-space tree.
std::vector<Damage> RecordDamages();

// Leaves of tree 0 in chain order, found without the checker.
std::vector<int32_t> LeafChain(const std::string& path);
// Data positions of a record file's blocks in file order.
std::vector<int32_t> BlockChain(const std::string& path);

::testing::AssertionResult HasProblem(const std::vector<inspect::Problem>& problems, int32_t position,
                                      const std::string& fragment);
std::string Listing(const std::vector<inspect::Problem>& problems);

// Applies each damage to a fresh copy of `sound` and checks the report.
void RunDamageTable(const std::string& sound, const std::vector<Damage>& damages);

}  // namespace orpex::testing

#endif

// The problems found so far, capped so that a hostile file with millions of
// nodes cannot make the checker's answer grow without bound.
#ifndef ORPEX_INSPECT_PROBLEM_LIST_H
#define ORPEX_INSPECT_PROBLEM_LIST_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "orpex/inspect/checker.h"

namespace orpex::inspect {

class ProblemList {
public:
    static constexpr size_t kLimit = 10000;

    void Add(int32_t position, std::string what);
    bool Full() const { return problems_.size() >= kLimit; }
    size_t Size() const { return problems_.size(); }
    std::vector<Problem> Take() { return std::move(problems_); }

private:
    std::vector<Problem> problems_;
};

// Helpers for messages.
std::string Hex16(uint16_t value);
std::string KeyText(const uint8_t* key, int length);

}  // namespace orpex::inspect

#endif

#include "problem_list.h"

#include <cstdio>

namespace orpex::inspect {

void ProblemList::Add(int32_t position, std::string what) {
    if (problems_.size() > kLimit) return;
    if (problems_.size() == kLimit) {
        problems_.push_back({0, "too many problems; the rest are not listed"});
        return;
    }
    problems_.push_back({position, std::move(what)});
}

std::string Hex16(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

// Keys in messages are shown in hex: they may be text, GB2312 or binary.
std::string KeyText(const uint8_t* key, int length) {
    std::string text;
    char byte[4];
    for (int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned>(key[i]));
        text += byte;
    }
    return text;
}

}  // namespace orpex::inspect

// The result of an input method's lookup: a 16-bit byte count, that many
// bytes of GB2312 characters (two bytes each, no separators), then a NUL,
// all inside the caller's 256-byte buffer.
#ifndef CHINESE_INPUT_CANDIDATE_RECORD_H
#define CHINESE_INPUT_CANDIDATE_RECORD_H

#include <platform/types.h>

#include <cstddef>
#include <string_view>

namespace tavrin::input {

inline constexpr std::size_t kMaxCandidateBytes = 253;

struct CandidateRecord {
    WORD count = 0;
    char text[kMaxCandidateBytes + 1] = {};

    std::string_view Text() const { return std::string_view(text, count); }
    void Clear() {
        count = 0;
        text[0] = '\0';
    }
    // Appends as much of the characters as fits, whole characters only.
    void Append(std::string_view characters);
};
static_assert(sizeof(CandidateRecord) == 256);

inline void CandidateRecord::Append(std::string_view characters) {
    if (count >= kMaxCandidateBytes) return;
    std::size_t const room = kMaxCandidateBytes - count;
    std::size_t take = characters.size() < room ? characters.size() : room;
    take -= take % 2;
    for (std::size_t i = 0; i < take; ++i) text[count + i] = characters[i];
    count = static_cast<WORD>(count + take);
    text[count] = '\0';
}

}  // namespace tavrin::input

#endif

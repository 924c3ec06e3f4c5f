// Pinyin: syllables with a tone digit as keys.  A syllable typed without
// its tone offers every tone, the neutral tone (0) first.
#ifndef CHINESE_INPUT_PINYIN_METHOD_H
#define CHINESE_INPUT_PINYIN_METHOD_H

#include "chinese/input/input_method.h"

namespace tavrin::input {

class CPinyinMethod : public CInputMethod {
    DECLARE_DYNAMIC(CPinyinMethod)

public:
    inline static constexpr const char* kTableName = "pinyin";

    bool Lookup(LPCSTR code, CandidateRecord* candidates) override;
};

}  // namespace tavrin::input

#endif

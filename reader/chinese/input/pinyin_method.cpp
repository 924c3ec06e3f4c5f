#include "chinese/input/pinyin_method.h"

#include "chinese/input/table_format.h"

#include <cstring>

namespace tavrin::input {

IMPLEMENT_DYNAMIC(CPinyinMethod, CInputMethod)

bool CPinyinMethod::Lookup(LPCSTR code, CandidateRecord* candidates) {
    candidates->Clear();
    if (code == nullptr || *code == '\0') return false;
    std::size_t const length = std::strlen(code);
    char const last = code[length - 1];
    if (last >= '0' && last <= '9') return CInputMethod::Lookup(code, candidates);
    // A code that is already as long as a key cannot take a tone digit.
    if (length >= kMaxKeyChars) return false;

    char toned[kMaxKeyChars + 1] = {};
    std::memcpy(toned, code, length);
    for (char tone = '0'; tone <= '4'; ++tone) {
        toned[length] = tone;
        AppendExact(toned, candidates);
    }
    return candidates->count != 0;
}

}  // namespace tavrin::input

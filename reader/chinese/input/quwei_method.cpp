/*
 * Computes GB2312 characters straight from typed digits, with no table or memory blocks.
 */
#include "chinese/input/quwei_method.h"

#include <cstring>

namespace tavrin::input {

IMPLEMENT_DYNAMIC(CQuWeiMethod, CInputMethod)

namespace {

int TwoDigits(LPCSTR p) {
    // Both characters must be digits; Lookup has checked the whole code before calling.
    return (p[0] - '0') * 10 + (p[1] - '0');
}

}  // namespace

bool CQuWeiMethod::Lookup(LPCSTR code, CandidateRecord* candidates) {
    candidates->Clear();
    if (code == nullptr) return false;
    std::size_t const length = std::strlen(code);
    if (length < 2 || length > 4) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (code[i] < '0' || code[i] > '9') return false;
    }
    // Numbers outside 1-94 are taken as typed and give bytes outside GB2312.
    auto const row = static_cast<char>(0xA0 + TwoDigits(code));
    // "1601" gives 0xA0 + 16 and 0xA0 + 1, the pair B0 A1.
    if (length == 4) {
        char const pair[2] = {row, static_cast<char>(0xA0 + TwoDigits(code + 2))};
        candidates->Append(std::string_view(pair, 2));
        return true;
    }
    // 94 cells of two bytes; all 188 fit the record's 253.
    char rowText[188];
    for (int k = 0; k < 94; ++k) {
        rowText[2 * k] = row;
        rowText[2 * k + 1] = static_cast<char>(0xA1 + k);
    }
    candidates->Append(std::string_view(rowText, sizeof rowText));
    return true;
}

}  // namespace tavrin::input

// QuWei: GB2312 area-position codes typed as digits.  It needs no table.
#ifndef CHINESE_INPUT_QUWEI_METHOD_H
#define CHINESE_INPUT_QUWEI_METHOD_H

#include "chinese/input/input_method.h"

namespace tavrin::input {

class CQuWeiMethod : public CInputMethod {
    DECLARE_DYNAMIC(CQuWeiMethod)

public:
    bool Open() override { return true; }
    bool Close() override { return true; }
    // Two digits (or three, the third ignored) give the 94 characters of
    // that row; four digits give the one character of row and cell.
    bool Lookup(LPCSTR code, CandidateRecord* candidates) override;
};

}  // namespace tavrin::input

#endif

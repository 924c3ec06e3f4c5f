// Wubi 86: codes of one to four letters, looked up exactly.
#ifndef CHINESE_INPUT_WUBI_METHOD_H
#define CHINESE_INPUT_WUBI_METHOD_H

#include "chinese/input/input_method.h"

namespace tavrin::input {

// The exact lookup of the base class is the Wubi lookup; the class names the
// method and its table.
class CWubiMethod : public CInputMethod {
    DECLARE_DYNAMIC(CWubiMethod)

public:
    inline static constexpr const char* kTableName = "wubi";
};

}  // namespace tavrin::input

#endif

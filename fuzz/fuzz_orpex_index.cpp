// libFuzzer target: a damaged index file, opened, walked, searched and changed.
#include "exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ExerciseIndex(fuzz::FuzzCase::Parse(data, size));
    return 0;
}

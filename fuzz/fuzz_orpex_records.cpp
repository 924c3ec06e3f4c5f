// libFuzzer target: a damaged record file, opened, read, and given one record.
#include "exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ExerciseRecords(fuzz::FuzzCase::Parse(data, size));
    return 0;
}

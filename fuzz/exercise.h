// What the fuzz targets do with one input: open the file it carries in a
// fresh engine and put every parsing path of that kind of file to work.  Only
// crashes, hangs and sanitizer reports count; results are not checked, since
// a damaged file may legitimately answer anything.
#ifndef TAVRIN_FUZZ_EXERCISE_H
#define TAVRIN_FUZZ_EXERCISE_H

#include "fuzz_case.h"

namespace fuzz {

inline constexpr const char* kIndexName = "fuzz.idx";
inline constexpr const char* kRecordName = "fuzz.dat";

// Opens the image as an index file and, in its main tree and in each extra
// tree, walks both ways, finds the input's keys and some it met, inserts keys
// and deletes two, and walks again; then closes it.
void ExerciseIndex(const FuzzCase& c);

// Opens the image as a record file: reads and measures records at positions
// from the input, from its chain of blocks and from its free-space tree, then
// allocates, writes, reads and frees one record, and closes.
void ExerciseRecords(const FuzzCase& c);

}  // namespace fuzz

#endif

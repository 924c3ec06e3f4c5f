// Helpers of the input-table tests: hand-made table files, scratch paths.
#ifndef TESTS_READER_CHINESE_INPUT_TEST_TABLES_H
#define TESTS_READER_CHINESE_INPUT_TEST_TABLES_H

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::input::test {

using Bytes = std::vector<uint8_t>;

// One key and the raw text its offset points at, without the final CR
// ("ma3 " followed by characters, say).
struct RawKey {
    std::string key;
    std::string line;
};

struct RawTable {
    std::string name;
    std::vector<RawKey> keys;  // in the order they are stored
};

// Expanded images laid out by hand, independent of the table tool, with
// each table in the slot of its position.
struct RawImages {
    Bytes index;
    Bytes text;
};
RawImages LayOut(const std::vector<RawTable>& tables);

// Packed and scrambled as the tool writes them.
Bytes Pack(const Bytes& image);

// A fresh path under TAVRIN_TEST_TMP (the folder is made if missing).
std::string ScratchPath(const std::string& name);
void WriteBytes(const std::string& path, const Bytes& bytes);

// Points the kernel's file search at the generated tables.
void UseGeneratedTables();

// GB2312 text of a few characters used across the tests.
inline const std::string kMa3 = "\xC2\xED";   // 马, ma3
inline const std::string kMa1 = "\xC2\xE8";   // 妈, ma1
inline const std::string kMa0 = "\xC2\xEF";   // 嘛, neutral tone
inline const std::string kWo = "\xCE\xD2";    // 我
inline const std::string kGong = "\xB9\xA4";  // 工
inline const std::string kYi = "\xD2\xBB";    // 一

}  // namespace tavrin::input::test

#endif

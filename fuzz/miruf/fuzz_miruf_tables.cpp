// MIRUF's reverse lookup (character to readings and Wubi codes) over
// hostile table files.  The input has the layout of fuzz_input_tables, so
// its seeds serve: one mode byte, a 16-bit length n, n bytes of the index
// file, the rest for the text file; mode bit 0 set packs both first.
#include "szdd_compressor.h"

#include <chinese/input/table_format.h>
#include <lookup/character_tables.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> Pack(std::span<const uint8_t> image) {
    std::vector<uint8_t> packed = tavrin::mktables::SzddCompress(image);
    for (size_t i = 0; i < packed.size() && i < tavrin::input::kScrambledPrefix; ++i)
        packed[i] = tavrin::input::ScrambleByte(packed[i], i);
    return packed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const size_t split = std::min<size_t>(tavrin::input::ReadWord(data + 1), size - 3);
    std::vector<uint8_t> index(data + 3, data + 3 + split), text(data + 3 + split, data + size);
    if ((data[0] & 1) != 0) {
        index = Pack(index);
        text = Pack(text);
    }
    miruf::CCharacterTables tables;
    tables.LoadFromBytes(index, text);
    for (unsigned row = 0xB0; row <= 0xB2; ++row)
        for (unsigned cell = 0xA1; cell <= 0xFE; ++cell) {
            const miruf::Gb2312Char c{static_cast<BYTE>(row), static_cast<BYTE>(cell)};
            for (const std::string& code : tables.Readings(c))
                if (code.empty() || code.size() > tavrin::input::kMaxKeyChars) __builtin_trap();
            for (const std::string& code : tables.WubiCodes(c))
                if (code.empty() || code.size() > tavrin::input::kMaxKeyChars) __builtin_trap();
        }
    return 0;
}

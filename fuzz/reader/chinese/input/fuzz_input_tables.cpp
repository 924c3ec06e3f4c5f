// The table loader and the lookups on hostile table files.  Input: one mode
// byte, a 16-bit length n, then n bytes of the index file and the rest for
// the text file.  Mode 0 takes both as packed files; mode 1 takes them as
// expanded images and packs them first, to reach the directory and the key
// table directly.
#include "szdd_compressor.h"

#include "chinese/input/pinyin_method.h"
#include "chinese/input/table_format.h"
#include "chinese/input/table_loader.h"

#include <platform/kernel/memory.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace tavrin;

std::vector<uint8_t> Pack(std::span<const uint8_t> image) {
    std::vector<uint8_t> packed = mktables::SzddCompress(image);
    for (std::size_t i = 0; i < packed.size() && i < input::kScrambledPrefix; ++i) {
        packed[i] = input::ScrambleByte(packed[i], i);
    }
    return packed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    bool const expanded = (data[0] & 1) != 0;
    std::size_t const split = std::min<std::size_t>(input::ReadWord(data + 1), size - 3);
    std::span<const uint8_t> index(data + 3, split);
    std::span<const uint8_t> text(data + 3 + split, size - 3 - split);
    std::vector<uint8_t> packedIndex;
    std::vector<uint8_t> packedText;
    if (expanded) {
        packedIndex = Pack(index);
        packedText = Pack(text);
        index = packedIndex;
        text = packedText;
    }

    HGLOBAL const keys = GlobalAlloc(GHND, input::kKeyBlockSize);
    HGLOBAL const texts = GlobalAlloc(GHND, input::kTextBlockSize);
    for (const char* name : {"t", "pinyin", "wubi"}) {
        input::LoadTableFromBytes(index, text, name, keys, texts);
        for (const char* code : {"a", "ab", "ab1", "ma", "ma3", "trnt", "zz9", "zzzzzzz", "0"}) {
            input::CandidateRecord record;
            input::AppendExactMatch(keys, texts, code, &record);
            // A second lookup appends and must stay inside the record too.
            input::AppendExactMatch(keys, texts, code, &record);
            if (record.count > input::kMaxCandidateBytes || record.text[record.count] != '\0') __builtin_trap();
        }
    }
    GlobalFree(keys);
    GlobalFree(texts);
    return 0;
}

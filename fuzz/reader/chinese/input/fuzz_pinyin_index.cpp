// The reader of the Pinyin index on hostile files.
#include "dialogs/pinyin_index/pinyin_index.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavrin::dialogs::CPinyinIndex index;
    index.LoadBytes(std::span<const uint8_t>(data, size));
    std::size_t const count = index.Syllables().size();
    std::string list;
    // A few lines across the file; each call walks from the start.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, count / 2, count - 1, count, count + 1}) {
        if (index.CharacterList(n, &list) && list.size() < 2) __builtin_trap();
    }
    return 0;
}

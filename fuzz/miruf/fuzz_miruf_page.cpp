// What MIRUF makes of a hostile looked-up text and a hostile topic: the
// characters, the key, the page without a book, and the topic's lines.
#include <lookup/lookup_page.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const miruf::Gb2312Char c : miruf::Gb2312Characters(text))
        if (!miruf::IsGb2312Char(c.row, c.cell)) __builtin_trap();
    if (miruf::LookupKey(text).size() > 28) __builtin_trap();
    static const miruf::CCharacterTables tables;
    static const miruf::CDictionaryBook noBook;
    const miruf::LookupPage page = miruf::BuildLookupPage(text, tables, noBook);
    if (page.text.size() > size || page.lines.empty()) __builtin_trap();
    for (const miruf::PageLine& line : miruf::TopicLines(text))
        if (line.text.size() > size) __builtin_trap();
    return 0;
}

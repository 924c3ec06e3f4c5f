// Turning the Rime dictionaries into the Pinyin and Wubi tables and the
// Pinyin index, within the limits of the reader's blocks.
#ifndef TOOLS_MKTABLES_TABLE_BUILDER_H
#define TOOLS_MKTABLES_TABLE_BUILDER_H

#include "rime_dictionary.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavrin::mktables {

// One key and its candidates, GB2312 characters most frequent first.
struct KeyCandidates {
    std::string key;
    std::string characters;
};

// A table's keys in the order the reader bisects them.
struct InputTable {
    std::string name;
    std::vector<KeyCandidates> keys;
};

// How often each GB2312 character (its two bytes) is used.
using CharacterWeights = std::map<std::string, double>;

// The largest number of keys a key table can hold.
inline constexpr std::size_t kMaxTableKeys = (65520 - 2) / 10;

// The weights of the single GB2312 characters of a weighted dictionary.
CharacterWeights CollectWeights(const std::vector<DictionaryEntry>& entries);

// Keys are syllable and tone ("ma3"; Rime's tone 5, the neutral tone, is
// written 0).  Also gives the lines of the Pinyin index: each syllable with
// the characters of all its tones.  False with "file:line: what" in *error.
struct DictionarySource {
    std::string path;
    std::vector<DictionaryEntry> entries;
};
bool BuildPinyinTable(const std::vector<DictionarySource>& sources, const CharacterWeights& weights, InputTable* table, std::vector<KeyCandidates>* syllables,
                      std::string* error);

// Keys are Wubi codes.  The dictionary holds more codes than a key table
// can, so each character's full code (its longest) comes first, then the
// one-letter codes, then two-letter and other short codes, most frequent
// first, until the key or text limit is reached.  False when the full codes
// alone do not fit, since a character would then be untypable.
bool BuildWubiTable(const std::string& path, const std::vector<DictionaryEntry>& entries,
                    const CharacterWeights& weights, InputTable* table, std::string* error);

// The expanded file images.
struct TableImages {
    std::vector<uint8_t> index;  // directory and key tables
    std::vector<uint8_t> text;   // candidate texts
};

// Lays the tables out; false when one exceeds its block.
bool LayOutTables(const std::vector<InputTable>& tables, TableImages* images, std::string* error);

// The Pinyin index text: each syllable padded to 8 bytes, its characters,
// CR LF.  False when it would not fit the reader's block.
bool LayOutPinyinIndex(const std::vector<KeyCandidates>& syllables, std::vector<uint8_t>* text, std::string* error);

// Packs an image and scrambles its first 512 bytes, as the reader expects.
std::vector<uint8_t> PackTable(const std::vector<uint8_t>& image);

// Scrambles every byte.
std::vector<uint8_t> ScrambleAll(const std::vector<uint8_t>& plain);

}  // namespace tavrin::mktables

#endif

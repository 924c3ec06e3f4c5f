// Reading the entries of a Rime dictionary file (".dict.yaml"): a YAML
// header ended by a line "...", then one entry a line, TAB-separated: the
// text, its code, and optionally a weight (a number, or a share such as
// "98%").  Lines starting with "#" and empty lines are skipped.
#ifndef TOOLS_MKTABLES_RIME_DICTIONARY_H
#define TOOLS_MKTABLES_RIME_DICTIONARY_H

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::mktables {

struct DictionaryEntry {
    std::string text;       // UTF-8
    std::string code;
    double weight = -1;     // -1 when the entry gives none
    bool weightIsShare = false;
    int line = 0;
};

// Reads every entry of the file.  False with a message "file:line: what"
// in *error when the file cannot be read or an entry line is malformed.
bool ReadRimeDictionary(const std::string& path, std::vector<DictionaryEntry>* entries, std::string* error);

}  // namespace tavrin::mktables

#endif

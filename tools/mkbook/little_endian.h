// Little-endian fields and chunk tags for the media files the maker writes (BMP, WAV, AVI).
#ifndef TOOLS_MKBOOK_LITTLE_ENDIAN_H
#define TOOLS_MKBOOK_LITTLE_ENDIAN_H

#include <cstdint>
#include <string_view>
#include <vector>

namespace mkmedia {

inline void PutWord(std::vector<uint8_t>* out, uint32_t value) {
    out->push_back(static_cast<uint8_t>(value & 0xFF));
    out->push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

inline void PutLong(std::vector<uint8_t>* out, uint32_t value) {
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

// A four-character chunk tag such as "RIFF".
inline void PutTag(std::vector<uint8_t>* out, std::string_view tag) { out->insert(out->end(), tag.begin(), tag.end()); }

}  // namespace mkmedia

#endif

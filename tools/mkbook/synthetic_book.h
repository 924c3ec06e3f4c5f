// Writes the sources of a large synthetic book at the reader's limits: a
// table of contents of 15,351 entries (split into "COUNT=" parts when
// compiled) over three levels, 10,000 topics of about 2 KB of GB2312 text
// each, title and author index keys and footnotes. Made from a fixed seed,
// so every run writes the same sources.
#pragma once

#include <cstddef>
#include <string>

namespace mkbook {

struct SyntheticShape {
    size_t topics = 10000;
    size_t entries = 15351;      // topics plus headings
    size_t volumes = 51;         // level-1 headings; the rest are level-2 headings
    size_t topicBytes = 2000;    // GB2312 bytes of text per topic, roughly
    size_t authors = 300;
    size_t footnotes = 200;
};

// Creates dir if needed and writes book.toml, topics/ and footnotes/ there.
bool WriteSyntheticSources(const std::string& dir, const SyntheticShape& shape, std::string* error);

}  // namespace mkbook

// Reads a book's source folder (book.toml, topic and footnote files, media
// files) into a checked Book. The format is described in docs/book-format.md.
#pragma once

#include "book_model.h"

#include <string>

namespace mkbook {

struct SourceOptions {
    std::string sourceDir;
    // Where media files are looked for; the source folder when empty.
    std::string mediaDir;
};

// Fills *book; on the first problem returns false with "file:line: message"
// (or "file: message") in *error.
bool LoadBookSource(const SourceOptions& options, Book* book, std::string* error);

}  // namespace mkbook

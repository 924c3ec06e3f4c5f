// A book as the compiler holds it between reading the sources and writing
// the files: every text already in GB2312, every check already passed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkbook {

// One line of the table of contents. key "0" marks a heading.
struct ContentEntry {
    int level = 1;
    std::string title;
    std::string key;
};

// A topic record: markup text with CR LF line ends, and the title stored
// behind it.
struct Topic {
    std::string key;
    std::string text;
    std::string title;
};

// A footnote record, reached by its name from "&(Fn:" lines.
struct Footnote {
    std::string name;
    std::string text;
};

// An index key (with its class prefix "=", "_" or none) and the topics it
// refers to, in the order they are listed.
struct IndexKey {
    std::string key;
    std::vector<std::string> topicKeys;
};

// An item of the media container.
struct MediaItem {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct Book {
    std::string name;
    std::vector<ContentEntry> contents;
    std::vector<Topic> topics;        // in the order of their first content entry
    std::vector<Footnote> footnotes;  // in source order
    std::vector<IndexKey> index;      // sorted by key bytes
    std::vector<MediaItem> media;     // in source order
};

}  // namespace mkbook

// The reading position kept across runs: the topic of the last book that
// was being read and how far it was scrolled, so that the next start shows
// it again.  It lives in a file of the profile's format beside the profile
// (the profile's extension replaced by ".position"):
//
//   [LastTopic]
//   Book=<the book's .dat path, as the profile's LastBookName holds it>
//   Topic=<scroll>/<range> TAB <topic key> TAB <path title>
//
// scroll is the topic window's vertical position and range the maximum of
// its scroll range then, so that a window of another height can rescale
// it.  A book that was open without a topic has no Topic key.
//
// Saving takes three writes of the profile functions, each atomic: Topic
// removed, Book written, Topic written.  A run that stops between them
// leaves a book without a topic, never a topic under the wrong book.
#ifndef READER_SHELL_READING_POSITION_H
#define READER_SHELL_READING_POSITION_H

#include <platform/types.h>

#include <string>
#include <string_view>

namespace shell {

struct ReadingPosition {
    std::string book;       // the book's .dat path
    std::string key;        // empty: no topic
    std::string pathTitle;  // the entry's path title, to tell entries of one key apart
    int scroll = 0;
    int range = 0;
};

// Keys, titles and counts a stored topic may have; anything else in the
// file is taken as no topic.
inline constexpr std::size_t kMaxPositionKey = 28;
inline constexpr std::size_t kMaxPositionTitle = 1023;

// The Topic value of a position with a key ("" without one), and back;
// false for a value that is not one this reader writes.
std::string FormatTopicValue(const ReadingPosition& where);
bool ParseTopicValue(std::string_view value, ReadingPosition* where);

// The file beside the profile; empty when the profile has no path.
std::string ReadingPositionPath();

// Writes the position; FALSE when the file cannot be written.
BOOL SaveReadingPosition(const ReadingPosition& where);
// Reads it; false when there is none or only a book without a topic.
bool LoadReadingPosition(ReadingPosition* where);

// The scroll position for a topic whose scroll range now ends at
// currentMax: the stored one, rescaled when the range changed, within
// 0 .. currentMax.
int RescaledScroll(const ReadingPosition& where, int currentMax);

}  // namespace shell

#endif

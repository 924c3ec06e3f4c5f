// Where the topic view finds the pictures, sounds and clips a topic names:
// the media directory (the book's "BitmapPath" in the profile, else the
// profile's own directory), and the book's media container as a second
// source, with "fires.bmp" from the container standing in for a missing
// picture line.
//
// Names come from books: only plain file names (no separator, no "..", not
// absolute; IsPlainMediaName) are looked for on disk or copied out of the
// container; anything else counts as absent.
#ifndef READER_TOPICVIEW_TOPIC_MEDIA_H
#define READER_TOPICVIEW_TOPIC_MEDIA_H

#include <platform/types.h>

#include <cstdint>
#include <string>

// The picture the topic view was pointed to: a file on disk, an item of the
// media container, or nothing.  A container item is read through the
// container's own file, so it can be loaded only while that book is open.
struct PictureLocation {
    enum class Source { None, File, Container };
    Source source = Source::None;
    std::string path;    // Source::File
    HFILE file = 0;      // Source::Container: the container's open file ...
    uint32_t offset = 0; // ... and the item's offset in it
    int width = 0;
    int height = 0;

    bool Found() const { return source != Source::None; }
    // Loads the picture (LoadBitmapFile); 0 when there is none or it fails.
    HBITMAP Load() const;
};

// The directory media files are looked for in and copied to, ending in
// "/".  Read on every call from the host's profile: the key "BitmapPath" in
// the section named by the last component of the open book's path (either
// separator), "\" in it read as "/"; when it is empty, the profile's own
// directory ("./" for a profile path without one).
std::string MediaDirectory();

// The file of a media name on disk: MediaDirectory() + name when it
// exists, else the file of that name beside the open book; empty when
// neither exists or the name is not plain.
std::string MediaFileOnDisk(const std::string& name);

// Finds a picture: the file MediaFileOnDisk gives, else the container item
// of that name, else, with usePlaceholder, the
// container's "fires.bmp".  The size is read from whichever was found.
PictureLocation LocatePicture(const std::string& name, bool usePlaceholder);

// A disk path under which the named sound, clip or picture can be opened:
// the file MediaFileOnDisk gives, else MediaDirectory() + name after
// copying the container item there.  Empty for a name that is not plain, for one that is
// neither on disk nor in the container, and when the copy fails (nothing
// is left behind then).
std::string FetchMediaFile(const std::string& name);

#endif

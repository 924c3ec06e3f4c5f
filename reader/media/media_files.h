// The two small media operations of the multimedia commands.
#ifndef READER_MEDIA_MEDIA_FILES_H
#define READER_MEDIA_MEDIA_FILES_H

#include <string>

// True when the file can be found by the platform's file open; no file
// stays open.
bool FileExists(const std::string& path);
// Starts playing a wave file asynchronously and returns at once; a file that
// cannot be played is not replaced by the default sound.  The platform's
// success flag.
bool PlaySoundFile(const std::string& path);

#endif

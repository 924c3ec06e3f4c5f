// Where the platform looks for files named without a directory, and how it
// maps names written for a case-insensitive file system onto this one.
//
// Names given to these functions are text (see text_encoding.h); the paths
// they return are the OS's own bytes, ready for a system call, and become
// text again through TextFromOsPath before they are shown or handed back to
// a caller of the kernel.
#ifndef PLATFORM_KERNEL_SEARCH_PATH_H
#define PLATFORM_KERNEL_SEARCH_PATH_H

#include <string>
#include <string_view>
#include <vector>

namespace platform::kernel {

// A name with every "\" turned into "/".
std::string NormalizeSeparators(std::string_view name);

// True when the (normalised) name has no directory part.
bool IsBareName(std::string_view name);

// The path of an existing file or directory for the name: the name itself
// when it exists, else the first case-insensitive match of each component
// that does not exist exactly.  Empty when nothing matches.
std::string ResolveExisting(std::string_view path);

// The path at which to create the name: its directory resolved as above and
// the file name replaced by an existing file's spelling when one matches
// case-insensitively.  Empty when the directory does not exist.
std::string ResolveForCreate(std::string_view path);

// The directories searched for a bare name (OS paths), in order: the current
// directory, the program's directory, the data directory, then each
// directory on PATH.  The data directory is $TAVRIN_DATA when set, else the
// installed data folder as seen from the program's folder (bin/../share/
// tavrin) when it exists, else <prefix>/share/tavrin of the build.
std::vector<std::string> SearchDirectories();

// The data directory alone, as text; and as the OS names it.
std::string DataDirectory();
std::string OsDataDirectory();

// The first existing regular file for the name: a bare name through the
// search directories, any other name through ResolveExisting.  Empty when
// none is found.
std::string FindFile(std::string_view name);

}  // namespace platform::kernel

#endif

// The reader's private profile: where it lies and the access functions every
// part of the reader goes through.  Nothing is cached; each call reads or
// writes the file.
//
// The profile lies beside the program and shares its base name: the file
// name's last extension is replaced by ".ini", or ".ini" is appended when
// the file name has none.  When the program's directory cannot be written,
// the same file name is used in the configuration directory instead.
#ifndef READER_SHELL_PROFILE_H
#define READER_SHELL_PROFILE_H

#include <platform/types.h>

#include <string>
#include <string_view>

// Strings are read with at most this many characters.
inline constexpr int INI_STRING_MAX = 127;

// Writes the profile path into buffer when it is shorter than size, else an
// empty string.  The characters written without the NUL.
int GetIniPath(LPSTR buffer, int size);

// Reads a string (at most INI_STRING_MAX characters, default empty) and
// copies it into buffer when it is shorter than size, else stores an empty
// string.  The characters copied without the NUL.
int ReadIniString(LPCSTR section, LPCSTR key, LPSTR buffer, int size);
// The same with fallback for a key the profile does not have (a key that
// is there but empty stays empty).
int ReadIniStringOr(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, int size);

// Reads a string of any length up to size - 1 characters (a path the
// reader wrote itself) into buffer; a longer value gives the empty string,
// never a cut one.  The characters copied without the NUL.
int ReadIniLongString(LPCSTR section, LPCSTR key, LPSTR buffer, int size);

// Reads a number; -1 when the key is missing.
int ReadIniInt(LPCSTR section, LPCSTR key);

// Writes a string; FALSE when the profile cannot be written.
BOOL WriteIniString(LPCSTR section, LPCSTR key, LPCSTR value);

// Reads "WindowSize" ("left,top,right,bottom") from the section of the
// dialog id (0 the main window, 102 to 106 and 109 the dialogs; any other id
// reads nothing) and checks it against the screen: each side at least a
// twentieth of the screen's and at most the screen's; it is moved onto the
// screen when it lies partly or wholly off it.  The empty rectangle
// when it is missing or invalid, which tells the caller to use its default
// placement.
RECT ReadWindowRect(int dialogId);

namespace shell {

// The section that keeps the placement of the dialog id, or null.
const char* WindowSection(int dialogId);

// Parses "left,top,right,bottom" (signed decimal numbers, blanks before
// each allowed) and validates it against a screen of the given size; the
// empty rectangle when it fails.  A rectangle whose sides fit is moved, at
// its size, as little as needed to lie wholly on the screen.
RECT ParseWindowRect(std::string_view value, int screenWidth, int screenHeight);

// The profile beside a program at programPath: the file name's last
// extension replaced by ".ini", or ".ini" appended when it has none.  Both
// separators count; a full stop in a directory name is no extension.
std::string IniPathBesideProgram(std::string_view programPath);

// Where the profile of a program at programPath lies: beside the program
// when its directory can be written, else under the same file name in the
// configuration directory.  Empty for an empty path.
std::string IniPathForProgram(std::string_view programPath);

// Makes the profile functions act as if the program lived at path; null
// restores the program's own path.  For tests.
void SetProgramPathOverride(const char* path);

}  // namespace shell

#endif

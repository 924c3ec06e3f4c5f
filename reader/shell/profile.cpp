#include "shell/profile.h"

#include <platform/kernel/files.h>
#include <platform/kernel/module.h>
#include <platform/kernel/process.h>
#include <platform/kernel/profile.h>
#include <platform/user/user.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Program paths longer than this are taken as unusable rather than cut,
// since a cut path names some other file.
constexpr int kProgramPathMax = 4096;

std::string g_programPathOverride;
bool g_hasOverride = false;

std::string ProgramPath() {
    if (g_hasOverride) return g_programPathOverride;
    char buffer[kProgramPathMax] = {};
    const int n = GetModuleFileName(static_cast<HINSTANCE>(nullptr), buffer, kProgramPathMax);
    if (n <= 0 || n >= kProgramPathMax - 1) return {};
    return std::string(buffer, static_cast<size_t>(n));
}

size_t FileNameStart(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// A directory can take the profile when a file can be made in it.  The
// kernel writes a profile through a temporary file beside it, so the file
// alone being writable is not enough.
//
// The probe must never follow or truncate a name someone else put there (a
// planted link would hand its target to the probe).  So it writes a fresh,
// unpredictable name that is first checked not to exist, through the
// kernel's replacing write: that makes a temporary file of its own and
// renames it into place, which replaces a name rather than writing through
// it.  The probe is removed again; a kernel call that tests a folder's
// writability would spare the probe altogether.
std::string ProbeName(unsigned attempt) {
    static unsigned counter = 0;
    uint64_t mix = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    mix ^= static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&counter)) << 17;
    mix ^= (static_cast<uint64_t>(++counter) << 40) ^ attempt;
    mix ^= static_cast<uint64_t>(GetTickCount()) << 7;
    // Scrambled so that names made close together do not look alike.
    mix *= 0x9E3779B97F4A7C15ull;
    mix ^= mix >> 29;
    char name[64];
    std::snprintf(name, sizeof name, ".tavrin-write-probe-%016llx", static_cast<unsigned long long>(mix));
    return name;
}

bool DirectoryWritable(const std::string& directory) {
    constexpr unsigned kAttempts = 4;
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string probe = directory + ProbeName(attempt);
        OFSTRUCT info;
        if (OpenFile(probe.c_str(), &info, OF_EXIST) != HFILE_ERROR) continue;
        if (!WriteFileReplacing(probe.c_str(), "", 0)) return false;
        OpenFile(probe.c_str(), &info, OF_DELETE);
        return true;
    }
    return false;
}

// The profile's path and the name to hand to the kernel's profile
// functions.  A profile in the configuration directory goes by its bare file
// name, so that the kernel makes the directory when it first writes there.
struct ProfileLocation {
    std::string path;
    std::string kernelName;
};

ProfileLocation LocateFor(const std::string& program) {
    if (program.empty()) return {};
    const std::string beside = shell::IniPathBesideProgram(program);
    const size_t nameStart = FileNameStart(beside);
    if (DirectoryWritable(beside.substr(0, nameStart))) return {beside, beside};
    const std::string name = beside.substr(nameStart);
    return {platform::kernel::ConfigDirectory() + "/" + name, name};
}

// Every profile call needs the location, and finding it makes and removes a
// probe file; the answer for one program path is kept for the process.
ProfileLocation Locate() {
    static std::string program;
    static ProfileLocation location;
    const std::string current = ProgramPath();
    if (current != program || location.kernelName.empty()) {
        program = current;
        location = LocateFor(current);
    }
    return location;
}

// Copies text into buffer when it fits with its NUL, else empties it.
int CopyIfFits(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    if (text.size() >= static_cast<size_t>(size)) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

std::string ReadString(LPCSTR section, LPCSTR key, LPCSTR fallback = "") {
    const ProfileLocation where = Locate();
    if (where.kernelName.empty() || !section || !key) return fallback;
    char value[INI_STRING_MAX + 1] = {};
    const int n = GetPrivateProfileString(section, key, fallback, value, INI_STRING_MAX + 1, where.kernelName.c_str());
    return std::string(value, n > 0 ? static_cast<size_t>(n) : 0);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One signed decimal number after optional blanks, within int.
std::optional<int> ParseNumber(std::string_view text, size_t& at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const size_t digitsStart = at;
    int64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at++] - '0');
        if (value > INT32_MAX + int64_t{1}) return std::nullopt;
    }
    if (at == digitsStart) return std::nullopt;
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// A side fits when it is at least a twentieth of the screen's and at most
// the screen's.
bool SideFits(int64_t side, int screen) { return side * 20 >= screen && side <= screen; }

}  // namespace

namespace shell {

const char* WindowSection(int dialogId) {
    switch (dialogId) {
    case 0:
        return "Settings";
    case 102:
        return "SearchIndexDialog";
    case 103:
        return "SearchGlobalDialog";
    case 104:
        return "SearchResultDialog";
    case 105:
        return "HistoryDialog";
    case 106:
        return "BookMarkDialog";
    case 109:
        return "SetBookMarkDialog";
    default:
        return nullptr;
    }
}

RECT ParseWindowRect(std::string_view value, int screenWidth, int screenHeight) {
    int numbers[4] = {};
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at >= value.size() || value[at] != ',') return RECT{};
            ++at;
        }
        const std::optional<int> number = ParseNumber(value, at);
        if (!number) return RECT{};
        numbers[i] = *number;
    }
    const int64_t width = int64_t{numbers[2]} - numbers[0];
    const int64_t height = int64_t{numbers[3]} - numbers[1];
    if (!SideFits(width, screenWidth) || !SideFits(height, screenHeight)) return RECT{};
    // The sides fit the screen, so the window is moved onto it: a place far
    // off the screen (or near the ends of int) would hide the window and
    // overflow the arithmetic of everything that moves it later.
    const int64_t left = std::clamp<int64_t>(numbers[0], 0, screenWidth - width);
    const int64_t top = std::clamp<int64_t>(numbers[1], 0, screenHeight - height);
    return RECT{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                static_cast<int>(top + height)};
}

std::string IniPathBesideProgram(std::string_view programPath) {
    if (programPath.empty()) return {};
    std::string path(programPath);
    const size_t nameStart = FileNameStart(path);
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot >= nameStart) path.erase(dot);
    return path + ".ini";
}

std::string IniPathForProgram(std::string_view programPath) {
    return LocateFor(std::string(programPath)).path;
}

void SetProgramPathOverride(const char* path) {
    g_hasOverride = path != nullptr;
    g_programPathOverride = path ? path : "";
}

}  // namespace shell

int GetIniPath(LPSTR buffer, int size) { return CopyIfFits(Locate().path, buffer, size); }

int ReadIniString(LPCSTR section, LPCSTR key, LPSTR buffer, int size) {
    return CopyIfFits(ReadString(section, key), buffer, size);
}

int ReadIniStringOr(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, int size) {
    return CopyIfFits(ReadString(section, key, fallback != nullptr ? fallback : ""), buffer, size);
}

int ReadIniLongString(LPCSTR section, LPCSTR key, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    const ProfileLocation where = Locate();
    if (where.kernelName.empty() || !section || !key || size == INT_MAX) return 0;
    // One byte more than the caller can take shows a value that does not fit.
    std::string value(static_cast<size_t>(size) + 1, '\0');
    const int n = GetPrivateProfileString(section, key, "", value.data(), size + 1, where.kernelName.c_str());
    if (n <= 0 || n >= size) return 0;
    std::memcpy(buffer, value.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

int ReadIniInt(LPCSTR section, LPCSTR key) {
    const ProfileLocation where = Locate();
    if (where.kernelName.empty() || !section || !key) return -1;
    return static_cast<int>(GetPrivateProfileInt(section, key, -1, where.kernelName.c_str()));
}

BOOL WriteIniString(LPCSTR section, LPCSTR key, LPCSTR value) {
    const ProfileLocation where = Locate();
    if (where.kernelName.empty() || !section || !key) return FALSE;
    return WritePrivateProfileString(section, key, value, where.kernelName.c_str());
}

RECT ReadWindowRect(int dialogId) {
    const char* section = shell::WindowSection(dialogId);
    if (!section) return RECT{};
    const std::string value = ReadString(section, "WindowSize");
    return shell::ParseWindowRect(value, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

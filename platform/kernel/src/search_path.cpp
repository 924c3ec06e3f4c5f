#include <platform/kernel/search_path.h>

#include <platform/kernel/profile_document.h>
#include <platform/kernel/text_encoding.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// Where an installed program keeps its data: the absolute folder under the
// prefix it was configured for, and the same folder as seen from the
// program's own folder, which still holds when the whole tree was installed
// under another prefix (cmake --install --prefix, a package's staging root).
#ifndef TAVRIN_DATA_DIR
#define TAVRIN_DATA_DIR "/usr/local/share/tavrin"
#endif
#ifndef TAVRIN_DATA_FROM_PROGRAM
#define TAVRIN_DATA_FROM_PROGRAM "../share/tavrin"
#endif

namespace platform::kernel {
namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Join(const std::string& directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    if (directory.back() == '/') return directory + std::string(name);
    return directory + "/" + std::string(name);
}

// The entry of the directory (an OS path) whose name, read as text,
// matches the text name case-insensitively; the first in directory order
// when several do.  The entry is returned as the OS spells it.  Comparing
// after the conversion matters: folding case on the UTF-8 bytes would take
// parts of different characters for letters.
std::string MatchInDirectory(const std::string& directory, std::string_view name) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.empty() ? "." : directory.c_str()), ::closedir);
    if (!dir) return {};
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == "..") continue;
        if (ProfileNamesEqual(TextFromOsPath(candidate), name)) return std::string(candidate);
    }
    return {};
}

// Resolves each component of the text path into an OS path; the last one
// only when resolveLast is set.
std::string ResolveComponents(std::string_view path, bool resolveLast) {
    std::string normalized = NormalizeSeparators(path);
    if (normalized.empty()) return {};
    std::string result;
    std::size_t pos = 0;
    if (normalized[0] == '/') {
        result = "/";
        pos = 1;
    }
    while (pos <= normalized.size()) {
        std::size_t slash = normalized.find('/', pos);
        bool last = slash == std::string::npos;
        std::string_view component =
            std::string_view(normalized).substr(pos, last ? std::string::npos : slash - pos);
        pos = last ? normalized.size() + 1 : slash + 1;
        if (component.empty()) continue;  // "a//b" and a trailing "/"
        std::string exact = Join(result, OsPathFromText(component));
        if (component == "." || component == ".." || Exists(exact) || (last && !resolveLast)) {
            result = exact;
            continue;
        }
        std::string match = MatchInDirectory(result, component);
        if (match.empty()) return last ? exact : std::string();
        result = Join(result, match);
    }
    return result;
}

std::string ProgramDirectory() {
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

std::string NormalizeSeparators(std::string_view name) {
    std::string result(name);
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

bool IsBareName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

std::string ResolveExisting(std::string_view path) {
    std::string resolved = ResolveComponents(path, true);
    return !resolved.empty() && Exists(resolved) ? resolved : std::string();
}

std::string ResolveForCreate(std::string_view path) {
    std::string normalized = NormalizeSeparators(path);
    if (normalized.empty() || normalized.back() == '/') return {};
    std::size_t slash = normalized.rfind('/');
    std::string directory;
    std::string name = normalized;
    if (slash != std::string::npos) {
        directory = slash == 0 ? std::string("/") : ResolveExisting(normalized.substr(0, slash));
        if (directory.empty()) return {};
        name = normalized.substr(slash + 1);
    }
    std::string osName = OsPathFromText(name);
    if (!Exists(Join(directory, osName))) {
        std::string match = MatchInDirectory(directory, name);
        if (!match.empty()) osName = match;
    }
    return Join(directory, osName);
}

std::string OsDataDirectory() {
    const char* data = std::getenv("TAVRIN_DATA");
    if (data && data[0] != '\0') return data;
    std::string const program = ProgramDirectory();
    if (!program.empty()) {
        // Named without the detour through the program's folder.
        std::string const beside =
            std::filesystem::path(Join(program, TAVRIN_DATA_FROM_PROGRAM)).lexically_normal().string();
        if (IsDirectory(beside)) return beside;
    }
    return TAVRIN_DATA_DIR;
}

std::string DataDirectory() { return TextFromOsPath(OsDataDirectory()); }

std::vector<std::string> SearchDirectories() {
    std::vector<std::string> dirs;
    dirs.emplace_back(".");
    std::string program = ProgramDirectory();
    if (!program.empty()) dirs.push_back(program);
    dirs.push_back(OsDataDirectory());
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (true) {
            std::size_t colon = rest.find(':');
            std::string_view entry = rest.substr(0, colon);
            // An empty PATH entry means the current directory, already first.
            if (!entry.empty()) dirs.emplace_back(entry);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    return dirs;
}

std::string FindFile(std::string_view name) {
    if (name.empty()) return {};
    if (!IsBareName(name)) {
        std::string resolved = ResolveExisting(name);
        return IsRegularFile(resolved) ? resolved : std::string();
    }
    for (const std::string& dir : SearchDirectories()) {
        std::string resolved = ResolveExisting(Join(TextFromOsPath(dir), name));
        if (!resolved.empty() && IsRegularFile(resolved)) return resolved;
    }
    return {};
}

}  // namespace platform::kernel

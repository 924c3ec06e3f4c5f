// Opens arbitrary bytes as a book's media container, looks up a few names
// (fixed ones and the first entry's own name) and copies each into a file.
// A copy may never exceed the item's length nor the bytes of the container.
#include "media/media_container.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

const fs::path& WorkDirectory() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("tavrin-fuzz-media-" + std::to_string(::getpid()));
        fs::create_directories(d / "media");
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(WorkDirectory(), ignored);
        });
        return d;
    }();
    return dir;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = WorkDirectory();
    {
        std::ofstream out(dir / "book.mmd", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CMediaContainer container((dir / "book.dat").string());
    Check(container.FileHandle() != 0);

    std::string names[] = {"fires.bmp", "SONG.WAV", "clip.avi", "missing", ""};
    if (size > media::kDirectoryOffset) {
        const std::size_t room = std::min<std::size_t>(size - media::kDirectoryOffset, media::kMaxNameLength);
        const char* first = reinterpret_cast<const char*>(data + media::kDirectoryOffset);
        names[4] = std::string(first, strnlen(first, room));
    }
    for (const std::string& name : names) {
        const MediaItemLocation where = container.FindItem(name);
        if (!where.found) Check(where.offset == 0 && where.length == 0);
        const fs::path target = dir / "media" / "item";
        const uint32_t copied = container.ExtractItem(name, target.string());
        Check(copied <= where.length);
        Check(copied <= size);
        std::error_code error;
        if (IsPlainMediaName(name)) Check(fs::file_size(target, error) == copied);
        fs::remove(target, error);
    }
    return 0;
}

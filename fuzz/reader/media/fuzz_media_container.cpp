// Opens arbitrary bytes as a book's media container, looks up a few names
// (fixed ones and the first entry's own name) and copies each into a file.
// A copy may never exceed the item's length nor the bytes of the container.
#include "media/media_container.h"

#include "fuzz_work_dir.h"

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

// The scratch folder, with the media folder the lookups write into.
const fs::path& WorkDirectory() {
    static const fs::path dir = [] {
        const fs::path d = fuzz_support::WorkDirectory("media");
        fs::create_directories(d / "media");
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = WorkDirectory();
    {
        std::ofstream out(dir / "book.mmd", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CMediaContainer container((dir / "book.dat").string());
    fuzz_support::Check(container.FileHandle() != 0);

    std::string names[] = {"fires.bmp", "SONG.WAV", "clip.avi", "missing", ""};
    if (size > media::kDirectoryOffset) {
        const std::size_t room = std::min<std::size_t>(size - media::kDirectoryOffset, media::kMaxNameLength);
        const char* first = reinterpret_cast<const char*>(data + media::kDirectoryOffset);
        names[4] = std::string(first, strnlen(first, room));
    }
    for (const std::string& name : names) {
        const MediaItemLocation where = container.FindItem(name);
        if (!where.found) fuzz_support::Check(where.offset == 0 && where.length == 0);
        const fs::path target = dir / "media" / "item";
        const uint32_t copied = container.ExtractItem(name, target.string());
        fuzz_support::Check(copied <= where.length);
        fuzz_support::Check(copied <= size);
        std::error_code error;
        if (IsPlainMediaName(name)) fuzz_support::Check(fs::file_size(target, error) == copied);
        fs::remove(target, error);
    }
    return 0;
}

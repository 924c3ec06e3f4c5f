// Opens arbitrary bytes as a bitmap file, by name and as an item at an
// offset of an open file, and asks for its size.  Both ways must agree, a
// picture that loads must lie within the loader's bounds, and a size must
// be the size of a picture that loads.
#include "media/bitmap_file.h"

#include "fuzz_work_dir.h"

#include <platform/gdi/bitmap.h>
#include <platform/kernel/files.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

const fs::path& WorkDirectory() { return fuzz_support::WorkDirectory("bitmap"); }

// The item's place inside the larger file: not a multiple of anything.
constexpr uint32_t kItemOffset = 7;

void WriteFile(const fs::path& path, const uint8_t* prefix, size_t prefixSize, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(prefix), static_cast<std::streamsize>(prefixSize));
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool SamePixels(HBITMAP a, HBITMAP b) {
    const CSurface* sa = GetBitmapSurface(a);
    const CSurface* sb = GetBitmapSurface(b);
    if (sa == nullptr || sb == nullptr) return sa == sb;
    return sa->Width() == sb->Width() && sa->Height() == sb->Height() && sa->IsMono() == sb->IsMono() &&
           sa->ColourPixels() == sb->ColourPixels() && sa->MonoBits() == sb->MonoBits();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = WorkDirectory();
    const fs::path alone = dir / "pic.bmp";
    const fs::path inside = dir / "book.mmd";
    const uint8_t filler[kItemOffset] = {'B', 'M', 0xFF, 0xFF, 0, 0, 40};
    WriteFile(alone, nullptr, 0, data, size);
    WriteFile(inside, filler, sizeof filler, data, size);

    const BitmapFileSize byName = GetBitmapFileSize(alone.c_str(), 0, 0);
    HBITMAP loaded = LoadBitmapFile(alone.c_str(), 0, 0);
    if (loaded != nullptr) {
        const CSurface* surface = GetBitmapSurface(loaded);
        fuzz_support::Check(surface != nullptr);
        fuzz_support::Check(surface->Width() >= 1 && surface->Width() <= kMaxBitmapSide);
        fuzz_support::Check(surface->Height() >= 1 && surface->Height() <= kMaxBitmapSide);
        fuzz_support::Check(int64_t{surface->Width()} * surface->Height() <= kMaxBitmapPixels);
    }

    const HFILE file = _lopen(inside.c_str(), static_cast<int>(OF_READ));
    fuzz_support::Check(file != HFILE_ERROR);
    const BitmapFileSize byHandle = GetBitmapFileSize(nullptr, file, kItemOffset);
    HBITMAP item = LoadBitmapFile("", file, kItemOffset);
    _lclose(file);

    fuzz_support::Check(byName.width == byHandle.width && byName.height == byHandle.height);
    // A size is reported only for what loads, and it is the size loaded
    // (a source without "BM" may load without a size).
    if (byName.width != 0 || byName.height != 0) {
        fuzz_support::Check(loaded != nullptr);
        const CSurface* surface = GetBitmapSurface(loaded);
        fuzz_support::Check(surface->Width() == byName.width && surface->Height() == byName.height);
    }
    fuzz_support::Check(SamePixels(loaded, item));
    if (loaded != nullptr) fuzz_support::Check(DeleteObject(loaded) != FALSE);
    if (item != nullptr) fuzz_support::Check(DeleteObject(item) != FALSE);
    return 0;
}

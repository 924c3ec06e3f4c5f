#include "topicview/topic_media.h"

#include "media/bitmap_file.h"
#include "media/media_container.h"
#include "media/media_files.h"
#include "topicview/topic_host.h"

#include <platform/kernel/files.h>
#include <platform/kernel/profile.h>

namespace {

// The profile keeps at most this much of a BitmapPath, NUL included.
constexpr int kBitmapPathBuffer = 128;

// Books and profiles made on Windows separate with "\"; both count.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string LastComponent(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// "dir", "dir/", "dir\" and "dir\\" all become "dir/"; the root stays "/".
std::string AsDirectory(std::string dir) {
    for (char& c : dir)
        if (c == '\\') c = '/';
    while (dir.size() > 1 && IsSeparator(dir.back())) dir.pop_back();
    if (dir != "/") dir += '/';
    return dir;
}

}  // namespace

std::string MediaDirectory() {
    CTopicHost& host = TopicHost();
    const std::string section = LastComponent(host.BookPath());
    const std::string profile = host.ProfilePath();
    char value[kBitmapPathBuffer] = {};
    GetPrivateProfileString(section.c_str(), "BitmapPath", "", value, sizeof value, profile.c_str());
    if (value[0] != '\0') return AsDirectory(value);
    // The profile lies beside the program, so this is the program's own
    // directory.
    const std::size_t cut = profile.find_last_of("/\\");
    if (cut == std::string::npos) return "./";  // no profile directory: the current one, never the root
    if (cut == 0) return "/";
    return AsDirectory(profile.substr(0, cut));
}

std::string MediaFileOnDisk(const std::string& name) {
    if (!IsPlainMediaName(name)) return {};
    const std::string inMediaDirectory = MediaDirectory() + name;
    if (FileExists(inMediaDirectory)) return inMediaDirectory;
    // A book's own pictures and sounds usually lie beside it.  The media
    // directory is the profile's folder unless the profile names one, and
    // an installed reader keeps its profile in the user's configuration
    // folder, far from the books.
    const std::string book = TopicHost().BookPath();
    const std::size_t cut = book.find_last_of("/\\");
    if (cut == std::string::npos) return {};
    const std::string besideBook = AsDirectory(book.substr(0, cut == 0 ? 1 : cut)) + name;
    return FileExists(besideBook) ? besideBook : std::string();
}

PictureLocation LocatePicture(const std::string& name, bool usePlaceholder) {
    PictureLocation where;
    const bool plain = IsPlainMediaName(name);
    if (plain) {
        const std::string path = MediaFileOnDisk(name);
        if (!path.empty()) {
            where.source = PictureLocation::Source::File;
            where.path = path;
            const BitmapFileSize size = GetBitmapFileSize(where.path.c_str(), 0, 0);
            where.width = size.width;
            where.height = size.height;
            return where;
        }
    }
    const CMediaContainer* media = TopicHost().MediaContainer();
    if (media == nullptr || media->FileHandle() == 0) return where;
    // An offset of 0 is how the container says "absent".
    MediaItemLocation item;
    if (plain) item = media->FindItem(name);
    if (item.offset == 0 && usePlaceholder) item = media->FindItem("fires.bmp");
    if (item.offset == 0) return where;
    where.source = PictureLocation::Source::Container;
    where.file = media->FileHandle();
    where.offset = item.offset;
    const BitmapFileSize size = GetBitmapFileSize(nullptr, where.file, where.offset);
    where.width = size.width;
    where.height = size.height;
    return where;
}

HBITMAP PictureLocation::Load() const {
    switch (source) {
    case Source::File: return LoadBitmapFile(path.c_str(), 0, 0);
    case Source::Container: return LoadBitmapFile(nullptr, file, offset);
    case Source::None: break;
    }
    return nullptr;
}

std::string FetchMediaFile(const std::string& name) {
    if (!IsPlainMediaName(name)) return {};
    if (std::string onDisk = MediaFileOnDisk(name); !onDisk.empty()) return onDisk;
    const std::string path = MediaDirectory() + name;
    // The copy stays in the media directory and is found on disk next time.
    // Only an item the container holds is copied: an empty file in its
    // place would turn a missing file into a broken one for good.  A copy
    // cut short goes again, for the same reason.
    const CMediaContainer* media = TopicHost().MediaContainer();
    if (media == nullptr || media->FileHandle() == 0) return {};
    const MediaItemLocation item = media->FindItem(name);
    if (item.offset == 0) return {};
    if (media->ExtractItem(name, path) != item.length) {
        OFSTRUCT info{};
        if (FileExists(path)) OpenFile(path.c_str(), &info, OF_DELETE);
        return {};
    }
    return path;
}

// Looks up and fetches a name taken from the input in a media container
// made of the rest of it, as the topic view does for a damaged or hostile
// book: the picture's size and its loading from the container, the copy
// into the media directory.  Whatever the name, nothing may be written
// outside the media directory.
//
// Input: one flag byte (bit 0: the placeholder, bit 1: BitmapPath written
// with "\"), one length byte and that many bytes of name, then the
// container's bytes.
#include "media/media_container.h"
#include "topicview/topic_host.h"
#include "topicview/topic_media.h"

#include "fuzz_work_dir.h"

#include <platform/gdi/gdi.h>
#include <platform/kernel/profile.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The scratch folder, with the media folder the lookups write into.
const fs::path& WorkDirectory() {
    static const fs::path dir = [] {
        const fs::path d = fuzz_support::WorkDirectory("topic-media");
        fs::create_directories(d / "media");
        return d;
    }();
    return dir;
}

class CFuzzHost : public CTopicHost {
public:
    std::string m_strBook, m_strProfile;
    const CMediaContainer* m_pMedia = nullptr;
    std::string BookPath() override { return m_strBook; }
    std::string ProfilePath() override { return m_strProfile; }
    const CMediaContainer* MediaContainer() override { return m_pMedia; }
};

void Quiet(LPCSTR, LPCSTR) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const fs::path& dir = WorkDirectory();
    const bool placeholder = (data[0] & 1) != 0;
    const bool backslashes = (data[0] & 2) != 0;
    const size_t nameLength = std::min<size_t>(data[1], size - 2);
    const std::string name(reinterpret_cast<const char*>(data + 2), nameLength);
    {
        std::ofstream out(dir / "book.mmd", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 2 + nameLength),
                  static_cast<std::streamsize>(size - 2 - nameLength));
    }
    const std::string mediaDir = (dir / "media").string() + "/";
    static bool profileWritten[2] = {false, false};
    const std::string profile = (dir / (backslashes ? "b.ini" : "s.ini")).string();
    if (!profileWritten[backslashes]) {
        std::string value = (dir / "media").string();
        if (backslashes) {
            for (char& c : value)
                if (c == '/') c = '\\';
            value += "\\";
        }
        WritePrivateProfileString("book.dat", "BitmapPath", value.c_str(), profile.c_str());
        profileWritten[backslashes] = true;
    }

    SetMediaMessageBox(Quiet);
    CMediaContainer container((dir / "book.dat").string());
    CFuzzHost host;
    host.m_strBook = (dir / "book.dat").string();
    host.m_strProfile = profile;
    host.m_pMedia = &container;
    SetTopicHost(&host);

    fuzz_support::Check(MediaDirectory() == mediaDir);
    const PictureLocation where = LocatePicture(name, placeholder);
    fuzz_support::Check(where.width >= 0 && where.width <= 0xFFFF && where.height >= 0 && where.height <= 0xFFFF);
    if (where.source == PictureLocation::Source::Container) {
        fuzz_support::Check(where.file == container.FileHandle());
        fuzz_support::Check(where.offset != 0);
    }
    if (HBITMAP bitmap = where.Load(); bitmap != nullptr) DeleteObject(bitmap);

    const std::string fetched = FetchMediaFile(name);
    if (!IsPlainMediaName(name)) {
        fuzz_support::Check(fetched.empty());
    } else if (fetched.empty()) {
        // Neither on disk nor in the container (or the copy failed): no
        // file, not even an empty one, is left behind.
        std::error_code missing;
        fuzz_support::Check(!fs::exists(mediaDir + name, missing));
    } else {
        // From the media directory, or a file of that name beside the book.
        fuzz_support::Check(fetched == mediaDir + name || fetched == (dir / name).string());
    }
    // Only the media directory may have gained anything; empty it again.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string leaf = entry.path().filename().string();
        fuzz_support::Check(leaf == "media" || leaf == "book.mmd" || leaf == "s.ini" || leaf == "b.ini");
    }
    for (const auto& entry : fs::directory_iterator(dir / "media", error)) fs::remove_all(entry.path(), error);
    SetTopicHost(nullptr);
    SetMediaMessageBox(nullptr);
    return 0;
}

#include "media/media_container.h"

#include <platform/kernel/debug.h>
#include <platform/kernel/files.h>
#include <platform/kernel/strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// Items are copied in blocks of this size, the last one cut to what remains.
constexpr uint32_t kCopyBlockSize = 8192;

void DebugMessageBox(LPCSTR text, LPCSTR caption) {
    std::string line = std::string(caption) + ": " + text + "\n";
    OutputDebugString(line.c_str());
}

MediaMessageBoxFn g_showMessage = DebugMessageBox;

}  // namespace

IMPLEMENT_DYNAMIC(CMediaContainer, CObject)

void SetMediaMessageBox(MediaMessageBoxFn show) { g_showMessage = show ? show : DebugMessageBox; }

bool IsPlainMediaName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
    // "C:x" names a file relative to a drive's current directory.
    if (name.size() >= 2 && name[1] == ':') return false;
    return true;
}

std::string CMediaContainer::ContainerPathFor(const std::string& bookFileName) {
    std::size_t dot = bookFileName.rfind('.');
    if (dot == std::string::npos) return {};
    return bookFileName.substr(0, dot) + ".mmd";
}

CMediaContainer::CMediaContainer(const std::string& bookFileName)
    : m_strFileName(ContainerPathFor(bookFileName)) {
    if (m_strFileName.empty()) return;
    HFILE file = _lopen(m_strFileName.c_str(), static_cast<int>(OF_READWRITE));
    if (file == HFILE_ERROR) return;
    m_hFile = file;
    // A header cut short by the end of the file leaves a zero count: the
    // container then simply holds no items.
    if (_lreadat(m_hFile, static_cast<LONG>(media::kHeaderOffset), m_header, sizeof m_header) != sizeof m_header) {
        std::memset(m_header, 0, sizeof m_header);
        return;
    }
    media::Scramble(m_header, sizeof m_header, media::kHeaderKey);
}

CMediaContainer::~CMediaContainer() {
    if (m_hFile != 0) _lclose(m_hFile);
}

MediaItemLocation CMediaContainer::FindItem(const std::string& name) const {
    MediaItemLocation location;
    if (m_hFile == 0 || name.find('\0') != std::string::npos) return location;
    const uint32_t entrySize = EntrySize();
    // An entry smaller than its fields cannot be read as one.
    if (entrySize < media::kEntrySize) return location;
    const uint32_t count = Count();
    for (uint32_t i = 0; i < count; ++i) {
        // count and entrySize are 16-bit, so the position stays far below LONG_MAX.
        const uint32_t position = static_cast<uint32_t>(media::kDirectoryOffset) + i * entrySize;
        uint8_t entry[media::kEntrySize];
        if (_lreadat(m_hFile, static_cast<LONG>(position), entry, sizeof entry) != sizeof entry) break;
        const char* entryName = reinterpret_cast<const char*>(entry + media::kEntryName);
        if (entryName[0] == '\0') break;
        // A name that fills its field without a NUL is damaged; it matches
        // nothing, and the search goes on.
        if (std::memchr(entryName, '\0', media::kNameSize) == nullptr) continue;
        if (lstrcmpi(entryName, name.c_str()) == 0) {
            location.found = true;
            location.index = static_cast<int>(i);
            location.offset = media::ReadDword(entry + media::kEntryDataOffset);
            location.length = media::ReadDword(entry + media::kEntryDataLength);
            return location;
        }
    }
    return location;
}

uint32_t CMediaContainer::ExtractItem(const std::string& name, const std::string& path) const {
    if (m_hFile == 0 || !IsPlainMediaName(name)) return 0;
    const MediaItemLocation item = FindItem(name);
    HFILE target = _lcreat(path.c_str(), 0);
    if (target == HFILE_ERROR) {
        g_showMessage("Openfile Error!", path.c_str());
        return 0;
    }
    std::vector<uint8_t> block(kCopyBlockSize);
    uint32_t written = 0;
    while (written < item.length) {
        const uint64_t position = static_cast<uint64_t>(item.offset) + written;
        if (position > static_cast<uint64_t>(LONG_MAX)) break;
        const UINT wanted = std::min(kCopyBlockSize, item.length - written);
        const UINT got = _lreadat(m_hFile, static_cast<LONG>(position), block.data(), wanted);
        if (got == static_cast<UINT>(HFILE_ERROR) || got == 0) break;
        const UINT put = _lwrite(target, block.data(), got);
        if (put == static_cast<UINT>(HFILE_ERROR)) break;
        written += put;
        if (put < got || got < wanted) break;
    }
    _lclose(target);
    return written;
}

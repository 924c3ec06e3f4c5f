#include "orpex/inspect/file_view.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

namespace orpex::inspect {

using format::FileHeader;
using format::kHeaderSize;
using format::kNodeHeaderSize;
using format::kPrefixSize;

// Owns the read-only descriptor; views copied from one another share it.
class FileView::SystemFile {
public:
    explicit SystemFile(int fd) : fd_(fd) {}
    ~SystemFile() { ::close(fd_); }
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    bool ReadAt(int64_t offset, uint8_t* out, size_t length) const {
        while (length > 0) {
            ssize_t got = ::pread(fd_, out, length, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            out += got;
            offset += got;
            length -= static_cast<size_t>(got);
        }
        return true;
    }

private:
    int fd_;
};

namespace {

std::string Reason(const std::string& path, const std::string& why) { return path + ": " + why; }

}  // namespace

std::optional<FileView> FileView::Open(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<FileView> {
        if (error) *error = Reason(path, why);
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    auto file = std::make_shared<const SystemFile>(fd);
    struct stat st{};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");

    FileView view;
    view.path_ = path;
    view.file_ = file;
    view.size_ = static_cast<int64_t>(st.st_size);

    uint8_t raw[kHeaderSize];
    if (!view.Read(0, raw, sizeof raw))
        return fail("too short for an ORPEX file (" + std::to_string(view.size_) + " bytes)");
    FileHeader main;
    main.Decode(raw);
    if (main.version != format::kVersion)
        return fail("version word is " + std::to_string(main.version) + ", not " + std::to_string(format::kVersion));
    if (main.kind > format::kKindRecords) return fail("unknown file kind " + std::to_string(main.kind));
    view.headers_.push_back(main);

    // Only index files carry extra trees; a record file's count is checked by
    // the checker, not trusted here.
    if (main.kind == format::kKindIndex) {
        if (main.extraTrees < 0 || main.extraTrees > format::kMaxExtraTrees)
            return fail("number of extra trees is " + std::to_string(main.extraTrees) + ", outside 0 to 15");
        for (int t = 1; t <= main.extraTrees; ++t) {
            if (!view.Read(HeaderPosition(t), raw, sizeof raw))
                return fail("header of extra tree " + std::to_string(t) + " lies beyond the end of the file");
            FileHeader extra;
            extra.Decode(raw);
            view.headers_.push_back(extra);
        }
    }
    return view;
}

int FileView::TreeCount() const { return static_cast<int>(headers_.size()); }

const FileHeader& FileView::Header(int tree) const {
    if (tree < 0 || tree >= TreeCount()) return headers_.front();
    return headers_[static_cast<size_t>(tree)];
}

int64_t FileView::PositionSpace() const { return size_ > kPrefixSize ? size_ - kPrefixSize : 0; }

int32_t FileView::HeaderAreaEnd() const {
    const FileHeader& h = Header(0);
    if (h.kind == format::kKindIndex && h.blockSize > 0)
        return format::IndexHeaderArea(h.blockSize, h.extraTrees);
    return h.blockSize;
}

int64_t FileView::BlockCount() const {
    int64_t bs = Header(0).blockSize;
    return PositionSpace() / (bs > 0 ? bs : 1) + 1;
}

bool FileView::Read(int32_t position, void* out, size_t length) const {
    if (position < 0) return false;
    int64_t offset = static_cast<int64_t>(position) + kPrefixSize;
    if (length > static_cast<uint64_t>(size_) || offset > size_ - static_cast<int64_t>(length)) return false;
    auto* bytes = static_cast<uint8_t*>(out);
    if (!file_->ReadAt(offset, bytes, length)) return false;
    format::Unscramble(bytes, length);
    return true;
}

std::optional<Node> FileView::ReadNode(int32_t position) const {
    size_t blockSize = Header(0).blockSize;
    if (blockSize < static_cast<size_t>(kNodeHeaderSize)) return std::nullopt;
    Node node;
    node.position = position;
    node.bytes.resize(blockSize);
    if (!Read(position, node.bytes.data(), blockSize)) return std::nullopt;
    node.header.Decode(node.bytes.data());
    return node;
}

std::optional<format::RecordHeader> FileView::ReadRecordHeader(int32_t recordPosition) const {
    if (recordPosition < format::kRecordHeaderSize) return std::nullopt;
    uint8_t raw[format::kRecordHeaderSize];
    if (!Read(recordPosition - format::kRecordHeaderSize, raw, sizeof raw)) return std::nullopt;
    format::RecordHeader header;
    header.Decode(raw);
    return header;
}

long FileView::EntryOffset(const Node& node, int i, int tree) const {
    const FileHeader& h = Header(tree);
    long k = h.keyLength;
    if (i < 1 || k < 1 || k > format::kMaxKeyLength) return -1;
    bool keyOnly = node.header.leaf != 0 && h.PositionInKey();
    long entrySize = keyOnly ? k : k + 4;
    long offset = kNodeHeaderSize + (i - 1) * entrySize;
    if (offset + entrySize > static_cast<long>(node.bytes.size())) return -1;
    return offset;
}

const uint8_t* FileView::EntryKey(const Node& node, int i, int tree) const {
    long offset = EntryOffset(node, i, tree);
    if (offset < 0) return nullptr;
    bool keyOnly = node.header.leaf != 0 && Header(tree).PositionInKey();
    return node.bytes.data() + offset + (keyOnly ? 0 : 4);
}

int32_t FileView::EntryPosition(const Node& node, int i, int tree) const {
    long offset = EntryOffset(node, i, tree);
    if (offset < 0) return 0;
    const FileHeader& h = Header(tree);
    if (node.header.leaf != 0 && h.PositionInKey()) {
        if (h.keyLength < 4) return 0;
        return static_cast<int32_t>(format::GetBE32(node.bytes.data() + offset + h.keyLength - 4));
    }
    return static_cast<int32_t>(format::Get32(node.bytes.data() + offset));
}

const uint8_t* FileView::HighKey(const Node& node, int tree) const {
    if (node.header.leaf != 0) return EntryKey(node, Header(tree).leafCapacity, tree);
    return EntryKey(node, node.header.count, tree);
}

std::vector<std::pair<std::vector<uint8_t>, int32_t>> FileView::Entries(int tree) const {
    std::vector<std::pair<std::vector<uint8_t>, int32_t>> entries;
    if (tree < 0 || tree >= TreeCount()) return entries;
    const FileHeader& h = Header(tree);
    const int64_t limit = BlockCount();
    std::set<int32_t> seen;

    // Down entry 1 of each internal node to the leftmost leaf.
    std::optional<Node> node;
    int32_t position = h.root;
    while (position > 0 && static_cast<int64_t>(seen.size()) < limit && seen.insert(position).second) {
        node = ReadNode(position);
        if (!node || node->header.leaf != 0) break;
        position = node->header.count >= 1 ? EntryPosition(*node, 1, tree) : 0;
        node.reset();
    }
    // Along the leaf chain, each leaf once.
    seen.clear();
    const int maxEntries = h.leafCapacity > 0 ? h.leafCapacity - 1 : 0;
    while (node && node->header.leaf != 0 && seen.insert(node->position).second) {
        int count = node->header.count < maxEntries ? node->header.count : maxEntries;
        for (int i = 1; i <= count; ++i) {
            const uint8_t* key = EntryKey(*node, i, tree);
            if (!key) break;
            entries.emplace_back(std::vector<uint8_t>(key, key + h.keyLength), EntryPosition(*node, i, tree));
        }
        if (node->header.right <= 0 || static_cast<int64_t>(seen.size()) >= limit) break;
        node = ReadNode(node->header.right);
    }
    return entries;
}

}  // namespace orpex::inspect

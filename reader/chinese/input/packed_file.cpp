/*
 * Expands SZDD data from a disk file or from memory into a byte vector by giving libmspack a set
 * of callbacks in place of its own file access. Expand passes Stream addresses where the library
 * expects file names; OpenCallback turns each back into a Stream and wraps it in an OpenStream,
 * which the other file callbacks receive. ReadCallback restores the scrambled prefix as bytes come
 * in, and WriteCallback collects the output. The Stream objects and the output vector must outlive
 * the whole library session, so they live in the frames of the calling functions.
 */
#include "chinese/input/packed_file.h"

#include "chinese/input/table_format.h"

#include <platform/kernel/files.h>

#include <mspack.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace tavrin::input {
namespace {

// What libmspack calls a file name is whatever we hand it; we hand it the
// address of one of these, so the callbacks know the source and the sink.
struct Stream {
    enum class Kind { Source, Sink } kind;
    HFILE file = HFILE_ERROR;             // a source on disk
    std::span<const BYTE> bytes;          // a source in memory
    std::vector<BYTE>* sink = nullptr;    // the expanded bytes
    bool failed = false;
};

// The open file libmspack sees; it starts with the struct libmspack
// declares, as its callbacks expect.
struct OpenStream {
    mspack_file base;
    Stream* stream;
    LONG position;
    LONG size;
};

mspack_file* OpenCallback(mspack_system*, const char* filename, int mode) {
    auto* stream = reinterpret_cast<Stream*>(const_cast<char*>(filename));
    bool const reading = mode == MSPACK_SYS_OPEN_READ;
    // A source may only be opened for reading and a sink only for other modes; a mismatch is
    // reported to the library as a failed open.
    if (reading != (stream->kind == Stream::Kind::Source)) return nullptr;
    auto* open = new OpenStream{{0}, stream, 0, 0};
    if (stream->kind == Stream::Kind::Source) {
        if (stream->file != HFILE_ERROR) {
            // The seek is only for its result, the file's size. Reads name their own position, so
            // where it leaves the file pointer does not matter.
            LONG const end = _llseek(stream->file, 0, FILE_END);
            if (end < 0) {
                delete open;
                return nullptr;
            }
            open->size = end;
        } else {
            open->size = static_cast<LONG>(stream->bytes.size());
        }
    }
    return &open->base;
}

void CloseCallback(mspack_file* file) {
    // Releases only the wrapper. The disk handle belongs to ExpandPackedFile and the output vector
    // to the caller.
    delete reinterpret_cast<OpenStream*>(file);
}

int ReadCallback(mspack_file* file, void* buffer, int bytes) {
    auto* open = reinterpret_cast<OpenStream*>(file);
    Stream* stream = open->stream;
    if (bytes < 0 || stream->kind != Stream::Kind::Source) return -1;
    // Reads are cut to what is left, and 0 tells the library the data has ended. With size 600 and
    // position 500, a request for 2048 bytes returns 100.
    LONG const left = std::max<LONG>(0, open->size - open->position);
    auto const count = static_cast<UINT>(std::min<LONG>(left, bytes));
    if (count == 0) return 0;
    auto* out = static_cast<BYTE*>(buffer);
    UINT got = 0;
    if (stream->file != HFILE_ERROR) {
        got = _lreadat(stream->file, open->position, out, count);
        if (got == static_cast<UINT>(HFILE_ERROR)) return -1;
    } else {
        std::memcpy(out, stream->bytes.data() + open->position, count);
        got = count;
    }
    // Undo our own scramble of the file's first bytes on the way in.
    for (UINT i = 0; i < got; ++i) {
        // The scramble depends on the absolute file position, not the place in the buffer, so
        // bytes come out the same after a seek or with any read size. A read starting at 500
        // restores 12 bytes, 500 to 511, and leaves the rest alone.
        auto const at = static_cast<std::size_t>(open->position) + i;
        if (at >= kScrambledPrefix) break;
        out[i] = UnscrambleByte(out[i], at);
    }
    open->position += static_cast<LONG>(got);
    return static_cast<int>(got);
}

int WriteCallback(mspack_file* file, void* buffer, int bytes) {
    auto* open = reinterpret_cast<OpenStream*>(file);
    Stream* stream = open->stream;
    if (bytes < 0 || stream->kind != Stream::Kind::Sink) return -1;
    auto const count = static_cast<std::size_t>(bytes);
    // Checked before inserting, so the vector never grows past 1,049,088 bytes, whatever length
    // the header claimed.
    if (stream->sink->size() + count > kMaxExpandedSize) {
        stream->failed = true;
        return -1;
    }
    auto const* in = static_cast<const BYTE*>(buffer);
    stream->sink->insert(stream->sink->end(), in, in + count);
    return bytes;
}

int SeekCallback(mspack_file* file, off_t offset, int mode) {
    auto* open = reinterpret_cast<OpenStream*>(file);
    off_t base = 0;
    switch (mode) {
    case MSPACK_SYS_SEEK_START: base = 0; break;
    case MSPACK_SYS_SEEK_CUR: base = open->position; break;
    case MSPACK_SYS_SEEK_END: base = open->size; break;
    default: return -1;
    }
    off_t const target = base + offset;
    // Position stays within 0 to size, which ReadCallback relies on when it computes the bytes
    // left. The end itself is allowed.
    if (target < 0 || target > open->size) return -1;
    open->position = static_cast<LONG>(target);
    return 0;
}

off_t TellCallback(mspack_file* file) {
    return reinterpret_cast<OpenStream*>(file)->position;
}

// The library's messages are informational; the reader has no log.
void MessageCallback(mspack_file*, const char*, ...) {}

void* AllocCallback(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}

void FreeCallback(void* pointer) {
    std::free(pointer);
}

void CopyCallback(void* source, void* destination, size_t bytes) {
    // libmspack passes the source first, memcpy wants the destination first.
    std::memcpy(destination, source, bytes);
}

mspack_system MakeSystem() {
    mspack_system system{};
    system.open = OpenCallback;
    system.close = CloseCallback;
    system.read = ReadCallback;
    system.write = WriteCallback;
    system.seek = SeekCallback;
    system.tell = TellCallback;
    system.message = MessageCallback;
    system.alloc = AllocCallback;
    system.free = FreeCallback;
    system.copy = CopyCallback;
    system.null_ptr = nullptr;
    return system;
}

const char* AsName(Stream* stream) {
    return reinterpret_cast<const char*>(stream);
}

bool Expand(Stream* source, std::vector<BYTE>* out) {
    out->clear();
    mspack_system system = MakeSystem();
    msszdd_decompressor* decompressor = mspack_create_szdd_decompressor(&system);
    if (decompressor == nullptr) return false;
    Stream sink{Stream::Kind::Sink, HFILE_ERROR, {}, out, false};
    bool ok = false;
    msszddd_header* header = decompressor->open(decompressor, AsName(source));
    if (header != nullptr) {
        // A length beyond what any table needs is refused before expanding.
        if (header->length >= 0 && static_cast<std::size_t>(header->length) <= kMaxExpandedSize) {
            int const result = decompressor->extract(decompressor, header, AsName(&sink));
            // The library's own result is not enough: data that stops early must fail too. A
            // header announcing 70000 bytes with 69990 produced is refused.
            ok = result == MSPACK_ERR_OK && !sink.failed &&
                 out->size() == static_cast<std::size_t>(header->length);
        }
        // The header holds the source open, so it is closed while the decompressor still exists,
        // and before ExpandPackedFile closes the disk handle.
        decompressor->close(decompressor, header);
    }
    mspack_destroy_szdd_decompressor(decompressor);
    if (!ok) out->clear();
    // An expansion to zero bytes counts as failure, even when the header announces zero.
    return ok && !out->empty();
}

}  // namespace

bool ExpandPackedFile(LPCSTR name, std::vector<BYTE>* out) {
    out->clear();
    HFILE const file = _lopen(name, static_cast<int>(OF_READ));
    if (file == HFILE_ERROR) return false;
    Stream source{Stream::Kind::Source, file, {}, nullptr, false};
    bool const ok = Expand(&source, out);
    _lclose(file);
    return ok;
}

bool ExpandPackedBytes(std::span<const BYTE> packed, std::vector<BYTE>* out) {
    Stream source{Stream::Kind::Source, HFILE_ERROR, packed, nullptr, false};
    return Expand(&source, out);
}

}  // namespace tavrin::input

// Variable-length records in record files.  Each appended block carries a
// RecordHeader; free blocks are found best-fit through the file's own
// free-space tree, whose keys sort by capacity, then position.  A free block
// merges only with the block behind it.
#include <climits>

#include "engine.h"

namespace orpex {

using format::RecordHeader;

namespace {

bool NeedRecordFile(FileSlot& s) {
    return MainSlot(s).header.kind == format::kKindRecords || Fail(ORPEX_ERR_NOT_RECORD_FILE);
}

bool ReadHeaderAt(FileSlot& s, int32_t headerPosition, RecordHeader& h) {
    uint8_t raw[format::kRecordHeaderSize];
    if (!TransferIn(s, headerPosition, raw, sizeof raw)) return false;
    h.Decode(raw);
    return true;
}

// The header in front of the record at p.  Positions come from callers and
// from files, so the subtraction must not wrap.
bool ReadHeaderOf(FileSlot& s, int32_t p, RecordHeader& h) {
    if (p < INT32_MIN + format::kRecordHeaderSize) return Fail(ORPEX_ERR_SEEK);
    return ReadHeaderAt(s, p - format::kRecordHeaderSize, h);
}

bool WriteHeaderAt(FileSlot& s, int32_t headerPosition, const RecordHeader& h) {
    uint8_t raw[format::kRecordHeaderSize];
    h.Encode(raw);
    return TransferOut(s, headerPosition, raw, sizeof raw);
}

// The header of the record at p, which must describe a block inside the
// file's used area: anything else would let a damaged header steer writes
// into other blocks or the header area.
bool ReadBlockHeader(FileSlot& s, int32_t p, RecordHeader& h) {
    const int64_t at = int64_t{p} - format::kRecordHeaderSize;
    if (!InsideFile(s, at, format::kRecordHeaderSize)) return Internal(ORPEX_INTERNAL_RECORD_HEADER);
    if (!ReadHeaderAt(s, static_cast<int32_t>(at), h)) return false;
    if (!InsideFile(s, p, h.capacity) || h.used > h.capacity) return Internal(ORPEX_INTERNAL_RECORD_HEADER);
    // Unless this is the last block, another block header must follow it;
    // a capacity that ends inside some other block is damage.
    const int64_t next = int64_t{p} + h.capacity;
    if (next <= MainSlot(s).header.lastUsed) {
        RecordHeader nh;
        if (!ReadHeaderAt(s, static_cast<int32_t>(next), nh)) return false;
        if (nh.marker != format::kMarkerUsed && nh.marker != format::kMarkerFree && nh.marker != format::kMarkerNode)
            return Internal(ORPEX_INTERNAL_RECORD_HEADER);
    }
    return true;
}

bool InsertFreeKey(FileSlot& s, uint16_t capacity, int32_t p) {
    uint8_t key[6];
    format::MakeFreeKey(key, capacity, p);
    return TreeInsert(s, key, p, 0);
}

bool DeleteFreeKey(FileSlot& s, uint16_t capacity, int32_t p) {
    uint8_t key[6];
    format::MakeFreeKey(key, capacity, p);
    return TreeDelete(s, key, p) || Fail(ORPEX_ERR_FREE_TREE_UPDATE);
}

}  // namespace

int32_t AllocateRecord(FileSlot& s, uint16_t length) {
    if (!NeedRecordFile(s)) return 0;
    uint8_t key[6];
    format::MakeFreeKey(key, length, 0);
    const int32_t p = TreeFindNotBelow(s, key);
    if (p) {
        RecordHeader h;
        if (!ReadHeaderOf(s, p, h)) return 0;
        if (h.marker != format::kMarkerFree) return FailZero(ORPEX_ERR_FREE_TREE_NOT_FREE);
        const uint16_t capacity = static_cast<uint16_t>(g.foundKey[0] << 8 | g.foundKey[1]);
        if (!DeleteFreeKey(s, capacity, p)) return 0;
        return p;  // keeps its free marker until the record is written
    }
    if (g.error) return 0;
    if (length > 65529) return FailZero(ORPEX_ERR_RECORD_TOO_LONG);
    const int32_t q = Append(s, length + format::kRecordHeaderSize);
    if (!q || !WriteHeaders(s) || !WriteHeaderAt(s, q, RecordHeader{format::kMarkerUsed, length, 0})) return 0;
    return q + format::kRecordHeaderSize;
}

bool WriteRecord(FileSlot& s, int32_t p, const uint8_t* bytes, uint16_t length) {
    if (p == 0) return Fail(ORPEX_ERR_POSITION_ZERO_WRITE);
    if (!NeedRecordFile(s)) return false;
    RecordHeader h;
    if (!ReadBlockHeader(s, p, h)) return false;
    if (h.capacity < length) return Fail(ORPEX_ERR_DATA_TOO_LONG);
    const int spare = h.capacity - length;
    const bool split = spare > MainSlot(s).header.splitThreshold + format::kRecordHeaderSize;
    const RecordHeader used{format::kMarkerUsed, split ? length : h.capacity, length};
    if (!WriteHeaderAt(s, p - format::kRecordHeaderSize, used) || !TransferOut(s, p, bytes, length)) return false;
    if (!split) return true;
    const auto restCapacity = static_cast<uint16_t>(spare - format::kRecordHeaderSize);
    if (!WriteHeaderAt(s, p + length, RecordHeader{format::kMarkerFree, restCapacity, 0})) return false;
    return FreeRecord(s, p + length + format::kRecordHeaderSize);
}

bool FreeRecord(FileSlot& s, int32_t p) {
    if (p == 0) return Fail(ORPEX_ERR_POSITION_ZERO_WRITE);
    if (!NeedRecordFile(s)) return false;
    RecordHeader h;
    if (!ReadBlockHeader(s, p, h)) return false;
    int capacity = h.capacity;
    const int64_t next = int64_t{p} + capacity + format::kRecordHeaderSize;
    RecordHeader nh;
    if (next > p && next <= INT32_MAX && InsideFile(s, next - format::kRecordHeaderSize, format::kRecordHeaderSize) &&
        ReadHeaderAt(s, static_cast<int32_t>(next - format::kRecordHeaderSize), nh) &&
        nh.marker == format::kMarkerFree && capacity + format::kRecordHeaderSize + nh.capacity <= 65535) {
        if (!DeleteFreeKey(s, nh.capacity, static_cast<int32_t>(next))) return false;
        capacity += format::kRecordHeaderSize + nh.capacity;
    }
    g.error = 0;  // a neighbour that cannot be read only means no merge
    const auto merged = static_cast<uint16_t>(capacity);
    if (!WriteHeaderAt(s, p - format::kRecordHeaderSize, RecordHeader{format::kMarkerFree, merged, 0})) return false;
    return InsertFreeKey(s, merged, p);
}

bool ReadRecord(FileSlot& s, int32_t p, uint8_t* buffer, uint16_t maxLength) {
    if (p == 0) return Fail(ORPEX_ERR_POSITION_ZERO_READ);
    if (!NeedRecordFile(s)) return false;
    RecordHeader h;
    if (!ReadHeaderOf(s, p, h)) return false;
    if (h.used > maxLength) return Fail(ORPEX_ERR_RECORD_TOO_LONG_FOR_BUFFER);
    // The marker comes before the emptiness test: a free block handed out
    // again but not yet written has used length 0 as well, and must read as
    // "not a used record", not as an empty one.
    if (h.marker != format::kMarkerUsed) return Fail(ORPEX_ERR_NOT_USED_RECORD);
    if (h.used == 0) return Fail(ORPEX_ERR_RECORD_EMPTY);
    if (h.used > h.capacity) return Internal(ORPEX_INTERNAL_RECORD_HEADER);
    return TransferIn(s, p, buffer, h.used);
}

int32_t RecordUsedLength(FileSlot& s, int32_t p) {
    RecordHeader h;
    if (MainSlot(s).header.kind != format::kKindRecords) Fail(ORPEX_ERR_NOT_RECORD_FILE);
    else if (p == 0) Fail(ORPEX_ERR_POSITION_ZERO_READ);
    else if (ReadHeaderOf(s, p, h)) return h.used;
    return -1;
}

}  // namespace orpex

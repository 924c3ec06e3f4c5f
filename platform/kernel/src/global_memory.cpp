// Movable memory on handles.  A handle encodes a slot index and the slot's
// generation, so a handle kept after its block was freed no longer matches
// once the slot is reused, and every stale or made-up handle is caught.
#include <platform/kernel/memory.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct Block {
    unsigned char* data = nullptr;
    DWORD size = 0;
    UINT flags = 0;
    UINT lockCount = 0;
    uint32_t generation = 1;
    bool live = false;
};

constexpr unsigned kIndexBits = 24;
constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;

class BlockTable {
public:
    std::mutex mutex;

    HGLOBAL Add(unsigned char* data, DWORD size, UINT flags) {
        std::size_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            if (m_blocks.size() >= kIndexMask) return nullptr;
            index = m_blocks.size();
            m_blocks.emplace_back();
        }
        Block& b = m_blocks[index];
        b.data = data;
        b.size = size;
        b.flags = flags;
        b.lockCount = 0;
        b.live = true;
        uintptr_t value = (uintptr_t{b.generation} << kIndexBits) | (index + 1);
        return reinterpret_cast<HGLOBAL>(value);
    }

    // The live block of the handle, or null after reporting the misuse.  A
    // null handle is the result of a failed allocation and fails quietly.
    Block* Find(HGLOBAL handle, const char* operation) {
        if (!handle) return nullptr;
        auto value = reinterpret_cast<uintptr_t>(handle);
        std::size_t index = (value & kIndexMask);
        uintptr_t generation = value >> kIndexBits;
        if (index == 0 || index > m_blocks.size() || m_blocks[index - 1].generation != generation ||
            !m_blocks[index - 1].live) {
            Misuse(handle, operation);
            return nullptr;
        }
        return &m_blocks[index - 1];
    }

    void Remove(Block& b) {
        std::free(b.data);
        b.data = nullptr;
        b.size = 0;
        b.live = false;
        // Generations wrap within the bits left above the index.
        b.generation = (b.generation + 1) & static_cast<uint32_t>(UINTPTR_MAX >> kIndexBits);
        if (b.generation == 0) b.generation = 1;
        m_free.push_back(static_cast<std::size_t>(&b - m_blocks.data()));
    }

private:
    static void Misuse(HGLOBAL handle, const char* operation) {
#ifndef NDEBUG
        std::fprintf(stderr, "platform_kernel: %s of an invalid or freed memory handle %p\n", operation,
                     static_cast<void*>(handle));
        std::abort();
#else
        (void)handle;
        (void)operation;
#endif
    }

    std::vector<Block> m_blocks;
    std::vector<std::size_t> m_free;
};

BlockTable& Table() {
    static BlockTable table;
    return table;
}

// One byte at least, so that a block of size 0 still owns distinct memory.
unsigned char* ZeroedBytes(DWORD size) {
    return static_cast<unsigned char*>(std::calloc(size == 0 ? 1 : size, 1));
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD size) {
    if (size > GLOBAL_MAX_BLOCK) return nullptr;
    unsigned char* data = ZeroedBytes(size);
    if (!data) return nullptr;
    BlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    HGLOBAL handle = table.Add(data, size, flags);
    if (!handle) std::free(data);
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD size, UINT flags) {
    BlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    Block* b = table.Find(handle, "GlobalReAlloc");
    if (!b) return nullptr;
    if (flags & GMEM_MODIFY) {
        b->flags = (b->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
        return handle;
    }
    if (size > GLOBAL_MAX_BLOCK) return nullptr;
    if (size <= b->size) {
        // Shrinking in place: the bytes cut off are cleared so that growing
        // again shows zeros, as new bytes must.
        std::memset(b->data + size, 0, b->size - size);
        b->size = size;
        return handle;
    }
    // Growing may move the block, which a lock forbids unless the caller
    // allows it.
    if (b->lockCount > 0 && !(flags & GMEM_MOVEABLE)) return nullptr;
    unsigned char* data = ZeroedBytes(size);
    if (!data) return nullptr;
    std::memcpy(data, b->data, b->size);
    std::free(b->data);
    b->data = data;
    b->size = size;
    return handle;
}

LPVOID GlobalLock(HGLOBAL handle) {
    BlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    Block* b = table.Find(handle, "GlobalLock");
    if (!b || b->size == 0) return nullptr;
    ++b->lockCount;
    return b->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    BlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    Block* b = table.Find(handle, "GlobalUnlock");
    if (!b) return FALSE;
    if (b->lockCount > 0) --b->lockCount;
    return b->lockCount > 0 ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL handle) {
    BlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    Block* b = table.Find(handle, "GlobalSize");
    return b ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL handle) {
    BlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    Block* b = table.Find(handle, "GlobalFlags");
    if (!b) return GMEM_INVALID_HANDLE;
    return (b->lockCount > 0xFF ? 0xFF : b->lockCount) | (b->flags & GMEM_DISCARDABLE);
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    BlockTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    Block* b = table.Find(handle, "GlobalFree");
    if (!b) return handle;
    table.Remove(*b);
    return nullptr;
}

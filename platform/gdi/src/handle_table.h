// Handles are slot numbers with a generation: a stale handle (its object
// deleted, its slot since reused) or a made-up one is recognised and never
// followed.  A handle's value is generation << 32 | tag << 24 | (slot + 1):
// the tag keeps the tables' handles apart, and generations start at 1, so
// no small integer is ever a valid handle.
#ifndef PLATFORM_GDI_SRC_HANDLE_TABLE_H
#define PLATFORM_GDI_SRC_HANDLE_TABLE_H

#include <cstdint>
#include <vector>

static_assert(sizeof(uintptr_t) >= 8, "handles carry a generation in their upper half");

template <class T, uint32_t Tag>
class CHandleTable {
    static_assert(Tag > 0 && Tag < 256);
    static constexpr uint32_t kMaxSlots = (1u << 24) - 1;

public:
    // Returns 0 when every slot is taken.
    uintptr_t Add(T* object) {
        uint32_t index = 0;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            if (m_slots.size() >= kMaxSlots) return 0;
            index = static_cast<uint32_t>(m_slots.size());
            m_slots.push_back(Slot{});
        }
        Slot& slot = m_slots[index];
        slot.object = object;
        return (static_cast<uintptr_t>(slot.generation) << 32) | (uintptr_t{Tag} << 24) | (static_cast<uintptr_t>(index) + 1);
    }

    void Remove(uintptr_t handle) {
        Slot* slot = SlotOf(handle);
        if (slot == nullptr) return;
        slot->object = nullptr;
        // Generation 0 is skipped on wrap-around, keeping the promise above.
        slot->generation = slot->generation == UINT32_MAX ? 1 : slot->generation + 1;
        m_free.push_back(static_cast<uint32_t>((handle & kMaxSlots) - 1));
    }

    T* Find(const void* handle) const {
        const Slot* slot = const_cast<CHandleTable*>(this)->SlotOf(reinterpret_cast<uintptr_t>(handle));
        return slot == nullptr ? nullptr : slot->object;
    }

private:
    struct Slot {
        T* object = nullptr;
        uint32_t generation = 1;
    };

    Slot* SlotOf(uintptr_t handle) {
        if (((handle >> 24) & 0xFFu) != Tag) return nullptr;
        const uintptr_t slotNumber = handle & kMaxSlots;
        if (slotNumber == 0 || slotNumber > m_slots.size()) return nullptr;
        Slot& slot = m_slots[slotNumber - 1];
        if (slot.object == nullptr || slot.generation != static_cast<uint32_t>(handle >> 32)) return nullptr;
        return &slot;
    }

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

#endif

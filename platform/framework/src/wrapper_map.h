// The maps between platform handles and the C++ objects wrapping them.
//
// Permanent entries belong to objects that own their handle (registered by
// Attach, removed by Detach); temporary entries are wrappers the map made
// itself for handles nobody wraps, keyed by handle and wrapper kind so that
// a pen wrapper is never answered for a brush.  Temporaries are released by
// DeleteTemporaries, which first lets the caller disown the handle so that
// destroying the wrapper leaves the handle alone.
//
// The maps are created on first use and never destroyed: objects with
// static storage may unregister during program exit, after any map
// destructor would have run.
#ifndef PLATFORM_FRAMEWORK_WRAPPER_MAP_H
#define PLATFORM_FRAMEWORK_WRAPPER_MAP_H

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

template <class H, class T>
class CHandleMap {
public:
    static CHandleMap& Instance() {
        static CHandleMap* map = new CHandleMap;
        return *map;
    }

    void SetPermanent(H handle, T* object) { m_permanent[handle] = object; }
    // Removes the entry only when it still names this object: a later
    // Attach of the same handle by another object wins.
    void RemovePermanent(H handle, const T* object) {
        const auto it = m_permanent.find(handle);
        if (it != m_permanent.end() && it->second == object) m_permanent.erase(it);
    }
    T* FindPermanent(H handle) const {
        const auto it = m_permanent.find(handle);
        return it != m_permanent.end() ? it->second : nullptr;
    }

    // The temporary wrapper of this kind for handle; make() builds a new
    // one when there is none yet.  The caller (re)sets the wrapper's
    // handle: a wrapper whose handle was deleted through it holds none.
    template <class MAKE>
    T* FindOrMakeTemporary(H handle, const void* kind, MAKE make) {
        auto& slot = m_temporary[{handle, kind}];
        if (!slot) slot = make();
        return slot.get();
    }

    // disown(object) clears the wrapper's handle before it is destroyed.
    template <class DISOWN>
    void DeleteTemporaries(DISOWN disown) {
        auto temporaries = std::move(m_temporary);
        m_temporary.clear();
        for (auto& entry : temporaries) disown(*entry.second);
    }

private:
    CHandleMap() = default;

    std::unordered_map<H, T*> m_permanent;
    std::map<std::pair<H, const void*>, std::unique_ptr<T>> m_temporary;
};

#endif

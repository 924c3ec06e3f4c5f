/*
 * Backs graphics handles with one table, made on first use; unregistering an object makes its old
 * handle look up as null.
 */
#include "objects.h"

#include "handle_table.h"

namespace {
CHandleTable<GdiObject, 1>& Objects() {
    static CHandleTable<GdiObject, 1> table;
    return table;
}
}  // namespace

void RegisterObject(GdiObject* object) { object->handle = Objects().Add(object); }

void UnregisterObject(GdiObject* object) {
    Objects().Remove(object->handle);
    object->handle = 0;
}

GdiObject* LookUpObject(const void* handle) { return handle == nullptr ? nullptr : Objects().Find(handle); }

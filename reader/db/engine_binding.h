// Where the binding finds the engine's entry points.  The reader always uses
// the engine library's own ordinal table; tests replace it to show what a
// missing entry point does.
#ifndef READER_DB_ENGINE_BINDING_H
#define READER_DB_ENGINE_BINDING_H

// The entry point of ordinal n (1..23), or null.
using DbOrdinalResolver = void* (*)(int ordinal);

// Installs a resolver (null: the engine library's) and forgets every entry
// point resolved so far, so the next DbInit binds again.
void DbSetOrdinalResolver(DbOrdinalResolver resolver);

#endif

/*
 * Owns the two memory blocks that hold one loaded table and answers exact-code lookups from them.
 * Open must come before Load, because LoadFrom refuses to fill blocks that do not exist. Lookup
 * clears the record and AppendExact then adds to it, so a derived method can gather several codes
 * into one record.
 */
#include "chinese/input/input_method.h"

#include "chinese/input/table_format.h"
#include "chinese/input/table_loader.h"

#include <platform/kernel/memory.h>

#include <cstring>

namespace tavrin::input {

IMPLEMENT_DYNAMIC(CInputMethod, CObject)

CInputMethod::~CInputMethod() {
    // Frees the blocks even for a class whose own Close does nothing.
    CInputMethod::Close();
}

bool CInputMethod::Open() {
    if (m_hTextBlock == nullptr) m_hTextBlock = GlobalAlloc(GHND, kTextBlockSize);
    if (m_hKeyBlock == nullptr) m_hKeyBlock = GlobalAlloc(GHND, kKeyBlockSize);
    return m_hTextBlock != nullptr && m_hKeyBlock != nullptr;
}

bool CInputMethod::Close() {
    if (m_hTextBlock != nullptr) GlobalFree(m_hTextBlock);
    if (m_hKeyBlock != nullptr) GlobalFree(m_hKeyBlock);
    // The nulls let Close run again from the destructor and let Open allocate afresh.
    m_hTextBlock = nullptr;
    m_hKeyBlock = nullptr;
    return true;
}

bool CInputMethod::Load(LPCSTR name) {
    return LoadFrom(name, kIndexTableFile, kTextTableFile);
}

bool CInputMethod::LoadFrom(LPCSTR name, LPCSTR indexFile, LPCSTR textFile) {
    m_wChineseMode = 1;
    if (name == nullptr) return false;
    // The name is taken before loading, as the table is loaded once per
    // object: a table that failed stays failed, and finds nothing.
    if (m_strTableName == name) return true;
    m_strTableName = name;
    if (m_hKeyBlock == nullptr || m_hTextBlock == nullptr) return false;
    return LoadTable(indexFile, textFile, name, m_hKeyBlock, m_hTextBlock);
}

bool CInputMethod::Lookup(LPCSTR code, CandidateRecord* candidates) {
    candidates->Clear();
    // A key can be found and still yield no text, so the count is tested as well.
    return AppendExact(code, candidates) && candidates->count != 0;
}

bool CInputMethod::AppendExact(LPCSTR code, CandidateRecord* candidates) const {
    if (code == nullptr || *code == '\0' || m_hKeyBlock == nullptr || m_hTextBlock == nullptr) return false;
    return AppendExactMatch(m_hKeyBlock, m_hTextBlock, code, candidates);
}

}  // namespace tavrin::input

#include "shell/content_block.h"

#include <platform/kernel/memory.h>

#include <cstring>

IMPLEMENT_DYNAMIC(CContentBlock, CObject)

CContentBlock::CContentBlock(HGLOBAL hText, UINT nLength, LPCSTR key) : m_hText(hText), m_nLength(nLength) {
    if (key != nullptr) {
        // Keys of parts grow by two digits per level of nesting; one that
        // does not fit is cut, which only its name in this field notices.
        std::strncpy(m_szKey, key, kKeySize - 1);
        m_szKey[kKeySize - 1] = '\0';
    }
}

CContentBlock::~CContentBlock() {
    if (m_hText != nullptr) GlobalFree(m_hText);
}

// CContentBlock: one table-of-contents record of the open book, held in
// memory while the book is being opened.  The document collects its entries
// (NUL-terminated strings, in display order) straight out of the block.
#ifndef READER_SHELL_CONTENT_BLOCK_H
#define READER_SHELL_CONTENT_BLOCK_H

#include <platform/framework/object.h>
#include <platform/types.h>

class CContentBlock : public CObject {
    DECLARE_DYNAMIC(CContentBlock)

public:
    // Takes ownership of hText, a movable block holding the record as read
    // (the binding leaves at least 20 zero bytes after its nLength bytes).
    // key is cut to fit m_szKey.
    CContentBlock(HGLOBAL hText, UINT nLength, LPCSTR key);
    ~CContentBlock() override;  // frees m_hText

    static constexpr int kKeySize = 64;

    HGLOBAL m_hText = nullptr;
    UINT m_nLength = 0;
    char m_szKey[kKeySize] = {};
};

#endif

// CContentNode: one entry of the book's table of contents, a node of the
// content pane's tree.  The node keeps the entry text exactly as the book
// stores it (level, quoted title, key) and reads its parts from it on
// demand, so building the tree copies each entry once and parses nothing.
#ifndef READER_SHELL_CONTENT_NODE_H
#define READER_SHELL_CONTENT_NODE_H

#include <platform/framework/collections.h>
#include <platform/framework/geometry.h>
#include <platform/framework/object.h>
#include <platform/framework/string.h>
#include <platform/types.h>

class CContentNode : public CObject {
    DECLARE_DYNAMIC(CContentNode)

public:
    CContentNode(LPCSTR entry, int nSeq, CContentNode* pParent);
    // Deletes the children list and every node in it.
    ~CContentNode() override;
    CContentNode(const CContentNode&) = delete;
    CContentNode& operator=(const CContentNode&) = delete;

    // ---- The entry's parts --------------------------------------------------
    // The leading decimal number (blanks and tabs skipped, optional sign,
    // looked at within the first 16 characters); 0 when there is none.
    static int EntryLevel(LPCSTR entry);
    // Between the first and the last double quote; empty with fewer than two.
    static CString EntryTitle(LPCSTR entry);
    // After the last double quote and any run of ',', '.' and ' '; empty
    // without a double quote.
    static CString EntryKey(LPCSTR entry);

    int Level() const { return EntryLevel(m_strEntry); }
    CString Title() const { return EntryTitle(m_strEntry); }
    CString Key() const { return EntryKey(m_strEntry); }
    // Titles of the ancestors and this node from the top, joined by " | ".
    CString PathTitle() const;

    // ---- Shape ----------------------------------------------------------------
    BOOL HasChildren() const { return m_pChildren != nullptr && !m_pChildren->IsEmpty(); }
    int ChildCount() const { return m_pChildren != nullptr ? static_cast<int>(m_pChildren->GetCount()) : 0; }
    // A leaf counts as open.
    BOOL IsOpen() const { return m_pChildren == nullptr || m_bExpanded != 0; }
    // The last of its siblings (its number is negated).
    BOOL IsLastSibling() const { return m_nSeq < 0; }
    // This node is pRoot or lies in its subtree.
    BOOL IsInSubtree(const CContentNode* pRoot) const;
    // This node if its key equals key (case-sensitive), else the first match
    // of its subtree in depth-first order, else null.
    CContentNode* FindNode(LPCSTR key);
    // Replaces the children list by a new empty one (the old one and its
    // nodes are deleted) and answers it.
    CObList* NewChildren();

    // Fields, in the order the rest of the reader knows them.
    CObList* m_pChildren = nullptr;        // owned; null for a leaf
    CContentNode* m_pParent = nullptr;     // null at the top level
    CString m_strEntry;
    WORD m_bExpanded = 0;
    short m_nSeq = 0;                       // 1-based among siblings, negated for the last
    CRect m_rcText;                         // title as last drawn (list client coordinates)
};

// Deletes every node of list and the list itself; null is allowed.
void DeleteContentNodes(CObList* list);

#endif

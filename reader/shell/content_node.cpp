#include "shell/content_node.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CContentNode, CObject)

namespace {

// Entries may come from a damaged book: levels are read like the rest of the
// reader's 16-bit numbers, clamped rather than wrapped, so indents and
// comparisons stay sane.
constexpr long long kLevelMax = 32767;
constexpr long long kLevelMin = -32768;
constexpr int kLevelWindow = 16;

// The key part of an entry: after the last double quote and any run of
// ',', '.' and ' '.  Null (no key) when the entry has no double quote.
LPCSTR KeyStart(LPCSTR entry) {
    const char* lastQuote = std::strrchr(entry, '"');
    if (lastQuote == nullptr) return nullptr;
    const char* key = lastQuote + 1;
    while (*key == ',' || *key == '.' || *key == ' ') ++key;
    return key;
}

}  // namespace

CContentNode::CContentNode(LPCSTR entry, int nSeq, CContentNode* pParent)
    : m_pParent(pParent), m_strEntry(entry), m_nSeq(static_cast<short>(nSeq)) {}

CContentNode::~CContentNode() { DeleteContentNodes(m_pChildren); }

int CContentNode::EntryLevel(LPCSTR entry) {
    if (entry == nullptr) return 0;
    int i = 0;
    while (i < kLevelWindow && (entry[i] == ' ' || entry[i] == '\t')) ++i;
    bool negative = false;
    if (i < kLevelWindow && (entry[i] == '+' || entry[i] == '-')) {
        negative = entry[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < kLevelWindow && entry[i] >= '0' && entry[i] <= '9'; ++i) {
        value = value * 10 + (entry[i] - '0');
        if (value > kLevelMax + 1) value = kLevelMax + 1;  // saturate; the window bounds the loop
    }
    if (negative) value = -value;
    if (value > kLevelMax) value = kLevelMax;
    if (value < kLevelMin) value = kLevelMin;
    return static_cast<int>(value);
}

CString CContentNode::EntryTitle(LPCSTR entry) {
    if (entry == nullptr) return CString();
    const char* first = std::strchr(entry, '"');
    const char* last = std::strrchr(entry, '"');
    if (first == nullptr || last == first) return CString();
    return CString(first + 1, static_cast<int>(last - first - 1));
}

CString CContentNode::EntryKey(LPCSTR entry) {
    if (entry == nullptr) return CString();
    return CString(KeyStart(entry));
}

CString CContentNode::PathTitle() const {
    std::vector<const CContentNode*> chain;
    for (const CContentNode* node = this; node != nullptr; node = node->m_pParent) chain.push_back(node);
    CString path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) path += " | ";
        path += (*it)->Title();
    }
    return path;
}

BOOL CContentNode::IsInSubtree(const CContentNode* pRoot) const {
    if (pRoot == nullptr) return FALSE;
    for (const CContentNode* node = this; node != nullptr; node = node->m_pParent)
        if (node == pRoot) return TRUE;
    return FALSE;
}

CContentNode* CContentNode::FindNode(LPCSTR key) {
    if (key == nullptr) return nullptr;
    // Depth first without recursion: a hostile table of contents can nest
    // as deep as it has entries.
    std::vector<CContentNode*> pending{this};
    while (!pending.empty()) {
        CContentNode* node = pending.back();
        pending.pop_back();
        const char* nodeKey = KeyStart(node->m_strEntry);
        if (nodeKey != nullptr && std::strcmp(nodeKey, key) == 0) return node;
        if (key[0] == '\0' && nodeKey == nullptr) return node;  // both empty
        if (node->m_pChildren == nullptr) continue;
        for (POSITION pos = node->m_pChildren->GetTailPosition(); pos != nullptr;)
            pending.push_back(static_cast<CContentNode*>(node->m_pChildren->GetPrev(pos)));
    }
    return nullptr;
}

CObList* CContentNode::NewChildren() {
    DeleteContentNodes(m_pChildren);
    m_pChildren = new CObList;
    return m_pChildren;
}

void DeleteContentNodes(CObList* list) {
    if (list == nullptr) return;
    // Iterative for the same reason as FindNode: each node's children are
    // taken off it before it is deleted, so no destructor recurses.
    std::vector<CObList*> lists{list};
    while (!lists.empty()) {
        CObList* current = lists.back();
        lists.pop_back();
        for (POSITION pos = current->GetHeadPosition(); pos != nullptr;) {
            auto* node = static_cast<CContentNode*>(current->GetNext(pos));
            if (node->m_pChildren != nullptr) {
                lists.push_back(node->m_pChildren);
                node->m_pChildren = nullptr;
            }
            delete node;
        }
        delete current;
    }
}

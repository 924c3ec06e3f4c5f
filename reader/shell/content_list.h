// CContentList: the content pane, an owner-drawn list box that shows the
// book's table of contents as a tree of CContentNodes.  The whole tree is
// built when a book opens; only the top level and the children of open
// nodes are list rows, each row's item data pointing at its node (the list
// box keeps no strings).  The list remembers the current topic (row, key,
// node), which the splitter writes whenever it shows a topic.
//
// Wiring.  The list is the child of the content view, whose parent is the
// splitter (CSplitView).  The double-click notification (WM_COMMAND with
// the list's id and LBN_DBLCLK) goes to the view's parent, the splitter.
// When that parent is a CSplitView the list also tells it about the focus
// and about a new fill, and leaves Enter and Space to the main frame's key
// routing; a list standing elsewhere handles those two keys itself.  The
// text drawer is taken on first paint: the one given by SetTextDrawer, else
// the splitter's (the main frame's); without one nothing is drawn.
#ifndef READER_SHELL_CONTENT_LIST_H
#define READER_SHELL_CONTENT_LIST_H

#include "shell/content_node.h"

#include <platform/framework/collections.h>
#include <platform/framework/controls.h>
#include <platform/framework/gdi_objects.h>
#include <platform/framework/string.h>
#include <platform/types.h>

class CTextDrawer;
class CSplitView;

class CContentList : public CListBox {
    DECLARE_DYNAMIC(CContentList)

public:
    // Opens the process-wide font files.
    CContentList();
    // Closes them; deletes the tree.
    ~CContentList() override;
    CContentList(const CContentList&) = delete;
    CContentList& operator=(const CContentList&) = delete;

    // The caller's style plus notify, variable owner-draw, no integral
    // height and wants-keyboard-input; the row height from the font; loads
    // the state pictures (bitmap 3, else our own drawing of them).
    using CListBox::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Replaces the tree by one built from the entry table (count pointers,
    // the last the level-0 terminator) and shows its top level.  The entry
    // strings are copied.  Answers 1.
    int FillContent(LPCSTR* table, int count);
    // Empties the list and deletes the tree (the document's failed open).
    void EmptyContent();

    // Opens or closes the node shown at row: rows inserted (positive),
    // removed (negative), 0 for a node without children.
    int ToggleNode(CContentNode* pNode, int row);
    // The last row whose node is pNode or contains it; -1 if none.
    int RowOfNode(const CContentNode* pNode) const;
    // -1 for "0"; else the last row whose node or a descendant has key.
    int RowOfKey(LPCSTR key) const;
    // pNode if its key is key, else the first match in its subtree; null.
    static CContentNode* FindNode(LPCSTR key, CContentNode* pNode);
    // The first node of the whole tree with key (row order, then depth
    // first), null if none.
    CContentNode* FindNodeInTree(LPCSTR key) const;
    // The entry with key whose path title is pathTitle, else the first with
    // key as FindNodeInTree finds it; null if none.  Several entries may
    // share a topic.
    CContentNode* FindEntry(LPCSTR key, LPCSTR pathTitle) const;
    // Opens every closed branch above pNode, from the top down, so that it
    // becomes a row; answers that row, -1 when pNode is not in the tree.
    int OpenDownTo(CContentNode* pNode);
    static BOOL IsInSubtree(const CContentNode* pNode, const CContentNode* pRoot);
    static int ChildCount(const CContentNode* pNode);
    static BOOL IsOpen(const CContentNode* pNode);
    static CString Title(const CContentNode* pNode);
    static CString Key(const CContentNode* pNode);
    static int Level(const CContentNode* pNode);
    static CString PathTitle(const CContentNode* pNode);

    // The node of a row; null for a row that is not there.
    CContentNode* NodeOfRow(int row) const;
    // Marks pNode as the current topic (key "0": no current row) and
    // repaints the old and new rows; what the splitter does after showing.
    void SetCurrentTopic(CContentNode* pNode, LPCSTR key);

    // The drawer to draw with (the frame's); null until one is available.
    void SetTextDrawer(CTextDrawer* pDrawer) { m_pDrawer = pDrawer; }
    CTextDrawer* GetTextDrawer() const { return m_pDrawer; }

    // Owner-draw callbacks.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

    // Keys the main frame routes to the active content pane: Enter sends
    // the double-click notification, Space toggles the selected row.
    void OnEnterKey();
    void OnSpaceKey();
    // Left or Right on the selected row: closes or opens its branch, or
    // moves to its parent or its first child.
    void OnBranchKey(UINT nChar);

    // Fields, in the order the rest of the reader knows them.
    int m_nRowHeight = 0;
    int m_nCurrentRow = -1;
    CString m_strCurrentKey;
    CContentNode* m_pCurrentNode = nullptr;
    CBitmap m_bmpStates;
    CObList* m_pRoots = nullptr;     // owned; null before the first fill
    CTextDrawer* m_pDrawer = nullptr;

protected:
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

private:
    // The splitter above the content view, null when the list is not in one.
    CSplitView* GetSplitView() const;
    // Where the double-click notification goes: the splitter, else the parent.
    void SendChooseNotification();
    // Toggles the row's node and keeps the current row and the selection
    // in step with the rows inserted or removed above it.
    void ToggleRowKeepingCurrent(int row);
    CTextDrawer* TakeDrawer();
    void DrawRow(const DRAWITEMSTRUCT& item, CContentNode* pNode);
    void DrawFocusFrame(const DRAWITEMSTRUCT& item, CContentNode* pNode);
    // The picture offset of the state strip for a row's node.
    int StatePictureOffset(const CContentNode* pNode, BOOL bCurrent) const;
    void LoadStatePictures();
    void RedrawRow(int row);
};

#endif

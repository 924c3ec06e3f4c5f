// CTopicSelection: the rubber-band selection of a topic window and the text
// it yields for copying and printing: every selected row's part followed by
// CR LF.
#ifndef READER_TOPICVIEW_TOPIC_SELECTION_H
#define READER_TOPICVIEW_TOPIC_SELECTION_H

#include <platform/framework/geometry.h>
#include <platform/framework/object.h>
#include <platform/framework/string.h>

class CTopicWnd;

class CTopicSelection : public CObject {
    DECLARE_DYNAMIC(CTopicSelection)

public:
    explicit CTopicSelection(CTopicWnd* window) : m_pWindow(window) {}

    // The columns of row r that are selected, [*from, *to); false when r is
    // outside the selection.  length is the row's text length; an end
    // column past it counts as the length.
    bool SelectedColumns(int row, int length, int* from, int* to) const;

    BOOL m_bActive = FALSE;
    CPoint m_ptStart;
    CPoint m_ptEnd;
    int m_nStartRow = 0;
    int m_nEndRow = 0;
    int m_nStartColumn = 0;
    int m_nEndColumn = 0;
    CString m_strText;
    CTopicWnd* m_pWindow = nullptr;
};

#endif

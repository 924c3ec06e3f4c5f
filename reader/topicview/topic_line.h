// CTopicLine: one top-level line of a topic, or one continuation row of a
// line that wraps.  A line's first row is the line itself; the rows after
// it hang off its children list.
#ifndef READER_TOPICVIEW_TOPIC_LINE_H
#define READER_TOPICVIEW_TOPIC_LINE_H

#include "topicview/text_run_attr.h"

#include <platform/framework/collections.h>
#include <platform/framework/object.h>
#include <platform/framework/string.h>
#include <platform/types.h>

class CBmpButton;

class CTopicLine : public CObject {
    DECLARE_DYNAMIC(CTopicLine)

public:
    // What a top-level line was built from.  Picture and button lines count
    // as lines with a child window even on an object whose window was never
    // created (printing, popups), where the child window itself stays null.
    enum class Kind { Text, Picture, Button };

    CTopicLine() = default;
    // Frees the continuation rows, destroys and deletes the child window,
    // deletes the picture.
    ~CTopicLine() override;
    CTopicLine(const CTopicLine&) = delete;
    CTopicLine& operator=(const CTopicLine&) = delete;

    // 1 (24-dot font) for a row without child window taller than 20
    // pixels; else 0.  A continuation row has its line's level.
    int Level() const;
    // A picture line built with a caption: it has a child window, the low
    // half of its run is not 0 and its extra text is no picture map.
    bool IsPictureWithCaption() const;
    // Rows the caption shares with the picture (the run's low half).
    int SharedRows() const { return static_cast<int>(m_run & 0xFFFFu); }
    int ContinuationCount() const { return m_pChildren == nullptr ? 0 : static_cast<int>(m_pChildren->GetCount()); }
    CTopicLine* Continuation(int i) const;  // 0-based, null when out of range
    bool HasChildWindow() const { return Top()->m_kind != Kind::Text && m_pParent == nullptr; }
    // The top-level line of a row (the line itself for a top-level line).
    const CTopicLine* Top() const { return m_pParent != nullptr ? m_pParent : this; }
    // Releases the continuation rows.
    void FreeContinuations();

    CObList* m_pChildren = nullptr;   // of CTopicLine, owned
    CTopicLine* m_pParent = nullptr;
    CString m_strText;
    CString m_strExtra;
    int m_nIndex = 0;
    int m_nHeight = 0;
    int m_nRow = 0;
    CBmpButton* m_pWindow = nullptr;  // owned
    HBITMAP m_hPicture = nullptr;     // owned
    TextRunAttr m_run = 0;
    int m_nIndent = 0;
    Kind m_kind = Kind::Text;
};

#endif

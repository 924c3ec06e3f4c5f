// CToolBar: a row of picture buttons along the top of a frame.  The
// pictures come from one bitmap strip (images side by side, each
// sizeImage wide); each button shows one image centred on a raised 3-D
// face.  A pressed button looks sunk with its image one pixel right and
// down; a checked one sunk on a lighter, dotted face; a disabled one shows
// its image embossed in grey.
//
// Pressing the left button on a button captures the mouse and shows the
// command's prompt in the frame's message pane; releasing it over the same
// button sends WM_COMMAND with the button's id to the owner (the frame).
// At idle time each button is enabled and checked by its command's update
// handler; a button whose command nobody handles is disabled.
#ifndef PLATFORM_FRAMEWORK_TOOLBAR_H
#define PLATFORM_FRAMEWORK_TOOLBAR_H

#include <platform/framework/control_bar.h>
#include <platform/framework/gdi_objects.h>

#include <vector>

// Button styles (low word: kind; high bits: state).
inline constexpr UINT TBBS_BUTTON = 0x0000;
inline constexpr UINT TBBS_SEPARATOR = 0x0001;
inline constexpr UINT TBBS_CHECKBOX = 0x0002;  // toggles its checked state when clicked
inline constexpr UINT TBBS_CHECKED = 0x0100;
inline constexpr UINT TBBS_INDETERMINATE = 0x0200;
inline constexpr UINT TBBS_DISABLED = 0x0400;
inline constexpr UINT TBBS_PRESSED = 0x0800;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    using CControlBar::Create;
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);

    // Button and image sizes; the defaults are 24 x 22 and 16 x 15.  A new
    // button height changes the bar's height: lay the frame out again.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    CSize GetButtonSize() const { return m_sizeButton; }
    CSize GetImageSize() const { return m_sizeImage; }

    // The strip from a bitmap resource; FALSE when there is none.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);

    // One slot per id: ID_SEPARATOR (0) makes a 6-pixel gap, any other id a
    // button; buttons take images 0, 1, 2 ... in order.  A null array makes
    // count empty separators to be filled in with SetButtonInfo.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;  // -1 when absent
    UINT GetItemID(int nIndex) const;        // ID_SEPARATOR for separators and bad indexes
    virtual void GetItemRect(int nIndex, LPRECT lpRect) const;  // client coordinates
    // For a separator iImage is its width.
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    int BarHeight() const override;
    // The button under a client point, or -1 (separators never count).
    int HitTest(CPoint point) const;
    virtual void DrawButton(CDC* pDC, int nIndex);
    void InvalidateButton(int nIndex);

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);

    DECLARE_MESSAGE_MAP()

private:
    struct Item {
        UINT nID = 0;
        UINT nStyle = TBBS_BUTTON;
        int iImage = 0;  // separators: the width
    };
    std::vector<RECT> ItemRects() const;
    void EndPress(bool fire);

    std::vector<Item> m_items;
    CSize m_sizeButton{24, 22};
    CSize m_sizeImage{16, 15};
    CBitmap m_bitmap;
    int m_iButtonCapture = -1;  // the button being pressed with the mouse
    bool m_bEndingPress = false;
};

#endif

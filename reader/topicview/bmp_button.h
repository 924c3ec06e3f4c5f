// CBmpButton: an owner-drawn button that shows a picture, or one of up to
// four state bitmaps (normal, selected, focus, disabled).  The topic window
// uses it for picture lines and for sound, clip and picture buttons.
//
// The control's background is never erased: the bitmap covers the whole
// button, and erasing first would make it flicker on every press.  The
// button answers the erase request itself instead of clearing the brush of
// the shared button class, which would change every button of the program.
#ifndef READER_TOPICVIEW_BMP_BUTTON_H
#define READER_TOPICVIEW_BMP_BUTTON_H

#include <platform/framework/controls.h>
#include <platform/framework/gdi_objects.h>
#include <platform/framework/message_map.h>
#include <platform/types.h>

class CDC;

class CBmpButton : public CButton {
    DECLARE_DYNAMIC(CBmpButton)

public:
    CBmpButton() = default;
    CBmpButton(const CBmpButton&) = delete;
    CBmpButton& operator=(const CBmpButton&) = delete;
    // Deletes the state bitmaps; the picture stays its owner's.
    ~CBmpButton() override;

    // Deletes the four state bitmaps and loads the named bitmap resources;
    // null names are skipped.  FALSE when the normal one fails, else TRUE
    // only when every named one loaded.  A state whose bitmap failed shows
    // the normal one.
    BOOL LoadBitmaps(LPCSTR normal, LPCSTR selected = nullptr, LPCSTR focus = nullptr,
                     LPCSTR disabled = nullptr);
    // Deletes the state bitmaps and shows picture in every state.  The
    // picture stays the caller's: it must outlive the button and is not
    // deleted by it.  Always TRUE.
    BOOL SetPicture(HBITMAP picture);
    HBITMAP GetPicture() const { return m_hPicture; }

    // Copies the bitmap for the item's state (the picture, when one is set)
    // onto the item rectangle, from the bitmap's origin.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void DeleteStateBitmaps();

    CBitmap m_bitmap;          // normal
    CBitmap m_bitmapSel;       // selected (pressed)
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
    HBITMAP m_hPicture = nullptr;  // not owned
};

#endif

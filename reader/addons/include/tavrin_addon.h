/* The interface between the reader and its add-on libraries.
 *
 * An add-on is a shared library named in the reader's profile
 * ([System] AddOnDll=name,name,...).  The reader loads it when its main
 * window is made and unloads it when the window goes.  Every entry point
 * below is optional and found by its exported (unmangled) name; a library
 * that exports none of them stays loaded and is never called.  All calls
 * come on the reader's one user-interface thread, inside its message
 * handling: an add-on that takes long keeps the reader waiting.
 *
 * The types are the reader's own ABI on this platform: window and instance
 * handles are pointers, a message's wParam is uintptr_t and its lParam
 * intptr_t (wide enough for a pointer), message numbers are 32-bit.
 *
 * This header is plain C and needs nothing but <stdint.h>; docs/add-ons.md
 * tells how to build an add-on and where the reader looks for it.
 */
#ifndef TAVRIN_ADDON_H
#define TAVRIN_ADDON_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* TavrinWindow;   /* a window of the reader */
typedef void* TavrinInstance; /* the reader's instance */

/* ---- Notification codes of OnParentNotification ---------------------- */

/* A book was opened (also at start-up, and after the Open command even
 * when the book stayed the same): pointer is the path of its .dat file, a
 * NUL-terminated text (GB2312 with single bytes). */
#define TAVRIN_NOTIFY_BOOK 4096
/* A topic of the table of contents was shown: pointer is its key, a
 * NUL-terminated text of at most 28 characters. */
#define TAVRIN_NOTIFY_TOPIC 4097
/* The add-ons are about to be unloaded: pointer is null. */
#define TAVRIN_NOTIFY_UNLOAD 4098
/* A key went down in a window of the reader's process that is not the
 * main window or one of its children (a dialog, a popup, a window of an
 * add-on): pointer is the TavrinMessage below. */
#define TAVRIN_NOTIFY_FOREIGN_KEY 4099

/* The message a key-down arrived in.  Valid only during the call. */
typedef struct TavrinMessage {
    TavrinWindow hwnd;
    uint32_t message; /* 0x0100 key down, 0x0104 system key down */
    uintptr_t wParam; /* the virtual key code */
    intptr_t lParam;  /* repeat count and key flags */
    uint32_t time;    /* milliseconds, the tick count when it was posted */
    int32_t x, y;     /* the cursor in screen coordinates when it was posted */
} TavrinMessage;

/* ---- Messages an add-on sends to the reader's main window ------------- */

/* The add-on services: wParam a service code below, lParam a pointer to
 * the caller's buffer.  Unknown codes are offered to the add-ons'
 * OnParentNotificationWM (message 5120, the same wParam and lParam) in
 * load order; the reader answers the first non-zero answer, else 0.  When
 * another program asks for such a service, the buffer crosses with
 * exactly TAVRIN_ADDON_SERVICE_BYTES bytes, in and out: lParam is then the
 * reader's private copy of them, or null. */
#define TAVRIN_MSG_ADDON_SERVICE 5120u
#define TAVRIN_ADDON_SERVICE_BYTES 256

/* The title of the topic shown, NUL-terminated, into a buffer of
 * TAVRIN_TOPIC_TITLE_BYTES bytes (a longer title is cut at a whole
 * character).  Answers 1, or 0 for a null buffer. */
#define TAVRIN_SERVICE_TOPIC_TITLE 256
#define TAVRIN_TOPIC_TITLE_BYTES 256

/* The text under the mouse in the topic pane, into a buffer of
 * TAVRIN_TEXT_UNDER_MOUSE_BYTES bytes.  Answers 0 when the mouse is
 * outside the topic pane or the buffer is null, else 1 and the buffer
 * holds, from its start:
 *
 *   n bytes (n <= 4)  the text at the character under the mouse
 *   1 byte   0        end of that text
 *   1 byte   '*'
 *   4 bytes           the row's text from 2 bytes before that character
 *                     (from the row's start when it is nearer), padded
 *                     with 0 where the row ends
 *   2 bytes  0 0
 *
 * and 0 in the rest of the 12 bytes (n < 4).  Below the last row the
 * last row counts; over a pane without a topic n is 0 and the 4 bytes are
 * 0.  A hidden pane counts as outside. */
#define TAVRIN_SERVICE_TEXT_UNDER_MOUSE 257
#define TAVRIN_TEXT_UNDER_MOUSE_BYTES 12

/* Looks the NUL-terminated text at lParam up in the companion dictionary
 * without bringing it forward, starting the dictionary first when it does
 * not run.  Answers 1. */
#define TAVRIN_SERVICE_DICTIONARY 259

/* Fetches the record of the NUL-terminated key at lParam into the movable
 * memory block that wParam names; answers 1. */
#define TAVRIN_MSG_FETCH_TEXT 4864u
/* Shows the topic of the NUL-terminated key at lParam (wParam: its row in
 * the table of contents, or (uintptr_t)-1 to find it by key); answers 1. */
#define TAVRIN_MSG_SHOW_TOPIC 4865u

/* The reader's side: sends a message to a window of the reader and returns
 * its answer, as the reader's own windows do.  Call it only from inside
 * one of the entry points below or from a window of the add-on. */
intptr_t TavrinSendMessage(TavrinWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

/* ---- Entry points an add-on may export -------------------------------- */

/* Called once, right after loading, with the reader's main window and its
 * instance. */
void InitAddOn(TavrinWindow mainWindow, TavrinInstance instance);

/* Called for every notification above, in every add-on, in load order,
 * whatever the others do. */
void OnParentNotification(uint16_t code, const void* pointer);

/* Offered a right button going down anywhere in the reader (message
 * 0x0204, wParam the button flags, lParam the point in the window's client
 * coordinates, x in the low 16 bits, y in the next 16) and every add-on
 * service the reader does not know itself (message 5120).  The offer goes
 * to the add-ons in load order until one answers non-zero; for a service
 * that answer is the reader's.  The reader handles the right click as
 * usual whatever the answer. */
intptr_t OnParentNotificationWM(uint32_t message, uintptr_t wParam, intptr_t lParam);

/* Offered every command the main window receives (wParam: the command id in
 * its low 16 bits, lParam: the control that sent it, or 0), before the
 * reader carries it out.  The offer goes on until an add-on answers
 * non-zero; the reader carries the command out in any case: an add-on can
 * watch commands, not take them away. */
intptr_t OnCommand(uintptr_t wParam, intptr_t lParam);

/* The entry points' types, for the reader and for add-ons that keep
 * pointers to them. */
typedef void (*TavrinInitAddOnProc)(TavrinWindow, TavrinInstance);
typedef void (*TavrinOnParentNotificationProc)(uint16_t, const void*);
typedef intptr_t (*TavrinOnParentNotificationWMProc)(uint32_t, uintptr_t, intptr_t);
typedef intptr_t (*TavrinOnCommandProc)(uintptr_t, intptr_t);

#ifdef __cplusplus
}
#endif

#endif

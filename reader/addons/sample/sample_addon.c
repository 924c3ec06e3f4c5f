/* The sample add-on: what an add-on sees, written down.
 *
 * Every call it receives becomes one line in the file named by the
 * environment variable TAVRIN_SAMPLE_ADDON_LOG (nothing is written without
 * it), each line beginning with the library's own file name, so that
 * copies loaded under several names can be told apart:
 *
 *   sample_addon.so: init
 *   sample_addon.so: 4096 /books/poems.dat
 *   sample_addon.so: 4097 101 title=Quiet Night
 *   sample_addon.so: 4099 key=27
 *   sample_addon.so: command 2077
 *   sample_addon.so: right-click 12,34
 *   sample_addon.so: service 300
 *   sample_addon.so: 4098
 *
 * On 4097 it asks the reader for the topic's title (service 256).  It
 * answers one service of its own through OnParentNotificationWM: 300, which
 * copies the key of the last topic shown into the caller's buffer of 32
 * bytes.  It answers every command with 1, to show that the reader goes on
 * with the command all the same.
 */
#define _GNU_SOURCE
#include "tavrin_addon.h"

#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define SAMPLE_SERVICE_LAST_TOPIC 300
#define SAMPLE_KEY_BYTES 32

static TavrinWindow g_main;
static char g_lastTopic[SAMPLE_KEY_BYTES];

static const char* OwnName(void) {
    Dl_info info;
    if (dladdr(&g_main, &info) == 0 || info.dli_fname == NULL) return "sample";
    const char* slash = strrchr(info.dli_fname, '/');
    return slash != NULL ? slash + 1 : info.dli_fname;
}

static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void Log(const char* format, ...) {
    const char* path = getenv("TAVRIN_SAMPLE_ADDON_LOG");
    if (path == NULL || path[0] == '\0') return;
    FILE* file = fopen(path, "a");
    if (file == NULL) return;
    fprintf(file, "%s: ", OwnName());
    va_list args;
    va_start(args, format);
    vfprintf(file, format, args);
    va_end(args);
    fputc('\n', file);
    fclose(file);
}

void InitAddOn(TavrinWindow mainWindow, TavrinInstance instance) {
    (void)instance;
    g_main = mainWindow;
    Log("init");
}

void OnParentNotification(uint16_t code, const void* pointer) {
    switch (code) {
        case TAVRIN_NOTIFY_BOOK:
            Log("%d %s", code, pointer != NULL ? (const char*)pointer : "(null)");
            break;
        case TAVRIN_NOTIFY_TOPIC: {
            const char* key = pointer != NULL ? (const char*)pointer : "";
            snprintf(g_lastTopic, sizeof g_lastTopic, "%s", key);
            char title[TAVRIN_TOPIC_TITLE_BYTES] = "";
            TavrinSendMessage(g_main, TAVRIN_MSG_ADDON_SERVICE, TAVRIN_SERVICE_TOPIC_TITLE, (intptr_t)title);
            Log("%d %s title=%s", code, key, title);
            break;
        }
        case TAVRIN_NOTIFY_FOREIGN_KEY: {
            const TavrinMessage* message = (const TavrinMessage*)pointer;
            Log("%d key=%lu", code, message != NULL ? (unsigned long)message->wParam : 0ul);
            break;
        }
        default:
            Log("%d", code);
            break;
    }
}

intptr_t OnParentNotificationWM(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == 0x0204) {
        Log("right-click %d,%d", (int)(int16_t)(lParam & 0xFFFF), (int)(int16_t)((lParam >> 16) & 0xFFFF));
        return 0;
    }
    if (message == TAVRIN_MSG_ADDON_SERVICE && wParam == SAMPLE_SERVICE_LAST_TOPIC) {
        Log("service %lu", (unsigned long)wParam);
        if (lParam == 0) return 0;
        snprintf((char*)lParam, SAMPLE_KEY_BYTES, "%s", g_lastTopic);
        return 1;
    }
    return 0;
}

intptr_t OnCommand(uintptr_t wParam, intptr_t lParam) {
    (void)lParam;
    Log("command %lu", (unsigned long)(wParam & 0xFFFF));
    return 1;
}

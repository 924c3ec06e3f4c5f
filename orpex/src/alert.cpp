// Internal inconsistencies reach the user through a replaceable hook, so
// that the engine itself never needs a window system.
#include "engine.h"

#include <cstdio>

namespace {

void DefaultAlert(int16_t code, const char* text, const char* caption) {
    std::fprintf(stderr, "orpex: %s (%s): internal error %d\n", text, caption, code);
}

orpex_alert_hook g_hook = DefaultAlert;
int16_t g_lastInternal = 0;

}  // namespace

namespace orpex {

bool Fail(int16_t code) {
    g.error = code;
    return false;
}

bool Internal(int16_t code) {
    g_lastInternal = code;
    g.error = code;
    g_hook(code, "Terrible Error", "Fehler");
    return false;
}

}  // namespace orpex

extern "C" {

ORPEX_API void orpex_set_alert_hook(orpex_alert_hook hook) { g_hook = hook ? hook : DefaultAlert; }
ORPEX_API int16_t orpex_last_internal_error(void) { return g_lastInternal; }
ORPEX_API void orpex_clear_internal_error(void) { g_lastInternal = 0; }

}

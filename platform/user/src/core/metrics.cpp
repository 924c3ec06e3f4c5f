#include <platform/user/metrics.h>

#include <platform/headless/headless_screen.h>

int GetSystemMetrics(int index) {
    const SIZE screen = CHeadlessScreen::Instance().Size();
    switch (index) {
    case SM_CXSCREEN:
        return static_cast<int>(screen.cx);
    case SM_CYSCREEN:
        return static_cast<int>(screen.cy);
    default:
        return 0;
    }
}

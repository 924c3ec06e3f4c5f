// System metrics of the user-interface layer.  For now only the size of the
// screen, which is the headless backend's virtual screen.
#ifndef PLATFORM_USER_METRICS_H
#define PLATFORM_USER_METRICS_H

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

// The metric's value; 0 for a metric this layer does not know.
int GetSystemMetrics(int index);

#endif

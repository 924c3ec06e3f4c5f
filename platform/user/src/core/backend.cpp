// The installed window backend and what backends read from the layer.
#include "user_internal.h"
#include "window_internal.h"

#include "remote/remote_link.h"

namespace {
// Keeps one raw pointer to the current backend. It starts null and may be set back to null, so
// callers test what GetWindowBackend returns, as UserBeep does.
IWindowBackend* g_pBackend = nullptr;
}

void SetWindowBackend(IWindowBackend* backend) {
    // Stored before the link is told, so code run by BackendChanged already finds the new backend
    // here.
    g_pBackend = backend;
    remote_link::BackendChanged(backend);
}

IWindowBackend* GetWindowBackend() { return g_pBackend; }

const CSurface* GetWindowSurface(HWND topLevel) {
    const Window* w = GetWindowObject(topLevel);
    if (w == nullptr || !IsTopLevel(w)) return nullptr;
    return w->surface.get();
}

void GetTopLevelWindowsBottomUp(HWND* buffer, int* count, int capacity) {
    const std::vector<HWND>& tops = User().topLevels;
    int n = 0;
    for (auto it = tops.rbegin(); it != tops.rend() && n < capacity; ++it)
        if (buffer != nullptr) buffer[n++] = *it;
    if (count != nullptr) *count = n;
}

void UserBeep() {
    if (g_pBackend != nullptr) g_pBackend->Beep();
}

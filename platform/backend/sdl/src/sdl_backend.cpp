#include <platform/sdl/sdl_backend.h>

#include "quit_signals.h"
#include "sdl_window_backend.h"

#include <platform/sdl/sdl_sound.h>
#include <platform/sdl/ui_scale.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

struct Installed {
    std::unique_ptr<CSdlSound> sound;
    std::unique_ptr<CSdlWindowBackend> windows;
    ISoundBackend* previousSound = nullptr;
    bool soundInstalled = false;
    bool quitSignals = false;
    int scale = 1;
};

// Deleted only by UninstallSdlBackend, never by a destructor at exit: a
// program that ends through exit() with the backend still installed (the
// usual end, and Xlib's own end when the display goes away) leaves its
// windows to the system.  Destroying them then would talk to a display
// that may be gone, and Xlib waits for its answer for ever.
Installed* g_installed = nullptr;

// Whether ALSA may have a device to play on: a sound card's playback
// device, or a configuration of the user's that can name one without a
// card (a plug-in, a network sink).
bool AlsaMayHaveDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    if (const char* path = std::getenv("ALSA_CONFIG_PATH"); path && path[0]) return true;
    if (std::filesystem::exists("/etc/asound.conf", error)) return true;
    const char* home = std::getenv("HOME");
    return home && home[0] && std::filesystem::exists(std::filesystem::path(home) / ".asoundrc", error);
}

// SDL tries its audio drivers in turn.  ALSA, and sndio which goes through
// it, print a screenful of errors on stderr when there is no device to
// open; the sound servers' drivers fail quietly when no server runs.  On a
// machine without any ALSA device only the quiet ones are tried, and
// SDL_AUDIODRIVER, when set, wins over this choice.
void ChooseQuietAudioDrivers() {
    if (!AlsaMayHaveDevice()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire,dsp");
}

// libdbus starts a session bus of its own (dbus-launch, looked for along
// PATH) when the session has none, which is how a program runs under Xvfb
// or from a bare console.  SDL asks for the session bus while its video
// starts (the input-method and screen-saver services live there); without
// a session bus neither service exists, so the answer "no bus" costs
// nothing and saves the launch.  SDL remembers the failure, so the address
// is only needed while it starts; started programs get the environment as
// it was.
class CNoBusLaunch {
public:
    CNoBusLaunch() {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (address != nullptr && address[0] != '\0') return;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::error_code error;
        if (runtime != nullptr && runtime[0] != '\0' &&
            std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error))
            return;
        m_bSet = setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1) == 0;
    }
    ~CNoBusLaunch() {
        if (m_bSet) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    CNoBusLaunch(const CNoBusLaunch&) = delete;
    CNoBusLaunch& operator=(const CNoBusLaunch&) = delete;

private:
    bool m_bSet = false;
};

float DisplayDpi() {
    float diagonal = 0;
    if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0) return 0;
    return diagonal;
}

}  // namespace

bool InstallSdlBackend() {
    if (g_installed) return true;
    // Ctrl+C keeps its usual meaning.  Termination signals are watched by
    // our own handler (quit_signals.h), which lets a second one end the
    // program; SDL's would catch every one for good.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The last window closed by the desktop is closed like any other; the
    // quit event SDL would add is left to mean a termination signal.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that brings a window forward is also a click into it, as the
    // layer's own activation expects.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Window pixels go to a plain surface of the window system.  SDL would
    // otherwise put them through an OpenGL texture, which on a machine
    // without a GPU loads a software GL driver and its compiler: tens of
    // megabytes and most of the start-up time, for the same picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    CNoBusLaunch noBusLaunch;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Without a desktop SDL falls back to drivers that show nothing; only
    // someone who asks for one by name (tests) gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (SDL_GetNumVideoDisplays() < 1 || (invisible && (asked == nullptr || asked[0] == '\0'))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    auto installed = std::make_unique<Installed>();
    installed->scale = ChooseUiScale(std::getenv("TAVRIN_SCALE"), DisplayDpi());
    installed->sound = std::make_unique<CSdlSound>();
    // Sound is welcome but not needed: without a device sounds fail (the
    // program says so; the recording service would report them played)
    // and beeps go to the terminal.
    ChooseQuietAudioDrivers();
    installed->sound->OpenOnFirstUse();
    installed->previousSound = SetSoundBackend(installed->sound.get());
    installed->soundInstalled = true;
    installed->windows = std::make_unique<CSdlWindowBackend>(installed->scale, installed->sound.get());
    SetWindowBackend(installed->windows.get());
    installed->windows->AdoptExistingWindows();
    SDL_StartTextInput();
    installed->quitSignals = QuitSignals::Start();
    g_installed = installed.release();
    return true;
}

void UninstallSdlBackend() {
    if (!g_installed) return;
    if (g_installed->quitSignals) QuitSignals::Stop();
    if (GetWindowBackend() == g_installed->windows.get()) SetWindowBackend(nullptr);
    if (g_installed->soundInstalled) SetSoundBackend(g_installed->previousSound);
    SDL_StopTextInput();
    g_installed->windows.reset();
    g_installed->sound.reset();
    delete g_installed;
    g_installed = nullptr;
    SDL_Quit();
}

int SdlUiScale() { return g_installed ? g_installed->scale : 1; }

uint32_t SdlWindowId(HWND topLevel) {
    SDL_Window* window = g_installed ? g_installed->windows->DesktopWindow(topLevel) : nullptr;
    return window ? SDL_GetWindowID(window) : 0;
}

bool ReadSdlWindowPixels(HWND topLevel, CSurface* pixels) {
    if (!g_installed) return false;
    g_installed->windows->Flush();
    SDL_Window* window = g_installed->windows->DesktopWindow(topLevel);
    SDL_Surface* framebuffer = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!framebuffer || !pixels->Create(framebuffer->w, framebuffer->h, CSurface::Format::Colour)) return false;
    return SDL_ConvertPixels(framebuffer->w, framebuffer->h, framebuffer->format->format, framebuffer->pixels,
                             framebuffer->pitch, SDL_PIXELFORMAT_XBGR8888, pixels->ColourRow(0),
                             framebuffer->w * static_cast<int>(sizeof(uint32_t))) == 0;
}

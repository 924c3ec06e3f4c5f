/*
 * Installs either the SDL backend or the headless one, whose steps come from a script file or from
 * the caller's callback. In a build without SDL, a request for the desktop falls through to the
 * headless paths, so a script is followed there even without TAVRIN_BACKEND=headless.
 */
#include <platform/backend_select/backend_select.h>

#include <platform/headless/headless_script.h>

#if TAVRIN_HAVE_SDL
#include <platform/sdl/sdl_backend.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool InstallBackendFromEnvironment(const char* programName,
                                   const std::function<void(CHeadlessBackend&)>& headlessScript) {
    const char* backend = std::getenv("TAVRIN_BACKEND");
    const char* scriptPath = std::getenv("TAVRIN_SCRIPT");
    const bool scripted = scriptPath != nullptr && scriptPath[0] != '\0';
    // The match is exact and case-sensitive: "Headless" asks for the desktop, as an unset variable
    // does.
    if (backend == nullptr || std::strcmp(backend, "headless") != 0) {
#if TAVRIN_HAVE_SDL
        if (scripted) std::fprintf(stderr, "%s: TAVRIN_SCRIPT is read only with TAVRIN_BACKEND=headless\n", programName);
        if (InstallSdlBackend()) return true;
        std::fprintf(stderr, "%s: no display; set TAVRIN_BACKEND=headless to run without one\n", programName);
        return false;
#else
        std::fprintf(stderr, "%s: built without the desktop backend; running headless\n", programName);
#endif
    }
    if (scripted) {
        // The whole script is checked before the program starts: a mistake
        // on its last line must not come after the program did half of it.
        const HeadlessScript script = LoadHeadlessScript(scriptPath);
        // Returning here comes before Install, so a script with errors leaves no headless backend
        // installed.
        if (!script.errors.empty()) {
            for (const std::string& error : script.errors) std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        QueueHeadlessScript(CHeadlessBackend::Install(), script, stdout, stderr);
        return true;
    }
    CHeadlessBackend& screen = CHeadlessBackend::Install();
    // Calling an empty std::function would throw; without a callback the screen simply gets no
    // steps.
    if (headlessScript) headlessScript(screen);
    return true;
}

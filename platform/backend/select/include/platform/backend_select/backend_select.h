// The window backend a program runs on, chosen from its environment:
// TAVRIN_BACKEND=headless gives the invisible screen of the tests, anything
// else the desktop through SDL.  A headless run has no user: with
// TAVRIN_SCRIPT=FILE it follows that script of steps (headless_script.h),
// else the program scripts what it does there (show itself, take a
// picture, close).
#ifndef PLATFORM_BACKEND_SELECT_BACKEND_SELECT_H
#define PLATFORM_BACKEND_SELECT_BACKEND_SELECT_H

#include <platform/headless/headless_backend.h>

#include <functional>

// Installs the chosen backend; for a headless run without TAVRIN_SCRIPT,
// headlessScript adds the steps of the run.  False (after saying why on
// stderr, under programName) when no display can be opened or the script
// has errors (each named by file and line).
bool InstallBackendFromEnvironment(const char* programName,
                                   const std::function<void(CHeadlessBackend&)>& headlessScript);

#endif

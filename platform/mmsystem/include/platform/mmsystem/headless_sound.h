// The headless sound backend: plays nothing, records what it was asked to
// play so that tests can see it.
#ifndef PLATFORM_MMSYSTEM_HEADLESS_SOUND_H
#define PLATFORM_MMSYSTEM_HEADLESS_SOUND_H

#include <platform/mmsystem/sound.h>

#include <vector>

// Every request the headless backend received, oldest first.
const std::vector<SoundRequest>& HeadlessSoundRequests();
void ClearHeadlessSoundRequests();
// How often the playing sound was stopped since the last clear.
int HeadlessSoundStops();

#endif

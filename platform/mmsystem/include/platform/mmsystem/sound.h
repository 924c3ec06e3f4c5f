// Sound playback in the manner of the Windows 3.1 multimedia library:
// sndPlaySound plays a WAV file through the current sound backend.  The
// file is read and checked here; backends receive only sound they can play.
// The default backend is the headless one (headless_sound.h), which plays
// nothing and records each request.
#ifndef PLATFORM_MMSYSTEM_SOUND_H
#define PLATFORM_MMSYSTEM_SOUND_H

#include <platform/mmsystem/wave_file.h>
#include <platform/types.h>

#include <string>

// Flags of sndPlaySound.  SND_SYNC (0) returns when the sound has finished.
inline constexpr UINT SND_SYNC = 0x0000;
inline constexpr UINT SND_ASYNC = 0x0001;
inline constexpr UINT SND_NODEFAULT = 0x0002;

// What a backend is asked to play: the file as read, and where its samples
// are.  A request with isDefault set is the system's default sound and
// carries no samples.
struct SoundRequest {
    std::string name;
    UINT flags = 0;
    bool isDefault = false;
    WaveFile wave;
};

// Implemented by the headless backend and, later, by the SDL backend.  A new
// sound replaces the one playing.
class ISoundBackend {
public:
    virtual ~ISoundBackend() = default;
    // True when the sound started (SND_ASYNC) or played to its end.
    virtual bool Play(const SoundRequest& request) = 0;
    // Silences the sound playing, if any.
    virtual void Stop() {}
};

// Installs the backend (not owned; it must outlive its use); null restores
// the headless one.  Returns the previous backend.
ISoundBackend* SetSoundBackend(ISoundBackend* backend);

// Plays the WAV file name (opened like any file of the platform, with the
// bare-name search and the case-insensitive fallback).  A file that is
// missing or not a playable WAV file fails; then the default sound plays
// unless SND_NODEFAULT is given (then the sound playing stops, as a new
// request always replaces it), and the result is still FALSE.  A null name
// stops the sound playing and succeeds.
BOOL sndPlaySound(LPCSTR name, UINT flags);

#endif

// Sound through SDL audio: the backend behind sndPlaySound on a desktop,
// and the tone the window backend beeps with.  One device is opened in a
// fixed format and every sound is converted to it before it is queued, so
// a new sound simply replaces what is still queued.
#ifndef PLATFORM_SDL_SDL_SOUND_H
#define PLATFORM_SDL_SDL_SOUND_H

#include <platform/mmsystem/sound.h>

#include <cstdint>
#include <vector>

// An audio format as SDL names it (an SDL_AudioFormat value such as
// AUDIO_S16SYS), its channel count and rate.
struct AudioDeviceFormat {
    uint16_t sdlFormat = 0;
    int channels = 0;
    int rate = 0;
};

// Converts the samples of a checked WAV file to the device's format: the
// result holds exactly the file's frames at the device's rate, and memory
// and work stay in proportion to that.  False for what cannot be converted
// (rates below 1 kHz or above 384 kHz, more than 8 channels, sample formats
// other than 8, 16, 24 and 32-bit PCM and 32-bit float, sounds that would
// last more than 15 minutes) or when SDL refuses.
bool ConvertWaveSamples(const WaveFile& wave, const AudioDeviceFormat& device, std::vector<uint8_t>* out);

class CSdlSound : public ISoundBackend {
public:
    CSdlSound() = default;
    ~CSdlSound() override;
    CSdlSound(const CSdlSound&) = delete;
    CSdlSound& operator=(const CSdlSound&) = delete;

    // Opens the default output device; SDL's audio must be initialised.
    bool Open();
    // Starts SDL's audio and opens the device when the first sound or beep
    // comes instead of now: finding a sound server (or none) takes a good
    // part of a program's start, and most sessions never play anything.
    void OpenOnFirstUse() { m_bOpenLater = true; }
    void Close();
    bool IsOpen() const { return m_device != 0; }
    const AudioDeviceFormat& Format() const { return m_format; }

    // Plays the request's samples, replacing any sound still playing; the
    // system's default sound is a short tone.  Without SND_ASYNC it returns
    // when the sound has played.
    bool Play(const SoundRequest& request) override;
    void Stop() override;
    // A short tone, replacing any sound still playing.
    bool Beep();
    // Bytes still waiting to be played.
    uint32_t QueuedBytes() const;

private:
    bool Queue(const std::vector<uint8_t>& samples, bool wait);

    // Opens what OpenOnFirstUse left for later; true when the device is open.
    bool Ready();
    uint32_t m_device = 0;
    bool m_bOpenLater = false;
    AudioDeviceFormat m_format;
};

#endif

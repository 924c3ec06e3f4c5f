#include <platform/sdl/sdl_sound.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr uint32_t kMaxSourceRate = 768000;
constexpr double kMaxSoundSeconds = 15 * 60;
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
// Input frames of silence that carry a sound through SDL's resampler.
constexpr std::size_t kResamplerTail = 4096;

// SDL has no 24-bit sample format: such samples are widened to 32 bits,
// the low byte zero.
std::vector<uint8_t> Widen24To32(const uint8_t* samples, std::size_t length) {
    std::vector<uint8_t> wide(length / 3 * 4);
    for (std::size_t i = 0, o = 0; i + 3 <= length; i += 3, o += 4) {
        wide[o] = 0;
        wide[o + 1] = samples[i];
        wide[o + 2] = samples[i + 1];
        wide[o + 3] = samples[i + 2];
    }
    return wide;
}

bool SourceFormat(const WaveFormat& format, SDL_AudioFormat* sdl) {
    if (format.formatTag == WAVE_FORMAT_IEEE_FLOAT) {
        *sdl = AUDIO_F32LSB;
        return format.bitsPerSample == 32;
    }
    switch (format.bitsPerSample) {
    case 8:
        *sdl = AUDIO_U8;
        return true;
    case 16:
        *sdl = AUDIO_S16LSB;
        return true;
    case 24:
    case 32:
        *sdl = AUDIO_S32LSB;
        return true;
    default:
        return false;
    }
}

}  // namespace

bool ConvertWaveSamples(const WaveFile& wave, const AudioDeviceFormat& device, std::vector<uint8_t>* out) {
    out->clear();
    const WaveFormat& format = wave.format;
    SDL_AudioFormat source = 0;
    if (!SourceFormat(format, &source) || format.channels == 0 || format.blockAlign == 0) return false;
    if (format.samplesPerSec == 0 || format.samplesPerSec > kMaxSourceRate) return false;
    if (wave.dataOffset > wave.bytes.size() || wave.dataLength > wave.bytes.size() - wave.dataOffset) return false;
    const std::size_t frames = wave.dataLength / format.blockAlign;
    if (static_cast<double>(frames) / format.samplesPerSec > kMaxSoundSeconds) return false;
    if (frames == 0) return true;

    const uint8_t* samples = wave.bytes.data() + wave.dataOffset;
    std::size_t length = frames * format.blockAlign;
    std::vector<uint8_t> widened;
    if (format.formatTag != WAVE_FORMAT_IEEE_FLOAT && format.bitsPerSample == 24) {
        widened = Widen24To32(samples, length);
        samples = widened.data();
        length = widened.size();
    }

    SDL_AudioStream* stream = SDL_NewAudioStream(source, static_cast<Uint8>(format.channels),
                                                 static_cast<int>(format.samplesPerSec), device.sdlFormat,
                                                 static_cast<Uint8>(device.channels), device.rate);
    if (!stream) return false;
    bool ok = true;
    // Fed in pieces: SDL takes an int length.
    constexpr std::size_t kPiece = 1 << 20;
    for (std::size_t at = 0; ok && at < length; at += kPiece) {
        const std::size_t piece = length - at < kPiece ? length - at : kPiece;
        ok = SDL_AudioStreamPut(stream, samples + at, static_cast<int>(piece)) == 0;
    }
    // SDL's resampler keeps back the last part of its input even when
    // flushed; silence behind the sound pushes it through, and the output
    // is cut back to the sound's own length below.
    if (ok && format.samplesPerSec != static_cast<uint32_t>(device.rate)) {
        const std::size_t frameBytes = length / frames;
        const std::vector<uint8_t> silence(kResamplerTail * frameBytes, source == AUDIO_U8 ? 0x80 : 0);
        ok = SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0;
    }
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    while (ok) {
        const int available = SDL_AudioStreamAvailable(stream);
        if (available <= 0) break;
        const std::size_t old = out->size();
        out->resize(old + static_cast<std::size_t>(available));
        const int got = SDL_AudioStreamGet(stream, out->data() + old, available);
        if (got < 0) ok = false;
        out->resize(old + static_cast<std::size_t>(got < 0 ? 0 : got));
        if (got <= 0) break;
    }
    SDL_FreeAudioStream(stream);
    if (!ok) {
        out->clear();
        return false;
    }
    const std::size_t deviceFrameBytes =
        static_cast<std::size_t>(device.channels) * (SDL_AUDIO_BITSIZE(device.sdlFormat) / 8);
    const auto expectedFrames = static_cast<std::size_t>(
        static_cast<double>(frames) * device.rate / format.samplesPerSec + 0.5);
    if (out->size() > expectedFrames * deviceFrameBytes) out->resize(expectedFrames * deviceFrameBytes);
    return true;
}

CSdlSound::~CSdlSound() { Close(); }

bool CSdlSound::Open() {
    if (m_device) return true;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = kDeviceChannels;
    want.samples = 1024;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to the real device itself, and every
    // sound here is made in this one format.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_device) return false;
    m_format = AudioDeviceFormat{want.format, want.channels, want.freq};
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void CSdlSound::Close() {
    if (!m_device) return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
}

uint32_t CSdlSound::QueuedBytes() const { return m_device ? SDL_GetQueuedAudioSize(m_device) : 0; }

void CSdlSound::Stop() {
    if (m_device) SDL_ClearQueuedAudio(m_device);
}

bool CSdlSound::Queue(const std::vector<uint8_t>& samples, bool wait) {
    if (!m_device) return false;
    SDL_ClearQueuedAudio(m_device);
    constexpr std::size_t kPiece = 1 << 20;
    for (std::size_t at = 0; at < samples.size(); at += kPiece) {
        const std::size_t piece = samples.size() - at < kPiece ? samples.size() - at : kPiece;
        if (SDL_QueueAudio(m_device, samples.data() + at, static_cast<Uint32>(piece)) != 0) return false;
    }
    if (wait) {
        // Bounded by the sound's own length and a margin, in case the device
        // stalls.
        const int frameBytes = m_format.channels * static_cast<int>(SDL_AUDIO_BITSIZE(m_format.sdlFormat) / 8);
        const double seconds = static_cast<double>(samples.size()) / (frameBytes * m_format.rate);
        const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000) + 2000;
        while (SDL_GetQueuedAudioSize(m_device) > 0 && SDL_GetTicks64() < deadline) SDL_Delay(5);
    }
    return true;
}

bool CSdlSound::Beep() {
    if (!m_device) return false;
    // 120 ms of a quiet 880 Hz tone, faded in and out so that it does not
    // click.
    constexpr double kFrequency = 880;
    const int frames = m_format.rate * 120 / 1000;
    std::vector<uint8_t> samples(static_cast<std::size_t>(frames) * kDeviceChannels * sizeof(int16_t));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / m_format.rate;
        const double envelope = std::sin(std::numbers::pi * i / frames);
        const auto value = static_cast<int16_t>(8000 * envelope * std::sin(2 * std::numbers::pi * kFrequency * t));
        for (int c = 0; c < kDeviceChannels; ++c)
            std::memcpy(samples.data() + (static_cast<std::size_t>(i) * kDeviceChannels + c) * sizeof(int16_t), &value,
                        sizeof(value));
    }
    return Queue(samples, false);
}

bool CSdlSound::Play(const SoundRequest& request) {
    if (!m_device) return false;
    if (request.isDefault) return Beep();
    std::vector<uint8_t> samples;
    if (!ConvertWaveSamples(request.wave, m_format, &samples)) {
        // A sound that cannot play still ends the one before, as a new
        // request always does.
        Stop();
        return false;
    }
    return Queue(samples, (request.flags & SND_ASYNC) == 0);
}

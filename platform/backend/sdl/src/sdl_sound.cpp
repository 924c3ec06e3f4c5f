#include <platform/sdl/sdl_sound.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// What is handed to SDL's resampler: rates from 1 kHz (below that a few
// bytes of file are minutes of sound) to 384 kHz, at most 8 channels.
constexpr uint32_t kMinSourceRate = 1000;
constexpr uint32_t kMaxSourceRate = 384000;
constexpr uint16_t kMaxChannels = 8;
constexpr double kMaxSoundSeconds = 15 * 60;
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
// SDL 2's resampler keeps back the last 512 frames of its input, counted at
// the lower of the two rates, even when flushed.  That much silence behind
// the sound, at the sound's own rate and with a margin, pushes them through.
constexpr std::size_t kResamplerHeldFrames = 512;
constexpr std::size_t kResamplerMargin = 64;
// Source frames given to SDL at a time.  The output is taken after each
// piece, so that SDL never holds more than about one piece's worth besides
// the result.
constexpr std::size_t kPieceFrames = 16384;

// SDL has no 24-bit sample format: such samples are widened to 32 bits,
// the low byte zero.
void Widen24To32(const uint8_t* samples, std::size_t length, std::vector<uint8_t>* wide) {
    wide->resize(length / 3 * 4);
    uint8_t* o = wide->data();
    for (std::size_t i = 0; i + 3 <= length; i += 3, o += 4) {
        o[0] = 0;
        o[1] = samples[i];
        o[2] = samples[i + 1];
        o[3] = samples[i + 2];
    }
}

bool SourceFormat(const WaveFormat& format, SDL_AudioFormat* sdl) {
    if (format.formatTag == WAVE_FORMAT_IEEE_FLOAT) {
        *sdl = AUDIO_F32LSB;
        return format.bitsPerSample == 32;
    }
    if (format.formatTag != WAVE_FORMAT_PCM) return false;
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

// The converted sound: SDL's output is moved into it as it comes, up to the
// length the file's own frame count gives, and nothing is asked of SDL once
// it is full.
class CConversion {
public:
    CConversion(SDL_AudioStream* stream, std::size_t limit, std::vector<uint8_t>* out)
        : m_pStream(stream), m_nLimit(limit), m_pOut(out) {
        out->reserve(limit);
    }
    bool Full() const { return m_pOut->size() >= m_nLimit; }
    bool Put(const uint8_t* samples, std::size_t length) {
        return SDL_AudioStreamPut(m_pStream, samples, static_cast<int>(length)) == 0 && Take();
    }
    bool Flush() { return SDL_AudioStreamFlush(m_pStream) == 0 && Take(); }

private:
    bool Take() {
        while (!Full()) {
            const int available = SDL_AudioStreamAvailable(m_pStream);
            if (available <= 0) return true;
            const std::size_t old = m_pOut->size();
            const std::size_t want = std::min(static_cast<std::size_t>(available), m_nLimit - old);
            m_pOut->resize(old + want);
            const int got = SDL_AudioStreamGet(m_pStream, m_pOut->data() + old, static_cast<int>(want));
            m_pOut->resize(old + static_cast<std::size_t>(got < 0 ? 0 : got));
            if (got < 0) return false;
            if (got == 0) return true;
        }
        return true;
    }

    SDL_AudioStream* m_pStream;
    std::size_t m_nLimit;
    std::vector<uint8_t>* m_pOut;
};

}  // namespace

bool ConvertWaveSamples(const WaveFile& wave, const AudioDeviceFormat& device, std::vector<uint8_t>* out) {
    out->clear();
    const WaveFormat& format = wave.format;
    SDL_AudioFormat source = 0;
    if (!SourceFormat(format, &source) || format.channels == 0 || format.channels > kMaxChannels) return false;
    const std::size_t fileFrameBytes = static_cast<std::size_t>(format.channels) * (format.bitsPerSample / 8);
    if (format.blockAlign != fileFrameBytes) return false;
    if (format.samplesPerSec < kMinSourceRate || format.samplesPerSec > kMaxSourceRate) return false;
    const std::size_t deviceFrameBytes =
        static_cast<std::size_t>(device.channels) * (SDL_AUDIO_BITSIZE(device.sdlFormat) / 8);
    if (device.rate <= 0 || device.channels <= 0 || deviceFrameBytes == 0) return false;
    if (wave.dataOffset > wave.bytes.size() || wave.dataLength > wave.bytes.size() - wave.dataOffset) return false;
    const std::size_t frames = wave.dataLength / fileFrameBytes;
    if (static_cast<double>(frames) / format.samplesPerSec > kMaxSoundSeconds) return false;

    // The result's length follows from the file's alone; it bounds all the
    // work below.
    const auto outFrames = static_cast<std::size_t>(
        static_cast<double>(frames) * device.rate / format.samplesPerSec + 0.5);
    const std::size_t outBytes = outFrames * deviceFrameBytes;
    if (outBytes == 0) return true;

    SDL_AudioStream* stream = SDL_NewAudioStream(source, static_cast<Uint8>(format.channels),
                                                 static_cast<int>(format.samplesPerSec), device.sdlFormat,
                                                 static_cast<Uint8>(device.channels), device.rate);
    if (!stream) return false;
    CConversion conversion(stream, outBytes, out);
    const bool widen = format.formatTag == WAVE_FORMAT_PCM && format.bitsPerSample == 24;
    const std::size_t streamFrameBytes = widen ? static_cast<std::size_t>(format.channels) * 4 : fileFrameBytes;
    const uint8_t* samples = wave.bytes.data() + wave.dataOffset;
    std::vector<uint8_t> piece;
    bool ok = true;
    for (std::size_t at = 0; ok && at < frames && !conversion.Full(); at += kPieceFrames) {
        const std::size_t length = std::min(kPieceFrames, frames - at) * fileFrameBytes;
        const uint8_t* from = samples + at * fileFrameBytes;
        if (widen) {
            Widen24To32(from, length, &piece);
            ok = conversion.Put(piece.data(), piece.size());
        } else {
            ok = conversion.Put(from, length);
        }
    }
    const auto rate = static_cast<std::size_t>(format.samplesPerSec);
    const auto deviceRate = static_cast<std::size_t>(device.rate);
    if (ok && !conversion.Full() && rate != deviceRate) {
        const std::size_t tailFrames =
            (kResamplerHeldFrames * std::max(rate, deviceRate) + deviceRate - 1) / deviceRate + kResamplerMargin;
        piece.assign(tailFrames * streamFrameBytes, source == AUDIO_U8 ? 0x80 : 0);
        ok = conversion.Put(piece.data(), piece.size());
    }
    ok = ok && (conversion.Full() || conversion.Flush());
    SDL_FreeAudioStream(stream);
    if (!ok) {
        out->clear();
        out->shrink_to_fit();
        return false;
    }
    // SDL's rate steps are not exact: over a long sound its output may fall
    // a few frames short of the length the file gives, which is silence.
    out->resize(outBytes, device.sdlFormat == AUDIO_U8 ? 0x80 : 0);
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

bool CSdlSound::Ready() {
    if (m_bOpenLater) {
        m_bOpenLater = false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) Open();
    }
    return m_device != 0;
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
    if (!Ready()) return false;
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
    if (!Ready()) return false;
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

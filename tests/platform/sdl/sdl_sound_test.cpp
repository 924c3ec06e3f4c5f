// WAV samples converted to the device's format, and the SDL sound backend
// on SDL's dummy audio driver: queuing, replacing, stopping.
#include <platform/sdl/sdl_sound.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put(Bytes& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A WAV file of frames frames whose every sample of channel c is the
// little-endian value sampleOf[c] of bits bits.
WaveFile MakeWave(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, std::size_t frames,
                  const std::vector<uint32_t>& sampleOf) {
    const auto blockAlign = static_cast<uint16_t>(channels * bits / 8);
    Bytes data;
    for (std::size_t f = 0; f < frames; ++f)
        for (uint16_t c = 0; c < channels; ++c) Put(data, sampleOf[c], bits / 8);
    Bytes file;
    for (char ch : std::string("RIFF")) file.push_back(static_cast<uint8_t>(ch));
    Put(file, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size()), 4);
    for (char ch : std::string("WAVEfmt ")) file.push_back(static_cast<uint8_t>(ch));
    Put(file, 16, 4);
    Put(file, tag, 2);
    Put(file, channels, 2);
    Put(file, rate, 4);
    Put(file, rate * blockAlign, 4);
    Put(file, blockAlign, 2);
    Put(file, bits, 2);
    for (char ch : std::string("data")) file.push_back(static_cast<uint8_t>(ch));
    Put(file, static_cast<uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    WaveFile wave;
    std::string error;
    EXPECT_TRUE(ParseWaveFile(file, &wave, &error)) << error;
    return wave;
}

uint32_t FloatBits(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

constexpr AudioDeviceFormat kDevice{AUDIO_S16SYS, 2, 44100};

int16_t SampleAt(const Bytes& out, std::size_t frame, int channel) {
    int16_t value = 0;
    std::memcpy(&value, out.data() + (frame * 2 + static_cast<std::size_t>(channel)) * sizeof(int16_t), sizeof(value));
    return value;
}

struct FormatCase {
    const char* name;
    uint16_t tag;
    uint16_t bits;
    uint32_t halfScale;  // the sample value of +0.5
};

TEST(SdlSoundConvert, EverySampleFormatKeepsItsLevelAndLength) {
    const FormatCase cases[] = {
        {"8-bit", WAVE_FORMAT_PCM, 8, 192},
        {"16-bit", WAVE_FORMAT_PCM, 16, 0x4000},
        {"24-bit", WAVE_FORMAT_PCM, 24, 0x400000},
        {"32-bit", WAVE_FORMAT_PCM, 32, 0x40000000},
        {"float", WAVE_FORMAT_IEEE_FLOAT, 32, FloatBits(0.5f)},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WaveFile wave = MakeWave(c.tag, 1, 11025, c.bits, 11025, {c.halfScale});
        Bytes out;
        ASSERT_TRUE(ConvertWaveSamples(wave, kDevice, &out));
        // One second at the device's rate, in stereo 16-bit frames.
        const double frames = static_cast<double>(out.size()) / 4;
        EXPECT_NEAR(frames, 44100, 441);
        const auto middle = static_cast<std::size_t>(frames / 2);
        EXPECT_NEAR(SampleAt(out, middle, 0), 16384, 200);
        EXPECT_NEAR(SampleAt(out, middle, 1), 16384, 200);
    }
}

TEST(SdlSoundConvert, StereoKeepsItsChannelsApart) {
    const WaveFile wave = MakeWave(WAVE_FORMAT_PCM, 2, 44100, 16, 4410, {0x4000, 0xC000});
    Bytes out;
    ASSERT_TRUE(ConvertWaveSamples(wave, kDevice, &out));
    ASSERT_EQ(out.size(), 4410u * 4);
    EXPECT_NEAR(SampleAt(out, 2000, 0), 16384, 50);
    EXPECT_NEAR(SampleAt(out, 2000, 1), -16384, 50);
}

TEST(SdlSoundConvert, RefusesWhatItCannotPlayAndAcceptsSilence) {
    Bytes out;
    WaveFile tooFast = MakeWave(WAVE_FORMAT_PCM, 1, 8000, 8, 16, {128});
    tooFast.format.samplesPerSec = 1000000;
    EXPECT_FALSE(ConvertWaveSamples(tooFast, kDevice, &out));

    // Sixteen minutes at 1 kHz.
    const WaveFile tooLong = MakeWave(WAVE_FORMAT_PCM, 1, 1000, 8, 16 * 60 * 1000, {128});
    EXPECT_FALSE(ConvertWaveSamples(tooLong, kDevice, &out));

    WaveFile inconsistent = MakeWave(WAVE_FORMAT_PCM, 1, 8000, 8, 16, {128});
    inconsistent.dataLength = inconsistent.bytes.size();  // past the end of the file
    EXPECT_FALSE(ConvertWaveSamples(inconsistent, kDevice, &out));

    const WaveFile empty = MakeWave(WAVE_FORMAT_PCM, 1, 8000, 8, 0, {128});
    EXPECT_TRUE(ConvertWaveSamples(empty, kDevice, &out));
    EXPECT_TRUE(out.empty());
}

// The backend on the dummy audio driver, which plays nothing but drains
// its queue as a real device would.
class SdlSoundDevice : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_TRUE(m_sound.Open()) << SDL_GetError();
    }
    void TearDown() override {
        m_sound.Close();
        SDL_Quit();
    }
    static SoundRequest Request(double seconds, UINT flags) {
        SoundRequest request;
        request.name = "tone.wav";
        request.flags = flags;
        request.wave = MakeWave(WAVE_FORMAT_PCM, 1, 8000, 8, static_cast<std::size_t>(8000 * seconds), {200});
        return request;
    }
    CSdlSound m_sound;
};

TEST_F(SdlSoundDevice, NewSoundReplacesTheOneStillQueued) {
    ASSERT_TRUE(m_sound.Play(Request(20, SND_ASYNC)));
    const uint32_t longSound = m_sound.QueuedBytes();
    EXPECT_GT(longSound, 44100u * 4 * 10);
    ASSERT_TRUE(m_sound.Play(Request(0.5, SND_ASYNC)));
    EXPECT_LE(m_sound.QueuedBytes(), 44100u * 4);
    EXPECT_GT(m_sound.QueuedBytes(), 0u);
}

TEST_F(SdlSoundDevice, UnplayableRequestFailsAndStopsTheSoundBefore) {
    ASSERT_TRUE(m_sound.Play(Request(20, SND_ASYNC)));
    SoundRequest bad = Request(1, SND_ASYNC);
    bad.wave.format.samplesPerSec = 2000000;
    EXPECT_FALSE(m_sound.Play(bad));
    EXPECT_EQ(m_sound.QueuedBytes(), 0u);
}

TEST_F(SdlSoundDevice, DefaultSoundAndBeepAreAShortTone) {
    SoundRequest fallback;
    fallback.isDefault = true;
    ASSERT_TRUE(m_sound.Play(fallback));
    EXPECT_GT(m_sound.QueuedBytes(), 0u);
    EXPECT_LT(m_sound.QueuedBytes(), 44100u * 4);
    m_sound.Stop();
    EXPECT_EQ(m_sound.QueuedBytes(), 0u);
    EXPECT_TRUE(m_sound.Beep());
    EXPECT_GT(m_sound.QueuedBytes(), 0u);
}

TEST_F(SdlSoundDevice, SynchronousSoundHasPlayedWhenPlayReturns) {
    ASSERT_TRUE(m_sound.Play(Request(0.1, SND_SYNC)));
    EXPECT_EQ(m_sound.QueuedBytes(), 0u);
}

}  // namespace

// The existence test and sound playback of the multimedia commands.
#include "media/media_files.h"
#include "media_test_support.h"

#include <platform/mmsystem/headless_sound.h>
#include <platform/mmsystem/sound.h>

namespace {

using namespace media_test;

Bytes SmallWave() {
    // 8-bit mono PCM, 11025 Hz, four samples.
    const char header[] =
        "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x11\x2b\0\0\x11\x2b\0\0\x01\0\x08\0data\x04\0\0\0";
    Bytes b(header, header + sizeof header - 1);
    for (int i = 0; i < 4; ++i) b.push_back(0x80);
    return b;
}

TEST(MediaFilesTest, FileExistsSeesFilesInAnyCaseAndNothingElse) {
    const fs::path dir = FreshDirectory();
    WriteBytes(dir / "Song.WAV", {1, 2, 3});
    EXPECT_TRUE(FileExists((dir / "Song.WAV").string()));
    EXPECT_TRUE(FileExists((dir / "song.wav").string()));
    EXPECT_FALSE(FileExists((dir / "other.wav").string()));
    EXPECT_FALSE(FileExists((dir / "missing" / "song.wav").string()));
}

TEST(MediaFilesTest, PlaySoundFilePlaysAsynchronouslyWithoutDefault) {
    const fs::path dir = FreshDirectory();
    WriteBytes(dir / "song.wav", SmallWave());
    WriteBytes(dir / "empty.wav", {});
    ClearHeadlessSoundRequests();

    EXPECT_TRUE(PlaySoundFile((dir / "song.wav").string()));
    ASSERT_EQ(HeadlessSoundRequests().size(), 1u);
    EXPECT_EQ(HeadlessSoundRequests()[0].flags, SND_ASYNC | SND_NODEFAULT);
    EXPECT_EQ(HeadlessSoundRequests()[0].wave.dataLength, 4u);

    // A file left empty by a failed copy out of the container does not play,
    // and nothing else plays in its place.
    EXPECT_FALSE(PlaySoundFile((dir / "empty.wav").string()));
    EXPECT_FALSE(PlaySoundFile((dir / "missing.wav").string()));
    EXPECT_EQ(HeadlessSoundRequests().size(), 1u);
}

}  // namespace

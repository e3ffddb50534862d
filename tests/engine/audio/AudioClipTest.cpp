/*
 * Builds WAV files in memory, byte by byte, and checks what AudioClip::Decode makes of them. Put
 * writes one number, Samples a run of them, Wav wraps the result in headers, and Bytes hands the
 * string to the decoder. Later tests go through Resources and SoundLibrary, to see how a file that
 * is no sound is reported and that real content sounds load.
 */
#include <cstring>
#include <string>

#include "../assets/ContentFolder.h"
#include "AudioTest.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

// Writes the lowest byte first, as WAV needs: 0x4000 in 2 bytes becomes 00 40. Bits above the
// given width are dropped.
void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A WAV file of the given format holding the samples as they are stored.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
    std::string fmt;
    Put(fmt, format, 2);
    Put(fmt, channels, 2);
    Put(fmt, rate, 4);
    // Bytes per second, then bytes per frame: 44100 Hz in 16-bit stereo gives 176400 and 4.
    Put(fmt, rate * channels * bits / 8, 4);
    Put(fmt, channels * bits / 8, 2);
    Put(fmt, bits, 2);
    std::string out = "RIFF";
    Put(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), 4);
    out += "WAVEfmt ";
    Put(out, static_cast<uint32_t>(fmt.size()), 4);
    out += fmt;
    out += "LIST";  // a chunk to skip, with a pad byte
    // The size says 3 but 4 bytes follow, because RIFF chunks are padded to an even length. A
    // reader that moved on by 3 would miss the data chunk.
    Put(out, 3, 4);
    // The explicit length keeps the zero byte, which a plain C string would lose.
    out += std::string("abc\0", 4);
    out += "data";
    Put(out, static_cast<uint32_t>(data.size()), 4);
    out += data;
    return out;
}

std::string Samples(std::initializer_list<uint32_t> values, int bytes) {
    std::string out;
    for (uint32_t v : values) Put(out, v, bytes);
    return out;
}

// A view into the string, which has to outlive it; a temporary lasts until the end of the full
// call.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

TEST(AudioClipDecode, WavSampleFormatsReadToTheSameScale) {
    float half;
    // The bit pattern of 0.5 as a 32-bit float.
    const uint32_t halfBits = 0x3F000000;
    std::memcpy(&half, &halfBits, 4);
    struct Case {
        const char* what;
        std::string file;
        std::vector<float> expected;
    };
    // 8-bit samples are unsigned around 128, so 192 gives 64 / 128 = 0.5. The wider integers are
    // signed: 0xFFFF is -1 and gives -1 / 32768, and 0xC00000 must be sign-extended from 24 bits
    // to give -0.5.
    const Case cases[] = {
        {"8-bit", Wav(1, 1, 8000, 8, Samples({128, 192, 0}, 1)), {0.0f, 0.5f, -1.0f}},
        {"16-bit", Wav(1, 1, 8000, 16, Samples({0x4000, 0x8000, 0xFFFF}, 2)), {0.5f, -1.0f, -1.0f / 32768}},
        {"24-bit", Wav(1, 1, 8000, 24, Samples({0x400000, 0xC00000}, 3)), {0.5f, -0.5f}},
        {"32-bit", Wav(1, 1, 8000, 32, Samples({0x40000000, 0x80000000}, 4)), {0.5f, -1.0f}},
        {"float", Wav(3, 1, 8000, 32, Samples({halfBits}, 4)), {half}},
        {"stereo 16-bit", Wav(1, 2, 44100, 16, Samples({0x4000, 0xC000}, 2)), {0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::Decode(Bytes(c.file), error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        std::vector<float> got(c.expected.size());
        ASSERT_TRUE(clip->GetData(got, 0)) << c.what;
        EXPECT_EQ(got, c.expected) << c.what;
        // samples() counts per channel, while GetData fills the channels interleaved.
        EXPECT_EQ(clip->samples() * clip->channels(), static_cast<int>(c.expected.size())) << c.what;
    }
    std::string error;
    // 176400 bytes at 4 per frame are 44100 frames, one second at this rate.
    auto stereo = AudioClip::Decode(Bytes(Wav(1, 2, 44100, 16, std::string(176400, '\0'))), error);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->samples(), 44100);
    EXPECT_EQ(stereo->frequency(), 44100);
    EXPECT_FLOAT_EQ(stereo->length(), 1.0f);
}

TEST(AudioClipDecode, DamagedFilesAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    };
    std::string noData = Wav(1, 1, 8000, 16, "");
    // Renames the chunk and leaves its size alone, so the file stays well formed but has no data.
    noData.replace(noData.find("data"), 4, "junk");
    // The cut at 30 bytes falls inside the format chunk: 12 bytes of RIFF header and 8 of chunk
    // header leave 10 of its 16.
    const Case cases[] = {
        {"text", "hello, not a sound", "not a RIFF/WAVE file"},
        {"no data", noData, "no data chunk"},
        {"12-bit", Wav(1, 1, 8000, 12, "ab"), "not supported"},
        {"0 channels", Wav(1, 0, 8000, 16, "ab"), "out of range"},
        {"0 Hz", Wav(1, 1, 0, 16, "ab"), "out of range"},
        {"truncated header", Wav(1, 1, 8000, 16, "ab").substr(0, 30), "format chunk"},
        {"ogg magic only", "OggS and nothing more", "not an Ogg Vorbis stream"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::Decode(Bytes(c.file), error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AudioClipResources, AFileThatIsNotAudioIsReportedAndPlaysNothing) {
    ContentFolder content;
    content.Write("Resources/Audio/Broken.wav", "this is a text file");
    content.Write(
        "Resources/Audio/SoundGroups/Groups.json",
        R"({"groups": [{"name": "Broken", "variations": [{"name": "b", "clip": "Audio/Broken"}]}]})");
    World world;
    AudioDevice::Open(AudioBackend::Null);
    SoundLibrary::Reset();
    LogCapture log;
    EXPECT_EQ(Resources::Load<AudioClip>("Audio/Broken"), nullptr);
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Resources/Audio/Broken.wav: is not a sound"));

    // Cleared so that the count below covers the two Play calls and not the load above.
    log.Clear();
    EXPECT_FALSE(SoundLibrary::Play("Broken"));
    EXPECT_FALSE(SoundLibrary::Play("Broken"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Resources/Audio/Broken.wav"));
    EXPECT_TRUE(log.Contains(LogType::Error, "variation 'b'"));
    EXPECT_EQ(log.Count(LogType::Error), 2u) << "the file's line and the group's, once";
    // A failed Play leaves no object behind in the persistent scene.
    EXPECT_EQ(world.persistentScene().rootCount(), 0);
    SoundLibrary::Reset();
}

TEST(AudioClipResources, ContentSoundsLoadByResourcePath) {
    // Placeholder sounds of both kinds that the content tool writes.
    for (const char* path : {"Audio/Sfx/UIClick", "Audio/Music/MainMenuScene_Music"}) {
        AudioClip* clip = Resources::Load<AudioClip>(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_GT(clip->samples(), 0) << path;
        EXPECT_GT(clip->frequency(), 0) << path;
        // The cast comes before the division, which would otherwise drop the fraction of a second.
        EXPECT_NEAR(clip->length(), static_cast<float>(clip->samples()) / clip->frequency(), 1e-6f) << path;
    }
}

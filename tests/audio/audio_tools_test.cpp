// The content build's audio tools: exact-length encoding, the effect and score readers, and the loop
// renderer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "decoded_sound.h"
#include "effect.h"
#include "music.h"
#include "ogg_encoder.h"
#include "score.h"
#include "seam.h"

namespace {

// A fresh folder per test, removed afterwards.
class TempFolder {
  public:
    // mkdtemp replaces the six X characters in place with a unique ending and creates the folder,
    // which is why it gets the string's own writable buffer. If that fails, path_ stays empty.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skirmora-audio-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        // The form with an error code does not throw when deleting fails, which matters in a
        // destructor. The test for an empty path skips the cleanup when no folder was made.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Write(const std::string& name, const std::string& text) const {
        const std::string file = path_ + "/" + name;
        // The temporary stream closes at the end of the statement, so the text is complete before
        // the returned path is used. Writing the same name again replaces the old content.
        std::ofstream(file) << text;
        return file;
    }

  private:
    std::string path_;
};

// Makes a sine at half of full scale, with samples interleaved frame by frame. Each channel has
// its own pitch, 440 Hz for the first and 550 Hz for the second.
content_audio::Pcm Tone(int channels, std::size_t frames) {
    content_audio::Pcm pcm;
    pcm.channels = channels;
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(
                float(0.5 * std::sin(2.0 * std::numbers::pi * (440.0 + 110.0 * c) * double(f) / 44100.0)));
    return pcm;
}

TEST(OggEncoder, DecodesToExactlyTheFramesWrittenAndRepeatsItsBytes) {
    // The lengths run from a single frame to 100003, a little over two seconds, in mono and
    // stereo. 44101 is one frame more than a full second. Vorbis codes sound in blocks, so an
    // encoder has to mark the true end to get such lengths back exactly.
    const std::pair<int, std::size_t> cases[] = {{1, 1}, {1, 1000}, {1, 44101}, {2, 2048}, {2, 100003}};
    for (const auto& [channels, frames] : cases) {
        SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(frames) + " frames");
        const content_audio::Pcm pcm = Tone(channels, frames);
        std::vector<unsigned char> first, second;
        ASSERT_TRUE(content_audio::EncodeOggVorbis(pcm, 0.4f, 7, first));
        // The second run gets the same arguments, so any byte that varies by run, such as a random
        // stream number, would show up in the comparison.
        ASSERT_TRUE(content_audio::EncodeOggVorbis(pcm, 0.4f, 7, second));
        EXPECT_EQ(first, second);
        const audio_test::DecodedSound sound = audio_test::Decode(first);
        ASSERT_TRUE(sound.ok);
        EXPECT_EQ(sound.channels, channels);
        // Checks the number of frames that really decode, and then the number the stream declares;
        // a loop or a buffer may rely on either.
        EXPECT_EQ(sound.Frames(), static_cast<long long>(frames));
        EXPECT_EQ(sound.declaredFrames, static_cast<long long>(frames));
    }
}

TEST(OggEncoder, WritesAStreamWhoseDecodedPeakMeetsItsTarget) {
    TempFolder folder;
    // Writes an empty file only to get a path inside the folder; the encoder then fills it.
    const std::string path = folder.Write("tone.ogg", "");
    content_audio::Pcm decoded;
    std::string error;
    // The tone peaks at 0.5, about -6 dB, and the target is -2 dB, about 0.79, so the writer has
    // to raise the level by some 4 dB to pass.
    ASSERT_TRUE(content_audio::WriteOggVorbis(path, Tone(1, 20000), 0.5f, 3, -2.0, false, decoded, error))
        << error;
    // Measures the file on disk rather than the decoded samples the writer hands back, so the
    // result does not depend on the writer's own account.
    const audio_test::DecodedSound sound = audio_test::Decode(audio_test::ReadBytes(path));
    ASSERT_TRUE(sound.ok);
    double peak = 0.0;
    for (const float s : sound.data[0]) peak = std::max(peak, double(std::fabs(s)));
    // Never above the target, so a level chosen for headroom holds; at most half a decibel under it.
    EXPECT_LE(audio_test::Db(peak), -2.0);
    EXPECT_GE(audio_test::Db(peak), -2.5);
}

TEST(EffectReader, ReadsLayersAndRejectsBadDefinitions) {
    TempFolder folder;
    content_audio::Effect effect;
    std::string error;
    // Uses a comment, indented lines and optional parts, so one text covers much of the format. In
    // pitch and filter the first two numbers are the start and end values and the third is 0.05:
    // the pitch goes from 800 to 200, the cutoff from 4000 to 1000.
    const std::string good =
        "length 0.1\npeak -2 # comment\nlayer\n wave square duty 0.25\n pitch 800 200 0.05\n"
        " filter lowpass 4000 1000 0.05 q 2\n envelope 0.001 0.01 0.05\nend\n";
    ASSERT_TRUE(content_audio::ReadEffect(folder.Write("good.sfx", good), effect, error)) << error;
    ASSERT_EQ(effect.layers.size(), 1u);
    EXPECT_EQ(effect.layers[0].wave, content_audio::Wave::Square);
    EXPECT_DOUBLE_EQ(effect.layers[0].duty, 0.25);
    EXPECT_DOUBLE_EQ(effect.layers[0].pitchTo, 200.0);
    EXPECT_DOUBLE_EQ(effect.layers[0].cutoffTo, 1000.0);
    EXPECT_DOUBLE_EQ(effect.layers[0].resonance, 2.0);

    // Each text is paired with a part of its message, so a refusal for another reason does not
    // count. The pitch line has two numbers where the good text has three, and the envelope has
    // zeros for attack and decay.
    const std::pair<const char*, const char*> bad[] = {
        {"length 0.1\n", "at least one layer"},
        {"length 0.1\nlayer\n wave sine\n", "closed by 'end'"},
        {"layer\n wave organ\nend\n", "wave needs"},
        {"layer\n pitch 400 300\nend\n", "pitch is"},
        {"layer\n envelope 0 0 0.1\nend\n", "attack and decay"},
        {"peak 3\nlayer\nend\n", "out of range"},
        {"layer\n colour red\nend\n", "unknown layer setting"},
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        // Every round overwrites the same file, so only the current text is read.
        EXPECT_FALSE(content_audio::ReadEffect(folder.Write("bad.sfx", text), effect, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(EffectSynthesis, IsRepeatableAndMeetsItsLengthAndPeak) {
    content_audio::Effect effect;
    std::string error;
    // Takes a real effect from the sound folder beside the music sources, so the test also fails
    // if that definition stops being readable.
    ASSERT_TRUE(content_audio::ReadEffect(
        std::string(SKIRMORA_MUSIC_SOURCE) + "/../sound/sci-fi_weapon_laser_small_02.sfx", effect, error))
        << error;
    const content_audio::Pcm first = content_audio::SynthesiseEffect(effect);
    const content_audio::Pcm second = content_audio::SynthesiseEffect(effect);
    // Samples are compared exactly, without tolerance: nothing in the synthesis may depend on time
    // or on an earlier call.
    EXPECT_EQ(first.samples, second.samples);
    // The length is rounded to the nearest frame at 44100 frames a second, not cut off.
    EXPECT_EQ(first.Frames(), static_cast<std::size_t>(std::lround(effect.length * 44100)));
    EXPECT_NEAR(content_audio::MeasureLevels(first).peakDb, effect.peakDb, 1e-3);
    EXPECT_LT(std::fabs(first.samples.back()), 1e-3f);  // faded out, no click at the end
}

// A length carries over to the notes after it, so "c4:0.5 e4 g4 c5" is four half beats, two beats
// in all. The phrase and its copy raised by 2 semitones fill the 4-beat bar, and so do the four
// drum hits of one beat each. The bars have to stay full when this text is edited, since the
// reader refuses a bar that does not add up.
const char* const SmallScore =
    "tempo 120\nmeter 4\nrms -18\ninstrument piano program 0 gate 1\ninstrument drums percussion\n"
    "define up c4:0.5 e4 g4 c5\n"
    "section a bars 1\n piano @up @up+2 | # two phrases\n drums kick:1 snare kick snare |\nend\n"
    "section b bars 1\n piano f#4+a4+c#5:4 |\nend\n"
    "order a b\n";

TEST(ScoreReader, ReadsPhrasesChordsRepeatsAndTheOrder) {
    TempFolder folder;
    content_audio::Score score;
    std::string error;
    ASSERT_TRUE(content_audio::ReadScore(folder.Write("small.score", SmallScore), score, error)) << error;
    EXPECT_EQ(score.bars, 2);
    // Sections a and b have one bar of 4 beats each, so playing them in order gives 2 bars and 8
    // beats.
    EXPECT_DOUBLE_EQ(score.lengthBeats, 8.0);
    // Percussion goes to MIDI channel 10, which is 9 when counted from 0.
    EXPECT_EQ(score.instruments[1].channel, 9);
    std::vector<int> pianoKeys;
    for (const auto& note : score.notes)
        if (note.instrument == 0) pianoKeys.push_back(note.key);
    // c e g c, then d f# a d, then the chord f# a c#.
    EXPECT_EQ(pianoKeys, (std::vector<int>{60, 64, 67, 72, 62, 66, 69, 74, 66, 69, 73}));
    // The last note belongs to the chord, which starts with the second bar, at beat 4 when counted
    // from 0.
    EXPECT_DOUBLE_EQ(score.notes.back().beat, 4.0);
    // 8 beats at 120 a minute take 4 seconds, which is 176400 frames.
    EXPECT_EQ(content_audio::BeatToFrame(score, score.lengthBeats), 4 * 44100);
}

TEST(ScoreReader, RejectsScoresThatDoNotAddUp) {
    TempFolder folder;
    const std::string head = "tempo 100\ninstrument piano program 0\n";
    // The second case does hold four beats, but its bar line falls after the third, so the
    // position of bar lines is checked as well as the sum. In the last case the phrase refers to
    // itself, and the reader has to stop with an error instead of expanding it forever.
    const std::pair<std::string, const char*> bad[] = {
        {head + "section a bars 1\n piano c4:3\nend\norder a\n", "lasts 3"},
        {head + "section a bars 1\n piano c4:3 | c4:1\nend\norder a\n", "bar line inside a bar"},
        {head + "section a bars 1\n piano @nothing\nend\norder a\n", "no phrase named 'nothing'"},
        {head + "section a bars 1\n organ c4:4\nend\norder a\n", "no instrument named 'organ'"},
        {head + "section a bars 1\n piano h4:4\nend\norder a\n", "not a note"},
        {head + "section a bars 1\n piano c4:4\nend\norder a z\n", "no section named 'z'"},
        {head + "section a bars 1\n piano c4:4\n", "without 'end'"},
        {head + "define loop @loop\nsection a bars 1\n piano @loop\nend\norder a\n", "nest too deeply"},
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        // Score and error are new in each round, so a message from the case before can't satisfy
        // the check.
        content_audio::Score score;
        std::string error;
        EXPECT_FALSE(content_audio::ReadScore(folder.Write("bad.score", text), score, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(MusicRenderer, RendersTheSameSeamlessLoopEveryTime) {
    TempFolder folder;
    content_audio::Score score;
    std::string error;
    ASSERT_TRUE(content_audio::ReadScore(folder.Write("small.score", SmallScore), score, error)) << error;
    content_audio::Pcm first, second;
    content_audio::LoopReport report;
    ASSERT_TRUE(content_audio::RenderLoop(score, SKIRMORA_SOUNDFONT, first, report, error)) << error;
    ASSERT_TRUE(content_audio::RenderLoop(score, SKIRMORA_SOUNDFONT, second, report, error)) << error;
    // Exact equality means the synthesiser may carry nothing over from the first render into the
    // second.
    EXPECT_EQ(first.samples, second.samples);
    ASSERT_EQ(first.channels, 2);
    // The loop is exactly as long as its 8 beats at tempo 120, which is 4 seconds. Notes that ring
    // on past the end must not lengthen it.
    EXPECT_EQ(first.Frames(), 4u * 44100u);
    // The small allowance only covers rounding in the conversion to decibels.
    EXPECT_LE(content_audio::MeasureLevels(first).peakDb, score.peakDb + 1e-6);
    // The held chord of the second bar still rings into the first: the seam must be smooth.
    for (int c = 0; c < 2; ++c) {
        std::vector<float> channel;
        // Left and right samples alternate, so channel c is every second value starting at c. The
        // seam is judged for each channel by itself, because a jump in one would be hidden by
        // looking at neighbouring samples of both.
        for (std::size_t f = 0; f < first.Frames(); ++f) channel.push_back(first.samples[f * 2 + c]);
        // The seam check fills these four values with what it measured and what it allows, and the
        // step and its bound are printed on failure.
        double step = 0, stepBound = 0, bend = 0, bendBound = 0;
        EXPECT_TRUE(audio_test::SeamIsSmooth(channel, step, stepBound, bend, bendBound))
            << "channel " << c << ": step " << step << " (bound " << stepBound << ")";
    }
}

TEST(MusicRenderer, FailsOnAMissingSoundfont) {
    TempFolder folder;
    content_audio::Score score;
    std::string error;
    // The score has to load first, so the failure below can only come from the soundfont.
    ASSERT_TRUE(content_audio::ReadScore(folder.Write("small.score", SmallScore), score, error)) << error;
    content_audio::Pcm loop;
    content_audio::LoopReport report;
    // The soundfont file exists but holds no bytes, so opening the path is not enough: the
    // renderer has to notice that nothing can be loaded from it, return false and name the
    // soundfont in its error.
    EXPECT_FALSE(content_audio::RenderLoop(score, folder.Write("empty.sf2", ""), loop, report, error));
    EXPECT_NE(error.find("soundfont"), std::string::npos) << error;
}

}  // namespace

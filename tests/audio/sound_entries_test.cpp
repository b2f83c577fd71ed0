// The seven sound entries of the built data pack, read and decoded as the game does it: format, length, level, distinctness, and the
// music loops' seams.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "archive/data_pack.h"
#include "decoded_sound.h"
#include "score.h"
#include "seam.h"

namespace {

constexpr std::size_t SoundBufferLimit = 15'728'640;

// An entry unpacked from the data pack into a buffer of the game's sound capacity; empty when it cannot be
// read, which is also what happens to an entry over that limit.
std::vector<unsigned char> EntryBytes(const std::string& name) {
    archive::DataPack pack;
    if (!archive::OpenDataPack(pack, SKIRMORA_DATA_PACK)) return {};
    std::vector<unsigned char> buffer(SoundBufferLimit);
    const std::uint64_t size = archive::ReadEntry(pack, name, buffer.data(), buffer.size());
    archive::CloseDataPack(pack);
    buffer.resize(static_cast<std::size_t>(size));
    return buffer;
}

// The largest sample magnitude, as a fraction of full scale.
double Peak(const audio_test::DecodedSound& sound) {
    double peak = 0.0;
    for (const auto& channel : sound.data)
        for (const float s : channel) peak = std::max(peak, double(std::fabs(s)));
    return peak;
}

double PeakDb(const audio_test::DecodedSound& sound) {
    return audio_test::Db(Peak(sound));
}

double RmsDb(const audio_test::DecodedSound& sound) {
    double sum = 0.0;
    for (const auto& channel : sound.data)
        for (const float s : channel) sum += double(s) * s;
    return audio_test::Db(std::sqrt(sum / double(sound.Frames() * sound.channels)));
}

// The RMS level of the loudest 50 ms: how loud a short effect sounds.
double LoudestMomentDb(const audio_test::DecodedSound& sound) {
    const std::size_t window = 2205;
    const auto& x = sound.data[0];
    double best = -200.0;
    for (std::size_t at = 0; at + window <= x.size(); at += 220)
        best = std::max(best, audio_test::RmsDb(x, at, window));
    return best;
}

// Spectral centroid of the first 2048 frames (Hann window), in Hz: where the sound's energy sits.
double CentroidHz(const audio_test::DecodedSound& sound) {
    const std::size_t n = std::min<std::size_t>(2048, sound.data[0].size());
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t k = 1; k < n / 2; ++k) {
        std::complex<double> bin;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(n));
            bin +=
                w * sound.data[0][i] * std::polar(1.0, -2.0 * std::numbers::pi * double(k * i) / double(n));
        }
        const double magnitude = std::abs(bin);
        weighted += magnitude * double(k) * 44100.0 / double(n);
        total += magnitude;
    }
    return weighted / total;
}

struct EntryCase {
    const char* name;
    int channels;
    double minSeconds;
    double belowSeconds;  // the length must stay under this
    double minPeakDb;
    double maxPeakDb;
};

const EntryCase Entries[] = {
    {"music1.ogg", 2, 60.0, 120.0, -8.0, -6.0},
    {"music2.ogg", 2, 60.0, 120.0, -8.0, -6.0},
    {"ui_menu_button_click_24.ogg", 1, 0.02, 0.15, -7.5, -6.0},
    {"ui_button_simple_click_01.ogg", 1, 0.02, 0.15, -7.5, -6.0},
    {"alarm_siren_loop_04.ogg", 1, 0.8, 1.2, -7.5, -6.0},
    {"sci-fi_weapon_laser_small_01.ogg", 1, 0.05, 0.3, -7.5, -6.0},
    {"sci-fi_weapon_laser_small_02.ogg", 1, 0.05, 0.3, -7.5, -6.0},
};

audio_test::DecodedSound DecodeEntry(const std::string& name) {
    return audio_test::Decode(EntryBytes(name));
}

TEST(SoundEntries, EachDecodesWithItsFormatLengthAndPeak) {
    for (const EntryCase& entry : Entries) {
        SCOPED_TRACE(entry.name);
        const std::vector<unsigned char> bytes = EntryBytes(entry.name);
        ASSERT_FALSE(bytes.empty()) << "missing from the pack or over the sound buffer limit";
        const audio_test::DecodedSound sound = audio_test::Decode(bytes);
        ASSERT_TRUE(sound.ok);
        EXPECT_EQ(sound.channels, entry.channels);
        EXPECT_EQ(sound.rate, 44100);
        EXPECT_EQ(sound.Frames(), sound.declaredFrames);
        const double seconds = double(sound.Frames()) / 44100.0;
        EXPECT_GE(seconds, entry.minSeconds);
        EXPECT_LT(seconds, entry.belowSeconds);
        const double peak = PeakDb(sound);
        EXPECT_GE(peak, entry.minPeakDb);
        EXPECT_LE(peak, entry.maxPeakDb);
    }
}

TEST(SoundEntries, MusicIsComfortablyLoudAndExactlyTheScoresWholeBars) {
    for (const char* track : {"music1", "music2"}) {
        SCOPED_TRACE(track);
        content_audio::Score score;
        std::string error;
        ASSERT_TRUE(content_audio::ReadScore(std::string(SKIRMORA_MUSIC_SOURCE) + "/" + track + ".score",
                                             score, error))
            << error;
        const audio_test::DecodedSound sound = DecodeEntry(std::string(track) + ".ogg");
        ASSERT_TRUE(sound.ok);
        EXPECT_EQ(sound.Frames(), content_audio::BeatToFrame(score, score.bars * score.meter));
        const double rms = RmsDb(sound);
        EXPECT_GE(rms, -21.0);
        EXPECT_LE(rms, -15.0);
    }
}

TEST(SoundEntries, ShotsAtHalfVolumeStandAboveTheRoundMusic) {
    const double music = RmsDb(DecodeEntry("music2.ogg"));
    for (const char* shot : {"sci-fi_weapon_laser_small_01.ogg", "sci-fi_weapon_laser_small_02.ogg"}) {
        SCOPED_TRACE(shot);
        // Volume 50 of 100 halves the amplitude.
        EXPECT_GE(LoudestMomentDb(DecodeEntry(shot)) + audio_test::Db(0.5), music);
    }
}

TEST(SoundEntries, TheAlarmStandsAboveTheRoundMusic) {
    EXPECT_GE(LoudestMomentDb(DecodeEntry("alarm_siren_loop_04.ogg")),
              RmsDb(DecodeEntry("music2.ogg")) + 3.0);
}

// The mixer adds the channels' samples and clips the sum at full scale. With either track at volume 100,
// the loudest moments of the music and of the effects that play over it must fit together: the alarm, both
// shots at once at volume 50, or a click (the clicks sound in the menus and over the pause overlay).
TEST(SoundEntries, TheMixKeepsHeadroomOverTheLoudestMusic) {
    double music = 0.0;
    for (const char* track : {"music1.ogg", "music2.ogg"}) {
        const audio_test::DecodedSound sound = DecodeEntry(track);
        ASSERT_TRUE(sound.ok) << track;
        music = std::max(music, Peak(sound));
    }
    auto peak = [](const char* name) {
        const audio_test::DecodedSound sound = DecodeEntry(name);
        EXPECT_TRUE(sound.ok) << name;
        return sound.ok ? Peak(sound) : 1.0;
    };
    const struct {
        const char* what;
        double effects;
    } mixes[] = {
        {"alarm", peak("alarm_siren_loop_04.ogg")},
        {"both shots at volume 50",
         0.5 * peak("sci-fi_weapon_laser_small_01.ogg") + 0.5 * peak("sci-fi_weapon_laser_small_02.ogg")},
        {"navigation click", peak("ui_menu_button_click_24.ogg")},
        {"confirmation click", peak("ui_button_simple_click_01.ogg")},
    };
    // A little under full scale (32767 of 32768), so the sum never reaches the clipping point.
    const double ceiling = std::pow(10.0, -0.3 / 20.0);
    for (const auto& mix : mixes) {
        EXPECT_LE(music + mix.effects, ceiling)
            << mix.what << ": music peak " << music << " + " << mix.effects << " of full scale";
    }
}

TEST(SoundEntries, ThePairsSoundDifferent) {
    const std::pair<const char*, const char*> pairs[] = {
        {"ui_menu_button_click_24.ogg", "ui_button_simple_click_01.ogg"},
        {"sci-fi_weapon_laser_small_01.ogg", "sci-fi_weapon_laser_small_02.ogg"}};
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(first);
        const double a = CentroidHz(DecodeEntry(first));
        const double b = CentroidHz(DecodeEntry(second));
        EXPECT_GE(std::max(a, b) / std::min(a, b), 1.25) << a << " Hz against " << b << " Hz";
    }
}

TEST(MusicLoops, TheLastFrameLeadsIntoTheFirst) {
    for (const char* track : {"music1.ogg", "music2.ogg"}) {
        const audio_test::DecodedSound sound = DecodeEntry(track);
        ASSERT_TRUE(sound.ok);
        for (int c = 0; c < sound.channels; ++c) {
            SCOPED_TRACE(std::string(track) + " channel " + std::to_string(c));
            const auto& x = sound.data[c];
            double step = 0, stepBound = 0, bend = 0, bendBound = 0;
            EXPECT_TRUE(audio_test::SeamIsSmooth(x, step, stepBound, bend, bendBound))
                << "step " << step << " (bound " << stepBound << "), bend " << bend << " (bound " << bendBound
                << ")";
            // No gap: the music still sounds in the last and the first 10 ms (the loop starts on a downbeat,
            // so their levels may differ).
            EXPECT_GT(audio_test::RmsDb(x, x.size() - 441, 441), -45.0);
            EXPECT_GT(audio_test::RmsDb(x, 0, 441), -45.0);
        }
    }
}

}  // namespace

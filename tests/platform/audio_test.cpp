// Tests of the sound platform: Ogg Vorbis decoding and channel handles on the dummy audio driver.
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace platform {
namespace {

// Encodes `frames` frames of a sine tone (around `offset`, smaller when off zero) as a complete Ogg Vorbis
// stream in memory.
std::vector<unsigned char> EncodeTone(int channels, int rate, int frames, float offset = 0.0f) {
    vorbis_info info;
    vorbis_info_init(&info);
    // A check that fails here cannot end the function, since gtest's ASSERT macros need a void
    // return type, so EXPECT only marks the test as failed.
    EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.1f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    // The analysis state keeps a pointer to `info`, and the block one to the state, so both must
    // outlive their users.
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<unsigned char> out;
    // The page points into memory owned by the ogg stream, which the next call on that stream may
    // reuse. Its bytes are therefore copied out at once.
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentPacket, codebook;
    // A Vorbis stream must open with these three packets in this order. The flush that follows
    // forces them out even if they fill no page, so the audio begins on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append(page);

    // Moves everything the encoder has ready from samples to packets to pages. `blockout` returns
    // 1 for as long as a whole block can be cut from the samples given so far. `pageout` only
    // yields pages that are full enough, so a remainder stays in the stream until the final flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append(page);
            }
        }
    };
    // For 8000 frames this makes seven rounds of 1024 and a last one of 832.
    for (int done = 0; done < frames;) {
        int count = std::min(1024, frames - done);  // libvorbis takes the samples in small blocks
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i) {
            // The phase runs on `done + i`, so the wave continues without a jump between rounds.
            // With an offset of 0.5 the values lie between 0.2 and 0.8 and never touch zero;
            // without one they swing between -0.5 and 0.5.
            float value =
                offset + (offset > 0.0f ? 0.3f : 0.5f) * std::sin(static_cast<float>(done + i) * 0.05f);
            for (int c = 0; c < channels; ++c) buffer[c][i] = value;
        }
        vorbis_analysis_wrote(&dsp, count);
        drain();
        done += count;
    }
    // A count of zero tells libvorbis that the input has ended. The encoder then releases its last
    // blocks and marks the end position, which lets a decoder trim the padding and return exactly
    // `frames` frames.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) append(page);

    // The order is the reverse of the setup: the block goes before the state it belongs to, and
    // `info` last because the state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

TEST(DecodeOggVorbis, GivesTheLayoutAndEveryFrame) {
    struct Case {
        int channels, rate, frames;
    };
    // Neither length is a multiple of 1024, so a lost or padded tail would show in the count. The
    // stereo case expects 12345 * 2 = 24690 samples, as the channels are interleaved in one
    // vector.
    for (Case c : {Case{1, 22050, 8000}, Case{2, 44100, 12345}}) {
        std::vector<unsigned char> ogg = EncodeTone(c.channels, c.rate, c.frames);
        Pcm pcm;
        ASSERT_TRUE(DecodeOggVorbis(ogg.data(), ogg.size(), pcm));
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_EQ(pcm.rate, c.rate);
        EXPECT_EQ(pcm.samples.size(), static_cast<std::size_t>(c.frames * c.channels));
        // Half of full scale is about 16384. Vorbis is lossy and shifts the peak a little, hence
        // the wide bounds.
        int peak = 0;
        for (std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 10000);  // the tone is there at about half scale, not silence
        EXPECT_LT(peak, 24000);
    }
}

TEST(DecodeOggVorbis, RefusesWhatIsNotOggVorbis) {
    std::vector<unsigned char> ogg = EncodeTone(1, 22050, 4000);
    std::vector<unsigned char> garbage(1000, 0x5a);
    // An Ogg page header takes at least 27 bytes, so this piece starts like a real stream but
    // breaks off before its first packet.
    std::vector<unsigned char> headOnly(ogg.begin(), ogg.begin() + 20);
    Pcm pcm;
    EXPECT_FALSE(DecodeOggVorbis(garbage.data(), garbage.size(), pcm));
    EXPECT_FALSE(DecodeOggVorbis(headOnly.data(), headOnly.size(), pcm));
    EXPECT_FALSE(DecodeOggVorbis(nullptr, 0, pcm));
    EXPECT_TRUE(pcm.samples.empty());
}

// Gives each test its own `Audio` with one long mono and one short stereo sound loaded. The
// encoded bytes are locals of SetUp and are gone by the time a test plays the sounds. A failed
// ASSERT in SetUp keeps the test body from running.
class Mixer : public ::testing::Test {
  protected:
    static constexpr int Long = 0;   // 2 s, long enough to stay playing through a test step
    static constexpr int Short = 1;  // 20 ms
    void SetUp() override {
        ASSERT_TRUE(InitAudio(audio));
        std::vector<unsigned char> longTone = EncodeTone(1, 22050, 44100);
        std::vector<unsigned char> shortTone = EncodeTone(2, 44100, 882);
        ASSERT_TRUE(LoadSound(audio, Long, longTone.data(), longTone.size()));
        ASSERT_TRUE(LoadSound(audio, Short, shortTone.data(), shortTone.size()));
    }
    Audio audio;
};

TEST_F(Mixer, ChannelStatusFollowsPauseResumeAndStop) {
    // The play is looped, so it cannot run out by itself, and a Stopped status further down can
    // only come from the stop.
    Channel music = PlaySound(audio, Long, true, 80);
    ASSERT_GE(music.channel, 0);
    EXPECT_EQ(GetChannelStatus(audio, music), ChannelStatus::Playing);
    EXPECT_TRUE(IsSoundOnChannel(audio, music, Long));
    EXPECT_FALSE(IsSoundOnChannel(audio, music, Short));

    PauseChannel(audio, music);
    EXPECT_EQ(GetChannelStatus(audio, music), ChannelStatus::Paused);
    EXPECT_TRUE(IsSoundOnChannel(audio, music, Long));
    // A paused channel is not free: a new play must not take it over.
    Channel effect = PlaySound(audio, Short, false);
    EXPECT_NE(effect.channel, music.channel);
    EXPECT_EQ(GetChannelStatus(audio, music), ChannelStatus::Paused);

    ResumeChannel(audio, music);
    EXPECT_EQ(GetChannelStatus(audio, music), ChannelStatus::Playing);
    StopChannel(audio, music);
    EXPECT_EQ(GetChannelStatus(audio, music), ChannelStatus::Stopped);
    EXPECT_FALSE(IsSoundOnChannel(audio, music, Long));
    ResumeChannel(audio, music);  // nothing to resume once stopped
    EXPECT_EQ(GetChannelStatus(audio, music), ChannelStatus::Stopped);
}

TEST_F(Mixer, AnOldHandleDoesNotReachTheChannelsNextPlay) {
    // Both plays end up with the same channel number, so the number alone cannot tell them apart.
    // The handle must also identify the play, or the calls through `first` below would pause, stop
    // and mute `second`.
    Channel first = PlaySound(audio, Long, false);
    StopChannel(audio, first);
    Channel second = PlaySound(audio, Short, true);
    ASSERT_EQ(second.channel, first.channel);  // the mixer reuses the freed channel
    EXPECT_EQ(GetChannelStatus(audio, first), ChannelStatus::Stopped);
    EXPECT_FALSE(IsSoundOnChannel(audio, first, Long));
    PauseChannel(audio, first);
    StopChannel(audio, first);
    SetChannelVolume(audio, first, 0);
    EXPECT_EQ(GetChannelStatus(audio, second), ChannelStatus::Playing);
    EXPECT_EQ(ChannelVolume(audio, second), 100);
    // A handle whose play is over reads -1, which keeps it distinct from 0, the volume of a silent
    // channel.
    EXPECT_EQ(ChannelVolume(audio, first), -1);
}

TEST_F(Mixer, APlayOnceEndsByItself) {
    Channel click = PlaySound(audio, Short, false);
    ASSERT_GE(click.channel, 0);
    // The sound lasts 20 ms, but a loaded machine may be slow, so the loop polls for up to 5 s. It
    // also ends on the deadline, so only the check after it decides the result.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (GetChannelStatus(audio, click) != ChannelStatus::Stopped &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(GetChannelStatus(audio, click), ChannelStatus::Stopped);
}

TEST_F(Mixer, VolumesOfOneChannelAndOfEveryChannel) {
    Channel own = PlaySound(audio, Long, true);
    Channel half = PlaySound(audio, Long, true, 50);
    // A volume above the range is cut to 100 rather than refused.
    Channel loud = PlaySound(audio, Long, true, 250);
    EXPECT_EQ(ChannelVolume(audio, own), 100);
    EXPECT_EQ(ChannelVolume(audio, half), 50);
    EXPECT_EQ(ChannelVolume(audio, loud), 100);
    // Every step of a fade reads back exactly, down to silence.
    for (int volume = 100; volume >= 0; --volume) {
        // ASSERT ends the test at the first step that rounding would change, instead of reporting
        // up to 101 failures.
        SetChannelVolume(audio, own, volume);
        ASSERT_EQ(ChannelVolume(audio, own), volume);
    }
    // `own` stands at 0 after the fade and `half` at 50, so both have to move to reach 37.
    SetEveryVolume(audio, 37);
    EXPECT_EQ(ChannelVolume(audio, own), 37);
    EXPECT_EQ(ChannelVolume(audio, half), 37);
    // A sound started afterwards plays at its own volume or the one it is given.
    EXPECT_EQ(ChannelVolume(audio, PlaySound(audio, Short, true)), 100);
    EXPECT_EQ(ChannelVolume(audio, PlaySound(audio, Short, true, 50)), 50);
}

TEST_F(Mixer, EveryPlayGetsANewChannelBeyondTheFirstSixteen) {
    std::set<int> channels;
    std::vector<Channel> plays;
    // Looping keeps all 40 plays alive together. Their status is read only after the last one has
    // started, so a play that took over an earlier channel would show up.
    for (int i = 0; i < 40; ++i) plays.push_back(PlaySound(audio, Long, true));
    for (const Channel& play : plays) {
        EXPECT_EQ(GetChannelStatus(audio, play), ChannelStatus::Playing);
        channels.insert(play.channel);
    }
    // The set drops duplicates, so equal sizes mean that no two plays share a channel number.
    EXPECT_EQ(channels.size(), plays.size());
}

TEST_F(Mixer, FreeingASoundStopsItsChannels) {
    Channel music = PlaySound(audio, Long, true);
    FreeSound(audio, Long);
    EXPECT_FALSE(IsSound(audio, Long));
    EXPECT_EQ(GetChannelStatus(audio, music), ChannelStatus::Stopped);
    // A freed number and one that was never loaded are refused alike, with channel -1.
    EXPECT_EQ(PlaySound(audio, Long, true).channel, -1);
    EXPECT_EQ(PlaySound(audio, 99, true).channel, -1);
    std::vector<unsigned char> garbage(64, 1);
    EXPECT_FALSE(LoadSound(audio, 2, garbage.data(), garbage.size()));
    EXPECT_FALSE(IsSound(audio, 2));
}

// Music played from its Ogg bytes as it plays gives the mixer exactly the decoded samples: from the first
// one, on from the last into the first again, on where a pause left it, and from the first once more
// for a new play. The tone never reaches zero, so the silence of a pause (or before a play) is all the
// mixer's zeros, and the music is every other sample.
TEST(StreamedMusic, PlaysTheDecodedSamplesWithExactLoopsPausesAndRestarts) {
    Audio audio;
    ASSERT_TRUE(InitAudio(audio));
    const std::vector<unsigned char> tone = EncodeTone(2, 44100, 4410, 0.5f);  // 0.1 s
    Pcm pcm;
    ASSERT_TRUE(DecodeOggVorbis(tone.data(), tone.size(), pcm));
    // The filter in `music` below relies on this: a decoded sample of zero would be dropped as
    // silence and shift all that follow.
    ASSERT_TRUE(std::find(pcm.samples.begin(), pcm.samples.end(), 0) == pcm.samples.end());
    ASSERT_TRUE(LoadStreamedSound(audio, 3, tone.data(), tone.size()));
    EXPECT_TRUE(StreamedSoundDecodes(audio, 3));
    // The size counted is that of the Ogg bytes, not of the decoded samples.
    EXPECT_EQ(SoundBytes(audio, 3), tone.size());
    EXPECT_EQ(PlaySound(audio, 3, false).channel, -1);  // looped plays only

    auto music = [&] {
        std::vector<std::int16_t> heard;
        for (std::int16_t sample : CapturedMix(audio)) {
            if (sample != 0) heard.push_back(sample);
        }
        return heard;
    };
    // Gives up silently after 10 s; the length check in `expectLooped` then reports the shortfall.
    auto waitFor = [&](std::size_t samples) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (music().size() < samples && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    // Sample `i` must equal the decoded one at `i` modulo the length. With 8820 samples in a pass,
    // heard sample 8820 is compared with sample 0 again. Mismatches are counted so that one slip
    // gives one failure, not thousands.
    auto expectLooped = [&](const std::vector<std::int16_t>& heard, std::size_t count) {
        ASSERT_GE(heard.size(), count);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < count; ++i) wrong += heard[i] != pcm.samples[i % pcm.samples.size()];
        EXPECT_EQ(wrong, 0u);
    };
    const std::size_t length = pcm.samples.size();
    CaptureMix(audio, true);
    Channel play = PlaySound(audio, 3, true, 100);
    ASSERT_GE(play.channel, 0);
    // One and a half passes put the pause inside a later pass, away from the start of the music.
    waitFor(length * 3 / 2);
    PauseChannel(audio, play);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ResumeChannel(audio, play);
    // Three passes cover two seams between the end and the start. A sample lost or repeated at a
    // seam or at the pause would misalign the rest.
    waitFor(length * 3);
    StopChannel(audio, play);
    expectLooped(music(), length * 3);

    CaptureMix(audio, true);
    play = PlaySound(audio, 3, true, 100);
    waitFor(length / 2);
    StopChannel(audio, play);
    // Half a pass is enough here, as only the beginning of the new play matters.
    expectLooped(music(), length / 2);
    CaptureMix(audio, false);
}

}  // namespace
}  // namespace platform

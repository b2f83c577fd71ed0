// Rendering scores with FluidSynth: event scheduling at exact frames, mastering and the loop cut.
#include "music.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace content_audio {
namespace {

// A key press or release. The frame counts from the start of the whole render, not of its own
// cycle; a release carries velocity 0.
struct MidiEvent {
    long long frame = 0;
    bool on = false;
    int channel = 0;
    int key = 0;
    int velocity = 0;
};

struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};

// Lays the score out once per cycle, each copy shifted by the score's length in beats, and returns
// all presses and releases in playing order. Frames are converted from the full beat position,
// offset included, so a note in a later cycle is placed by the same tempo mapping as the first.
std::vector<MidiEvent> Schedule(const Score& score, int cycles) {
    std::vector<MidiEvent> events;
    events.reserve(score.notes.size() * 2 * static_cast<std::size_t>(cycles));
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const double offset = score.lengthBeats * cycle;
        for (const NoteEvent& note : score.notes) {
            const Instrument& instrument = score.instruments[static_cast<std::size_t>(note.instrument)];
            const long long on = BeatToFrame(score, offset + note.beat);
            // A release falls at least one frame after its press. If both landed on frame 1000,
            // the sort below would put the release first and the note would sound on with nothing
            // to end it; here it moves to 1001.
            const long long off =
                std::max(on + 1, BeatToFrame(score, offset + note.beat + note.length * instrument.gate));
            events.push_back({on, true, instrument.channel, note.key, note.velocity});
            events.push_back({off, false, instrument.channel, note.key, 0});
        }
    }
    // Releases come before new notes at the same frame, so a repeated key is struck again, not cut off.
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
        // Ties left by this order keep the order of the score, as the sort is stable, so equal
        // input gives an equal event list.
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });
    return events;
}

// Silences FluidSynth's informational chatter; errors still reach standard error.
void QuietLogs() {
    // A null function discards that log level, warnings included. The setting is process-wide, not
    // tied to one synthesiser.
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
}

}  // namespace

bool RenderLoop(const Score& score, const std::string& soundfont, Pcm& loop, LoopReport& report,
                std::string& error) {
    QuietLogs();
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) {
        error = "FluidSynth settings could not be made";
        return false;
    }
    fluid_settings_setnum(settings.get(), "synth.sample-rate", SampleRate);
    // One audio channel means one stereo pair, which matches the single left and right output
    // written below.
    fluid_settings_setint(settings.get(), "synth.audio-channels", 1);
    fluid_settings_setint(settings.get(), "synth.polyphony", 512);
    // One thread and no chorus: the chorus's modulation would make the cycles differ, threads the bytes.
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setnum(settings.get(), "synth.reverb.room-size", score.reverbRoom);
    fluid_settings_setnum(settings.get(), "synth.reverb.damp", score.reverbDamp);
    fluid_settings_setnum(settings.get(), "synth.reverb.width", score.reverbWidth);
    fluid_settings_setnum(settings.get(), "synth.reverb.level", score.reverbLevel);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.3);
    // Samples are loaded when a program is selected, not with the whole font, so this has to be
    // set before the soundfont is loaded.
    fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
    // Declared after the settings and therefore destroyed before them: the synthesiser uses the
    // settings object as long as it lives.
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) {
        error = "the FluidSynth synthesiser could not be made";
        return false;
    }
    const int font = fluid_synth_sfload(synth.get(), soundfont.c_str(), 1);
    if (font == FLUID_FAILED) {
        error = "cannot load the soundfont " + soundfont;
        return false;
    }
    for (const Instrument& instrument : score.instruments) {
        fluid_synth_set_channel_type(synth.get(), instrument.channel,
                                     instrument.percussion ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        // SoundFonts keep drum kits in bank 128, so a percussion instrument's own bank number is
        // ignored.
        const int bank = instrument.percussion ? 128 : instrument.bank;
        if (fluid_synth_program_select(synth.get(), instrument.channel, font, bank, instrument.program) !=
            FLUID_OK) {
            error = "the soundfont has no program " + std::to_string(instrument.program) + " in bank " +
                    std::to_string(bank) + " (instrument '" + instrument.name + "')";
            return false;
        }
        // Controllers 7, 10, 91 and 93 are volume, pan, reverb send and chorus send.
        fluid_synth_cc(synth.get(), instrument.channel, 7, instrument.volume);
        fluid_synth_cc(synth.get(), instrument.channel, 10, instrument.pan);
        fluid_synth_cc(synth.get(), instrument.channel, 91, instrument.reverb);
        fluid_synth_cc(synth.get(), instrument.channel, 93, 0);
    }

    const long long loopFrames = BeatToFrame(score, score.lengthBeats);
    const long long fadeFrames = std::llround(score.crossfade * SampleRate);
    // Two full cycles plus the start of a third, which the crossfade needs. With a cycle of 400000
    // frames and a fade of 2000, this is 802000; events of the third cycle from there on are never
    // sent.
    const long long total = 2 * loopFrames + fadeFrames;
    const std::vector<MidiEvent> events = Schedule(score, 3);

    Pcm render;
    render.channels = 2;
    render.samples.resize(static_cast<std::size_t>(total) * 2);
    long long frame = 0;
    std::size_t next = 0;
    while (frame < total) {
        // Every event due by now is sent before rendering goes on to the next one. What remains
        // lies later than this frame, so each pass renders at least one frame and the loop ends.
        while (next < events.size() && events[next].frame <= frame) {
            const MidiEvent& e = events[next++];
            if (e.on)
                fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
            else
                fluid_synth_noteoff(synth.get(), e.channel, e.key);
        }
        const long long until = next < events.size() ? std::min(total, events[next].frame) : total;
        long long count = until - frame;
        float* out = render.samples.data() + frame * 2;
        // Interleaved stereo: left at even, right at odd positions.
        if (fluid_synth_write_float(synth.get(), static_cast<int>(count), out, 0, 2, out, 1, 2) != FLUID_OK) {
            error = "FluidSynth failed while rendering";
            return false;
        }
        frame = until;
    }

    // Mastering: bring the steady cycle to the target loudness with its peaks held under the ceiling. The
    // limiter takes some loudness away, so the gain is raised until the limited cycle meets the target.
    const auto steadyFrom = static_cast<std::size_t>(loopFrames);
    const auto steadyCount = static_cast<std::size_t>(loopFrames);
    const Levels raw = MeasureLevels(render, steadyFrom, steadyCount);
    report.rawPeakDb = raw.peakDb;
    report.rawRmsDb = raw.rmsDb;
    constexpr int Rounds = 5;
    double gainDb = score.rmsDb - raw.rmsDb;
    Pcm mastered;
    for (int round = 0; round < Rounds; ++round) {
        // Each round starts again from the raw render, so limiting never piles up. With a target
        // of -18 dB and a raw level of -30, the gain is 12 dB; if limiting leaves -19, the next
        // round uses 13. After the last round the result stands, even if still short.
        mastered = render;
        ApplyGain(mastered, FromDb(gainDb));
        // The whole render is limited before the cut, so the gain runs on smoothly from the second
        // cycle into the third, where the seam is taken. The reported reduction is that of the
        // last round run.
        report.limitedDb = LimitPeaks(mastered, FromDb(score.peakDb), 0.005, 0.12);
        const double shortfall = score.rmsDb - MeasureLevels(mastered, steadyFrom, steadyCount).rmsDb;
        if (shortfall < 0.2) break;
        gainDb += shortfall;
    }

    // The render has just the length asked for, so this refuses only a crossfade longer than the
    // cycle.
    if (!CutLoop(mastered, static_cast<std::size_t>(loopFrames), static_cast<std::size_t>(fadeFrames),
                 loop)) {
        error = "the render is too short to cut a loop from";
        return false;
    }
    return true;
}

}  // namespace content_audio

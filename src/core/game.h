// The program-wide game state: one object made of one record per subsystem, so a test can make a fresh game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/navigation.h"
#include "core/online.h"
#include "core/online_menu.h"
#include "core/online_watch.h"
#include "diagnostics/run_log.h"
#include "duel/pad_watch.h"
#include "duel/round.h"
#include "duel/round_effects.h"
#include "localisation/language.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "presentation/display.h"
#include "presentation/music.h"
#include "presentation/online_overlay.h"
#include "settings/controls_screen.h"
#include "settings/preferences.h"
#include "settings/settings_screen.h"
#include "simulation/geometry.h"
#include "simulation/state.h"
#include "simulation/step.h"
#include "simulation/sync_test.h"

namespace core {

struct Folders {
    std::string programFolder;  // holds the data pack, the languages and possibly the preferences
    std::string userFolder;     // the per-user folder; empty when the system names none
    std::string saveFolder;     // where the preferences, the run log and screenshots are written
};

// Values of the frame loop.
struct FrameLoop {
    int screenState = 0;
    int splashCounter = 0;
    int quitRequested = 0;
    int displayReopened = 0;
    std::int64_t frameNumber = 0;  // frames run so far, counting from 1 for the first
    int trackPausedWhileInactive = -1;  // the track the inactive display paused, -1 for none
    bool inputStale = false;            // keys changed while the display was inactive do not count
    int drawnState = -1;                // the screen this frame drew, and for how many frames in a row
    int framesInDrawnState = 0;
};

// How the run ended: set by `Shutdown` and by the fatal exits, which release everything.
struct ProgramEnd {
    bool ended = false;
    int exitCode = 0;
};

struct Game {
    platform::Platform platform;
    Folders folders;
    settings::Preferences preferences;
    settings::PreferencesOrigin preferencesOrigin;  // what start-up found in the file, for the save at quit
    platform::InstanceLock instanceLock;            // held on the save folder while this instance runs
    settings::PendingSettings pendingSettings;  // the settings screen's working copy
    settings::ControlsPage controls;            // the controls page's cursor and capture
    diagnostics::RunLog runLog;
    localisation::Localisation localisation;
    presentation::Display display;
    presentation::MusicState music;
    duel::RoundState round;
    simulation::RoundSimulation sim;     // the round's rules: the world, its clock, the computer pilots
    simulation::RoundGeometry geometry;  // the round's shapes, made from the display at the round's start
    simulation::StepEvents stepEvents;   // what the last step did
    duel::RoundEffects effects;          // what the round shows on top of its rules
    simulation::SyncTest syncTest;       // off unless a test switches it on
    duel::PadWatch padWatch;             // the pads as they come and go
    FrameLoop loop;
    Navigation navigation;
    OnlineMatch online;  // off unless the command line or the ONLINE pages asked to host or join
    OnlineMenu onlineMenu;
    OnlineWatch watch;                          // the WATCH page and the saved match being watched
    presentation::OnlineOverlay onlineOverlay;  // the online match's message and network panel
    ProgramEnd end;
    std::vector<std::uint8_t> fontBytes;  // the TrueType font out of the data pack, kept for every font load
};

}  // namespace core

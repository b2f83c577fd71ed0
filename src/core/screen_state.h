// The screens of the program, by their `ScreenState` number.
#pragma once

namespace core {

enum ScreenStateId : int {
    StudioSplash = 0,
    TitleSplash = 1,
    MainMenu = 2,
    PilotSelectLeft = 3,
    PilotSelectRight = 4,
    MatchTimeSelect = 5,
    RoundCountSelect = 6,
    CreditsScreen = 7,
    SettingsScreen = 8,
    HelpScreen = 9,
    QuitConfirm = 10,
    BriefingScreen = 11,
    RoundPlaying = 12,
    RoundPaused = 13,
    RoundQuitConfirm = 14,
    DebriefingScreen = 15,
    DebriefingQuitConfirm = 16,
    MatchOverScreen = 17,
    ControlsScreen = 18,   // the controls page, reached from the settings screen
    OnlinePage = 19,       // HOST and JOIN, reached from the main menu's ONLINE button
    OnlineHostPage = 20,   // the addresses to tell the friend, while waiting for them
    OnlineJoinPage = 21,   // the hosts heard on the local network, and a typed address
    OnlineWatchPage = 22,  // the saved online matches, to watch one again
};

}  // namespace core

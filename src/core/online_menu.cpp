// The ONLINE pages' flow: the main menu's ONLINE button, HOST and JOIN, the host's beacon and the join
// page's listening and connecting, and the return to the menus when a match started there ends.
#include "core/online_menu.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/game.h"
#include "core/navigation.h"
#include "core/online_watch.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "net/message.h"
#include "presentation/music.h"
#ifdef SKIRMORA_ENET
#include "net/enet_link.h"
#endif

namespace core {

namespace {

constexpr int kHostChoice = 0;
constexpr int kJoinChoice = 1;
constexpr int kWatchChoice = 2;
constexpr int kBackChoice = 3;
constexpr int kKeyBackspace = 14;

// Exit statuses of online.cpp's early ends.
constexpr int kExitRefused = 3;
constexpr int kExitConnectionLost = 4;
constexpr int kExitDesync = 5;
constexpr int kExitNoNetwork = 6;

// The keys that type into the address field: the digit row, the keypad, and the keypad's ".".
struct TypedKey {
    int key;
    char character;
};
constexpr TypedKey kTypedKeys[] = {
    {2, '1'},  {3, '2'},  {4, '3'},  {5, '4'},  {6, '5'},  {7, '6'},  {8, '7'},
    {9, '8'},  {10, '9'}, {11, '0'}, {79, '1'}, {80, '2'}, {81, '3'}, {75, '4'},
    {76, '5'}, {77, '6'}, {71, '7'}, {72, '8'}, {73, '9'}, {82, '0'}, {83, '.'},
};

std::int64_t Now(const Game& game) {
    return platform::Milliseconds(game.platform.system);
}

void Click(Game& game) {
    presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::NavigationClick);
}
void Confirm(Game& game) {
    presentation::PlayEffect(game.platform.audio, game.preferences.soundFx, presentation::ConfirmationClick);
}

OnlineMenu& Menu(Game& game) {
    return game.onlineMenu;
}

void SetNote(Game& game, OnlineNote note, const std::string& value) {
    Menu(game).note = note;
    Menu(game).noteValue = value;
    BuildOnlinePageLabels(game);
}

// The rows of the join page that are there now: the hosts heard, the field and BACK.
bool JoinRowExists(const Game& game, int row) {
    const int hosts = std::min<int>(static_cast<int>(game.onlineMenu.lan.hosts.size()), OnlineHostRows);
    return (row >= 0 && row < hosts) || row == OnlineFieldRow || row == OnlineBackRow;
}

void StopListening(OnlineMenu& menu) {
    menu.listener.reset();
    menu.lan = net::LanHostList{};
    menu.lanShown.clear();
    menu.connecting.reset();
}

// Away from the pages nothing of theirs stays open on the network.
void CloseWhatIsNotShown(Game& game) {
    OnlineMenu& menu = Menu(game);
    const int state = game.loop.screenState;
    if (state != OnlineJoinPage && (menu.listener != nullptr || menu.connecting != nullptr))
        StopListening(menu);
    if (state != OnlineHostPage || game.online.phase != OnlinePhase::WaitingForPeer)
        menu.beacon.socket.reset();
}

void OpenOnlinePage(Game& game, int choice) {
    Menu(game).choice = choice;
    game.loop.screenState = OnlinePage;
    CloseWhatIsNotShown(game);
}

// The match setup of a match started from the pages: a person at the keys, the host's usual round length
// and count.
OnlineRequest MenuRequest(const Game& game, bool hosting) {
    OnlineRequest request;
    request.active = true;
    request.fromMenu = true;
    request.hosting = hosting;
    request.port = static_cast<std::uint16_t>(game.preferences.onlinePort);
    return request;
}

void Host(Game& game) {
    OnlineMenu& menu = Menu(game);
    menu.note = OnlineNote::None;
    menu.hostStarting = false;
    game.online = OnlineMatch{};
    game.online.request = MenuRequest(game, true);
    game.online.request.rounds = menu.hostRounds;
    game.online.request.minutes = menu.hostMinutes;
    game.loop.screenState = OnlineHostPage;
    BuildOnlinePageLabels(game);
    if (!StartOnlineMatch(game)) return;  // the ONLINE page says why
    if (game.preferences.lanDiscovery == 1)
        net::StartLanBeacon(menu.beacon, game.online.request.port, net::ProtocolVersion, Now(game));
}

void OpenJoinPage(Game& game) {
    OnlineMenu& menu = Menu(game);
    menu.note = OnlineNote::None;
    menu.joinRow = OnlineFieldRow;
    menu.lan = net::LanHostList{};
    menu.lanShown.clear();
    if (game.preferences.lanDiscovery == 1) menu.listener = net::LanSocket::Open(net::DiscoveryPort);
    game.loop.screenState = OnlineJoinPage;
    BuildOnlinePageLabels(game);
}

void Connect(Game& game, const std::string& address, std::uint16_t port) {
    OnlineMenu& menu = Menu(game);
    menu.connectingTo = address + ":" + std::to_string(port);
#ifdef SKIRMORA_ENET
    std::string error;
    std::unique_ptr<net::EnetLink> link = net::EnetLink::BeginConnect(address, port, error);
    if (link == nullptr) {
        SetNote(game, OnlineNote::BadAddress, address);
        return;
    }
    menu.connecting = std::move(link);
    SetNote(game, OnlineNote::Connecting, menu.connectingTo);
#else
    SetNote(game, OnlineNote::NoNetwork, {});
#endif
}

void JoinTyped(Game& game) {
    OnlineMenu& menu = Menu(game);
    std::string address;
    std::uint16_t port = static_cast<std::uint16_t>(game.preferences.onlinePort);
    // Only dotted numbers: a name would be looked up, and that can hold the frame for seconds.
    const bool numbers = !menu.typed.empty() && std::all_of(menu.typed.begin(), menu.typed.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == ':';
    });
#ifdef SKIRMORA_ENET
    if (!numbers || !net::SplitAddress(menu.typed, address, port) ||
        std::count(address.begin(), address.end(), '.') != 3) {
        SetNote(game, OnlineNote::BadAddress, menu.typed);
        return;
    }
#else
    (void)numbers;
#endif
    Connect(game, address, port);
}

#ifdef SKIRMORA_ENET
// The join page's connection answered: the match goes on through the online flow.
void ConnectionMade(Game& game) {
    OnlineMenu& menu = Menu(game);
    std::unique_ptr<net::Link> link = std::move(menu.connecting);
    const std::string target = menu.connectingTo;
    StopListening(menu);
    game.online = OnlineMatch{};
    game.online.request = MenuRequest(game, false);
    const std::size_t colon = target.rfind(':');
    game.online.request.address = target.substr(0, colon);
    game.online.request.port = static_cast<std::uint16_t>(std::stoi(target.substr(colon + 1)));
    // The link moves into the match, which owns it from now on.
    game.online.link = std::move(link);
    StartOnlineMatch(game);
}
#endif

void RunJoinPage(Game& game) {
    OnlineMenu& menu = Menu(game);
    const std::int64_t now = Now(game);
    if (menu.listener != nullptr) menu.listener->Listen(menu.lan, net::ProtocolVersion, now);
    net::ExpireLanHosts(menu.lan, now);
    std::vector<std::string> shown;
    for (const net::LanHost& host : menu.lan.hosts)
        shown.push_back(host.address + ":" + std::to_string(host.port) + " " + host.name);
    if (shown != menu.lanShown) {
        menu.lanShown = shown;
        if (!JoinRowExists(game, menu.joinRow)) menu.joinRow = OnlineFieldRow;
        BuildOnlinePageLabels(game);
    }
#ifdef SKIRMORA_ENET
    if (menu.connecting == nullptr) return;
    const int answer = static_cast<net::EnetLink&>(*menu.connecting).ContinueConnect();
    if (answer < 0) {
        menu.connecting.reset();
        SetNote(game, OnlineNote::NoAnswer, menu.connectingTo);
    } else if (answer > 0) {
        ConnectionMade(game);
    }
#endif
}

// The other player is here: the host page says the match is starting.
void RunHostPage(Game& game) {
    OnlineMenu& menu = Menu(game);
    if (game.online.phase == OnlinePhase::WaitingForPeer) {
        net::RunLanBeacon(menu.beacon, Now(game));
        return;
    }
    if (game.online.phase != OnlinePhase::Off && !menu.hostStarting) {
        menu.hostStarting = true;
        BuildOnlinePageLabels(game);
    }
}

// Gives up a match that is still connecting from a page: the other machine is told, the port let go.
void GiveUpMatch(Game& game) {
    LeaveOnlineMatch(game);
    game.online = OnlineMatch{};
    Menu(game).beacon.socket.reset();
}

OnlineNote NoteOfEnd(const std::string& reason, int exitCode) {
    switch (exitCode) {
        case kExitRefused:
            return reason.find("busy") != std::string::npos ? OnlineNote::Busy : OnlineNote::Refused;
        case kExitConnectionLost:
            if (reason == "the other player quit") return OnlineNote::OtherQuit;
            if (reason.find("10 s") != std::string::npos) return OnlineNote::Silent;
            return OnlineNote::Lost;
        case kExitDesync:
            return OnlineNote::Desync;
        case kExitNoNetwork:
            return reason.find("listen") != std::string::npos ? OnlineNote::CannotListen
                                                              : OnlineNote::NoNetwork;
        default:
            return OnlineNote::Lost;
    }
}

}  // namespace

bool OnlinePageShown(const Game& game) {
    const int state = game.loop.screenState;
    return state == OnlinePage || state == OnlineHostPage || state == OnlineJoinPage ||
           state == OnlineWatchPage;
}

bool MoveToOnlineButton(Game& game, int dx) {
    OnlineMenu& menu = Menu(game);
    if (dx > 0 && !menu.buttonLit) {
        Click(game);
        menu.buttonLit = true;
        HighlightMainMenu(game, -1);
        return true;
    }
    if (dx <= 0 && menu.buttonLit) {
        // Left, Up or Down: back to the list's entry the button was reached from.
        Click(game);
        menu.buttonLit = false;
        HighlightMainMenu(game, game.navigation.mainMenuIndex);
        return true;
    }
    return menu.buttonLit;
}

bool EnterOnlineButton(Game& game) {
    if (!Menu(game).buttonLit) return false;
    Confirm(game);
    Menu(game).note = OnlineNote::None;
    BuildOnlinePageLabels(game);
    OpenOnlinePage(game, kHostChoice);
    return true;
}

// The host page's match while it waits: the rounds by two (3 to 9), the minutes by one (1 to 4, Up for
// more), into the welcome the other player will be sent.
void ChangeHostMatch(Game& game, int dx, int dy) {
    OnlineMenu& menu = Menu(game);
    OnlineMatch& online = game.online;
    const int rounds = std::clamp(menu.hostRounds + 2 * dx, 3, 9);
    const int minutes = std::clamp(menu.hostMinutes - dy, 1, 4);
    if (online.phase != OnlinePhase::WaitingForPeer ||
        (rounds == menu.hostRounds && minutes == menu.hostMinutes))
        return;
    Click(game);
    menu.hostRounds = rounds;
    menu.hostMinutes = minutes;
    online.request.rounds = rounds;
    online.request.minutes = minutes;
    online.welcome.rounds = static_cast<std::uint8_t>(rounds);
    online.welcome.minutes = static_cast<std::uint8_t>(minutes);
    BuildOnlineLabels(game);
}

void MoveOnOnlinePage(Game& game, int dx, int dy) {
    OnlineMenu& menu = Menu(game);
    if (game.loop.screenState == OnlineHostPage) {
        ChangeHostMatch(game, dx, dy);
        return;
    }
    if (dy == 0) return;
    if (game.loop.screenState == OnlineWatchPage) {
        MoveOnWatchPage(game, dy);
    } else if (game.loop.screenState == OnlinePage) {
        const int next = menu.choice + dy;
        if (next < kHostChoice || next > kBackChoice) return;
        Click(game);
        menu.choice = next;
    } else if (game.loop.screenState == OnlineJoinPage) {
        int next = menu.joinRow + dy;
        while (next >= 0 && next <= OnlineBackRow && !JoinRowExists(game, next)) next += dy;
        if (next < 0 || next > OnlineBackRow) return;
        Click(game);
        menu.joinRow = next;
    }
}

void EnterOnOnlinePage(Game& game) {
    OnlineMenu& menu = Menu(game);
    const int state = game.loop.screenState;
    if (state == OnlineWatchPage) {
        EnterOnWatchPage(game);
    } else if (state == OnlinePage) {
        Confirm(game);
        if (menu.choice == kHostChoice) {
            Host(game);
        } else if (menu.choice == kJoinChoice) {
            OpenJoinPage(game);
        } else if (menu.choice == kWatchChoice) {
            OpenWatchPage(game);
        } else {
            menu.note = OnlineNote::None;
            game.loop.screenState = MainMenu;
        }
    } else if (state == OnlineHostPage) {
        Confirm(game);  // BACK, the page's only button
        GiveUpMatch(game);
        OpenOnlinePage(game, kHostChoice);
    } else if (state == OnlineJoinPage) {
        // One connection at a time; Esc gives it up.
        if (menu.connecting != nullptr || game.online.phase != OnlinePhase::Off) return;
        Confirm(game);
        if (menu.joinRow == OnlineBackRow) {
            StopListening(menu);
            OpenOnlinePage(game, kJoinChoice);
        } else if (menu.joinRow == OnlineFieldRow) {
            JoinTyped(game);
        } else {
            const net::LanHost& host = menu.lan.hosts[static_cast<std::size_t>(menu.joinRow)];
            Connect(game, host.address, host.port);
        }
    }
}

void EscapeOnOnlinePage(Game& game) {
    OnlineMenu& menu = Menu(game);
    const int state = game.loop.screenState;
    if (state == OnlineWatchPage) {
        EscapeOnWatchPage(game);
    } else if (state == OnlinePage) {
        menu.note = OnlineNote::None;
        game.loop.screenState = MainMenu;
    } else if (state == OnlineHostPage) {
        GiveUpMatch(game);
        OpenOnlinePage(game, kHostChoice);
    } else if (state == OnlineJoinPage) {
        if (menu.connecting != nullptr) {
            menu.connecting.reset();
            SetNote(game, OnlineNote::None, {});
            return;
        }
        if (game.online.phase != OnlinePhase::Off) GiveUpMatch(game);
        StopListening(menu);
        OpenOnlinePage(game, kJoinChoice);
    }
}

void TypeOnJoinPage(Game& game) {
    OnlineMenu& menu = Menu(game);
    if (game.loop.screenState != OnlineJoinPage || menu.joinRow != OnlineFieldRow || menu.connecting) return;
    const platform::Input& input = game.platform.input;
    std::string typed = menu.typed;
    if (platform::KeyPressed(input, kKeyBackspace) && !typed.empty()) typed.pop_back();
    for (int key = 1; key < platform::KeyCount; ++key) {
        if (!platform::KeyPressed(input, key)) continue;
        char character = 0;
        const auto fixed = std::find_if(std::begin(kTypedKeys), std::end(kTypedKeys),
                                        [key](const TypedKey& typedKey) { return typedKey.key == key; });
        if (fixed != std::end(kTypedKeys)) {
            character = fixed->character;
        } else {
            // "." and ":" wherever the keyboard's layout has them; ";" stands for ":" (its shifted
            // character on many layouts).
            const std::string name = platform::KeyLayoutName(key);
            if (name == "." || name == ":" || name == ";") character = name == "." ? '.' : ':';
        }
        if (character != 0 && typed.size() < OnlineAddressLength) typed += character;
    }
    if (typed == menu.typed) return;
    menu.typed = typed;
    if (menu.note == OnlineNote::BadAddress || menu.note == OnlineNote::NoAnswer)
        menu.note = OnlineNote::None;
    BuildOnlinePageLabels(game);
}

void UpdateOnlinePages(Game& game) {
    CloseWhatIsNotShown(game);
    if (game.loop.screenState == OnlineJoinPage) RunJoinPage(game);
    if (game.loop.screenState == OnlineHostPage) RunHostPage(game);
}

void ReturnFromOnlineMatch(Game& game, const std::string& reason, int exitCode) {
    // The link was let go by the caller; the match's record goes with it.
    game.online = OnlineMatch{};
    Menu(game).beacon.socket.reset();
    const bool inRound = game.loop.screenState >= RoundPlaying && game.loop.screenState <= MatchOverScreen;
    game.sim.clock.roundRunning = 0;
    if (inRound) MenuMusicAfterRound(game);
    if (exitCode == 0) {
        // Left from the result screen: back to the page that starts the next match.
        Menu(game).note = OnlineNote::None;
        OpenOnlinePage(game, kHostChoice);
        return;
    }
    const OnlineNote note = NoteOfEnd(reason, exitCode);
    SetNote(game, note, note == OnlineNote::CannotListen ? std::to_string(game.preferences.onlinePort) : "");
    OpenOnlinePage(game, kHostChoice);
}

}  // namespace core

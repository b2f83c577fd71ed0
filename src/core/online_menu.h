// The ONLINE pages beside the main menu: the main menu's ONLINE button, the page with HOST and JOIN, the
// host's page (this machine's addresses, the port, the waiting) and the join page (the hosts heard on the
// local network and a typed address), and the way back to the menus when a match started there ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/lan_discovery.h"
#include "net/link.h"

namespace core {

struct Game;

// What the pages' message line says.
enum class OnlineNote : std::uint8_t {
    None,
    Connecting,    // "%1" the address
    NoAnswer,      // "%1" the address
    BadAddress,    // "%1" what was typed
    NoNetwork,     // online play is not built into this version
    CannotListen,  // "%1" the port
    Refused,       // the two games differ
    Busy,          // the host plays with someone else
    OtherQuit,     // the other player left the match
    Silent,        // 10 s without a word from the other player
    Lost,          // the connection was lost
    Desync,        // the two games went out of step
};

// The rows of the join page: up to `OnlineHostRows` hosts heard, then the address field, then BACK.
inline constexpr int OnlineHostRows = 4;
inline constexpr int OnlineFieldRow = OnlineHostRows;
inline constexpr int OnlineBackRow = OnlineHostRows + 1;
// "255.255.255.255:65535"
inline constexpr std::size_t OnlineAddressLength = 21;

struct OnlineMenu {
    bool buttonLit = false;  // the main menu's ONLINE button highlighted rather than an entry of the list
    int choice = 0;          // the ONLINE page: 0 HOST, 1 JOIN, 2 WATCH, 3 BACK
    int joinRow = OnlineFieldRow;
    std::string typed;  // the join page's address field
    OnlineNote note = OnlineNote::None;
    std::string noteValue;  // what the note's "%1" stands for
    net::LanHostList lan;
    std::vector<std::string> lanShown;         // the hosts the join page's labels show, "address:port name"
    std::unique_ptr<net::LanSocket> listener;  // open only while the join page is
    net::LanBeacon beacon;                     // announces only while a host waits for its player
    std::unique_ptr<net::Link> connecting;  // the join page's connection (over ENet) until the host answers
    std::string connectingTo;
    bool hostStarting = false;     // the host page says the other player is here
    bool pageLabelsBuilt = false;  // the pages' pictures are made (only while a page is shown)
    // The host's match, chosen on its page while it waits (Left and Right the rounds, Up and Down the
    // minutes), kept for the next match hosted.
    int hostRounds = 3;
    int hostMinutes = 1;
};

// Sprites of the pages (2400 on).
inline constexpr int OnlineButtonSprite = 2400;  // 2401 highlighted

// The main menu's ONLINE button, and the pages' labels while a page is shown, in the current language and
// layout (every full label rebuild).
void BuildOnlineLabels(Game& game);
// The pages' labels, made as a page opens or changes; LetGoOfOnlinePageLabels frees them once no page is
// shown (each frame's drawing asks).
void BuildOnlinePageLabels(Game& game);
void LetGoOfOnlinePageLabels(Game& game);
// Draws the current state's page; false when the state is none of them. The main menu's ONLINE button is
// drawn by DrawMainMenuOnlineButton.
bool DrawOnlinePage(Game& game);
void DrawMainMenuOnlineButton(Game& game);

// The main menu: Right goes to the ONLINE button beside the list, Left, Up or Down back to the list's
// entry; Enter there opens the ONLINE page. True when the move or Enter was the button's.
bool MoveToOnlineButton(Game& game, int dx);
bool EnterOnlineButton(Game& game);

// The pages' moves (dx, dy of -1, 0, 1; on the host page they change its match), Enter and Esc.
void MoveOnOnlinePage(Game& game, int dx, int dy);
void EnterOnOnlinePage(Game& game);
void EscapeOnOnlinePage(Game& game);
// The join page's address field takes the keys that type an address while it is chosen (digits, "." and
// ":" and Backspace); every other key keeps its meaning.
void TypeOnJoinPage(Game& game);

// Every frame before the input step: the beacon of a waiting host, the join page's listening and its
// connection, and the pages' changing labels. Nothing is open on the network away from the pages.
void UpdateOnlinePages(Game& game);
// Whether the current state is one of the pages, which keep their keys while a match connects.
bool OnlinePageShown(const Game& game);

// A match started from the pages has ended: back to the ONLINE page, with a message saying why when it
// ended early. Everything of the match is let go.
void ReturnFromOnlineMatch(Game& game, const std::string& reason, int exitCode);

}  // namespace core

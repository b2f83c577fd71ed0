// The ONLINE pages on the real program: the main menu's ONLINE button, the page with HOST and JOIN and
// back; a host that listens and announces itself only while its page is open; the join page that hears
// the hosts on the local network, takes a typed address, joins through the online flow and comes back
// to the ONLINE page with the reason when the match ends early.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <variant>

#include "core/game.h"
#include "core/online_menu.h"
#include "core/screen_state.h"
#include "harness.h"
#include "localisation/language.h"
#include "net/lan_discovery.h"
#include "net/match_record.h"
#include "net/message.h"
#include "platform/input.h"
#include "platform/video.h"
#ifdef SKIRMORA_ENET
#include "net/enet_link.h"
#endif

namespace {

using core::KeyDown;
using core::KeyEnter;
using core::KeyEscape;
using core::KeyLeft;
using core::KeyRight;
using core::KeyUp;

constexpr int kNoteSprite = 2412;
constexpr int kWatchNoteSprite = 2447;
constexpr int kFirstAddressSprite = 2421;
constexpr int kMatchLineSprite = 2428;
constexpr int kPortLineSprite = 2425;
constexpr int kKeyPeriod = 52, kKeySemicolon = 39, kKeyBackspace = 14;

// A UDP port nobody uses now, as the system hands one out, so runs side by side do not meet.
std::uint16_t TestPort(int offset) {
#ifdef SKIRMORA_ENET
    std::string error;
    if (const std::unique_ptr<net::EnetLink> probe = net::EnetLink::Listen(0, error))
        return probe->LocalPort();
#endif
    return static_cast<std::uint16_t>(20000 + (getpid() * 11 + offset) % 20000);
}

class OnlinePages : public ::testing::Test {
  protected:
    void TearDown() override {
        run_.reset();
        platform::DetachVirtualGamepad(pad_);
    }
    void Start(std::uint16_t port) {
        if (!harness::BuiltContentAvailable()) GTEST_SKIP() << "the data pack has not been built";
        folder_.InstallBuiltContent();
        folder_.WritePreferences(folder_.Program(),
                                 "Language = en_GB\r\nGameScreen = 1\r\nResolution = 0\r\n"
                                 "OnlinePort = " +
                                     std::to_string(port) + "\r\n");
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
        run_->Frames(202);
        ASSERT_EQ(State(), core::MainMenu);
        platform::UseScriptedKeyboard(Game().platform.input, false);
        platform::SkipRasterising(Game().platform.video, true);  // the pages' pictures are not looked at
    }
    void Tap(int key) {
        ASSERT_TRUE(platform::PostKeyEvent(key, true));
        run_->Frame();
        ASSERT_TRUE(platform::PostKeyEvent(key, false));
        run_->Frame();
    }
    void Type(const std::string& text) {
        for (char c : text) {
            const int key = c == '.' ? kKeyPeriod : c == ':' ? kKeySemicolon : c == '0' ? 11 : 1 + (c - '0');
            Tap(key);
        }
    }
    // Frames until `done` holds, at most `frames`, with a moment of real time each for the network.
    template <typename Done>
    bool FramesUntil(Done done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i) {
            run_->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void OpenOnlinePage() {
        Tap(KeyRight);
        Tap(KeyEnter);
        ASSERT_EQ(State(), core::OnlinePage);
    }
    core::Game& Game() { return run_->Game(); }
    core::OnlineMenu& Menu() { return Game().onlineMenu; }
    int State() { return Game().loop.screenState; }
    std::string SpriteText(int sprite) { return platform::SpriteText(Game().platform.video, sprite); }
    std::uint64_t Sounds() { return Game().platform.audio.nextPlay; }

    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
    platform::VirtualGamepad pad_;
};

TEST_F(OnlinePages, TheOnlineButtonStandsBesideTheMenuAndLeadsToTheOnlinePageAndBack) {
    ASSERT_NO_FATAL_FAILURE(Start(TestPort(0)));
    Tap(KeyDown);  // SETTINGS
    std::uint64_t sounds = Sounds();
    Tap(KeyRight);
    EXPECT_TRUE(Menu().buttonLit);
    EXPECT_EQ(Sounds(), sounds + 1);                           // the click
    EXPECT_EQ(Game().display.layout.MenuSlots[1].sprite, 64);  // SETTINGS no longer highlighted
    // Right stays on the button, silently; Left, Up and Down go back to the entry it came from, which
    // keeps its place in the list.
    sounds = Sounds();
    Tap(KeyRight);
    EXPECT_TRUE(Menu().buttonLit);
    EXPECT_EQ(Sounds(), sounds);
    for (int key : {KeyLeft, KeyUp, KeyDown}) {
        SCOPED_TRACE(key);
        sounds = Sounds();
        Tap(key);
        EXPECT_FALSE(Menu().buttonLit);
        EXPECT_EQ(Sounds(), sounds + 1);
        EXPECT_EQ(Game().navigation.mainMenuIndex, 1);
        EXPECT_EQ(Game().display.layout.MenuSlots[1].sprite, 69);
        Tap(KeyRight);
    }
    Tap(KeyLeft);
    Tap(KeyLeft);  // at the list already: nothing
    EXPECT_FALSE(Menu().buttonLit);
    EXPECT_EQ(Game().navigation.mainMenuIndex, 1);

    ASSERT_NO_FATAL_FAILURE(OpenOnlinePage());
    Tap(KeyEscape);
    EXPECT_EQ(State(), core::MainMenu);
    Tap(KeyEnter);  // the button is still chosen
    ASSERT_EQ(State(), core::OnlinePage);
    for (int key : {KeyDown, KeyDown, KeyDown, KeyDown}) Tap(key);  // HOST, JOIN, WATCH, BACK and no further
    EXPECT_EQ(Menu().choice, 3);
    Tap(KeyEnter);
    EXPECT_EQ(State(), core::MainMenu);
    EXPECT_EQ(Game().online.phase, core::OnlinePhase::Off);
}

#ifdef SKIRMORA_ENET

// Whether anyone listens on the UDP port: a host of our own can take it only when nobody does.
bool PortFree(std::uint16_t port) {
    std::string error;
    return net::EnetLink::Listen(port, error) != nullptr;
}

TEST_F(OnlinePages, AHostListensAndAnnouncesItselfOnlyWhileItsPageIsOpen) {
    const std::uint16_t port = TestPort(1);
    ASSERT_NO_FATAL_FAILURE(Start(port));
    ASSERT_NO_FATAL_FAILURE(OpenOnlinePage());
    EXPECT_TRUE(PortFree(port));
    std::unique_ptr<net::LanSocket> lan = net::LanSocket::Open(net::DiscoveryPort);
    ASSERT_NE(lan, nullptr);
    Tap(KeyEnter);  // HOST
    ASSERT_EQ(State(), core::OnlineHostPage);
    EXPECT_EQ(Game().online.phase, core::OnlinePhase::WaitingForPeer);
    EXPECT_FALSE(PortFree(port));
    // The page names this machine's addresses with the port.
    const std::vector<net::LocalAddress> addresses = net::LocalAddresses();
    if (!addresses.empty()) {
        EXPECT_EQ(SpriteText(kFirstAddressSprite), addresses[0].address + " : " + std::to_string(port));
    }
    // The announcement, where the system routes broadcasts.
    if (Menu().beacon.sent > 0) {
        net::LanHostList heard;
        ASSERT_TRUE(FramesUntil([&] {
            lan->Listen(heard, net::ProtocolVersion, 0);
            return !heard.hosts.empty();
        }));
        EXPECT_EQ(heard.hosts[0].port, port);
    }
    // The arrows choose the match offered, within 3 to 9 rounds and 1 to 4 minutes, into the welcome.
    EXPECT_EQ(SpriteText(kMatchLineSprite), "Match: 3 rounds of 1 min (arrow keys)");
    for (int key : {KeyLeft, KeyDown, KeyRight, KeyRight, KeyRight, KeyRight, KeyUp, KeyUp, KeyUp, KeyUp,
                    KeyDown, KeyLeft})
        Tap(key);
    EXPECT_EQ(Game().online.welcome.rounds, 7);
    EXPECT_EQ(Game().online.welcome.minutes, 3);
    EXPECT_EQ(SpriteText(kMatchLineSprite), "Match: 7 rounds of 3 min (arrow keys)");
    Tap(KeyEscape);
    EXPECT_EQ(State(), core::OnlinePage);
    EXPECT_EQ(Game().online.phase, core::OnlinePhase::Off);
    EXPECT_TRUE(PortFree(port));
    EXPECT_EQ(Menu().beacon.socket, nullptr);
    // The next match hosted offers the same, on one line of the page in every language (the port's line
    // is just below it).
    Tap(KeyEnter);
    ASSERT_EQ(State(), core::OnlineHostPage);
    EXPECT_EQ(Game().online.welcome.rounds, 7);
    EXPECT_EQ(Game().online.welcome.minutes, 3);
    Tap(KeyRight);
    for (const char* language : {"en_GB", "de_DE", "fr_FR"}) {
        ASSERT_TRUE(localisation::LoadLanguage(
            Game().localisation, Game().folders.programFolder + localisation::kLanguageSourceName, language));
        core::BuildOnlineLabels(Game());
        EXPECT_EQ(platform::SpriteHeight(Game().platform.video, kMatchLineSprite),
                  platform::SpriteHeight(Game().platform.video, kPortLineSprite))
            << language << ": " << SpriteText(kMatchLineSprite);
        EXPECT_NE(SpriteText(kMatchLineSprite).find('9'), std::string::npos) << language;
    }
    Tap(KeyEscape);
    // BACK does the same.
    Tap(KeyEnter);
    ASSERT_EQ(State(), core::OnlineHostPage);
    Tap(KeyEnter);
    EXPECT_EQ(State(), core::OnlinePage);
    EXPECT_TRUE(PortFree(port));
}

TEST_F(OnlinePages, TheJoinPageHearsHostsJoinsOneAndComesBackWithTheReasonWhenTheMatchEnds) {
    const std::uint16_t port = TestPort(2);
    ASSERT_NO_FATAL_FAILURE(Start(port));
    ASSERT_NO_FATAL_FAILURE(OpenOnlinePage());
    Tap(KeyDown);
    Tap(KeyEnter);  // JOIN
    ASSERT_EQ(State(), core::OnlineJoinPage);
    ASSERT_NE(Menu().listener, nullptr);
    EXPECT_EQ(Menu().joinRow, core::OnlineFieldRow);

    // A host on this machine announces itself to the page's port.
    std::string error;
    std::unique_ptr<net::EnetLink> host = net::EnetLink::Listen(port, error);
    ASSERT_NE(host, nullptr) << error;
    std::unique_ptr<net::LanSocket> beacon = net::LanSocket::Open(0);
    ASSERT_NE(beacon, nullptr);
    net::AnnouncementBytes bytes{};
    const std::size_t size = net::WriteAnnouncement({net::ProtocolVersion, port, "friend"}, bytes);
    ASSERT_TRUE(
        beacon->SendTo("127.0.0.1", net::DiscoveryPort, std::span<const std::uint8_t>(bytes.data(), size)));
    // Only this host: others on the network may announce themselves too.
    auto ours = [&] {
        for (std::size_t i = 0; i < Menu().lan.hosts.size(); ++i) {
            if (Menu().lan.hosts[i].port == port && Menu().lan.hosts[i].name == "friend")
                return static_cast<int>(i);
        }
        return -1;
    };
    auto heard = [&] { return ours() >= 0; };
    ASSERT_TRUE(FramesUntil(heard));
    ASSERT_LT(ours(), core::OnlineHostRows) << "too many other games announce themselves on this network";
    // Heard no more, it is forgotten a few seconds later (16 ms a frame).
    const int expiry = static_cast<int>(net::LanHostExpiresMs / 16) + 2;
    ASSERT_TRUE(
        beacon->SendTo("127.0.0.1", net::DiscoveryPort, std::span<const std::uint8_t>(bytes.data(), size)));
    // Up from the address field to this host's row; other games' announcements may come and go meanwhile.
    for (int taps = 0; taps <= 2 * core::OnlineHostRows && Menu().joinRow != ours(); ++taps) Tap(KeyUp);
    ASSERT_EQ(Menu().joinRow, ours());

    // Enter on it connects; the host's answer takes the match into the online flow.
    Tap(KeyEnter);
    EXPECT_EQ(Menu().note, core::OnlineNote::Connecting);
    ASSERT_TRUE(FramesUntil([&] {
        host->WaitForPeer(0);
        return Game().online.phase != core::OnlinePhase::Off;
    }));
    EXPECT_EQ(Game().online.phase, core::OnlinePhase::WaitingForAnswer);
    EXPECT_TRUE(Game().online.request.fromMenu);
    EXPECT_EQ(Menu().listener, nullptr);  // the page no longer listens
    ASSERT_TRUE(FramesUntil([&] { return host->WaitForPeer(0); }));
    // The host goes (while the game's frames go on): the match ends and the ONLINE page says why; the
    // program goes on.
    std::thread leaving([&] { host->Disconnect(1000); });
    const bool ended = FramesUntil([&] { return Game().online.phase == core::OnlinePhase::Off; });
    leaving.join();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(run_->Ended());
    EXPECT_EQ(State(), core::OnlinePage);
    EXPECT_EQ(Menu().note, core::OnlineNote::Lost);
    EXPECT_FALSE(SpriteText(kNoteSprite).empty());

    // Back on the join page the host is no longer heard.
    Tap(KeyDown);
    Tap(KeyEnter);
    ASSERT_EQ(State(), core::OnlineJoinPage);
    run_->Frames(expiry);
    EXPECT_FALSE(heard());
}

TEST_F(OnlinePages, ATypedAddressIsCheckedAndJoined) {
    const std::uint16_t port = TestPort(3);
    ASSERT_NO_FATAL_FAILURE(Start(7777));
    ASSERT_NO_FATAL_FAILURE(OpenOnlinePage());
    Tap(KeyDown);
    Tap(KeyEnter);
    ASSERT_EQ(State(), core::OnlineJoinPage);
    const struct {
        const char* typed;
        core::OnlineNote note;
    } refused[] = {{"", core::OnlineNote::BadAddress},
                   {"127.0.1", core::OnlineNote::BadAddress},
                   {"127.0.0.1:99999", core::OnlineNote::BadAddress},
                   {"127.0.0.1:", core::OnlineNote::BadAddress}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        while (!Menu().typed.empty()) Tap(kKeyBackspace);
        Type(c.typed);
        EXPECT_EQ(Menu().typed, c.typed);
        Tap(KeyEnter);
        EXPECT_EQ(Menu().note, c.note);
        EXPECT_EQ(Menu().connecting, nullptr);
    }
    while (!Menu().typed.empty()) Tap(kKeyBackspace);
    std::string error;
    std::unique_ptr<net::EnetLink> host = net::EnetLink::Listen(port, error);
    ASSERT_NE(host, nullptr) << error;
    const std::string typed = "127.0.0.1:" + std::to_string(port);
    Type(typed);
    EXPECT_EQ(Menu().typed, typed);
    Tap(KeyEnter);
    ASSERT_TRUE(FramesUntil([&] {
        host->WaitForPeer(0);
        return Game().online.phase != core::OnlinePhase::Off;
    }));
    EXPECT_EQ(Game().online.request.port, port);
    // Esc gives a match that is still connecting up, and the host hears of it.
    Tap(KeyEscape);
    EXPECT_EQ(Game().online.phase, core::OnlinePhase::Off);
    EXPECT_EQ(State(), core::OnlinePage);
    EXPECT_EQ(Menu().listener, nullptr);  // the local network is no longer listened to
    // Among what reached the host (the hello first), the message that the player quit.
    bool quit = false;
    FramesUntil([&] {
        net::Datagram datagram;
        while (!quit && host->Receive(datagram)) {
            net::Message message;
            quit = net::DecodeMessage(datagram.bytes, message) && std::holds_alternative<net::Quit>(message);
        }
        return quit;
    });
    EXPECT_TRUE(quit);
}

// A gamepad picks a host from the list too: the stick moves (after its repeat countdown), the pad's Enter
// button joins.
TEST_F(OnlinePages, AGamepadPicksAHostFromTheList) {
    constexpr int kButtonA = 0, kLeftStickY = 1;
    ASSERT_TRUE(platform::AttachVirtualGamepad(pad_, true, 6, 15, 0));
    const std::uint16_t port = TestPort(4);
    ASSERT_NO_FATAL_FAILURE(Start(port));
    ASSERT_EQ(Game().display.padCount, 1);
    ASSERT_NO_FATAL_FAILURE(OpenOnlinePage());
    Tap(KeyDown);
    Tap(KeyEnter);
    ASSERT_EQ(State(), core::OnlineJoinPage);
    std::unique_ptr<net::LanSocket> beacon = net::LanSocket::Open(0);
    ASSERT_NE(beacon, nullptr);
    net::AnnouncementBytes bytes{};
    const std::size_t size = net::WriteAnnouncement({net::ProtocolVersion, port, "pad"}, bytes);
    ASSERT_TRUE(
        beacon->SendTo("127.0.0.1", net::DiscoveryPort, std::span<const std::uint8_t>(bytes.data(), size)));
    auto ours = [&] {
        for (std::size_t i = 0; i < Menu().lan.hosts.size(); ++i) {
            if (Menu().lan.hosts[i].port == port && Menu().lan.hosts[i].name == "pad")
                return static_cast<int>(i);
        }
        return -1;
    };
    ASSERT_TRUE(FramesUntil([&] { return ours() >= 0; }));
    ASSERT_TRUE(platform::SetVirtualAxis(pad_, kLeftStickY, -1000));
    EXPECT_TRUE(FramesUntil([&] { return Menu().joinRow == ours(); }, 60));
    ASSERT_TRUE(platform::SetVirtualAxis(pad_, kLeftStickY, 0));
    run_->Frame();
    ASSERT_TRUE(platform::SetVirtualButton(pad_, kButtonA, true));
    run_->Frame();
    ASSERT_TRUE(platform::SetVirtualButton(pad_, kButtonA, false));
    run_->Frame();
    EXPECT_EQ(Menu().note, core::OnlineNote::Connecting);
    EXPECT_NE(Menu().connecting, nullptr);
    Tap(KeyEscape);  // nobody answers on that port: given up
    EXPECT_EQ(Menu().connecting, nullptr);
    EXPECT_EQ(State(), core::OnlineJoinPage);
}

#endif

}  // namespace

namespace {

// Files written for a test, removed at its end: on Windows the per-user folder is the one of every
// process of the build's prefix. Their dates lie ahead of every real match, so they are the newest.
struct WrittenFiles {
    std::vector<std::string> paths;
    void Write(const std::string& path, const std::string& content) {
        std::ofstream file(path, std::ios::binary);
        file << content;
        paths.push_back(path);
    }
    ~WrittenFiles() {
        for (const std::string& path : paths) std::filesystem::remove(path);
    }
};

// The WATCH page: the saved matches newest first, as many as fit; a file that does not read says so and
// leaves the page as it was; a match being watched goes back to the list on Esc.
TEST_F(OnlinePages, TheWatchPageListsTheSavedMatchesAndRefusesOnesThatDoNotRead) {
    ASSERT_NO_FATAL_FAILURE(Start(TestPort(5)));
    const std::string folder = Game().folders.userFolder;
    ASSERT_FALSE(folder.empty());
    std::filesystem::create_directories(folder);
    net::MatchRecord good;
    good.seed = 77;
    good.rounds = 3;
    good.played.resize(1);
    for (auto& side : good.played[0].inputs) side.assign(600, 0);
    const std::string text = net::WriteMatchRecord(good);
    std::string otherVersion = text;
    otherVersion.replace(otherVersion.find(" match 2"), 8, " match 1");
    // Oldest first; the oldest one does not fit on the page.
    const std::pair<std::string, std::string> files[] = {
        {"2990-01-01--00-00-00", text},
        {"2990-01-02--00-00-00", ""},
        {"2990-01-03--00-00-00", text.substr(0, text.size() - 100)},  // cut off
        {"2990-01-04--00-00-00", otherVersion},
        {"2990-01-05--00-00-00", std::string(static_cast<std::size_t>(core::MaxRecordFileBytes) + 1, 'a')},
        {"2990-02-01--10-20-30", text},
    };
    WrittenFiles written;
    for (const auto& [date, content] : files) written.Write(folder + "Online " + date + ".replay", content);
    ASSERT_NO_FATAL_FAILURE(OpenOnlinePage());
    for (int key : {KeyDown, KeyDown, KeyEnter}) Tap(key);
    ASSERT_EQ(State(), core::OnlineWatchPage);
    const core::OnlineWatch& watch = Game().watch;
    std::vector<std::string> names;
    for (const core::WatchEntry& entry : watch.entries) names.push_back(entry.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"2990-02-01 10:20:30", "2990-01-05 00:00:00", "2990-01-04 00:00:00",
                                        "2990-01-03 00:00:00", "2990-01-02 00:00:00"}));
    for (int row = 1; row < core::WatchRows; ++row) {
        SCOPED_TRACE(row);
        Tap(KeyDown);
        Tap(KeyEnter);
        EXPECT_EQ(State(), core::OnlineWatchPage);
        EXPECT_FALSE(watch.playing);
        EXPECT_EQ(SpriteText(kWatchNoteSprite),
                  "This replay cannot be read: it is\ndamaged or from another version");
    }
    Tap(KeyDown);  // BACK
    Tap(KeyDown);  // and no further
    EXPECT_EQ(watch.row, core::WatchRows);
    for (int row = 0; row < core::WatchRows; ++row) Tap(KeyUp);
    Tap(KeyEnter);
    EXPECT_TRUE(watch.playing);
    EXPECT_EQ(State(), core::RoundPlaying);
    Tap(KeyEscape);
    EXPECT_EQ(State(), core::OnlineWatchPage);
    EXPECT_FALSE(watch.playing);
    EXPECT_EQ(SpriteText(kWatchNoteSprite), "");
    Tap(KeyEscape);
    EXPECT_EQ(State(), core::OnlinePage);
    EXPECT_EQ(Menu().choice, 2);
}

}  // namespace

namespace {

// The pad picks a saved match on the WATCH page with its Enter button, and the same button leaves the
// round back to the list.
TEST_F(OnlinePages, TheGamepadPicksASavedMatchAndLeavesIt) {
    constexpr int kButtonA = 0, kLeftStickY = 1;
    ASSERT_TRUE(platform::AttachVirtualGamepad(pad_, true, 6, 15, 0));
    ASSERT_NO_FATAL_FAILURE(Start(TestPort(6)));
    ASSERT_EQ(Game().display.padCount, 1);
    const std::string folder = Game().folders.userFolder;
    std::filesystem::create_directories(folder);
    net::MatchRecord record;
    record.played.resize(1);
    for (auto& side : record.played[0].inputs) side.assign(600, 0);
    WrittenFiles written;
    for (const char* date : {"2980-03-01--00-00-00", "2980-03-02--00-00-00"})
        written.Write(folder + "Online " + date + ".replay", net::WriteMatchRecord(record));
    ASSERT_NO_FATAL_FAILURE(OpenOnlinePage());
    for (int key : {KeyDown, KeyDown, KeyEnter}) Tap(key);
    ASSERT_EQ(State(), core::OnlineWatchPage);
    auto press = [this] {
        ASSERT_TRUE(platform::SetVirtualButton(pad_, kButtonA, true));
        run_->Frame();
        ASSERT_TRUE(platform::SetVirtualButton(pad_, kButtonA, false));
        run_->Frame();
    };
    ASSERT_TRUE(platform::SetVirtualAxis(pad_, kLeftStickY, 1000));
    EXPECT_TRUE(FramesUntil([&] { return Game().watch.row == 1; }, 30));
    ASSERT_TRUE(platform::SetVirtualAxis(pad_, kLeftStickY, 0));
    run_->Frame();
    press();
    EXPECT_TRUE(Game().watch.playing);
    EXPECT_EQ(State(), core::RoundPlaying);
    run_->Frames(30);
    EXPECT_EQ(State(), core::RoundPlaying);
    press();
    EXPECT_FALSE(Game().watch.playing);
    EXPECT_EQ(State(), core::OnlineWatchPage);
}

}  // namespace

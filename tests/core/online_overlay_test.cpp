// The online match's overlay on the real program: "waiting for the other player" while the other machine is
// silent, its seconds counted and gone when packets come again, and the network panel F3 shows and hides.
// The other machine is the far end of an in-process link that the test makes speak or keep silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "core/frame_loop.h"
#include "core/online_overlay.h"
#include "harness.h"
#include "net/connection.h"
#include "net/link.h"
#include "presentation/online_overlay.h"

namespace {

// The match's link is the near end of a pair the test keeps.
class NearEnd final : public net::Link {
  public:
    explicit NearEnd(net::Link& end) : end_(end) {}
    void Send(net::Channel channel, std::span<const std::uint8_t> bytes) override {
        end_.Send(channel, bytes);
    }
    bool Receive(net::Datagram& datagram) override { return end_.Receive(datagram); }
    bool Connected() const override { return end_.Connected(); }
    const net::LinkCounters& Counters() const override { return end_.Counters(); }

  private:
    net::Link& end_;
};

struct WindowCase {
    int resolution;
    int width;
};

// Named by its width in the test list.
void PrintTo(const WindowCase& window, std::ostream* out) {
    *out << window.width << " wide";
}

class OnlineOverlayTest : public ::testing::TestWithParam<WindowCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness::BuiltContentAvailable());
        folder_.InstallBuiltContent();
        folder_.WritePreferences(folder_.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = " +
                                                        std::to_string(GetParam().resolution) + "\r\n" +
                                                        ExtraPreferences());
        run_ = std::make_unique<harness::Run>(folder_);
        ASSERT_TRUE(run_->Start());
        ASSERT_EQ(Game().display.layout.ScreenWidth, GetParam().width);
        // The match set up and waiting for the other's pilot, as a joined machine is after the welcome.
        const std::int64_t now = Now();
        pair_.SetNow(now);
        core::OnlineMatch& online = Game().online;
        online.link = std::make_unique<NearEnd>(pair_.A());
        net::StartConnection(online.connection, *online.link, now);
        net::StartConnection(other_, pair_.B(), now);
        online.phase = core::OnlinePhase::Setup;
        heardAt_ = now;
    }
    virtual std::string ExtraPreferences() const { return {}; }

    core::Game& Game() { return run_->Game(); }
    platform::Video& Video() { return Game().platform.video; }
    std::int64_t Now() { return platform::Milliseconds(Game().platform.system); }

    // One frame at `ms` on the program's and the link's clocks.
    void FrameAt(std::int64_t ms) {
        Game().platform.system.scriptedMs = ms;
        pair_.SetNow(ms);
        ASSERT_TRUE(core::RunFrame(Game()));
    }
    // The other machine speaks (a ping) at `ms`, and the frame after it runs.
    void OtherSpeaksAt(std::int64_t ms) {
        pair_.SetNow(ms);
        net::PollConnection(other_, ms);
        FrameAt(ms);
        heardAt_ = ms;
    }
    bool Drawn(int sprite) {
        const auto& draws = run_->LastFrameDraws();
        return std::any_of(draws.begin(), draws.end(),
                           [sprite](const platform::DrawRecord& d) { return d.sprite == sprite; });
    }
    // Taps a key across two frames; the frame after shows what it did.
    void Tap(int key) {
        run_->Tap(key);
        ASSERT_TRUE(run_->Frame());
    }

    // The link outlives the program that holds its near end.
    net::LossyLinkPair pair_{7, {}, {}};
    net::Connection other_;
    harness::ProgramFolder folder_;
    std::unique_ptr<harness::Run> run_;
    std::int64_t heardAt_ = 0;
};

TEST_P(OnlineOverlayTest, TheWaitingMessageCountsTheSilenceAndGoesWhenPacketsCome) {
    struct Case {
        std::int64_t silenceMs;
        const char* text;  // nullptr: no message
    };
    const Case cases[] = {
        {400, nullptr},
        {999, nullptr},
        {1000, "Waiting for the other player: 1 s"},
        {1999, "Waiting for the other player: 1 s"},
        {3200, "Waiting for the other player: 3 s"},
        {9600, "Waiting for the other player: 9 s"},
    };
    const presentation::LayoutMetrics& layout = Game().display.layout;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.silenceMs) + " ms");
        FrameAt(heardAt_ + c.silenceMs);
        ASSERT_EQ(Game().online.phase, core::OnlinePhase::Setup);
        EXPECT_EQ(Drawn(presentation::WaitingSprite), c.text != nullptr);
        if (c.text == nullptr) continue;
        EXPECT_NE(platform::SpriteText(Video(), presentation::WaitingSprite).find(c.text), std::string::npos)
            << platform::SpriteText(Video(), presentation::WaitingSprite);
        // Centred on the screen, inside it.
        const platform::Rect box = presentation::WaitingRect(Video(), layout, Game().onlineOverlay);
        EXPECT_GT(box.x, 0);
        EXPECT_LT(box.x + box.width, layout.ScreenWidth);
        EXPECT_LE(std::abs(box.x + box.width / 2 - layout.ScreenWidth / 2), 1);
        EXPECT_GE(box.height, layout.ButtonHeight / 3);
        // The message comes back each time the other falls silent again.
        if (c.silenceMs == 3200) {
            OtherSpeaksAt(heardAt_ + c.silenceMs + 16);
            FrameAt(heardAt_ + 16);
            EXPECT_FALSE(Drawn(presentation::WaitingSprite));
        }
    }
}

TEST_P(OnlineOverlayTest, FThreeShowsAndHidesTheNetworkPanel) {
    const presentation::LayoutMetrics& layout = Game().display.layout;
    EXPECT_FALSE(Drawn(presentation::NetworkPanelSprite));
    Tap(core::KeyF3);
    ASSERT_TRUE(Drawn(presentation::NetworkPanelSprite));
    const std::string panel = platform::SpriteText(Video(), presentation::NetworkPanelSprite);
    for (const char* line : {"Round trip:", "Rollback: 0 frames, largest 0", "Frames ahead: 0",
                             "Packets lost: 0 per hundred", "Bytes per second:"})
        EXPECT_NE(panel.find(line), std::string::npos) << panel;
    // Away from a round's screens, in the bottom-left corner: clear of the buttons in the middle.
    const platform::Rect box = presentation::NetworkPanelRect(Video(), layout, Game().onlineOverlay, false);
    const auto& draws = run_->LastFrameDraws();
    const auto drawn = std::find_if(draws.begin(), draws.end(), [](const platform::DrawRecord& d) {
        return d.sprite == presentation::NetworkPanelSprite;
    });
    ASSERT_NE(drawn, draws.end());
    EXPECT_EQ(drawn->x, box.x);
    EXPECT_EQ(drawn->y, box.y);
    EXPECT_LT(box.x + box.width, layout.ScreenWidth / 2);
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.x + box.width, layout.ScreenWidth);
    EXPECT_LE(box.y + box.height, layout.ScreenHeight);
    EXPECT_GT(box.y, layout.ScreenHeight / 2);  // below the middle, where the message goes
    Tap(core::KeyF3);
    EXPECT_FALSE(Drawn(presentation::NetworkPanelSprite));
}

INSTANTIATE_TEST_SUITE_P(Windows, OnlineOverlayTest,
                         ::testing::Values(WindowCase{0, 1024}, WindowCase{4, 1920}, WindowCase{9, 3840}),
                         [](const ::testing::TestParamInfo<WindowCase>& param) {
                             return std::to_string(param.param.width);
                         });

// A plane that flies with F3 keeps it: the key does not also show the panel.
class OnlineOverlayBoundKeyTest : public OnlineOverlayTest {
  protected:
    std::string ExtraPreferences() const override { return "KeyFireLeft = 61\r\n"; }
};

TEST_P(OnlineOverlayBoundKeyTest, FThreeAsAPlanesKeyLeavesThePanelHidden) {
    ASSERT_EQ(Game().preferences.keys[0][2], core::KeyF3);
    Tap(core::KeyF3);
    EXPECT_FALSE(Drawn(presentation::NetworkPanelSprite));
}

INSTANTIATE_TEST_SUITE_P(Window, OnlineOverlayBoundKeyTest, ::testing::Values(WindowCase{0, 1024}),
                         [](const ::testing::TestParamInfo<WindowCase>& param) {
                             return std::to_string(param.param.width);
                         });

// The other machine does not stop for a window that lost the focus: an online match keeps answering it.
class OnlineUnfocusedTest : public OnlineOverlayTest {};

TEST_P(OnlineUnfocusedTest, AWindowWithoutTheFocusKeepsTheMatchGoing) {
    const std::int64_t start = heardAt_;
    platform::InjectWindowEvent(Video(), platform::WindowEvent::Deactivated);
    FrameAt(start + 16);
    ASSERT_FALSE(platform::IsScreenActive(Video()));
    OtherSpeaksAt(start + 500);
    for (std::int64_t ms = start + 516; ms <= start + 1500; ms += 16) FrameAt(ms);
    net::PollConnection(other_, start + 1500);
    EXPECT_GE(other_.lastHeardMs, start + 1000) << "the unfocused machine fell silent";
    EXPECT_EQ(Game().online.phase, core::OnlinePhase::Setup);
}

INSTANTIATE_TEST_SUITE_P(Window, OnlineUnfocusedTest, ::testing::Values(WindowCase{0, 1024}),
                         [](const ::testing::TestParamInfo<WindowCase>& param) {
                             return std::to_string(param.param.width);
                         });

}  // namespace

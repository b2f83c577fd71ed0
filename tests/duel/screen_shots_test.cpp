// Pictures of the round's effects and the screens' additions at three window sizes, for a person to look
// at. Runs only when SKIRMORA_SHOTS names a folder (under Xvfb with SDL_VIDEODRIVER=x11 it shows the
// real window's renderer); otherwise it is skipped.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/frame_loop.h"
#include "core/navigation.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "duel/debriefing.h"
#include "duel/round.h"
#include "duel/round_world.h"
#include "duel/screen_extras.h"
#include "harness.h"
#include "platform/input.h"
#include "platform/png_codec.h"
#include "simulation/arena.h"

namespace {

class Shots {
  public:
    Shots(int resolution, const std::string& folder) : folder_(folder) {
        files_.InstallBuiltContent();
        files_.WritePreferences(files_.Program(), "Language = " + Language() +
                                                      "\r\nGameScreen = 1\r\nResolution = " +
                                                      std::to_string(resolution) + "\r\n");
        run_ = std::make_unique<harness::Run>(files_);
        started_ = run_->Start();
        size_ = std::to_string(Game().display.layout.ScreenWidth);
    }
    static std::string Language() {
        const char* language = std::getenv("SKIRMORA_SHOTS_LANGUAGE");
        return language ? language : "en_GB";
    }
    bool Started() const { return started_; }
    core::Game& Game() { return run_->Game(); }
    harness::Run& Run() { return *run_; }

    void Save(const std::string& name) {
        platform::Picture picture;
        const auto& layout = Game().display.layout;
        picture.width = layout.ScreenWidth;
        picture.height = layout.ScreenHeight;
        ASSERT_TRUE(platform::ReadFramePixels(Game().platform.video, picture.pixels));
        for (std::uint32_t& pixel : picture.pixels) pixel |= 0xFF000000u;
        const std::vector<std::uint8_t> png = platform::EncodePng(picture);
        std::ofstream out(folder_ + "/" + name + "_" + Language() + "_" + size_ + ".png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

  private:
    std::string folder_;
    harness::ProgramFolder files_;
    std::unique_ptr<harness::Run> run_;
    bool started_ = false;
    std::string size_;
};

// The pause of a round whose right pilot's pad was unplugged, then plugged back.
TEST(ScreenShots, OfThePadLostMessage) {
    const char* folder = std::getenv("SKIRMORA_SHOTS");
    if (folder == nullptr || !harness::BuiltContentAvailable()) GTEST_SKIP() << "SKIRMORA_SHOTS not set";
    for (const int resolution : {0, 4}) {
        std::array<platform::VirtualGamepad, 2> pads{};
        for (platform::VirtualGamepad& pad : pads)
            ASSERT_TRUE(platform::AttachVirtualGamepad(pad, true, 6, 15, 0));
        {
            Shots shots(resolution, folder);
            ASSERT_TRUE(shots.Started());
            core::Game& game = shots.Game();
            game.round.roundDuration = 60000;
            game.round.roundNumber = 2;
            game.loop.screenState = core::BriefingScreen;
            core::StartRound(game);
            shots.Run().Frames(30);
            platform::DetachVirtualGamepad(pads[1]);
            shots.Run().Frames(2);
            shots.Save("pad_lost");
            ASSERT_TRUE(platform::AttachVirtualGamepad(pads[1], true, 6, 15, 0));
            shots.Run().Frames(2);
            shots.Save("pad_back");
        }
        for (platform::VirtualGamepad& pad : pads) platform::DetachVirtualGamepad(pad);
    }
}

TEST(ScreenShots, OfTheAdditions) {
    const char* folder = std::getenv("SKIRMORA_SHOTS");
    if (folder == nullptr || !harness::BuiltContentAvailable()) GTEST_SKIP() << "SKIRMORA_SHOTS not set";
    for (const int resolution : {0, 4, 9}) {
        Shots shots(resolution, folder);
        ASSERT_TRUE(shots.Started());
        core::Game& game = shots.Game();
        const auto& l = game.display.layout;

        // Pilot screens.
        shots.Run().Frames(2);
        game.loop.screenState = core::MainMenu;
        shots.Run().Tap(core::KeyEnter);
        shots.Run().Frame();
        shots.Save("pilots_left");
        shots.Run().Tap(core::KeyEnter);
        shots.Run().Frame();
        shots.Save("pilots_right");
        game.display.padCount = 2;  // as if two pads were found: the hint names their buttons
        shots.Run().Frame();
        shots.Save("pilots_right_pads");
        game.display.padCount = 0;
        game.loop.screenState = core::HelpScreen;
        shots.Run().Frame();
        shots.Save("help");

        // A round of arena 7 on the same plane: a shot about to hit the right plane, one about to break
        // a worn block and one about to meet the enemy craft, in the last two seconds.
        game.sim.world.left.pilot = 3;
        game.sim.world.right.pilot = 3;
        game.round.roundDuration = 2500;
        game.round.roundNumber = 7;
        game.loop.screenState = core::BriefingScreen;
        core::StartRound(game);
        auto& left = game.sim.world.left;
        auto& right = game.sim.world.right;
        left.y = right.y = l.PlayfieldTop + l.ArenaUnit * 3;
        const int bulletHeight = l.BulletHeight;
        left.bullets.push_back({right.x - l.ArenaUnit / 8, right.y + l.ArenaUnit / 2 - bulletHeight / 2});
        duel::BlockCell& cell = game.sim.world.blocks[15][4];
        cell.hitPoints = 1;
        right.bullets.push_back({cell.x + l.ArenaUnit / 2 + 2, cell.y + l.ArenaUnit / 4});
        const auto& craft = game.sim.world.enemyCraft.front();
        left.bullets.push_back({craft.x - l.ArenaUnit / 4, craft.y + l.ArenaUnit / 2});
        for (int frame = 0; frame < 3; ++frame) shots.Run().Frame();
        // Fire again for the shot: the effects of these hits at their fourth frame.
        left.bullets.push_back({right.x - l.ArenaUnit / 8, right.y + l.ArenaUnit / 2 - bulletHeight / 2});
        duel::BlockCell& next = game.sim.world.blocks[14][5];
        next.hitPoints = 1;
        right.bullets.push_back({next.x + l.ArenaUnit / 2 + 2, next.y + l.ArenaUnit / 4});
        left.bullets.push_back({craft.x - l.ArenaUnit / 4, craft.y + l.ArenaUnit / 2});
        for (int frame = 0; frame < 4; ++frame) shots.Run().Frame();
        shots.Save("round_effects");

        // Both sides firing: each side's shots in its own colour.
        game.round.roundDuration = 60000;
        game.round.roundNumber = 4;
        game.loop.screenState = core::BriefingScreen;
        core::StartRound(game);
        left.y = l.PlayfieldTop + l.ArenaUnit * 2;
        right.y = l.PlayfieldTop + l.ArenaUnit * 4;
        platform::SetScriptedKey(game.platform.input, core::KeyC, true);
        platform::SetScriptedKey(game.platform.input, 157, true);  // right Ctrl
        for (int frame = 0; frame < 40; ++frame) shots.Run().Frame();
        platform::SetScriptedKey(game.platform.input, core::KeyC, false);
        platform::SetScriptedKey(game.platform.input, 157, false);
        shots.Save("round_bullets");

        // Debriefings of a round without hits and of a drawn round with hits.
        for (const int hits : {0, 3}) {
            game.loop.screenState = core::BriefingScreen;
            game.round.roundDuration = 60000;
            core::StartRound(game);
            left.roundHits = hits;
            right.roundHits = hits;
            core::EndRound(game, simulation::EndRound(game.sim));
            shots.Run().Frame();
            shots.Save(hits == 0 ? "debrief_nohits" : "debrief_draw");
        }

        // The match result: a winner with MENU, then REMATCH chosen; then a draw.
        left.roundsWon = 2;
        right.roundsWon = 1;
        duel::ShowMatchResult(game.display.layout, game.round, game.sim.world);
        duel::BuildWinnerBanner(game.platform.video, game.localisation, l, game.sim.world);
        game.loop.screenState = core::MatchOverScreen;
        shots.Run().Frame();
        shots.Save("match_winner");
        shots.Run().Frames(core::ScreenLockoutFrames);  // the result takes presses from then on
        shots.Run().Tap(core::KeyRight);
        shots.Run().Frame();
        shots.Save("match_rematch");
        right.roundsWon = 2;
        duel::ShowMatchResult(game.display.layout, game.round, game.sim.world);
        duel::BuildWinnerBanner(game.platform.video, game.localisation, l, game.sim.world);
        game.loop.screenState = core::MatchOverScreen;
        shots.Run().Frame();
        shots.Save("match_draw");
    }
}

}  // namespace

// Every screen drawn from sprites scaled once to their drawn size looks as it does when the renderer
// filters every zoomed sprite in every frame: the same pixels, at 1024 x 576, 1920 x 1080 and 3840 x 2160.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/frame_loop.h"
#include "core/navigation.h"
#include "core/round_flow.h"
#include "core/screen_state.h"
#include "duel/round.h"
#include "harness.h"

namespace {

// The largest difference of one colour channel between two frames, and how many pixels differ at all.
struct FrameDifference {
    int largest = 0;
    std::size_t pixels = 0;
};

FrameDifference Compare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    FrameDifference difference;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++difference.pixels;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int delta =
                std::abs(static_cast<int>((a[i] >> shift) & 255) - static_cast<int>((b[i] >> shift) & 255));
            difference.largest = std::max(difference.largest, delta);
        }
    }
    return difference;
}

// Puts the game into `state`, as far as the screen needs: a round of arena 9 (asteroids and enemy craft)
// for the states from the round on. `played` frames of the round, both pilots firing, come first, so the
// planes show other frames of their sheets and bullets fly.
struct Step {
    int state;
    int played;
};
constexpr Step kSteps[] = {
    {core::StudioSplash, 0},     {core::TitleSplash, 0},      {core::MainMenu, 0},
    {core::PilotSelectLeft, 0},  {core::PilotSelectRight, 0}, {core::MatchTimeSelect, 0},
    {core::RoundCountSelect, 0}, {core::CreditsScreen, 0},    {core::SettingsScreen, 0},
    {core::HelpScreen, 0},       {core::QuitConfirm, 0},      {core::BriefingScreen, 0},
    {core::RoundPlaying, 0},     {core::RoundPlaying, 20},    {core::RoundPaused, 0},
    {core::RoundQuitConfirm, 0}, {core::DebriefingScreen, 0}, {core::DebriefingQuitConfirm, 0},
    {core::MatchOverScreen, 0},
};

void Enter(harness::Run& run, const Step& step) {
    core::Game& game = run.Game();
    if (step.state == core::RoundPlaying && step.played == 0) {
        game.round.roundNumber = 9;
        core::StartRound(game);
    }
    if (step.played > 0) {
        run.Hold(46, true);   // C
        run.Hold(157, true);  // right Ctrl
        run.Frames(step.played);
        run.Hold(46, false);
        run.Hold(157, false);
    }
    if (step.state == core::RoundPaused) core::PauseRound(game);
    if (step.state == core::DebriefingScreen) core::EndRound(game, simulation::EndRound(game.sim));
    game.loop.screenState = step.state;
}

class ScreenPixels : public ::testing::TestWithParam<int> {};

TEST_P(ScreenPixels, EveryScreenAsTheRendererFilteredIt) {
    ASSERT_TRUE(harness::BuiltContentAvailable());
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = " +
                                                  std::to_string(GetParam()) + "\r\nMusic = 0\r\n");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start());
    core::Game& game = run.Game();
    platform::Video& video = game.platform.video;
    platform::RecordFrames(video, false);
    std::vector<std::uint32_t> reference, scaled;
    for (const Step& step : kSteps) {
        Enter(run, step);
        ASSERT_EQ(game.loop.screenState, step.state);
        platform::UseScaledViews(video, false);
        core::DrawScreenState(game);
        ASSERT_TRUE(platform::ReadFramePixels(video, reference));
        platform::PresentFrame(video);
        platform::UseScaledViews(video, true);
        core::DrawScreenState(game);
        ASSERT_TRUE(platform::ReadFramePixels(video, scaled));
        platform::PresentFrame(video);
        const FrameDifference difference = Compare(reference, scaled);
        // Within the filter's rounding: at most one level of a channel apart.
        EXPECT_LE(difference.largest, 1)
            << "state " << step.state << ", " << difference.pixels << " pixels differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenPixels, ::testing::Values(0, 4, 9));

// The pause's shade is stretched over the screen a band of rows at a time: the frame that opens the pause,
// and one that redraws only the moved highlight, have exactly the pixels of the frame drawn whole with the
// shade's screen-sized view (the reference drawing), at 3840 x 2160 and 1366 x 768.
class PausePixels : public ::testing::TestWithParam<int> {};

TEST_P(PausePixels, ShadeInBandsAsFromItsView) {
    ASSERT_TRUE(harness::BuiltContentAvailable());
    harness::ProgramFolder folder;
    folder.InstallBuiltContent();
    folder.WritePreferences(folder.Program(), "Language = en_GB\r\nGameScreen = 1\r\nResolution = " +
                                                  std::to_string(GetParam()) + "\r\nMusic = 0\r\n");
    harness::Run run(folder);
    ASSERT_TRUE(run.Start());
    core::Game& game = run.Game();
    platform::Video& video = game.platform.video;
    platform::RecordFrames(video, true, true);
    Enter(run, Step{core::RoundPlaying, 0});
    Enter(run, Step{core::RoundPlaying, 20});
    // The frame drawn last presented as the game presents it, then the same screen drawn whole as reference.
    auto compare = [&](const char* what) {
        const int bands = platform::StretchBandsDrawn(video);
        platform::PresentFrame(video);
        EXPECT_GT(platform::StretchBandsDrawn(video), bands) << what << ": no bands drawn";
        const std::vector<std::uint32_t> drawn = platform::PresentedPixels(video);
        platform::UseReferenceDrawing(video, true);
        std::vector<std::uint32_t> reference;
        core::DrawScreenState(game);
        ASSERT_TRUE(platform::ReadFramePixels(video, reference));
        platform::PresentFrame(video);
        platform::UseReferenceDrawing(video, false);
        const FrameDifference difference = Compare(drawn, reference);
        EXPECT_EQ(difference.pixels, 0u) << what << ": largest difference " << difference.largest;
    };
    core::PauseRound(game);
    run.Frame();
    compare("the pause opened");
    run.Tap(core::KeyDown);  // QUIT highlighted by the release
    run.Frame();
    const int redrawnInPart = platform::FramesRedrawnInPart(video);
    compare("the highlight moved");
    EXPECT_EQ(platform::FramesRedrawnInPart(video), redrawnInPart + 1) << "the highlight's frame drawn whole";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PausePixels, ::testing::Values(9, 2));

}  // namespace

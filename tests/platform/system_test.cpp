// Tests of the system platform: date formats, the scripted clock and random source, parameters, machine
// facts.
#include <gtest/gtest.h>

#include <map>

#include "platform/system.h"

namespace platform {
namespace {

// Checks the system functions for dates, clock, random numbers, parameters, machine facts and
// message boxes. Tests that need state build their own System and pass it to each call, so a
// script or seed is set there first and its results are then compared exactly. Values from the
// real machine differ from run to run and are only held to ranges or to each other.
TEST(FormatDate, EveryFieldWithLeadingZeros) {
    const DateTime date{2025, 3, 5, 4, 7, 9};
    const DateTime late{1999, 12, 31, 23, 59, 58};
    // A field is replaced wherever its full mask appears and all else is copied: in "%%mm" the
    // first percent sign stays and "%mm" becomes 03, while "%hhh" gives 04 and a leftover h.
    const struct {
        const char* mask;
        DateTime date;
        const char* text;
    } cases[] = {
        {"%yyyy-%mm-%dd--%hh-%ii-%ss", date, "2025-03-05--04-07-09"},  // the run log's name
        {"%dd-%mm-%yyyy %hh-%ii-%ss", date, "05-03-2025 04-07-09"},    // the screenshot's name
        {"%yyyy-%mm-%dd--%hh-%ii-%ss", late, "1999-12-31--23-59-58"},
        {"%yy/%mm", late, "99/12"},
        {"Log %yyyy%%mm.log", date, "Log 2025%03.log"},
        {"%y %m %hhh %", date, "%y %m 04h %"},
        {"", date, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDate(c.mask, c.date), c.text) << c.mask;
}

TEST(FormatDate, LocalDateTimeIsPlausibleOrScripted) {
    System system;
    DateTime now = LocalDateTime(system);
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
    // A second of 60 is let through because the C library's time fields allow for a leap second.
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23 && now.minute <= 59 && now.second <= 60);
    UseScriptedDate(system, {2025, 5, 31, 14, 3, 59});
    EXPECT_EQ(FormatDate("Log %yyyy-%mm-%dd--%hh-%ii-%ss.log", LocalDateTime(system)),
              "Log 2025-05-31--14-03-59.log");
}

TEST(Clock, ScriptedClockAdvancesOnlyWhenTold) {
    System system;
    std::int64_t before = Milliseconds(system);
    Wait(system, 20);
    EXPECT_GE(Milliseconds(system) - before, 20);  // the real clock moved on by the wait at least

    UseScriptedClock(system, 5000);
    // Read twice to show that reading alone does not move the scripted clock.
    EXPECT_EQ(Milliseconds(system), 5000);
    EXPECT_EQ(Milliseconds(system), 5000);
    AdvanceScriptedClock(system, 16);
    EXPECT_EQ(Milliseconds(system), 5016);
    Wait(system, 100);  // a scripted wait moves the clock instead of sleeping
    EXPECT_EQ(Milliseconds(system), 5116);
    // A negative wait is ignored; added as it stands, it would turn the clock back to 5113.
    Wait(system, -3);
    EXPECT_EQ(Milliseconds(system), 5116);
}

TEST(Random, UniformOverTheClosedRangeAndRepeatableBySeed) {
    System system;
    SeedRandom(system, 42);
    std::map<int, int> counts;
    // 7000 draws over the seven values 0 to 6 should give about 1000 each, and the fixed seed
    // keeps the counts the same on each run.
    for (int i = 0; i < 7000; ++i) ++counts[RandomInt(system, 6)];
    ASSERT_EQ(counts.size(), 7u);  // 0 and 6 included, nothing outside
    EXPECT_EQ(counts.begin()->first, 0);
    EXPECT_EQ(counts.rbegin()->first, 6);
    for (auto [value, count] : counts) EXPECT_NEAR(count, 1000, 150) << value;
    // An upper bound of zero or less gives 0.
    EXPECT_EQ(RandomInt(system, 0), 0);
    EXPECT_EQ(RandomInt(system, -4), 0);

    std::vector<int> first, second;
    SeedRandom(system, 7);
    for (int i = 0; i < 20; ++i) first.push_back(RandomInt(system, 1000));
    SeedRandom(system, 7);
    for (int i = 0; i < 20; ++i) second.push_back(RandomInt(system, 1000));
    EXPECT_EQ(first, second);
}

TEST(Random, ScriptedValuesInTurnWithinRange) {
    System system;
    // Out-of-range values wrap round the 11 values of 0..10 instead of being clamped: 12 - 11 = 1
    // and -1 + 11 = 10, where clamping would give 10 and 0.
    UseScriptedRandom(system, {3, 0, 12, -1});
    EXPECT_EQ(RandomInt(system, 10), 3);
    EXPECT_EQ(RandomInt(system, 10), 0);
    EXPECT_EQ(RandomInt(system, 10), 1);   // 12 brought into 0..10
    EXPECT_EQ(RandomInt(system, 10), 10);  // -1 likewise
    EXPECT_EQ(RandomInt(system, 10), 3);   // and round again
    SeedRandom(system, 1);                 // back to the generator
    EXPECT_LE(RandomInt(system, 2), 2);
}

TEST(ProgramParameters, WithoutTheProgramsName) {
    System system;
    const char* argv[] = {"/games/skirmora", "/LOG", "extra"};
    InitSystem(system, 3, argv);
    EXPECT_EQ(CountProgramParameters(system), 2);
    EXPECT_EQ(ProgramParameter(system, 0), "/LOG");
    EXPECT_EQ(ProgramParameter(system, 1), "extra");
    EXPECT_EQ(ProgramParameter(system, 2), "");
    // A second call replaces the earlier parameters, and the count passed in decides, not the
    // array, which still holds three entries.
    InitSystem(system, 1, argv);
    EXPECT_EQ(CountProgramParameters(system), 0);
}

TEST(MachineFacts, LocaleNamesAndTheMachine) {
    const std::pair<const char*, const char*> locales[] = {
        {"en_GB.UTF-8", "en_GB"},
        {"de_DE@euro", "de_DE"},
        {"fr_FR.ISO-8859-1@euro", "fr_FR"},
        {"en", "en"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
    };
    for (auto [posix, name] : locales) EXPECT_EQ(LocaleNameOf(posix), name) << posix;

    EXPECT_GE(ProcessorCount(), 1);
    EXPECT_GE(AvailableProcessorCount(), 1);
    EXPECT_LE(AvailableProcessorCount(), ProcessorCount());
    EXPECT_GT(TotalPhysicalMemory(), 0u);
    EXPECT_LE(FreePhysicalMemory(), TotalPhysicalMemory());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with "Linux ".
    EXPECT_EQ(OperatingSystemVersion().rfind("Linux ", 0), 0u);
    std::string cpu = ProcessorName();
    // The name may be empty, and front() must not be called on an empty string.
    if (!cpu.empty()) {
        EXPECT_NE(cpu.front(), ' ');
    }
}

TEST(MessageBox, RecordedForTestsOrWrittenToStandardErrorWithoutADisplay) {
    System system;
    system.recordMessageBoxes = true;
    ShowMessageBox(system, "Skirmora::Error", "Cannot open the screen");
    // Stops the test here if nothing was recorded, since the next lines index the first entry.
    ASSERT_EQ(system.messageBoxes.size(), 1u);
    EXPECT_EQ(system.messageBoxes[0].title, "Skirmora::Error");
    EXPECT_EQ(system.messageBoxes[0].text, "Cannot open the screen");

    system.recordMessageBoxes = false;
    testing::internal::CaptureStderr();
    ShowMessageBox(system, "Skirmora::", "");  // the dummy video driver has no screen
    // Title and text each end with a line break, so the empty text still adds a blank line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Skirmora::\n\n");
}

}  // namespace
}  // namespace platform

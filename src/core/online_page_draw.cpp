// The ONLINE pages' labels and pictures: each page on the settings panel with its title plate, its lines
// of text and its buttons, and the main menu's ONLINE button beside the menu's panel.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "archive/data_pack.h"
#include "core/game.h"
#include "core/online_menu.h"
#include "core/online_watch.h"
#include "core/screen_state.h"
#include "presentation/catalogue.h"
#include "presentation/labels.h"
#include "settings/controls_screen.h"

namespace core {

namespace {

using presentation::LayoutMetrics;

constexpr presentation::FontId kLineFont = 4;
constexpr platform::Colour kWhite{255, 255, 255, 255};
constexpr platform::Colour kGreen{96, 168, 62, 255};
constexpr platform::Colour kGrey{176, 184, 196, 255};
constexpr platform::Colour kAmber{240, 196, 80, 255};
constexpr int kRedButton = 60;
constexpr int kGreenButton = 59;
constexpr int kPlateBase = 75;
constexpr int kPanelSprite = 90;

// Sprites, normal then highlighted where there are two.
constexpr int kOnlinePlate = 2402;
constexpr int kHostPlate = 2403;
constexpr int kJoinPlate = 2404;
// A button takes two numbers, here 2405 normal and 2406 highlighted, so the next one starts two
// further on. The drawing code adds 1 for the highlighted picture.
constexpr int kHostButton = 2405;
constexpr int kJoinButton = 2407;
constexpr int kBackButton = 2409;
constexpr int kIntroLine = 2411;
constexpr int kNoteLine = 2412;
constexpr int kButtonBacking = 2413;  // the ONLINE button's own small panel
constexpr std::string_view kMenuPanelPicture = "menu_back.png";
constexpr int kAddressesCaption = 2420;
// The three lines take 2421 to 2423, so more address lines would soon run into kPortLine at 2425.
constexpr int kFirstAddressLine = 2421;  // + line, up to kAddressLines
constexpr int kAddressLines = 3;
constexpr int kPortLine = 2425;
constexpr int kRouterLine = 2426;
constexpr int kStatusLine = 2427;
constexpr int kMatchLine = 2428;
constexpr int kFoundCaption = 2430;
// Row 0 has 2431 and 2432, row 3 has 2437 and 2438. A fifth host row would take 2439 and 2440, and
// 2440 is already the address field's.
constexpr int kFirstHostLine = 2431;  // + 2 × row
constexpr int kFieldLine = 2440;
constexpr int kFieldHint = 2442;
constexpr int kWatchPlate = 2443;
constexpr int kWatchButton = 2444;  // and 2445
constexpr int kWatchCaption = 2446;
constexpr int kWatchNote = 2447;
// The range freed with the pages ends at 2459, which leaves room for five rows: row 4 takes 2458
// and 2459.
constexpr int kFirstWatchLine = 2450;  // + 2 × row, normal then highlighted
// The pages' own pictures, made while a page is shown: 2402-2412 and 2420-2459 (the backing stays).
constexpr std::array<std::array<int, 2>, 2> kPageSpriteRanges{{{2402, 2412}, {2420, 2459}}};

std::string Text(const Game& game, std::string_view key) {
    return localisation::LookupText(game.localisation, key);
}

// Where the pages' parts stand: the settings panel, lines of half a button's height, the foot button as
// on the other panels.
struct PageGeometry {
    std::int32_t lineHeight;
    std::int32_t lineWidth;
    std::int32_t firstLineY;
    std::int32_t lineStep;
    std::int32_t footY;
    std::int32_t centreX;
    std::int32_t LineY(int line) const { return firstLineY + line * lineStep; }
};

// Everything is derived from the button's height and gap, so the pages scale with the layout. With
// a height of 40 and a gap of 6, a line is 20 high and 280 wide, lines follow each other every 26,
// and the foot button stands 308 below the panel's top.
PageGeometry Geometry(const LayoutMetrics& l) {
    const std::int32_t BH = l.ButtonHeight;
    const std::int32_t G = l.ButtonGap;
    return PageGeometry{BH / 2,
                        BH * 7,
                        l.SettingsPlate.y + BH,
                        BH / 2 + G,
                        l.SettingsPanel.y + BH * 9 - BH - (G + G),
                        l.ScreenWidth / 2};
}

// A text too wide for one line, broken at the space nearest its middle.
std::vector<std::string> BrokenInTwo(const std::string& text) {
    // The middle is counted in bytes. For "ab cdef gh" it is 5, the spaces at 2 and 7 lie 3 and 2
    // away from it, and the text breaks into "ab cdef" and "gh".
    const std::size_t middle = text.size() / 2;
    std::size_t best = std::string::npos;
    for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
        // The positions are unsigned, so the smaller is always taken from the larger; a plain
        // difference would wrap round. At equal distance the earlier space stays.
        if (best == std::string::npos ||
            (at > middle ? at - middle : middle - at) < (best > middle ? best - middle : middle - best))
            best = at;
    }
    // Without a space there is nowhere to break, and the caller gets the text back as a single
    // line.
    if (best == std::string::npos) return {text};
    return {text.substr(0, best), text.substr(best + 1)};
}

// A text in a box a line's width wide, transparent around it and centred: on two lines when it is too
// wide for one, and drawn smaller, whole, when it is still too wide.
void MakeLine(Game& game, int sprite, const std::string& text, platform::Colour colour) {
    platform::Video& video = game.platform.video;
    const PageGeometry g = Geometry(game.display.layout);
    // The old picture goes first, because the new one may have another size. If creating it fails,
    // the number is left without a picture.
    platform::FreeSprite(video, sprite);
    std::vector<std::string> lines = {text};
    if (platform::MeasureText(video, kLineFont, text).width > g.lineWidth) lines = BrokenInTwo(text);
    // The box starts at the line's width and grows to the widest piece, so no text is cut off
    // while it is drawn. An empty text still gets a full transparent box, which lets pages draw
    // their lines without asking whether they hold anything.
    std::int32_t width = g.lineWidth;
    for (const std::string& line : lines)
        width = std::max(width, platform::MeasureText(video, kLineFont, line).width);
    const auto height = static_cast<std::int32_t>(g.lineHeight * static_cast<std::int32_t>(lines.size()));
    if (!platform::CreateSprite(video, sprite, width, height, true)) return;
    platform::TextStyle style;
    style.colour = colour;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each piece is centred by its own measured size within its own strip: in a box 280 wide,
        // a piece 100 wide starts at 90.
        const platform::Size box = platform::MeasureText(video, kLineFont, lines[i]);
        platform::DrawTextIntoSprite(
            video, sprite, kLineFont, width / 2 - box.width / 2,
            g.lineHeight * static_cast<std::int32_t>(i) + g.lineHeight / 2 - box.height / 2, lines[i], style);
    }
    // Shrinks the picture to the line's width and keeps its proportions: 350 by 40 in a line of
    // 280 becomes 280 by 32. Multiplying before dividing matters, since the integer quotient of
    // the two widths would be 0.
    if (width > g.lineWidth) platform::ZoomSprite(video, sprite, g.lineWidth, height * g.lineWidth / width);
}

// Makes both states of a button at once, red at the given number and green at the next, so a
// change of choice needs no new picture.
void MakeButton(Game& game, int sprite, std::string_view key) {
    const LayoutMetrics& l = game.display.layout;
    for (int lit = 0; lit < 2; ++lit) {
        presentation::MakeLabelSprite(game.platform.video, sprite + lit, lit == 1 ? kGreenButton : kRedButton,
                                      presentation::ButtonFont, Text(game, key),
                                      {l.ButtonWidth, l.ButtonHeight});
    }
}

std::string NoteText(const Game& game) {
    const OnlineMenu& menu = game.onlineMenu;
    struct NoteKey {
        OnlineNote note;
        std::string_view key;
    };
    constexpr NoteKey kKeys[] = {
        {OnlineNote::Connecting, "tOnlineCONNECTING"},
        {OnlineNote::NoAnswer, "tOnlineNOANSWER"},
        {OnlineNote::BadAddress, "tOnlineBADADDRESS"},
        {OnlineNote::NoNetwork, "tOnlineNONETWORK"},
        {OnlineNote::CannotListen, "tOnlineCANNOTLISTEN"},
        {OnlineNote::Refused, "tOnlineREFUSED"},
        {OnlineNote::Busy, "tOnlineBUSY"},
        {OnlineNote::OtherQuit, "tOnlineOTHERQUIT"},
        {OnlineNote::Silent, "tOnlineSILENT"},
        {OnlineNote::Lost, "tOnlineLOST"},
        {OnlineNote::Desync, "tOnlineDESYNC"},
    };
    // OnlineNote::None has no entry in the table, so it falls through to the empty text and the
    // note line turns blank. The note's value is handed over for every note; it shows only where
    // the text has a place for it.
    for (const NoteKey& entry : kKeys) {
        if (entry.note == menu.note) return settings::FillNote(Text(game, entry.key), menu.noteValue, {});
    }
    return {};
}

// The host page's lines: the addresses, the match it offers, the port, the waiting.
void BuildHostLines(Game& game) {
    // The addresses are asked for afresh at each build, so a rebuild of the labels also picks up a
    // change in this machine's network.
    const std::vector<net::LocalAddress> addresses = net::LocalAddresses();
    const std::string port = std::to_string(game.preferences.onlinePort);
    MakeLine(game, kAddressesCaption, Text(game, addresses.empty() ? "tOnlineNOADDRESS" : "tOnlineADDRESSES"),
             kWhite);
    // All the lines are made, blank ones past the last address, because the host page draws all of
    // them without looking at the list. Addresses beyond the third are not shown.
    for (int line = 0; line < kAddressLines; ++line) {
        const auto index = static_cast<std::size_t>(line);
        MakeLine(game, kFirstAddressLine + line,
                 index < addresses.size() ? addresses[index].address + " : " + port : "", kGreen);
    }
    const OnlineMenu& menu = game.onlineMenu;
    MakeLine(game, kMatchLine,
             settings::FillNote(Text(game, "tOnlineMATCH"), std::to_string(menu.hostRounds),
                                std::to_string(menu.hostMinutes)),
             kAmber);
    MakeLine(game, kPortLine, settings::FillNote(Text(game, "tOnlinePORT"), port, {}), kWhite);
    MakeLine(game, kRouterLine, settings::FillNote(Text(game, "tOnlineROUTER"), port, {}), kGrey);
    MakeLine(game, kStatusLine,
             Text(game, game.onlineMenu.hostStarting ? "tOnlineSTARTING" : "tOnlineWAITING"), kAmber);
}

void BuildJoinLines(Game& game) {
    const OnlineMenu& menu = game.onlineMenu;
    // With discovery switched off the caption is blank, rather than claiming that a search is
    // going on.
    const bool looking = game.preferences.lanDiscovery == 1;
    MakeLine(game, kFoundCaption,
             looking ? Text(game, menu.lan.hosts.empty() ? "tOnlineSEARCHING" : "tOnlineFOUND") : "", kWhite);
    // Rows without a host are made blank too, which replaces the text of a host that has dropped
    // off the list.
    for (int row = 0; row < OnlineHostRows; ++row) {
        const auto index = static_cast<std::size_t>(row);
        std::string text;
        if (index < menu.lan.hosts.size()) {
            const net::LanHost& host = menu.lan.hosts[index];
            text = host.address + " : " + std::to_string(host.port) +
                   (host.name.empty() ? "" : "   " + host.name);
        }
        // Each row exists in white and in green, so moving the choice only selects the other
        // picture. A change in the hosts or in the typed text needs the labels made again.
        MakeLine(game, kFirstHostLine + 2 * row, text, kWhite);
        MakeLine(game, kFirstHostLine + 2 * row + 1, text, kGreen);
    }
    // The underscore marks the end of what has been typed, and keeps the field visible while it is
    // still empty.
    const std::string field = Text(game, "tOnlineADDRESS") + "  " + menu.typed + "_";
    MakeLine(game, kFieldLine, field, kWhite);
    MakeLine(game, kFieldLine + 1, field, kGreen);
    MakeLine(
        game, kFieldHint,
        settings::FillNote(Text(game, "tOnlineTYPEHINT"), std::to_string(game.preferences.onlinePort), {}),
        kGrey);
}

void Draw(Game& game, int sprite, std::int32_t x, std::int32_t y) {
    platform::DrawSpriteTransparent(game.platform.video, sprite, x, y);
}

// A text centred on the page from line `line` on (a text on two lines takes the next one as well).
void DrawLine(Game& game, int sprite, int line) {
    platform::Video& video = game.platform.video;
    const PageGeometry g = Geometry(game.display.layout);
    const std::int32_t width = platform::SpriteWidth(video, sprite);
    const std::int32_t height = platform::SpriteHeight(video, sprite);
    // A picture lower than a line, such as one that was shrunk, is centred in the line: 16 high in
    // a line of 20 sits 2 lower. A taller one starts at the line's top and reaches into the next
    // line, which the page must leave free.
    const std::int32_t y =
        height > g.lineHeight ? g.LineY(line) : g.LineY(line) + (g.lineHeight - height) / 2;
    Draw(game, sprite, g.centreX - width / 2, y);
}

void DrawButton(Game& game, int sprite, bool lit, std::int32_t y) {
    const LayoutMetrics& l = game.display.layout;
    platform::DrawSpriteOpaque(game.platform.video, sprite + (lit ? 1 : 0),
                               l.ScreenWidth / 2 - l.ButtonWidth / 2, y);
}

// The background covers the screen from its corner and is drawn opaque, so it has to come first;
// the panel and then the title plate go over it. Every page starts with this call, before its own
// lines and buttons.
void DrawPanel(Game& game, int plate) {
    const LayoutMetrics& l = game.display.layout;
    platform::DrawSpriteOpaque(game.platform.video, 49, 0, 0);
    Draw(game, kPanelSprite, l.SettingsPanel.x, l.SettingsPanel.y);
    Draw(game, plate, l.SettingsPlate.x, l.SettingsPlate.y);
}

void DrawChoicePage(Game& game) {
    const LayoutMetrics& l = game.display.layout;
    const PageGeometry g = Geometry(l);
    const int choice = game.onlineMenu.choice;
    DrawPanel(game, kOnlinePlate);
    DrawLine(game, kIntroLine, 0);
    const std::int32_t first = g.LineY(2);
    DrawButton(game, kHostButton, choice == 0, first);
    DrawButton(game, kJoinButton, choice == 1, first + l.ButtonHeight + l.ButtonGap);
    DrawButton(game, kWatchButton, choice == 2, first + 2 * (l.ButtonHeight + l.ButtonGap));
    DrawLine(game, kNoteLine, 8);
    DrawButton(game, kBackButton, choice == 3, g.footY);
}

void DrawHostPage(Game& game) {
    const PageGeometry g = Geometry(game.display.layout);
    DrawPanel(game, kHostPlate);
    DrawLine(game, kAddressesCaption, 0);
    for (int line = 0; line < kAddressLines; ++line) DrawLine(game, kFirstAddressLine + line, 1 + line);
    DrawLine(game, kMatchLine, 4);
    DrawLine(game, kPortLine, 5);
    DrawLine(game, kRouterLine, 6);  // and 7
    DrawLine(game, kStatusLine, 8);
    // BACK is the only button here and is always lit, since the arrow keys change the match on
    // this page instead of moving a choice.
    DrawButton(game, kBackButton, true, g.footY);
}

void DrawJoinPage(Game& game) {
    const OnlineMenu& menu = game.onlineMenu;
    const PageGeometry g = Geometry(game.display.layout);
    DrawPanel(game, kJoinPlate);
    DrawLine(game, kFoundCaption, 0);
    // The list may hold more hosts than there are rows, and only the first OnlineHostRows have
    // pictures. Without the limit, the numbers would run on into the address field's.
    const int hosts = std::min<int>(static_cast<int>(menu.lan.hosts.size()), OnlineHostRows);
    for (int row = 0; row < hosts; ++row)
        DrawLine(game, kFirstHostLine + 2 * row + (menu.joinRow == row ? 1 : 0), 1 + row);
    DrawLine(game, kFieldLine + (menu.joinRow == OnlineFieldRow ? 1 : 0), 5);
    DrawLine(game, kFieldHint, 6);
    DrawLine(game, kNoteLine, 7);  // and 8
    DrawButton(game, kBackButton, menu.joinRow == OnlineBackRow, g.footY);
}

// The ONLINE button: beside the menu's panel, level with its middle entry.
presentation::Point OnlineButtonPlace(const LayoutMetrics& l) {
    // Five and a half button heights right of the panel's left edge: with a height of 40, that is
    // 220.
    return {l.MenuPanel.x + l.ButtonHeight * 5 + l.ButtonHeight / 2, l.MenuSlots[2].y};
}

// The menu's panel in small, made at its drawn size from the packed picture: a copy of the menu's own
// sprite would keep the whole picture's pixels twice, for a button's backing. Made when the main menu
// first shows the button, so start-up does not decode it.
void MakeButtonBacking(Game& game) {
    const LayoutMetrics& l = game.display.layout;
    archive::DataPack pack;
    if (!archive::OpenDataPack(pack,
                               game.folders.programFolder + std::string(presentation::DataPackFileName)))
        return;
    // The entry is read into a buffer of the largest size allowed for a picture; the size returned
    // tells how much of it is PNG data.
    std::vector<std::uint8_t> png(presentation::PictureBufferSize);
    const std::uint64_t size = archive::ReadEntry(pack, kMenuPanelPicture, png.data(), png.size());
    // The pack is closed before the size is looked at, so it is closed on the failing path as
    // well. On a failure no sprite is made, and the next drawing of the main menu tries again.
    archive::CloseDataPack(pack);
    if (size == 0) return;
    // Half a button height is added to both sides of the size, which leaves a border of a quarter
    // all round. DrawMainMenuOnlineButton shifts the backing by that same quarter, so the two must
    // change together.
    platform::LoadSpriteAtSize(game.platform.video, kButtonBacking, png.data(),
                               static_cast<std::size_t>(size), platform::SpriteAlpha,
                               l.ButtonWidth + l.ButtonHeight / 2, l.ButtonHeight + l.ButtonHeight / 2);
}

}  // namespace

void BuildOnlineLabels(Game& game) {
    platform::Video& video = game.platform.video;
    MakeButton(game, OnlineButtonSprite, "tMenuONLINE");
    // The backing is made again at the new size the next time the main menu shows the button.
    platform::FreeSprite(video, kButtonBacking);
    // The pages' labels are remade only if they exist already; otherwise a change of language or
    // layout in the menus would load pictures that no page shows.
    if (game.onlineMenu.pageLabelsBuilt) BuildOnlinePageLabels(game);
}

void BuildOnlinePageLabels(Game& game) {
    platform::Video& video = game.platform.video;
    const LayoutMetrics& l = game.display.layout;
    const presentation::Size plate = presentation::LabelDisplaySize(kPlateBase, l);
    presentation::MakeLabelSprite(video, kOnlinePlate, kPlateBase, presentation::PlateFont,
                                  Text(game, "tOnlineTITLE"), plate);
    presentation::MakeLabelSprite(video, kHostPlate, kPlateBase, presentation::PlateFont,
                                  Text(game, "tOnlineHOST"), plate);
    presentation::MakeLabelSprite(video, kJoinPlate, kPlateBase, presentation::PlateFont,
                                  Text(game, "tOnlineJOIN"), plate);
    MakeButton(game, kHostButton, "tOnlineHOST");
    MakeButton(game, kJoinButton, "tOnlineJOIN");
    MakeButton(game, kBackButton, "tOnlineBACK");
    MakeLine(game, kIntroLine, Text(game, "tOnlineINTRO"), kWhite);
    MakeLine(game, kNoteLine, NoteText(game), kAmber);
    MakeButton(game, kWatchButton, "tOnlineWATCH");
    BuildHostLines(game);
    BuildJoinLines(game);
    BuildWatchLabels(game);
    // Tells LetGoOfOnlinePageLabels that there is something to free, and BuildOnlineLabels that a
    // full rebuild must include the pages.
    game.onlineMenu.pageLabelsBuilt = true;
}

void BuildWatchLabels(Game& game) {
    const OnlineWatch& watch = game.watch;
    presentation::MakeLabelSprite(game.platform.video, kWatchPlate, kPlateBase, presentation::PlateFont,
                                  Text(game, "tOnlineWATCH"),
                                  presentation::LabelDisplaySize(kPlateBase, game.display.layout));
    MakeLine(game, kWatchCaption, Text(game, watch.entries.empty() ? "tOnlineNORECORDS" : "tOnlineRECORDS"),
             kWhite);
    // As on the join page, every row gets both colours, and rows past the last entry are made
    // blank.
    for (int row = 0; row < WatchRows; ++row) {
        const auto index = static_cast<std::size_t>(row);
        const std::string text = index < watch.entries.size() ? watch.entries[index].name : "";
        MakeLine(game, kFirstWatchLine + 2 * row, text, kWhite);
        MakeLine(game, kFirstWatchLine + 2 * row + 1, text, kGreen);
    }
    MakeLine(game, kWatchNote, watch.unreadable ? Text(game, "tOnlineUNREADABLE") : "", kAmber);
}

void DrawWatchPage(Game& game) {
    const OnlineWatch& watch = game.watch;
    const PageGeometry g = Geometry(game.display.layout);
    DrawPanel(game, kWatchPlate);
    DrawLine(game, kWatchCaption, 0);
    const int rows = std::min<int>(static_cast<int>(watch.entries.size()), WatchRows);
    for (int row = 0; row < rows; ++row)
        DrawLine(game, kFirstWatchLine + 2 * row + (watch.row == row ? 1 : 0), 1 + row);
    DrawLine(game, kWatchNote, 7);  // and 8
    // Any row past the entries shown means BACK. With 3 entries, rows 0 to 2 light a line and row
    // 3 lights the button; with none, row 0 lights it at once.
    DrawButton(game, kBackButton, watch.row >= rows, g.footY);
}

bool DrawOnlinePage(Game& game) {
    switch (game.loop.screenState) {
        case OnlinePage:
            DrawChoicePage(game);
            return true;
        case OnlineHostPage:
            DrawHostPage(game);
            return true;
        case OnlineJoinPage:
            DrawJoinPage(game);
            return true;
        case OnlineWatchPage:
            DrawWatchPage(game);
            return true;
        default:
            return false;
    }
}

void LetGoOfOnlinePageLabels(Game& game) {
    // Asked on each frame, so the usual case ends here at once. While a page is shown the pictures
    // stay, also when one page leads to another.
    if (!game.onlineMenu.pageLabelsBuilt || OnlinePageShown(game)) return;
    for (const auto& [first, last] : kPageSpriteRanges) {
        // Both ends of a range belong to it, and the loop also passes numbers in it that have no
        // picture.
        for (int sprite = first; sprite <= last; ++sprite) platform::FreeSprite(game.platform.video, sprite);
    }
    // Cleared so that the next frames skip the loop and a label rebuild leaves the pages out until
    // one opens again.
    game.onlineMenu.pageLabelsBuilt = false;
}

void DrawMainMenuOnlineButton(Game& game) {
    // The backing is missing on the first showing and after BuildOnlineLabels has freed it, which
    // is how it follows a new layout size.
    if (!platform::SpriteExists(game.platform.video, kButtonBacking)) MakeButtonBacking(game);
    const presentation::LayoutMetrics& l = game.display.layout;
    const presentation::Point at = OnlineButtonPlace(l);
    // The backing goes first because the opaque button is drawn over its middle.
    platform::DrawSpriteTransparent(game.platform.video, kButtonBacking, at.x - l.ButtonHeight / 4,
                                    at.y - l.ButtonHeight / 4);
    platform::DrawSpriteOpaque(game.platform.video, OnlineButtonSprite + (game.onlineMenu.buttonLit ? 1 : 0),
                               at.x, at.y);
}

}  // namespace core

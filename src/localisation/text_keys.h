// The text keys the program asks the language packs for, and the descriptive keys of a pack.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace localisation {

// How a text is drawn, which decides what a pack's value may or must contain.
enum class TextForm {
    Line,       // one line drawn as it stands (a caption, a title, a message)
    RoundLine,  // one line in which every "#" is replaced by the round number
    Page,       // a page laid out with the line-break code n{N} and highlights c{...}
};

struct TextKey {
    std::string_view key;  // exact, letter case included
    TextForm form;
};

// The group of a pack that holds its descriptive keys.
inline constexpr std::string_view LanguageFileGroup = "LANGUAGE FILE";

inline constexpr std::array<std::string_view, 6> DescriptiveKeys = {
    "tLangFileNAME",   "tLangFileVERSION", "tLangFileDATE",
    "tLangFileAUTHOR", "tLangFileLANGID",  "tLangFileSOFTWARE",
};

// Every text key the program looks up; a complete pack carries each of them.
inline constexpr std::array<TextKey, 157> TextKeys = {{
    {"tMenuHEADER", TextForm::Line},
    {"tMenuSTART", TextForm::Line},
    {"tMenuSETTINGS", TextForm::Line},
    {"tMenuCREDITS", TextForm::Line},
    {"tMenuHELP", TextForm::Line},
    {"tMenuQUIT", TextForm::Line},
    {"tCreditsTITLE", TextForm::Line},
    {"tCreditsCODEDESIGN", TextForm::Line},
    {"tCreditsGFX", TextForm::Line},
    {"tCreditsMUSIC", TextForm::Line},
    {"tCreditsSNDFX", TextForm::Line},
    {"tCreditsFONT", TextForm::Line},
    {"tHelpTITLE", TextForm::Line},
    {"tHelpTEXT", TextForm::Page},
    {"tHelpOK", TextForm::Line},
    {"tQuitTITLE", TextForm::Line},
    {"tQuitYES", TextForm::Line},
    {"tQuitNO", TextForm::Line},
    {"tSettingsTITLE", TextForm::Line},
    {"tSettingsLANGUAGE", TextForm::Line},
    {"tSettingsMUSIC", TextForm::Line},
    {"tSettingsSOUNDFX", TextForm::Line},
    {"tSettingsSCREENMODE", TextForm::Line},
    {"tSettingsRESOLUTION", TextForm::Line},
    {"tSettingsON", TextForm::Line},
    {"tSettingsOFF", TextForm::Line},
    {"tSettingsFULLSCREEN", TextForm::Line},
    {"TSettingsWINDOWED", TextForm::Line},  // the one key with a capital T
    {"tSettingsBORDERLESS", TextForm::Line},
    {"tSettingsOK", TextForm::Line},
    {"tSettingsCANCEL", TextForm::Line},
    {"tStartPLAYER1", TextForm::Line},
    {"tStartPLAYER2", TextForm::Line},
    {"tStartSELECT", TextForm::Line},
    {"tStartBACK", TextForm::Line},
    {"tStartTIME", TextForm::Line},
    {"tStartROUNDS", TextForm::Line},
    {"tStartHUMAN", TextForm::Line},
    {"tStartROOKIE", TextForm::Line},
    {"tStartCADET", TextForm::Line},
    {"tStartVETERAN", TextForm::Line},
    {"tStartACE", TextForm::Line},
    {"tStartCOMPUTERHINT", TextForm::Line},
    {"tBriefingTITLE", TextForm::Line},
    {"tBriefingROUND", TextForm::RoundLine},
    {"tBriefingSTART", TextForm::Line},
    {"tBriefingTEXT1", TextForm::Page},
    {"tBriefingTEXT2", TextForm::Page},
    {"tBriefingTEXT3", TextForm::Page},
    {"tBriefingTEXT4", TextForm::Page},
    {"tBriefingTEXT5", TextForm::Page},
    {"tBriefingTEXT6", TextForm::Page},
    {"tBriefingTEXT7", TextForm::Page},
    {"tBriefingTEXT8", TextForm::Page},
    {"tBriefingTEXT9", TextForm::Page},
    {"tInGamePAUSED", TextForm::Line},
    {"tInGameRESUME", TextForm::Line},
    {"tInGameQUIT", TextForm::Line},
    {"tInGamePADLOST", TextForm::Line},
    {"tInGamePADLOSTHINT", TextForm::Line},
    {"tInGamePADBACK", TextForm::Line},
    {"tInGamePADBACKHINT", TextForm::Line},
    {"tInGameONLINEPAUSED", TextForm::Line},
    {"tDebriefingTITLE", TextForm::Line},
    {"tDebriefingROUND", TextForm::RoundLine},
    {"tDebriefingSCORE", TextForm::Line},
    {"tDebriefingWINNER", TextForm::Line},
    {"tDebriefingNEXT", TextForm::Line},
    {"tDebriefingQUIT", TextForm::Line},
    {"tMatchOverTITLE", TextForm::Line},
    {"tMatchOverWINS", TextForm::Line},
    {"tMatchOverMENU", TextForm::Line},
    {"tErrorERROR", TextForm::Line},
    {"tErrorASSET", TextForm::Line},
    {"tErrorSCREEN", TextForm::Line},
    {"tErrorSUBSYSTEM", TextForm::Line},
    {"tDebriefingNOHITS", TextForm::Line},
    {"tDebriefingDRAW", TextForm::Line},
    {"tMatchOverWINSIDE", TextForm::Line},  // "%1" the winner's call sign, "%2" its side
    {"tMatchOverLEFT", TextForm::Line},
    {"tMatchOverRIGHT", TextForm::Line},
    {"tMatchOverDRAW", TextForm::Line},
    {"tMatchOverREMATCH", TextForm::Line},
    {"tPilotNAME1", TextForm::Line},
    {"tPilotNAME2", TextForm::Line},
    {"tPilotNAME3", TextForm::Line},
    {"tPilotNAME4", TextForm::Line},
    {"tPilotNAME5", TextForm::Line},
    {"tPilotNAME6", TextForm::Line},
    {"tPilotNAME7", TextForm::Line},
    {"tPilotNAME8", TextForm::Line},
    {"tPilotNAME9", TextForm::Line},
    {"tPilotNAME10", TextForm::Line},
    {"tHintFLY", TextForm::Line},
    {"tHintFIRE", TextForm::Line},
    {"tHintLEFTKEYS", TextForm::Line},
    {"tHintLEFTFIRE", TextForm::Line},
    {"tHintUP", TextForm::Line},
    {"tHintDOWN", TextForm::Line},
    {"tHintRIGHTCTRL", TextForm::Line},
    {"tHintPAD", TextForm::Line},
    {"tHintSTICK", TextForm::Line},
    {"tHintBUTTON", TextForm::Line},
    {"tHintSELECT", TextForm::Line},
    {"tSettingsCONTROLS", TextForm::Line},
    {"tControlsTITLE", TextForm::Line},
    {"tControlsLEFT", TextForm::Line},
    {"tControlsRIGHT", TextForm::Line},
    {"tControlsUP", TextForm::Line},
    {"tControlsDOWN", TextForm::Line},
    {"tControlsFIRE", TextForm::Line},
    {"tControlsPADMOVES", TextForm::Line},
    {"tControlsPADFIRE", TextForm::Line},
    {"tControlsRUMBLE", TextForm::Line},
    {"tControlsDEFAULTS", TextForm::Line},
    {"tControlsBACK", TextForm::Line},
    {"tControlsLEFTSTICK", TextForm::Line},
    {"tControlsRIGHTSTICK", TextForm::Line},
    {"tControlsDPAD", TextForm::Line},
    {"tControlsSTICK", TextForm::Line},
    {"tControlsHELP", TextForm::Line},
    {"tControlsPRESSKEY", TextForm::Line},
    {"tControlsPRESSSTICK", TextForm::Line},
    {"tControlsPRESSBUTTON", TextForm::Line},
    {"tControlsGAMEKEY", TextForm::Line},
    {"tControlsTAKEN", TextForm::Line},
    {"tControlsPAUSEBUTTON", TextForm::Line},
    {"tControlsNOPAD", TextForm::Line},
    {"tKeyUP", TextForm::Line},
    {"tKeyDOWN", TextForm::Line},
    {"tKeyLEFT", TextForm::Line},
    {"tKeyRIGHT", TextForm::Line},
    {"tKeyRIGHTCTRL", TextForm::Line},
    {"tKeyLEFTCTRL", TextForm::Line},
    {"tKeyRIGHTSHIFT", TextForm::Line},
    {"tKeyLEFTSHIFT", TextForm::Line},
    {"tKeyLEFTALT", TextForm::Line},
    {"tKeyRIGHTALT", TextForm::Line},
    {"tKeySPACE", TextForm::Line},
    {"tKeyRETURN", TextForm::Line},
    {"tKeyKEYPADENTER", TextForm::Line},
    {"tKeyBACKSPACE", TextForm::Line},
    {"tKeyESCAPE", TextForm::Line},
    {"tKeyTAB", TextForm::Line},
    {"tKeyINSERT", TextForm::Line},
    {"tKeyDELETE", TextForm::Line},
    {"tKeyHOME", TextForm::Line},
    {"tKeyEND", TextForm::Line},
    {"tKeyPAGEUP", TextForm::Line},
    {"tKeyPAGEDOWN", TextForm::Line},
    {"tKeyCAPSLOCK", TextForm::Line},
    {"tNetWAITING", TextForm::Line},
    {"tNetROUNDTRIP", TextForm::Line},
    {"tNetROLLBACK", TextForm::Line},
    {"tNetAHEAD", TextForm::Line},
    {"tNetLOSS", TextForm::Line},
    {"tNetTRAFFIC", TextForm::Line},
}};

// The entry of TextKeys with exactly this key, if there is one.
std::optional<TextKey> FindTextKey(std::string_view key);

// Whether the key is one of DescriptiveKeys (exact match).
bool IsDescriptiveKey(std::string_view key);

// The key of the briefing page of round 1 to 9; empty for any other round.
std::string_view BriefingTextKey(int round);

}  // namespace localisation

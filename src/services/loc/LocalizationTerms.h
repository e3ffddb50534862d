/*
 * Holds the fixed terms that code passes to LocUtil, kept in one place so that callers share one
 * spelling. A term is the lookup key and the default is what shows when the lookup gives nothing,
 * so the two parts of a pair can be changed with different effects: a new default alters only the
 * fallback, a new term loses the translations stored under the old one. Everything but LevelTitle
 * is a compile-time constant pointing at string literals, which live as long as the program.
 */
#pragma once
#include <string>
#include <string_view>
#include <utility>

namespace Gravik {

// The terms code asks for, each with its English default text. The outer constants are term and
// default at once; the nested tables hold (term, default text) pairs for LocUtil::GetSetTranslation.
struct LocalizationTerms {
    using Term = std::pair<const char*, const char*>;

    // These go to the one-argument GetSetTranslation. Rewording one also changes its key, so a
    // translation stored under the old wording is no longer found and the English text shows
    // instead.
    static constexpr const char* Yes = "Yes";
    static constexpr const char* No = "No";
    static constexpr const char* Ok = "Ok";
    static constexpr const char* NewGame = "New Game";
    static constexpr const char* Play = "Play";
    static constexpr const char* NewQuest = "New Quest";
    static constexpr const char* QuestComplete = "Quest Complete";
    static constexpr const char* AlreadyPurchased = "Already purchased";
    static constexpr const char* BuyUpgrade = "Buy upgrade";
    // Looked up apart from Popups::NotEnoughScrap_Title, which has the same English text under the
    // term "Popup/NotEnoughScrap:Title"; a translation of one does not serve the other.
    static constexpr const char* NotEnoughScrap = "Not enough scrap";
    static constexpr const char* Locked = "Locked";
    static constexpr const char* MainMenu = "Main Menu";
    static constexpr const char* CheckpointReached = "Checkpoint reached";

    // A level's title as the level select and the level show it, by its level name
    // ("Level1.1Scene" gives "Level/Level1.1Scene:Title").
    static std::string LevelTitle(std::string_view levelName) {
        // Builds only the term, with no default beside it. Given to the one-argument
        // GetSetTranslation, a level without a title would show the term itself. The name is not
        // checked: an empty one gives "Level/:Title".
        return "Level/" + std::string(levelName) + ":Title";
    }

    // These defaults begin in lower case with their article, so they fit inside a sentence rather
    // than stand alone as a label.
    struct Mobile {
        static constexpr Term HotKeyRecall = {"Mobile/HotKeyRecall", "the recall button"};
        static constexpr Term HotKeyDash = {"Mobile/HotKeyDash", "the dash button"};
    };

    // "{0}" in a description is filled by the caller with the name of the thing to buy.
    struct Popups {
        // Popup terms come in twos that differ in their ending: ":Title" for the _Title member and
        // ":Description" for the _Desc member. Keep both under the same "Popup/" name when adding
        // a popup.
        static constexpr Term ConfirmNewGame_Title = {"Popup/ConfirmNewGame:Title", "Confirm new game"};
        static constexpr Term ConfirmNewGame_Desc = {
            "Popup/ConfirmNewGame:Description",
            "Starting a new game will reset any progress. Are you sure you want to start a new game?"};
        static constexpr Term ConfirmExitToMainMenu_Title = {"Popup/ConfirmExitToMainMenu:Title",
                                                             "Confirm exit"};
        static constexpr Term ConfirmExitToMainMenu_Desc = {
            "Popup/ConfirmExitToMainMenu:Description", "Are you sure you want to exit to the main menu?"};
        // Shares the default "Confirm restart" with ConfirmRestartLevel_Title but has its own
        // term, so a language can word the two differently. The exit and skip titles are paired in
        // the same way.
        static constexpr Term ConfirmRestartCheckpoint_Title = {"Popup/ConfirmRestartCheckpoint:Title",
                                                                "Confirm restart"};
        static constexpr Term ConfirmRestartCheckpoint_Desc = {
            "Popup/ConfirmRestartCheckpoint:Description",
            "Are you sure you want to restart from the last checkpoint?"};
        static constexpr Term ConfirmRestartLevel_Title = {"Popup/ConfirmRestartLevel:Title",
                                                           "Confirm restart"};
        static constexpr Term ConfirmRestartLevel_Desc = {"Popup/ConfirmRestartLevel:Description",
                                                          "Are you sure you want to restart the level?"};
        static constexpr Term ConfirmSkipLevel_Title = {"Popup/ConfirmSkipLevel:Title", "Confirm skip"};
        static constexpr Term ConfirmSkipLevel_Desc = {
            "Popup/ConfirmSkipLevel:Description",
            "Skipping levels is for testing and can break the save state. Are you sure you want to skip?"};
        static constexpr Term ConfirmSkipCheckpoint_Title = {"Popup/ConfirmSkipCheckpoint:Title",
                                                             "Confirm skip"};
        // The adjacent literals join into one string at compile time; the space at the end of the
        // first part is what separates "to" from "skip?".
        static constexpr Term ConfirmSkipCheckpoint_Desc = {
            "Popup/ConfirmSkipCheckpoint:Description",
            "Skipping checkpoints is for testing and can break the save state. Are you sure you want to "
            "skip?"};
        static constexpr Term ConfirmExitToDesktop_Title = {"Popup/ConfirmExitToDesktop:Title",
                                                            "Confirm exit"};
        static constexpr Term ConfirmExitToDesktop_Desc = {"Popup/ConfirmExitToDesktop:Description",
                                                           "Are you sure you want to exit the game?"};
        static constexpr Term NotEnoughScrap_Title = {"Popup/NotEnoughScrap:Title", "Not enough scrap"};
        // GetSetTranslation returns the "{0}" unfilled, so a translation has to carry the marker
        // too or the name has nowhere to go. Filled with "Dash", the default reads "You need to
        // collect more scrap to purchase Dash."
        static constexpr Term NotEnoughScrap_Desc = {"Popup/NotEnoughScrap:Description",
                                                     "You need to collect more scrap to purchase {0}."};
        static constexpr Term ConfirmUpgradePurchase_Title = {"Popup/ConfirmUpgradePurchase:Title",
                                                              "Confirm purchase"};
        static constexpr Term ConfirmUpgradePurchase_Desc = {"Popup/ConfirmUpgradePurchase:Description",
                                                             "Are you sure you want to purchase {0}?"};
        static constexpr Term ToBeContinued_Title = {"Popup/ToBeContinued:Title", "To be continued!"};
        static constexpr Term ToBeContinued_Desc = {
            "Popup/ToBeContinued:Description",
            "Thank you for playing the demo! The full game goes on where this one ends."};
    };

    // The names of the input actions on the control-remapping screen.
    struct Input {
        // Each term is "Input/" followed by the same words as its default text.
        static constexpr Term Interact = {"Input/Interact", "Interact"};
        static constexpr Term Dash = {"Input/Dash", "Dash"};
        // The term has a space where the member name has an underscore. Copying the member name
        // into the term would give a different key, "Input/Recall_Tower".
        static constexpr Term Recall_Tower = {"Input/Recall Tower", "Recall Tower"};
        // The number is part of the term, not a placeholder, so each of the four build actions is
        // translated whole and a further one would need its own entry.
        static constexpr Term Build_Tower_1 = {"Input/Build Tower 1", "Build Tower 1"};
        static constexpr Term Build_Tower_2 = {"Input/Build Tower 2", "Build Tower 2"};
        static constexpr Term Build_Tower_3 = {"Input/Build Tower 3", "Build Tower 3"};
        static constexpr Term Build_Tower_4 = {"Input/Build Tower 4", "Build Tower 4"};
        // The two axes have entries of their own beside the four single directions below, so none
        // of these names is put together from parts.
        static constexpr Term Move_Horizontally = {"Input/Move Horizontally", "Move Horizontally"};
        static constexpr Term Move_Vertically = {"Input/Move Vertically", "Move Vertically"};
        static constexpr Term Move_Left = {"Input/Move Left", "Move Left"};
        static constexpr Term Move_Right = {"Input/Move Right", "Move Right"};
        static constexpr Term Move_Up = {"Input/Move Up", "Move Up"};
        static constexpr Term Move_Down = {"Input/Move Down", "Move Down"};
    };
};

}  // namespace Gravik

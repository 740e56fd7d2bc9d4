// The menu controller: in the menu scene it keeps the first-run defaults, the displays and the scene loaders;
// in a game scene it is the mission controller (mission failed, reflection level, rescue ship, reload).
#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>

namespace plat {
class Canvas;
class Image;
class SettingsStore;
class Sprite;
class Text;
} // namespace plat

class MenuNorvessa : public plat::Component {
public:
    static constexpr const char* kTypeName = "MenuNorvessa";

    bool Menu = false;
    plat::Ref<plat::GameObject> DayNightControl;
    plat::Ref<plat::GameObject> Norvessa;
    plat::Ref<plat::GameObject> RMS_Carpathia;
    plat::Ref<plat::Canvas> NorvessaCanvas1;
    plat::Ref<plat::Canvas> NorvessaCanvas2;
    plat::Ref<plat::Canvas> RMS_CarpathiaCanvas1;
    plat::Ref<plat::Canvas> RMS_CarpathiaCanvas2;
    plat::Ref<plat::GameObject> TouchSwitchCath;
    int TimeOfDay = 0;
    plat::Ref<plat::Image> MainTimeIcon;
    plat::Ref<plat::Image> MainTimeIcon2;
    std::shared_ptr<plat::Sprite> DayIcon;
    std::shared_ptr<plat::Sprite> SunSetIcon;
    std::shared_ptr<plat::Sprite> NightIcon;
    plat::Ref<plat::GameObject> EASYicon;
    plat::Ref<plat::GameObject> HARDicon;
    plat::Ref<plat::Text> ReflectionLText;
    int ReflectionLevel = 0;
    plat::Ref<plat::Text> ShadowLevelText;
    int ShadowLevel = 0;
    plat::Ref<plat::GameObject> ShadowLOW;
    plat::Ref<plat::GameObject> ShadowMAX;
    plat::Ref<plat::Text> PeopleLevelText;
    int PeopleLevel = 0;
    plat::Ref<plat::GameObject> PeopleLOW;
    plat::Ref<plat::GameObject> PeopleMAX;
    plat::Ref<plat::GameObject> RflectionIMAGE;
    plat::Ref<plat::GameObject> RflectionLOW;
    plat::Ref<plat::GameObject> RflectionLOWcamera;
    plat::Ref<plat::GameObject> RflectionMAX;
    plat::Ref<plat::GameObject> MissionFAILED;
    plat::Ref<plat::Text> MissionFAILEDreasonText;
    plat::Ref<plat::GameObject> LOADSCREEN;
    plat::Ref<plat::Text> LoyaltyMilestext;
    plat::Ref<plat::GameObject> LoyaltyMilesLOCK;
    plat::Ref<plat::GameObject> STARThelp;
    plat::Ref<plat::GameObject> Disable1;
    plat::Ref<plat::GameObject> Disable2;
    /// Settings key whose stored address, when present, replaces VideoChannelURL.
    static constexpr const char* kVideoChannelKey = "VideoChannelURL";
    /// The video-channel page (scene-settable).
    std::string VideoChannelURL = "https://www.youtube.com/@NorvessaLiner";

    NV_FIELDS(Menu, DayNightControl, Norvessa, RMS_Carpathia, NorvessaCanvas1, NorvessaCanvas2, RMS_CarpathiaCanvas1,
              RMS_CarpathiaCanvas2, TouchSwitchCath, TimeOfDay, MainTimeIcon, MainTimeIcon2, DayIcon, SunSetIcon,
              NightIcon, EASYicon, HARDicon, ReflectionLText, ReflectionLevel, ShadowLevelText, ShadowLevel, ShadowLOW,
              ShadowMAX, PeopleLevelText, PeopleLevel, PeopleLOW, PeopleMAX, RflectionIMAGE, RflectionLOW,
              RflectionLOWcamera, RflectionMAX, MissionFAILED, MissionFAILEDreasonText, LOADSCREEN, LoyaltyMilestext,
              LoyaltyMilesLOCK, STARThelp, Disable1, Disable2, VideoChannelURL)
    NV_OPS(LightsOn, ChangeTimeOfDay, CheckRelectionLevel, CheckShadowLevel, CheckPeopleLevel, SellectEasy, SellectHard,
           ResetAllScores, LoadLevelIce1, LoadLevelIce2, LoadLevelSink, LoadLevelIce1fenmara, LoadLevelIce1fenmara2,
           LoadLevelMainMenu, LoadLevelRELOAD, LoadRescueMission, MissionFailed, ExitGameNow, YouTubeL)

    /// Toggles the port lights through the day/night controller.
    void LightsOn();
    /// Cycles the stored time of day: day, sunset, night, day.
    void ChangeTimeOfDay();
    /// Cycles the reflection level OFF, LOW, MAX.
    void CheckRelectionLevel();
    /// Cycles the shadow level OFF, LOW, MAX.
    void CheckShadowLevel();
    /// Cycles the people level LOW, MED, MAX.
    void CheckPeopleLevel();
    /// Stores the easy difficulty and refreshes the score boards.
    void SellectEasy();
    /// Stores the hard difficulty and refreshes the score boards.
    void SellectHard();
    /// Deletes every record, then returns to easy.
    void ResetAllScores();
    /// Loads the iceberg challenge.
    void LoadLevelIce1();
    /// Loads the ice field challenge.
    void LoadLevelIce2();
    /// Loads the free sinking.
    void LoadLevelSink();
    /// Loads the mine challenge.
    void LoadLevelIce1fenmara();
    /// Loads the second sister-liner scene.
    void LoadLevelIce1fenmara2();
    /// Loads the menu scene.
    void LoadLevelMainMenu();
    /// Loads the active scene again.
    void LoadLevelRELOAD();
    /// Switches play from the liner to the rescue ship.
    void LoadRescueMission();
    /// Freezes the run behind the mission-failed panel.
    void MissionFailed();
    /// Quits the application.
    void ExitGameNow();
    /// Opens the video-channel page in the system browser.
    void YouTubeL();

    /// Whether this run has been reported failed; a failed run stays no record, even after the rescue switch
    /// has put the panel away with the liner.
    bool missionHasFailed() const { return missionFailed_; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    /// Has every score board in the scene recompute itself.
    void RefreshAllScores();
    /// Stores the difficulty of the run and marks it not completed.
    void SaveRunContext();
    void setUpMenu();
    float foldLoyaltyMiles(plat::SettingsStore& s);
    void showStoredTimeOfDay();
    void setIcons(const std::shared_ptr<plat::Sprite>& picture);
    void showReflectionLevel(int level);
    void showShadowLevel(int level);
    void showPeopleLevel(int level);
    void loadFromMenu(const plat::Ref<plat::GameObject>& group, bool runContext, const char* scene);

    bool missionFailed_ = false;
};

// The menu's plain buttons: the three web pages, quitting and the volcano scene; it keeps the screen awake.
#pragma once

#include "platform/Component.h"

#include <string>

class MenuControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "MenuControl";
    /// Settings keys whose stored addresses, when present, replace the pages below.
    static constexpr const char* kVideoChannelKey = "VideoChannelURL";
    static constexpr const char* kPrivacyKey = "PrivacyPageURL";
    static constexpr const char* kVideoPageKey = "VideoPageURL";

    plat::Ref<plat::GameObject> TickBox1;
    plat::Ref<plat::GameObject> TickBox2;
    plat::Ref<plat::GameObject> MenuCanvas;
    plat::Ref<plat::GameObject> HelpMenu;
    plat::Ref<plat::GameObject> SettingMenu;
    bool Box1 = true;
    bool Box2 = true;
    std::string VideoChannelURL = "https://www.youtube.com/@NorvessaLiner";     ///< the studio's video channel
    std::string PrivacyURL = "https://norvessa.example.org/privacy";            ///< the privacy page
    std::string VideoPageURL = "https://www.youtube.com/@NorvessaLiner/videos"; ///< one video page

    NV_FIELDS(TickBox1, TickBox2, MenuCanvas, HelpMenu, SettingMenu, Box1, Box2, VideoChannelURL, PrivacyURL,
              VideoPageURL)
    NV_OPS(YouTube, PrivacyPol, VR, QuitGame, StartVolSim)

    /// Opens the studio's video channel.
    void YouTube();
    /// Opens the privacy page.
    void PrivacyPol();
    /// Opens the video page.
    void VR();
    /// Quits the application.
    void QuitGame();
    /// Loads the volcano scene.
    void StartVolSim();

protected:
    void onStart() override;

private:
    void open(const char* key, const std::string& fallback);
};

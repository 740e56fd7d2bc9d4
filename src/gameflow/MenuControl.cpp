// The menu's plain buttons.
#include "gameflow/MenuControl.h"

#include "platform/App.h"
#include "platform/Settings.h"

void MenuControl::onStart() { app().setKeepAwake(true); }

void MenuControl::open(const char* key, const std::string& fallback) {
    // The platform opens http and https addresses only, without a shell.
    app().openUrl(settings().getString(key, fallback));
}

void MenuControl::YouTube() { open(kVideoChannelKey, VideoChannelURL); }
void MenuControl::PrivacyPol() { open(kPrivacyKey, PrivacyURL); }
void MenuControl::VR() { open(kVideoPageKey, VideoPageURL); }
void MenuControl::QuitGame() { app().quit(); }
void MenuControl::StartVolSim() { loadScene("MainVolcano"); }

// The on-screen console: shows every log line of the game with a coloured prefix by level, keeping the last
// lines; its box opens and closes with a button.
#pragma once

#include "platform/Component.h"
#include "platform/Log.h"

#include <memory>
#include <string>

namespace plat {
class Text;
}

class OnScreenConsole : public plat::Component {
public:
    static constexpr const char* kTypeName = "OnScreenConsole";

    plat::Ref<plat::Text> consoleOutput; ///< the console's text ("debug box text updates")
    int maxLines = 50;                   ///< text lines kept
    bool LOGon = true;                   ///< the console box is shown
    plat::Ref<plat::GameObject> LogBox;  ///< the console box

    NV_FIELDS(consoleOutput, maxLines, LOGon, LogBox)
    NV_OPS(LogBoxOPENclose, ClearConsole)

    /// Hides the box when shown, shows it when hidden.
    void LogBoxOPENclose();
    /// Empties the console text.
    void ClearConsole();

    /// The console line for one log message: its prefix and suffix by kind.
    static std::string decorate(const std::string& message, plat::LogKind kind);
    /// `text` cut at line breaks to its last `maxLines` pieces (empty pieces count).
    static std::string keepLastLines(const std::string& text, int maxLines);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onFrame() override;

private:
    struct Inbox;
    void append(const std::string& line);
    void detach();

    std::shared_ptr<Inbox> inbox_; // lines from other threads wait here for the next frame
    int listener_ = 0;
};

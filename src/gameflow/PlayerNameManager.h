// The captain-name input of the menu: shows the stored name, keeps it to 20 characters, and stores a changed
// name (clearing the last results, so that no result is promoted under another captain's name).
#pragma once

#include "platform/Component.h"

#include <string>

namespace plat {
class InputField;
class Text;
} // namespace plat

class PlayerNameManager : public plat::Component {
public:
    static constexpr const char* kTypeName = "PlayerNameManager";
    /// Longest captain's name, in characters (code points).
    static constexpr std::size_t kMaxNameLength = 20;

    plat::Ref<plat::InputField> playerInputField; ///< where the name is typed
    plat::Ref<plat::Text> playerNameText;         ///< shows the current name
    plat::Ref<plat::Text> placeholderText;        ///< the input field's placeholder

    NV_FIELDS(playerInputField, playerNameText, placeholderText)
    NV_OPS(UpdateUI)

    /// Shows the current name, or "Enter Captain Name" when there is none.
    void UpdateUI();
    /// Every change of the typed text: keeps the field to 20 characters.
    void OnTyping(const std::string& typed);
    /// The end of an edit: stores the name; a changed name clears the last results first.
    void OnNameChanged(const std::string& typed);

    /// `text` as a name: its valid UTF-8 characters only (stray or broken bytes dropped), at most 20 of them.
    static std::string captainName(const std::string& text);

protected:
    void onEnable() override;
    void onStart() override;

private:
    std::string username;         // the current name
    std::string previousUsername; // the name before the latest edit
};

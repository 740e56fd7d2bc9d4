// The captain-name input.
#include "gameflow/PlayerNameManager.h"

#include "gameflow/SettingsKeys.h"
#include "platform/InputField.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Time.h"

using namespace plat;

namespace {

// Carries the captain's name between the settings store, the label and the input field. The stored
// name fills the label and the field at start. While the player types, text that captainName would
// alter is put back cleaned; when an edit ends, the cleaned name goes to three settings keys and
// is saved.
constexpr const char* kPrompt = "Enter Captain Name";

/// The length of the valid UTF-8 sequence that starts at `s[i]`, or 0 when none does (overlong forms,
/// surrogates and code points above U+10FFFF are not valid).
std::size_t sequenceAt(const std::string& s, std::size_t i) {
    // Reads past the end give 0, which is no continuation byte, so a sequence cut off by the end
    // of the text counts as invalid.
    auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    auto cont = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) { return byte(k) >= lo && byte(k) <= hi; };
    const unsigned c = byte(i);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
        // would be a surrogate.
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(i + 1, lo, hi) && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(i + 1, lo, hi) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
}

} // namespace

std::string PlayerNameManager::captainName(const std::string& text) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size() && count < kMaxNameLength;) {
        const std::size_t n = sequenceAt(text, i);
        if (n == 0) {
            // Skips one byte only, so a valid character right after a broken one is still found.
            ++i;
            continue;
        }
        out.append(text, i, n);
        i += n;
        ++count;
    }
    return out;
}

void PlayerNameManager::onEnable() { UpdateUI(); }

void PlayerNameManager::onStart() {
    time().setTimeScale(1.f);
    username = previousUsername = settings().getString(keys::PlayerName, "");
    if (Text* p = placeholderText.get()) p->text = kPrompt;
    UpdateUI();
    InputField* field = playerInputField.get();
    if (!field) return;
    // The listeners hold a Ref and check it on each call, since the field may outlive this
    // component.
    Ref<PlayerNameManager> self(this);
    field->addValueChangedListener([self](const std::string& typed) {
        if (PlayerNameManager* m = self.get()) m->OnTyping(typed);
    });
    field->addEndEditListener([self](const std::string& typed) {
        if (PlayerNameManager* m = self.get()) m->OnNameChanged(typed);
    });
    field->setText(username);
}

void PlayerNameManager::UpdateUI() {
    if (Text* t = playerNameText.get()) t->text = username.empty() ? kPrompt : username;
}

void PlayerNameManager::OnTyping(const std::string& typed) {
    const std::string kept = captainName(typed);
    // Cleaned text passes through captainName unchanged, so a change event raised by setText would
    // stop here instead of looping.
    if (kept == typed) return;
    if (InputField* field = playerInputField.get()) field->setText(kept);
}

void PlayerNameManager::OnNameChanged(const std::string& typed) {
    username = captainName(typed);
    SettingsStore& store = settings();
    if (username != previousUsername) {
        log().info("Player name changed from '" + previousUsername + "' to '" + username +
                   "'. Clearing current run scores.");
        // Must come before previousUsername is updated; an edit that ends on the same name keeps
        // the last results.
        keys::resetResultsForNewName(store);
        previousUsername = username;
    }
    store.setString(keys::PlayerName, username);
    store.setString(keys::NameStay, username);
    store.setString(keys::Winner, username);
    // Saved now: the name must survive the game being killed in the menu.
    store.save();
    UpdateUI();
}

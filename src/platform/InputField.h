// User-interface text input: typed text with a placeholder, a character limit and change and end-of-edit listeners.
#pragma once

#include "platform/Component.h"
#include "platform/Reflection.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {

class Text;

/// Shows `text` in `textComponent`, and `placeholder` (switched on) while the text is empty. Focused by a
/// touch on it; typing then edits it, return or a touch elsewhere ends the edit. A scripted "text" event
/// types its whole value and ends the edit.
class InputField : public Component {
public:
    static constexpr const char* kTypeName = "InputField";

    std::string text;
    /// Most characters kept (UTF-8 characters; 0: no limit).
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    bool interactable = true;

    static void describe(ClassBuilder<InputField>& c);

    using TextListener = std::function<void(const std::string&)>;
    /// Called with the new text whenever it changes (a listener may set the text again: the listeners after it
    /// then hear only the newer text).
    void addValueChangedListener(TextListener fn);
    /// Called with the text when an edit ends.
    void addEndEditListener(TextListener fn);
    /// Removes every listener added in code.
    void removeAllListeners();

    /// Sets the text (cut to the limit) and tells the value-changed listeners when it changed.
    void setText(std::string t);
    /// Sets the text without telling anyone.
    void setTextWithoutNotify(std::string t);
    /// Types a whole value, then ends the edit (scripted input).
    void typeText(std::string t);
    /// Ends the current edit: the end-of-edit listeners hear the text.
    void endEdit();
    bool focused() const { return focused_; }
    void setFocused(bool f) { focused_ = f; }
    /// Brings the shown text and the placeholder up to date.
    void refreshDisplay();

protected:
    void onCreate() override;

private:
    std::string limited(std::string t) const;
    struct Listeners {
        std::vector<TextListener> changed, ended;
        Listeners() = default;
        Listeners(const Listeners&) {}
        Listeners& operator=(const Listeners&) { return *this; }
    };
    Listeners listeners_;
    bool focused_ = false;
    int notifyDepth_ = 0;
};

/// The number of UTF-8 characters in `s`, and `s` cut to its first `n` characters.
std::size_t utf8Length(const std::string& s);
std::string utf8Prefix(const std::string& s, std::size_t n);

} // namespace plat

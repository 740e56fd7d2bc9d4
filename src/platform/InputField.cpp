// Text input fields: the limit, the listeners and what the field shows.
#include "platform/InputField.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"
#include "platform/World.h"

namespace plat {

std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string utf8Prefix(const std::string& s, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

void InputField::describe(ClassBuilder<InputField>& c) {
    c.field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("interactable", &InputField::interactable);
}

void InputField::onCreate() {
    UiSystem::install(world());
    text = limited(std::move(text));
    refreshDisplay();
}

void InputField::addValueChangedListener(TextListener fn) {
    if (fn) listeners_.changed.push_back(std::move(fn));
}
void InputField::addEndEditListener(TextListener fn) {
    if (fn) listeners_.ended.push_back(std::move(fn));
}
void InputField::removeAllListeners() { listeners_.changed.clear(), listeners_.ended.clear(); }

std::string InputField::limited(std::string t) const {
    if (characterLimit > 0 && utf8Length(t) > static_cast<std::size_t>(characterLimit))
        return utf8Prefix(t, static_cast<std::size_t>(characterLimit));
    return t;
}

void InputField::setTextWithoutNotify(std::string t) {
    text = limited(std::move(t));
    refreshDisplay();
}

void InputField::setText(std::string t) {
    t = limited(std::move(t));
    if (t == text) return;
    text = std::move(t);
    refreshDisplay();
    // A listener that sets the text again notifies again; a loop that never settles is cut off.
    if (notifyDepth_ >= 8) {
        log().error("InputField '" + gameObject().name() + "': value-changed listeners keep changing the text");
        return;
    }
    ++notifyDepth_;
    auto listeners = listeners_.changed;
    std::string now = text;
    // A listener that sets the text again has told every listener the newer text; the rest of this round
    // would only hand them the old one.
    for (auto& fn : listeners) {
        if (text != now) break;
        fn(now);
    }
    --notifyDepth_;
}

void InputField::typeText(std::string t) {
    setText(std::move(t));
    endEdit();
}

void InputField::endEdit() {
    focused_ = false;
    auto listeners = listeners_.ended;
    std::string now = text;
    for (auto& fn : listeners) fn(now);
}

void InputField::refreshDisplay() {
    if (Text* t = textComponent.get()) t->text = text;
    if (Text* p = placeholder.get()) p->setEnabled(text.empty());
}

} // namespace plat

// The on-screen console.
#include "gameflow/OnScreenConsole.h"

#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Text.h"

#include <mutex>
#include <thread>
#include <vector>

using namespace plat;

/// Shared with the log listener, which may be called from a worker thread.
struct OnScreenConsole::Inbox {
    // Taken when the inbox is built, in onEnable, so the thread that enables the console is the
    // one allowed to write its text.
    std::thread::id mainThread = std::this_thread::get_id();
    // Guards the waiting lines, which workers add to and onFrame empties.
    std::mutex lock;
    std::vector<std::string> waiting;
};

std::string OnScreenConsole::decorate(const std::string& message, LogKind kind) {
    switch (kind) {
    case LogKind::Error: return "<color=red>[Error]</color> " + message + "\n";
    case LogKind::Exception: return "<color=red>[Exception]</color> " + message + "\n";
    case LogKind::Warning: return "<size=7><color=yellow>[Warning]</color> " + message + "</size>\n<size=7>\n</size>";
    case LogKind::Assert:
    case LogKind::Info:
    // This form and the warning add two line breaks each, an error only one, so 50 kept pieces
    // hold about 25 ordinary messages.
    default: return "<color=white>[Log]</color> " + message + "\n<size=3>\n</size>";
    }
}

std::string OnScreenConsole::keepLastLines(const std::string& text, int maxLines) {
    if (maxLines < 0) maxLines = 0;
    // Holds where each piece begins. For "a", break, "b", break the starts are 0, 2 and 4, the
    // last piece being empty; keeping 2 cuts at 2 and leaves "b" with its break.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    if (starts.size() <= static_cast<std::size_t>(maxLines)) return text;
    // Needed before the lookup below, which with 0 would index one past the last start.
    if (maxLines == 0) return "";
    return text.substr(starts[starts.size() - static_cast<std::size_t>(maxLines)]);
}

void OnScreenConsole::onCreate() {
    GameObject* out = find("debug box text updates");
    consoleOutput = out ? out->getComponent<Text>() : nullptr;
    LogBox = find("DebugBOX!" + std::string(20, '-'));
}

void OnScreenConsole::onEnable() {
    // Without its text the console has nowhere to write: it listens to nothing.
    if (!consoleOutput || listener_ != 0) return;
    inbox_ = std::make_shared<Inbox>();
    Ref<OnScreenConsole> self(this);
    // A weak pointer, so the listener does not keep the inbox alive: once detach drops it, a late
    // call finds nothing and returns.
    std::weak_ptr<Inbox> inbox = inbox_;
    listener_ = log().addListener([self, inbox](const std::string& message, const std::string&, LogKind kind) {
        // Never log from here: the line would come straight back.
        auto box = inbox.lock();
        if (!box) return;
        std::string line = decorate(message, kind);
        // Workers only queue their line; the text object is touched on the main thread alone.
        if (std::this_thread::get_id() != box->mainThread) {
            std::lock_guard<std::mutex> hold(box->lock);
            box->waiting.push_back(std::move(line));
            return;
        }
        if (OnScreenConsole* c = self.get()) c->append(line);
    });
}

void OnScreenConsole::onDisable() { detach(); }

void OnScreenConsole::onDestroy() { detach(); }

// Can run twice, from onDisable and then onDestroy: the zeroed listener_ makes the second call
// harmless and lets onEnable subscribe again.
void OnScreenConsole::detach() {
    if (listener_ != 0) log().removeListener(listener_);
    listener_ = 0;
    inbox_.reset();
}

void OnScreenConsole::onFrame() {
    if (!inbox_) return;
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> hold(inbox_->lock);
        // Swapping keeps the lock short, and appending happens after its release. Queued lines may
        // therefore appear below main-thread lines that were logged later.
        lines.swap(inbox_->waiting);
    }
    for (const std::string& line : lines) append(line);
}

void OnScreenConsole::append(const std::string& line) {
    Text* out = consoleOutput.get();
    if (!out) return;
    out->text = keepLastLines(out->text + line, maxLines);
}

void OnScreenConsole::LogBoxOPENclose() {
    LOGon = !LOGon;
    show(LogBox, LOGon);
}

void OnScreenConsole::ClearConsole() {
    if (Text* out = consoleOutput.get()) out->text.clear();
}

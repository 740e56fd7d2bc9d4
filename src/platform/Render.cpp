// What every renderer shares: the scene's look, quality levels, global textures, submitted quads,
// camera notifications and the user interface's input state.
#include "platform/Render.h"

#include "platform/Camera.h"
#include "platform/RenderSettings.h"
#include "platform/Texture.h"
#include "platform/UiSystem.h"

#include <algorithm>

namespace plat {

// Keeps the state a drawing backend works from and decodes pixels read back from it. Enabled looks
// form a stack whose newest live entry wins over the renderer's own. Quads gather in a pending
// list until beginFrame turns them into the frame's list, and notifyBeforeCamera runs the
// registered callbacks for one camera.
Color Pixels::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear;
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
}

Renderer::Renderer() : own_(std::make_unique<RenderSettings>()) {}
Renderer::~Renderer() = default;

bool Renderer::renderCamera(World&, Camera&) {
    // Counts the request even though nothing is drawn here.
    ++cameraRenders_;
    return false;
}

RenderSettings& Renderer::settings() {
    // Entries whose component is gone are dropped from the top until a live one is found, so the
    // reference returned is never to a dead look.
    while (!stack_.empty()) {
        if (RenderSettings* s = stack_.back().get()) return *s;
        stack_.pop_back();
    }
    return *own_;
}

void Renderer::pushSettings(RenderSettings& s) {
    // Removing it first keeps one entry per component and moves a re-enabled one to the top.
    popSettings(s);
    stack_.emplace_back(&s);
}

void Renderer::popSettings(RenderSettings& s) {
    Ref<RenderSettings> r(&s);
    std::erase_if(stack_, [&](const Ref<RenderSettings>& e) { return e == r || !e; });
}

void Renderer::setGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    for (auto it = globals_.begin(); it != globals_.end(); ++it)
        if (it->first == name) {
            if (texture) it->second = std::move(texture);
            else globals_.erase(it);
            return;
        }
    if (texture) globals_.emplace_back(std::string(name), std::move(texture));
}

std::shared_ptr<Texture> Renderer::globalTexture(std::string_view name) const {
    for (auto& [n, t] : globals_)
        if (n == name) return t;
    return nullptr;
}

void Renderer::submitBillboards(const std::vector<Billboard>& quads) {
    pending_.insert(pending_.end(), quads.begin(), quads.end());
}

int Renderer::addBeforeCameraRender(CameraCallback fn) {
    int id = nextCallback_++;
    callbacks_.emplace_back(id, std::move(fn));
    return id;
}

void Renderer::removeBeforeCameraRender(int id) {
    std::erase_if(callbacks_, [id](const auto& e) { return e.first == id; });
}

UiSystem& Renderer::ui() {
    if (!ui_) ui_ = std::make_unique<UiSystem>();
    return *ui_;
}

void Renderer::beginFrame() {
    // Swapping then clearing shows each quad for one frame and reuses both buffers' storage.
    drawn_.swap(pending_);
    pending_.clear();
    ++frames_;
}

void Renderer::notifyBeforeCamera(Camera& camera) {
    // A snapshot, so that a callback may add or remove callbacks; removed ones are not called.
    auto ids = callbacks_;
    Ref<Camera> cam(&camera);
    for (auto& [id, fn] : ids) {
        bool still =
            std::any_of(callbacks_.begin(), callbacks_.end(), [id = id](const auto& e) { return e.first == id; });
        // An earlier callback may have removed this one or destroyed the camera, so both are
        // checked before each call.
        if (!still || !cam) continue;
        fn(camera);
    }
}

} // namespace plat

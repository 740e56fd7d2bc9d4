// User-interface input and layout.
//
// Sections: layout; touch tests; the frame's input.
#include "platform/UiSystem.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Joystick.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <algorithm>

namespace plat {

// ---- layout -------------------------------------------------------------------------------------------

namespace {

// The first enabled component of the type wins, so a disabled one earlier in the list does not
// hide an enabled one after it. Whether the object itself is active is not looked at here.
template <class T> T* enabledOn(const GameObject& o) {
    for (T* t : o.getComponents<T>())
        if (t->enabled()) return t;
    return nullptr;
}

/// A child's rectangle (reference pixels) inside its parent's.
UiRect place(const GameObject& o, const UiRect& parent) {
    auto* rt = o.getComponent<RectTransform>();
    // Without a RectTransform the child takes over its parent's whole rectangle and turns and
    // scales about the middle.
    UiRect r = rt ? rt->rectIn(parent) : parent;
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    Vec3 lp = o.transform().localPosition(), ls = o.transform().localScale();
    // The pivot point stays put while the size is scaled around it. With x 0, width 100, pivot
    // 0.5, local x 10 and scale 2, the point is 60, the width 200 and the new left edge -40.
    Vec2 p{r.x + r.width * pivot.x + lp.x, r.y + r.height * pivot.y + lp.y};
    r.width *= ls.x, r.height *= ls.y;
    r.x = p.x - r.width * pivot.x, r.y = p.y - r.height * pivot.y;
    // A negative scale leaves a negative size, so the rectangle is turned round to cover the same
    // area with a positive one: x 110 and width -100 become x 10 and width 100.
    if (r.width < 0) r.x += r.width, r.width = -r.width;
    if (r.height < 0) r.y += r.height, r.height = -r.height;
    return r;
}

// Brings the angle into a signed range before it is summed down the tree: 350 becomes -10, while
// 180 stays 180.
float zAngle(const GameObject& o) {
    float z = o.transform().localEulerAngles().z;
    return z > 180.f ? z - 360.f : z;
}

// Climbs to the very top and keeps overwriting the result, so the outermost canvas wins over
// nested ones. The object's own canvas counts too; without any canvas the answer is null.
Canvas* rootCanvasOf(const GameObject& o) {
    Canvas* root = nullptr;
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) root = c;
    return root;
}

// Turns a laid-out rectangle from reference pixels into screen pixels, each axis by its own
// factor. The rotation must already include that of the ancestors.
UiElement element(GameObject& o, UiRect ref, float rotation, Vec2 k) {
    UiElement e;
    e.object = &o;
    e.rect = {ref.x * k.x, ref.y * k.y, ref.width * k.x, ref.height * k.y};
    auto* rt = o.getComponent<RectTransform>();
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    // Taken from the scaled rectangle, so the pivot is in screen pixels as well.
    e.pivot = {e.rect.x + e.rect.width * pivot.x, e.rect.y + e.rect.height * pivot.y};
    e.rotation = rotation;
    e.pixelsPerUnit = k;
    e.image = enabledOn<Image>(o);
    e.text = enabledOn<Text>(o);
    // A plain image or text with its raycast flag on takes touches even with no handler, and so
    // covers what is drawn below it. A button that is not interactable still takes them; handlerOf
    // decides who receives the touch.
    e.takesTouches = (e.image && e.image->raycastTarget) || (e.text && e.text->raycastTarget) || enabledOn<Button>(o) ||
                     enabledOn<Joystick>(o) || enabledOn<InputField>(o);
    return e;
}

// Goes depth first and adds each object before its children, so a later entry is drawn over an
// earlier one. hitTest depends on that order.
void walk(GameObject& o, const UiRect& ref, float rotation, Vec2 k, std::vector<UiElement>& out) {
    for (GameObject* c : o.children()) {
        // Skipping an inactive object here leaves out everything below it too.
        if (!c->activeSelf()) continue;
        UiRect r = place(*c, ref);
        // Angles are only added up; the rectangles themselves are laid out as if nothing were
        // rotated.
        float rot = rotation + zAngle(*c);
        out.push_back(element(*c, r, rot, k));
        walk(*c, r, rot, k, out);
    }
}

} // namespace

std::vector<UiLayer> UiSystem::collect(const World& world, Vec2 screen) {
    std::vector<Canvas*> roots;
    // A nested canvas is reached by the walk of its root, so listing it here as well would give
    // its objects twice.
    for (Canvas* c : world.findComponents<Canvas>())
        if (c->showing() && rootCanvasOf(c->gameObject()) == c) roots.push_back(c);
    // The sort must be stable: canvases of equal sorting order keep the order in which they were
    // found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    auto layerOf = [&](Canvas* c) {
        UiLayer l;
        l.canvas = c;
        l.camera = c->drawCamera();
        l.world = c->renderMode == CanvasRenderMode::WorldSpace;
        Vec2 ref = c->referenceResolution;
        // The axes stretch independently: a reference of 800 by 600 on a screen of 1600 by 900
        // gives 2 and 1.5. A reference size of zero or less falls back to 1 instead of dividing by
        // it.
        Vec2 k{ref.x > 0 ? screen.x / ref.x : 1.f, ref.y > 0 ? screen.y / ref.y : 1.f};
        if (l.world) k = Vec2(1.f);
        UiRect full{0.f, 0.f, ref.x, ref.y};
        // The canvas object itself fills the reference rectangle unrotated; its own placement is
        // not applied, only that of its descendants.
        l.elements.push_back(element(c->gameObject(), full, 0.f, k));
        walk(c->gameObject(), full, 0.f, k, l.elements);
        return l;
    };
    std::vector<UiLayer> out;
    for (Camera* cam : Camera::renderOrder(world)) {
        // A camera that draws into a texture puts nothing on the screen. Its canvases get no layer
        // at all, since the last loop takes only those without a camera.
        if (cam->targetTexture) continue;
        for (Canvas* c : roots)
            if (c->drawCamera() == cam) out.push_back(layerOf(c));
    }
    for (Canvas* c : roots)
        if (!c->drawCamera()) out.push_back(layerOf(c));
    return out;
}

UiRect UiSystem::screenRect(const GameObject& object, Vec2 screen) {
    Canvas* root = rootCanvasOf(object);
    if (!root) return {0.f, 0.f, screen.x, screen.y};
    // Collects the path from the object up to just below the root canvas. For the root itself it
    // stays empty and the full rectangle results.
    std::vector<const GameObject*> chain;
    for (const GameObject* p = &object; p && p != &root->gameObject(); p = p->parent()) chain.push_back(p);
    Vec2 ref = root->referenceResolution;
    UiRect r{0.f, 0.f, ref.x, ref.y};
    // The path was gathered child first, so it is replayed backwards to hand each object its
    // parent's finished rectangle.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = place(**it, r);
    Vec2 k{ref.x > 0 ? screen.x / ref.x : 1.f, ref.y > 0 ? screen.y / ref.y : 1.f};
    return {r.x * k.x, r.y * k.y, r.width * k.x, r.height * k.y};
}

// ---- touch tests --------------------------------------------------------------------------------------

GameObject* UiSystem::hitTest(const World& world, Vec2 point) {
    // The whole layout is built anew for each test, so the answer fits the scene as it is at this
    // moment, including changes made earlier in the frame.
    auto layers = collect(world, const_cast<World&>(world).input().screenSize());
    // Both loops run against the drawing order, so the first match is the one drawn on top.
    for (auto l = layers.rbegin(); l != layers.rend(); ++l)
        for (auto e = l->elements.rbegin(); !l->world && e != l->elements.rend(); ++e)
            if (e->takesTouches && e->rect.contains(point)) return e->object;
    return nullptr;
}

Component* UiSystem::handlerOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        if (auto* j = enabledOn<Joystick>(*o)) return j;
        // A button or field that is not interactable is passed over, and the touch climbs on to an
        // ancestor.
        if (auto* b = enabledOn<Button>(*o); b && b->interactable) return b;
        if (auto* f = enabledOn<InputField>(*o); f && f->interactable) return f;
        // The root canvas is the last object asked; a nested canvas does not stop the climb.
        if (o->getComponent<Canvas>() && rootCanvasOf(*o) == o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// ---- the frame's input --------------------------------------------------------------------------------

InputField* UiSystem::focusedField() const { return focus_.get(); }

void UiSystem::install(World& world) {
    UiSystem& ui = world.renderer().ui();
    if (ui.installed_) return;
    ui.installed_ = true;
    World* w = &world;
    // The work looks up the user interface through the world each frame instead of keeping a
    // reference, so it follows a renderer replaced later.
    world.addSystem(FramePhase::AfterInput, [w] { w->renderer().ui().update(*w); });
}

void UiSystem::update(World& world) {
    if (world.time().frameCount() == lastFrame_) return;
    lastFrame_ = world.time().frameCount();
    // After a renderer change this marks the new user interface as installed, so a later install
    // does not register the work twice.
    installed_ = true;
    for (const UiEvent& e : world.input().uiEvents()) scriptedEvent(world, e);
    // Touches come before typing, so text typed in the frame that moves the focus goes to the
    // newly focused field.
    pointer(world);
    keyboard(world);
}

void UiSystem::scriptedEvent(World& world, const UiEvent& e) {
    GameObject* o = world.find(e.target);
    switch (e.kind) {
    case UiEvent::Kind::Button: {
        Button* b = o ? o->getComponent<Button>() : nullptr;
        if (!b) return world.log().warning("Scripted input: no active button named '" + e.target + "'");
        if (!b->isActiveAndEnabled() || !b->interactable)
            return world.log().warning("Scripted input: the button '" + e.target + "' is not interactable");
        b->click();
        return;
    }
    case UiEvent::Kind::Joystick: {
        Joystick* j = o ? o->getComponent<Joystick>() : nullptr;
        if (!j) return world.log().warning("Scripted input: no active joystick named '" + e.target + "'");
        // An event carries one number, which drives the x axis only; 1.5 is cut to 1.
        j->setInput({std::clamp(e.value, -1.f, 1.f), 0.f});
        return;
    }
    case UiEvent::Kind::Text: {
        InputField* f = o ? o->getComponent<InputField>() : nullptr;
        if (!f) return world.log().warning("Scripted input: no active input field named '" + e.target + "'");
        // Goes straight to the named field and leaves the focus where it is.
        f->typeText(e.text);
        return;
    }
    }
}

void UiSystem::drag(Joystick& j, Vec2 point, Vec2 screen) {
    UiRect r = screenRect(j.gameObject(), screen);
    // The full throw is half the shorter side times the handle range. On a rectangle of 200 by 100
    // with range 1 it is 50, so a finger 25 pixels right of the centre gives 0.5. The lower limit
    // keeps a zero range from causing a division by zero.
    float radius = std::min(r.width, r.height) * 0.5f * std::max(1e-3f, j.handleRange);
    if (radius <= 0.f) return;
    j.setInput((point - r.center()) / radius);
}

void UiSystem::focus(InputField* field) {
    InputField* old = focus_.get();
    if (old == field) return;
    // The new focus is stored before the old field ends its edit, so code that runs from there
    // already sees the new state. A null field just clears the focus.
    focus_ = Ref<InputField>(field);
    if (old) old->endEdit();
    if (field) field->setFocused(true);
}

void UiSystem::pointer(World& world) {
    Input& in = world.input();
    Vec2 screen = in.screenSize();
    int n = in.touchCount();
    // A capture holds either a joystick or a button; when both references are empty, its component
    // has been destroyed.
    std::erase_if(captures_, [](const Capture& c) { return !c.joystick && !c.button; });
    // With captures left but no touches the function must go on, so that the last loop can release
    // them.
    if (n == 0 && captures_.empty()) return;
    std::vector<int> seen;
    for (int i = 0; i < n; ++i) {
        Touch t = in.touch(i);
        seen.push_back(t.fingerId);
        auto cap =
            std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.finger == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            // Keeps a finger to one capture at most, which the search by finger id relies on.
            if (cap != captures_.end()) captures_.erase(cap);
            Component* h = handlerOf(hitTest(world, t.position));
            if (auto* j = dynamic_cast<Joystick*>(h)) {
                j->setHeld(true);
                drag(*j, t.position, screen);
                captures_.push_back({t.fingerId, Ref<Joystick>(j), {}});
            } else if (auto* b = dynamic_cast<Button*>(h)) {
                b->setPressed(true);
                captures_.push_back({t.fingerId, {}, Ref<Button>(b)});
            }
            // Runs for every new touch: one that lands on anything but an input field passes null
            // and so ends the current edit.
            focus(dynamic_cast<InputField*>(h));
        } else if (cap != captures_.end() && (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary)) {
            Joystick* j = cap->joystick.get();
            // A joystick hidden or switched off while held was let go then; this finger has no hold on it now.
            if (j && !j->isActiveAndEnabled()) captures_.erase(cap);
            else if (j) drag(*j, t.position, screen);
        } else if (cap != captures_.end()) {
            // Copied because erasing destroys the entry that the iterator points to.
            Capture c = *cap;
            captures_.erase(cap);
            if (Joystick* j = c.joystick.get()) j->setHeld(false), j->release();
            // A touch that ends in another way than Ended releases the button without a click.
            if (Button* b = c.button.get()) {
                b->setPressed(false);
                // A press counts as a click when it is let go over the button it began on.
                if (t.phase == TouchPhase::Ended && handlerOf(hitTest(world, t.position)) == b) b->click();
            }
        }
    }
    // Captures whose finger is gone without an end (a source that stopped reporting it).
    for (auto it = captures_.begin(); it != captures_.end();) {
        if (std::find(seen.begin(), seen.end(), it->finger) != seen.end()) {
            ++it;
            continue;
        }
        if (Joystick* j = it->joystick.get()) j->setHeld(false), j->release();
        if (Button* b = it->button.get()) b->setPressed(false);
        it = captures_.erase(it);
    }
}

void UiSystem::keyboard(World& world) {
    KeyboardText& k = world.renderer().keyboard();
    InputField* f = focus_.get();
    // A field hidden or switched off loses the focus without endEdit, unlike one that is
    // submitted.
    if (f && !f->isActiveAndEnabled()) focus_.reset(), f->setFocused(false), f = nullptr;
    k.wanted = f != nullptr;
    if (!f) {
        // Input that arrives with no field focused is thrown away, so it cannot turn up in the
        // next field.
        k.typed.clear(), k.backspaces = 0, k.submitted = false;
        return;
    }
    if (k.backspaces > 0 || !k.typed.empty()) {
        std::string t = f->text;
        // Backspaces act on the old text before the new text is added, one whole UTF-8 character
        // each: "abc" with two backspaces and "x" typed becomes "ax".
        for (int i = 0; i < k.backspaces && !t.empty(); ++i) t = utf8Prefix(t, utf8Length(t) - 1);
        f->setText(t + k.typed);
    }
    k.typed.clear(), k.backspaces = 0;
    if (k.submitted) {
        k.submitted = false;
        // The focus is cleared first, so code run by endEdit finds no focused field.
        focus_.reset();
        f->endEdit();
    }
}

} // namespace plat

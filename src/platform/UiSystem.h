// The user interface's frame work: scripted button, joystick and text events, touches on buttons and
// joysticks, typing into the focused field; and the layout that drawing and touch tests share.
#pragma once

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"

#include <cstdint>
#include <vector>

namespace plat {

class World;
class GameObject;
class Canvas;
class Camera;
class Image;
class Text;
class Button;
class Joystick;
class InputField;

/// One object of a canvas as laid out on the screen (pixels, origin at the bottom left).
struct UiElement {
    GameObject* object = nullptr;
    UiRect rect;             ///< before rotation
    float rotation = 0.f;    ///< degrees about the rectangle's pivot, counter-clockwise
    Vec2 pivot{0.f};         ///< screen point the rotation turns about
    Vec2 pixelsPerUnit{1.f}; ///< screen pixels per reference pixel, x and y
    Image* image = nullptr;  ///< enabled image on the object, if any
    Text* text = nullptr;    ///< enabled text on the object, if any
    bool takesTouches = false;
};

/// A showing canvas with its objects in drawing order (parents before children, children in order).
struct UiLayer {
    Canvas* canvas = nullptr;
    Camera* camera = nullptr; ///< drawn right after this camera; nullptr: over everything
    /// A world-space canvas: laid out on its reference resolution, one reference pixel per unit of the
    /// canvas object's space (centred on it), drawn inside every camera that sees its layer; takes no touches.
    bool world = false;
    std::vector<UiElement> elements;
};

class UiSystem {
public:
    /// Registers the user interface's frame work on the world (after input, before the physics steps);
    /// called by the UI components when they are created. Repeated calls do nothing.
    static void install(World& world);
    /// One frame of user-interface input (runs once per frame however often it is called).
    void update(World& world);

    /// The showing canvases in drawing order: those of each screen camera in camera order, then overlays;
    /// within a group by sorting order, then scene order.
    static std::vector<UiLayer> collect(const World& world, Vec2 screen);
    /// The screen rectangle of a UI object (the whole screen for an object outside any canvas).
    static UiRect screenRect(const GameObject& object, Vec2 screen);
    /// The topmost object that takes touches at a screen point, or nullptr.
    static GameObject* hitTest(const World& world, Vec2 screenPoint);
    /// The button, joystick or input field that a touch on `hit` reaches (itself or its nearest ancestor
    /// with one), or nullptr.
    static Component* handlerOf(GameObject* hit);

    /// The input field being typed into, or nullptr.
    InputField* focusedField() const;

private:
    struct Capture {
        int finger = 0;
        Ref<Joystick> joystick;
        Ref<Button> button;
    };
    void scriptedEvent(World& world, const UiEvent& e);
    void pointer(World& world);
    void keyboard(World& world);
    void focus(InputField* field);
    static void drag(Joystick& j, Vec2 screenPoint, Vec2 screen);

    std::vector<Capture> captures_;
    Ref<InputField> focus_;
    std::int64_t lastFrame_ = -1;
    bool installed_ = false;
};

} // namespace plat

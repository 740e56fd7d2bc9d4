// A small world for the volcano's thrown material: templates made in the test, contacts delivered by hand,
// and frames of one physics step.
#pragma once

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Rigidbody.h"
#include "support/GameWorld.h"

#include <string>
#include <vector>

namespace volcano_test {

// Wraps a test world so that debris behaviour can be driven by hand. Templates and scene objects
// are built first, a contact is then handed straight to one object, and stepped frames let timers
// run out. Everything works on the one world in `t`, so objects, random draws and time are shared
// by the helpers, and a test scripts its draws before the frame or contact that uses them.
struct Debris {
    test::GameWorld t;
    static constexpr double kDt = 0.02;

    /// A template named `name` (a copy keeps the name).
    plat::GameObject& makeTemplate(const std::string& name) {
        plat::GameObject& o = t.world->createDetached(name);
        t.world->addTemplate(&o);
        return o;
    }
    plat::GameObject& object(const std::string& name, plat::Vec3 at = plat::Vec3(0.f), const std::string& tag = "") {
        plat::GameObject& o = t.world->createObject(name);
        o.transform().setPosition(at);
        // An empty tag means the object keeps the tag it was created with.
        if (!tag.empty()) o.setTag(tag);
        return o;
    }
    /// A body with a sphere collider.
    plat::Rigidbody& body(plat::GameObject& o) {
        o.addComponent<plat::SphereCollider>();
        return o.addComponent<plat::Rigidbody>();
    }
    void touch(plat::GameObject& self, plat::GameObject& other, std::vector<plat::ContactPoint> points = {},
               plat::ContactEvent kind = plat::ContactEvent::CollisionEnter) {
        plat::Contact c;
        c.object = &other;
        c.tag = other.tag();
        c.collider = other.getComponent<plat::Collider>();
        c.points = std::move(points);
        // The contact goes to `self` alone; a test that wants `other` to react has to deliver a
        // second one with the roles swapped.
        t.world->deliverContact(self, kind, c);
    }
    void frames(int n) { t.frames(n, kDt); }
    void runFor(double seconds) {
        // Time moves in whole frames, so a span is rounded up: 0.75 s takes 38 frames, 0.76 s. The
        // 1e-9 keeps rounding in the summed time from adding a frame when the span is an exact
        // multiple.
        double end = t.world->time().time() + seconds;
        while (t.world->time().time() < end - 1e-9) t.frames(1, kDt);
    }
    void script(std::vector<double> draws) {
        // Replaces the whole random source, so draws left from an earlier script are dropped.
        t.world->setRandom(std::make_unique<test::ScriptedRandom>(std::move(draws)));
    }
    int count(const std::string& name) const {
        int n = 0;
        // Copies keep their template's name, so this counts the copies made; the template itself
        // is not among the scene objects.
        for (plat::GameObject* o : t.world->sceneObjects()) n += o->name() == name;
        return n;
    }
    plat::GameObject* first(const std::string& name) const {
        for (plat::GameObject* o : t.world->sceneObjects())
            if (o->name() == name) return o;
        return nullptr;
    }
    bool alive(const plat::Ref<plat::GameObject>& o) const { return static_cast<bool>(o); }
};

inline plat::ContactPoint at(plat::Vec3 p, plat::Vec3 n = plat::Vec3(0.f, 1.f, 0.f)) {
    plat::ContactPoint c;
    c.point = p;
    c.normal = n;
    return c;
}

} // namespace volcano_test

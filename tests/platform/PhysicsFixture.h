// A test world on the Bullet backend, a contact recorder and helpers that build tiny physics scenes.
#pragma once

#include "support/TestWorld.h"

#include "platform/Collider.h"
#include "platform/Joint.h"
#include "platform/PlatformTypes.h"
#include "platform/Rigidbody.h"
#include "platform/backend/bullet/PhysicsBullet.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

/// Keeps every contact hook it gets, with a copy of the contact.
class ContactRecorder : public plat::Component {
public:
    static constexpr const char* kTypeName = "ContactRecorder";
    struct Entry {
        plat::ContactEvent event;
        std::string other; ///< the other object's name when the hook ran
        plat::Contact contact;
    };
    std::vector<Entry> entries;

    int count(plat::ContactEvent e) const {
        int n = 0;
        for (auto& x : entries) n += x.event == e ? 1 : 0;
        return n;
    }
    const Entry* first(plat::ContactEvent e) const {
        for (auto& x : entries)
            if (x.event == e) return &x;
        return nullptr;
    }

protected:
    void record(plat::ContactEvent e, const plat::Contact& c) {
        plat::GameObject* o = c.gameObject();
        entries.push_back({e, o ? o->name() : std::string("<gone>"), c});
    }
    void onTriggerEnter(const plat::Contact& c) override { record(plat::ContactEvent::TriggerEnter, c); }
    void onTriggerStay(const plat::Contact& c) override { record(plat::ContactEvent::TriggerStay, c); }
    void onTriggerExit(const plat::Contact& c) override { record(plat::ContactEvent::TriggerExit, c); }
    void onCollisionEnter(const plat::Contact& c) override { record(plat::ContactEvent::CollisionEnter, c); }
    void onCollisionStay(const plat::Contact& c) override { record(plat::ContactEvent::CollisionStay, c); }
    void onCollisionExit(const plat::Contact& c) override { record(plat::ContactEvent::CollisionExit, c); }
};

/// A test world whose physics is Bullet, stepping once per frame of 0.02 s.
struct PhysicsWorld : TestWorld {
    PhysicsWorld() {
        plat::registerPhysicsTypes(types, world->sceneLibrary().decoders());
        types.add<ContactRecorder>();
        auto p = std::make_unique<plat::PhysicsBullet>();
        bullet = p.get();
        world->setPhysics(std::move(p));
    }
    plat::PhysicsBullet* bullet = nullptr;
    static constexpr double kStep = 0.02;

    /// Runs n frames of one physics step each.
    void steps(int n) { frames(n, kStep); }
    plat::Physics& physics() { return world->physics(); }

    plat::GameObject& object(const std::string& name, plat::Vec3 position = plat::Vec3(0.f),
                             plat::Transform* parent = nullptr) {
        plat::GameObject& o = world->createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    /// A body without gravity unless asked.
    plat::Rigidbody& body(plat::GameObject& o, bool kinematic = false, bool gravity = true) {
        auto& rb = o.addComponent<plat::Rigidbody>();
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        return rb;
    }
    plat::BoxCollider& box(plat::GameObject& o, plat::Vec3 size = plat::Vec3(1.f), bool trigger = false) {
        auto& c = o.addComponent<plat::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    plat::SphereCollider& sphere(plat::GameObject& o, float radius = 0.5f, bool trigger = false) {
        auto& c = o.addComponent<plat::SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    ContactRecorder& recorder(plat::GameObject& o) { return o.addComponent<ContactRecorder>(); }
};

} // namespace test

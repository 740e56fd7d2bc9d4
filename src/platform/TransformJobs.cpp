// Transform lists for jobs.
#include "platform/TransformJobs.h"

#include "platform/GameObject.h"

#include <algorithm>

namespace plat {

TransformJobList::TransformJobList(const std::vector<Transform*>& transforms) { assign(transforms); }

void TransformJobList::assign(const std::vector<Transform*>& transforms) {
    clear();
    refs_.reserve(transforms.size());
    for (Transform* t : transforms) refs_.emplace_back(t);
}

void TransformJobList::add(Transform& t) { refs_.emplace_back(&t); }

void TransformJobList::clear() {
    refs_.clear();
    poses_.clear();
    before_.clear();
    live_.clear();
    gathered_.clear();
}

void TransformJobList::dropDestroyed() {
    std::erase_if(refs_, [](const Ref<Transform>& r) { return !r; });
}

Transform* TransformJobList::at(std::size_t i) const { return i < refs_.size() ? refs_[i].get() : nullptr; }

void TransformJobList::gather() {
    const std::size_t n = refs_.size();
    poses_.resize(n);
    before_.resize(n);
    live_.resize(n);
    gathered_.resize(n);
    // Through plain pointers: the byte writes of the live flags would otherwise reload every list each slot.
    const Ref<Transform>* refs = refs_.data();
    Pose* poses = poses_.data();
    Pose* before = before_.data();
    std::uint8_t* live = live_.data();
    Transform** gathered = gathered_.data();
    for (std::size_t i = 0; i < n; ++i) {
        Transform* t = refs[i].get();
        gathered[i] = t;
        live[i] = t ? 1 : 0;
        if (!t) continue;
        const Pose pose{t->position(), t->rotation()};
        poses[i] = pose;
        before[i] = pose;
    }
}

void TransformJobList::scatter() {
    // The job touched nothing but the poses, so every transform gathered is still there, and writing a pose
    // changes none of these lists.
    const std::size_t n = refs_.size();
    const Pose* poses = poses_.data();
    const Pose* before = before_.data();
    const std::uint8_t* live = live_.data();
    Transform* const* gathered = gathered_.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (!live[i]) continue;
        Transform* t = gathered[i];
        // Unchanged values are left alone, so a pose under a moving parent does not drift by round trips.
        if (poses[i].position != before[i].position) t->setPosition(poses[i].position);
        if (poses[i].rotation != before[i].rotation) t->setRotation(poses[i].rotation);
    }
}

} // namespace plat

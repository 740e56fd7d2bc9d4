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
    live_.assign(n, 0);
    gathered_.assign(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        Transform* t = refs_[i].get();
        if (!t) continue;
        gathered_[i] = t;
        poses_[i] = {t->position(), t->rotation()};
        before_[i] = poses_[i];
        live_[i] = 1;
    }
}

void TransformJobList::scatter() {
    // The job touched nothing but the poses, so every transform gathered is still there.
    for (std::size_t i = 0; i < refs_.size(); ++i) {
        if (!live_[i]) continue;
        Transform* t = gathered_[i];
        // Unchanged values are left alone, so a pose under a moving parent does not drift by round trips.
        if (poses_[i].position != before_[i].position) t->setPosition(poses_[i].position);
        if (poses_[i].rotation != before_[i].rotation) t->setRotation(poses_[i].rotation);
    }
}

} // namespace plat

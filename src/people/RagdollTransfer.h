// Hands a walker's look to its ragdoll copy: mesh, materials and the bones matched by name.
#pragma once

namespace plat {
class GameObject;
class Log;
} // namespace plat

/// Copies the first skinned mesh renderer of `source` (its mesh, its material list with any instances the
/// walker made, which the copy then keeps alive) onto the first of `target`, and points the target's bones
/// and root bone at the transforms of `target`'s hierarchy named as the source's. Without a skinned mesh on
/// either side it warns and changes nothing; returns whether it transferred.
bool transferRagdollLook(const plat::GameObject& source, plat::GameObject& target, plat::Log& log);

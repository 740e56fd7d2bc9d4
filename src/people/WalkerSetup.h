// Set-up steps the two walker kinds share: thinning by the people level and the liner root their routes ride in.
#pragma once

namespace plat {
class Component;
class GameObject;
} // namespace plat

namespace people {

/// The people level thins the walkers out: at level 0 one in two leaves, at level 1 one in four. A walker drawn
/// out stands still (`dontMove`), is switched off, and its object goes at the end of the frame; true then.
bool thinOut(plat::Component& walker, bool& dontMove);

/// The liner root "Norvessa3", whose space the route is kept in. Without it the walker says so, stands still
/// and switches off; nullptr then.
plat::GameObject* linerRoot(plat::Component& walker, bool& dontMove);

} // namespace people

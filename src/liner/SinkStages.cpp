// Shared chores of the hull's stage markers.
#include "liner/SinkStages.h"

#include "liner/Fanrotate.h"
#include "liner/SinkSpeed.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"

namespace sinkstages {

// Writes new growth rates to the liner root and hides marker meshes. The two components are looked
// up separately, so one that is present takes its rate even when the other is missing and the
// warning is logged. Only the growth changes; SinkSpeed keeps the speed it has built up.
void setGrowth(plat::GameObject* root, float valueSink, float valueTurn, plat::Log& log) {
    SinkSpeed* sink = root ? root->getComponent<SinkSpeed>() : nullptr;
    Fanrotate* turn = root ? root->getComponent<Fanrotate>() : nullptr;
    if (sink) sink->ValueSink = valueSink;
    if (turn) turn->ValueTurn = valueTurn;
    if (!sink || !turn)
        log.warning("Sink stage: \"Norvessa3\" with SinkSpeed and Fanrotate not found, rates unchanged");
}

void hideOwnMesh(plat::Component& marker) {
    if (auto* mesh = marker.gameObject().getComponent<plat::MeshRenderer>()) mesh->setEnabled(false);
}

} // namespace sinkstages

// A hull ice trigger's scrape mark, moved onto the bow and shown when an iceberg grinds past.
#pragma once

#include "platform/Component.h"

class Scrapes : public plat::Component {
public:
    static constexpr const char* kTypeName = "Scrapes";

    plat::Ref<plat::Transform> NorvessaFront; ///< "HullNorvess.Front"
    plat::Ref<plat::GameObject> ScrapeMark;

    NV_FIELDS(NorvessaFront, ScrapeMark)
    NV_OPS(ScrapsSet, DelayScrape)

    /// Moves the scrape mark onto the bow and shows it 0.5 s later.
    void ScrapsSet();
    /// Shows the scrape mark.
    void DelayScrape();

protected:
    void onCreate() override;
};

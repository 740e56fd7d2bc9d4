// A test button that shows more and more of five people groups with each press, then none.
#pragma once

#include "platform/Component.h"

class PeopleTest : public plat::Component {
public:
    static constexpr const char* kTypeName = "PeopleTest";

    int Number = 0; ///< presses so far (wraps after the sixth)
    plat::Ref<plat::GameObject> PeopleG1, PeopleG2, PeopleG3, PeopleG4, PeopleG5;

    NV_FIELDS(Number, PeopleG1, PeopleG2, PeopleG3, PeopleG4, PeopleG5)
    NV_OPS(EnablePeopleGroups)

    /// The button: group 1, then 1 to 2, 1 to 3, 1 to 4, all, none, then 1 to 2 again.
    void EnablePeopleGroups();

protected:
    void onCreate() override;

private:
    void showFirst(int count);
};

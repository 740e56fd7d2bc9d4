// The people-groups test button.
#include "people/PeopleTest.h"

#include "platform/Handles.h"

using namespace plat;

// Shows the first so many groups and hides the others, none at creation; each press advances
// Number, which picks how many.
void PeopleTest::onCreate() { showFirst(0); }

void PeopleTest::showFirst(int count) {
    const Ref<GameObject>* groups[] = {&PeopleG1, &PeopleG2, &PeopleG3, &PeopleG4, &PeopleG5};
    for (int i = 0; i < 5; ++i) show(*groups[i], i < count);
}

void PeopleTest::EnablePeopleGroups() {
    const int before = Number++;
    if (before == 0) showFirst(1);
    else if (Number >= 2 && Number <= 5) showFirst(Number);
    else if (Number == 6) {
        // Back to 1, not 0: the next press then makes it 2 and shows two groups.
        Number = 1;
        showFirst(0);
    }
}

// Timed removal of eruption debris.
#include "volcano/VolcanoLifetime.h"

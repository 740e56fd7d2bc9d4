// The follow rig (not built yet: it only holds its distances).
#include "liner/AvoidanceBehavior.h"

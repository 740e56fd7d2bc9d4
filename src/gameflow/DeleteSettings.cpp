// Settings wipe.
#include "gameflow/DeleteSettings.h"

#include "platform/Settings.h"

// Empties the settings store on request and, through onStart(), when the component starts.
void DeleteSettings::DeleteInfo() { settings().deleteAll(); }

void DeleteSettings::onStart() { DeleteInfo(); }

// The game's side of the runtime error report (vm/script_error_services.h):
// the event, object, timeline and room names of a report's heading, the
// error dialog, clearing the input after it, the end of the game after an
// error and the end of the process.
#pragma once

void ErrorReport_InstallGameServices();

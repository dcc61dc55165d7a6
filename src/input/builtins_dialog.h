// The script's dialog built-ins: modal and queued dialogs, file dialogs.
#pragma once

void RegisterDialogBuiltins();

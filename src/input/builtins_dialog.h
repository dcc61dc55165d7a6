// The script's dialog built-ins: modal and queued dialogs, file dialogs.
#pragma once

void RegisterDialogBuiltins();
// The same in two parts: show_message .. show_error, then get_integer ..
// get_save_filename_ext.
void RegisterDialogMessageBuiltins();
void RegisterDialogInputBuiltins();

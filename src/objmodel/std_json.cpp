#include "objmodel/standard_setup.h"

// Minimal until this step is built.
void InitJSONObject() {}

// Temporary definitions for entry points whose modules are being written;
// each goes away when its real definition lands.
#include "tavix.h"
#include "wm/wm_internal.h"

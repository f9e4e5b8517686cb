#include "Plugins/PGUI/PGUIToggleButton.h"

TDEFINE_CLASS(PGUIToggleButton, PGUIButton, 0, 1)

#include "Plugins/PGUI/PGUIMenuBar.h"

TDEFINE_CLASS(PGUIMenuBar, PGUIPanel, 0, 1)

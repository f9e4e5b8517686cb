#include "Plugins/PGUI/PGUITableBox.h"

TDEFINE_CLASS(PGUITableBox, PGUIPanel, 0, 1)

#include "Plugins/PGUI/PGUIHorizontalSplit.h"

TDEFINE_CLASS(PGUIHorizontalSplit, PGUIPanel, 0, 1)

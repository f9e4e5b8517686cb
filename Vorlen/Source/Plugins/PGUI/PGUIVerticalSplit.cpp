#include "Plugins/PGUI/PGUIVerticalSplit.h"

TDEFINE_CLASS(PGUIVerticalSplit, PGUIPanel, 0, 1)

#include "Plugins/PGUI/PGUIGridLayout.h"

TDEFINE_CLASS(PGUIGridLayout, PGUILayoutManager, 0, 1)

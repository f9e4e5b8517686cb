#include "Plugins/PGUI/PGUIStackLayout.h"

TDEFINE_CLASS(PGUIStackLayout, PGUILayoutManager, 0, 1)

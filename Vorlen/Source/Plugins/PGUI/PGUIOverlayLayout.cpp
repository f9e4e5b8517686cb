#include "Plugins/PGUI/PGUIOverlayLayout.h"

TDEFINE_CLASS(PGUIOverlayLayout, Vorlen::TGUILayoutManager, 0, 1)

#include "Plugins/PGUI/PGUIDiscLayout.h"

TDEFINE_CLASS(PGUIDiscLayout, Vorlen::TGUILayoutManager, 0, 1)

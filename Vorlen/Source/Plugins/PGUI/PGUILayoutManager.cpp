#include "Plugins/PGUI/PGUILayoutManager.h"

TDEFINE_CLASS_NORUNTIME(PGUILayoutManager, Vorlen::TGUILayoutManager, 0, 1)

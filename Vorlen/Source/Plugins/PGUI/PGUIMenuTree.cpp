#include "Plugins/PGUI/PGUIMenuTree.h"

TDEFINE_CLASS(PGUIMenuTree, Vorlen::TGUIDeserialisable, 0, 1)

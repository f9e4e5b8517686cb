#include "Plugins/PGUI/PGUIListItem.h"

TDEFINE_CLASS(PGUIListItem, Vorlen::TGUIWidget, 0, 1)

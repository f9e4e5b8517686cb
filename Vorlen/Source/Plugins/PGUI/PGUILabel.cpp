#include "Plugins/PGUI/PGUILabel.h"

TDEFINE_CLASS(PGUILabel, Vorlen::TGUIWidget, 0, 1)

#include "Plugins/PGUI/PGUIButton.h"

TDEFINE_CLASS_NORUNTIME(PGUIButton, Vorlen::TGUIWidget, 0, 1)

#include "Plugins/PGUI/PGUIListBox.h"

TDEFINE_CLASS(PGUIListBox, Vorlen::TGUIWidget, 0, 1)

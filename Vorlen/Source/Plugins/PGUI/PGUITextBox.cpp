#include "Plugins/PGUI/PGUITextBox.h"

TDEFINE_CLASS(PGUITextBox, Vorlen::TGUIWidget, 0, 1)

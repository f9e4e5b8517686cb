#include "Plugins/PGUI/PGUISliderBar.h"

TDEFINE_CLASS(PGUISliderBar, Vorlen::TGUIWidget, 0, 1)

#include "Plugins/PGUI/PGUIDialog.h"

TDEFINE_CLASS(PGUIDialog, Vorlen::TGUIWindow, 0, 1)

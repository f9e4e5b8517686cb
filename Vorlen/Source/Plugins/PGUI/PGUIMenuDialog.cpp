#include "Plugins/PGUI/PGUIMenuDialog.h"

TDEFINE_CLASS(PGUIMenuDialog, PGUIDialog, 0, 1)

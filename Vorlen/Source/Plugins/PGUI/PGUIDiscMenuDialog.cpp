#include "Plugins/PGUI/PGUIDiscMenuDialog.h"

TDEFINE_CLASS(PGUIDiscMenuDialog, PGUIMenuDialog, 0, 1)

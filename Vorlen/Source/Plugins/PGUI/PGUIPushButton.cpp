#include "Plugins/PGUI/PGUIPushButton.h"

TDEFINE_CLASS(PGUIPushButton, PGUIButton, 0, 1)

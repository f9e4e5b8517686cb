#include "Quests/AQuestManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AQuestManager, TTask, 0, 1)

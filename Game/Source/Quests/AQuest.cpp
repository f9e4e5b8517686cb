#include "Quests/AQuest.h"

using namespace Vorlen;

TDEFINE_CLASS(AQuest, TObject, 0, 1)

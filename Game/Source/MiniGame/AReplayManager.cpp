#include "MiniGame/AReplayManager.h"

#include <math.h>

using namespace Vorlen;

TDEFINE_CLASS(AReplayManager, TObject, 1, 0)

void AReplayManager::SpinReplayMarkers(TFLOAT a_fDeltaTime)
{
  m_fMarkerSpin = fmodf(m_fMarkerSpin + 3.1415927f * a_fDeltaTime, 6.2831855f);
}

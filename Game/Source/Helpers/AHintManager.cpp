#include "Helpers/AHintManager.h"

#include <cstring>

using namespace Vorlen;

TDEFINE_CLASS(AHintManager, TTask, 0, 1)

TBOOL AHintManager::SaveState(void* a_pMemory, TINT32 a_iSize) const
{
  if (!a_pMemory || a_iSize != TINT32(STATE_SIZE)) return TFALSE;
  memcpy(a_pMemory, m_aState, STATE_SIZE);
  return TTRUE;
}

TBOOL AHintManager::LoadState(const void* a_pMemory, TINT32 a_iSize)
{
  if (!a_pMemory || a_iSize != TINT32(STATE_SIZE)) return TFALSE;
  memcpy(m_aState, a_pMemory, STATE_SIZE);
  return TTRUE;
}

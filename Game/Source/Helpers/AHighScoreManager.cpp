#include "Helpers/AHighScoreManager.h"

#include <cstring>

using namespace Vorlen;

TDEFINE_CLASS(AHighScoreManager, TTask, 0, 1)

TBOOL AHighScoreManager::Save(void* a_pMemory, TINT32 a_iSize) const
{
  if (!a_pMemory || a_iSize != TINT32(SAVE_SIZE)) return TFALSE;
  memcpy(a_pMemory, m_aScores, SAVE_SIZE);
  return TTRUE;
}

TBOOL AHighScoreManager::Load(const void* a_pMemory, TINT32 a_iSize)
{
  if (!a_pMemory || a_iSize != TINT32(SAVE_SIZE)) return TFALSE;
  memcpy(m_aScores, a_pMemory, SAVE_SIZE);
  return TTRUE;
}

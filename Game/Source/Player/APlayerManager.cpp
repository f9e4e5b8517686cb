#include "Player/APlayerManager.h"

using namespace Vorlen;

TDEFINE_CLASS(APlayerManager, TObject, 0, 1)

APlayerSet* APlayerManager::GetPlayerSet(TINT32 a_eType)
{
  constexpr TUINT32 uiNumSets = sizeof(m_aPlayerSets) / sizeof(m_aPlayerSets[0]);
  TASSERT_TEXT(TUINT32(a_eType) < uiNumSets, "a_eType < TARRAYSIZE( m_aPlayerSets )", "TASSERT");
  if (TUINT32(a_eType) >= uiNumSets) return TNULL;
  return &m_aPlayerSets[a_eType];
}

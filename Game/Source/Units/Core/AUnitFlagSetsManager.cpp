/*
 * Loads each set from its own file at construction and hands out pointers into its own array,
 * which stay valid as long as the manager lives.
 */
#include "Units/Core/AUnitFlagSetsManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitFlagSetsManager, TObject, 0, 1)

AUnitFlagSetsManager::AUnitFlagSetsManager()
{
  m_aFlagSets[FLAGSET_RELATIONSHIPS].Load(RELATIONSHIPS_FILE);
  m_aFlagSets[FLAGSET_INTERESTS].Load(INTERESTS_FILE);
  m_aFlagSets[FLAGSET_REPUTATIONS].Load(REPUTATIONS_FILE);
}

AUnitFlagSet* AUnitFlagSetsManager::GetFlagSet(TINT32 a_iIndex)
{
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < FLAGSET_NUMOF)) return TNULL;
  return &m_aFlagSets[a_iIndex];
}

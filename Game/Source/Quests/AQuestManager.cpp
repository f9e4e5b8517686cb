#include "Quests/AQuestManager.h"

#include "ACheatActivator.h"

#include <cstring>

using namespace Vorlen;

TDEFINE_CLASS(AQuestManager, TTask, 0, 1)

AQuestManager::AQuestManager() : m_iAct(1), m_iTier(1)
{
  for (TINT32& rCount : m_aiNumTiersInAct) rCount = 0;
}

TINT32 AQuestManager::GetNumTiersInAct(TINT32 a_iAct) const
{
  return a_iAct >= 0 && a_iAct < NUM_ACTS ? m_aiNumTiersInAct[a_iAct] : 0;
}

TINT32 AQuestManager::GetNumTiers() const
{
  TINT32 iCount = 0;
  for (TINT32 iCountOfAct : m_aiNumTiersInAct) iCount += iCountOfAct;
  return iCount;
}

TINT32 AQuestManager::GetAbsQuestTier(TINT32 a_iAct, TINT32 a_iTier) const
{
  TINT32 iTier = a_iTier;
  for (TINT32 iAct = 1; iAct < a_iAct; iAct++) iTier += GetNumTiersInAct(iAct - 1);
  return iTier;
}

void AQuestManager::SetQuestTier(TINT32 a_iAct, TINT32 a_iTier)
{
  m_iAct = a_iAct;
  m_iTier = a_iTier;
  if (ACheatActivator* pCheats = ACheatActivator::GetSingleton()) pCheats->UpdateQuestTier();
}

void AQuestManager::SetNumTiersInAct(TINT32 a_iAct, TINT32 a_iNumTiers)
{
  if (a_iAct >= 0 && a_iAct < NUM_ACTS) m_aiNumTiersInAct[a_iAct] = a_iNumTiers > 0 ? a_iNumTiers : 0;
}

TBOOL AQuestManager::IsQuestComplete(const char* a_szName, TINT32) const
{
  if (!a_szName) return TFALSE;
  for (TINT32 i = 0; i < m_iNumComplete; i++)
    if (strcmp(m_aszComplete[i], a_szName) == 0) return TTRUE;
  return TFALSE;
}

void AQuestManager::SetQuestComplete(const char* a_szName)
{
  if (!a_szName || IsQuestComplete(a_szName, 0) || m_iNumComplete >= MAX_COMPLETE_QUESTS) return;
  m_aszComplete[m_iNumComplete++] = a_szName;
}

AQuestManager::QuestTier* AQuestManager::GetQuestTier(TINT32 a_iAbsTier)
{
  return a_iAbsTier >= 1 && a_iAbsTier <= MAX_TIERS ? &m_aTiers[a_iAbsTier - 1] : TNULL;
}

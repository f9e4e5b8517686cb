#include "MiniGame/AMiniGameManager.h"

#include <cstring>

#include "Player/APlayerManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AMiniGameManager, TTask, 1, 0)

TINT32 AMiniGameManager::AddMiniGame(const Descriptor* a_pDescriptor)
{
  if (!a_pDescriptor || m_iNumMiniGames >= MAX_MINIGAMES) return -1;
  m_apDescriptors[m_iNumMiniGames] = a_pDescriptor;
  return m_iNumMiniGames++;
}

TINT32 AMiniGameManager::AddMiniGame(AMiniGame* a_pMiniGame)
{
  if (!a_pMiniGame || m_iNumTitled >= MAX_MINIGAMES) return -1;
  m_apTitled[m_iNumTitled] = a_pMiniGame;
  return m_iNumTitled++;
}

TINT32 AMiniGameManager::FindMiniGameByTitle(TINT32 a_iTitleId) const
{
  for (TINT32 i = 0; i < m_iNumTitled; i++)
    if (m_apTitled[i]->GetTitleId() == a_iTitleId) return i;
  return -1;
}

const AMiniGameManager::Descriptor* AMiniGameManager::GetDescriptor(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_iNumMiniGames ? m_apDescriptors[a_iIndex] : TNULL;
}

TINT32 AMiniGameManager::GetMiniGameIndex(const char* a_szName) const
{
  for (TINT32 i = 0; a_szName && i < m_iNumMiniGames; i++)
    if (m_apDescriptors[i]->m_szName && strcmp(m_apDescriptors[i]->m_szName, a_szName) == 0) return i;
  return -1;
}

const char* AMiniGameManager::GetMiniGameLibraryName(TINT32 a_iIndex) const
{
  const Descriptor* pDescriptor = GetDescriptor(a_iIndex);
  return pDescriptor && pDescriptor->m_szLibrary ? pDescriptor->m_szLibrary : "";
}

TINT32 AMiniGameManager::GetNumAnticsMiniGames() const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_iNumTitled; i++) iCount += m_apTitled[i]->GetPartyVariant() != -1 ? 1 : 0;
  return iCount;
}

TINT32 AMiniGameManager::GetAnticsMiniGameIndex(TINT32 a_iIndex) const
{
  for (TINT32 i = 0, iListed = 0; a_iIndex >= 0 && i < m_iNumTitled; i++)
  {
    if (m_apTitled[i]->GetPartyVariant() == -1) continue;
    if (iListed++ == a_iIndex) return i;
  }
  return -1;
}

const char* AMiniGameManager::GetMiniGameClassName(TINT32 a_iIndex) const
{
  const AMiniGame* pMiniGame = GetMiniGame(a_iIndex);
  if (pMiniGame && pMiniGame->HasStateClass()) return pMiniGame->GetStateClassName();
  const Descriptor* pDescriptor = GetDescriptor(a_iIndex);
  return pDescriptor && pDescriptor->m_szStateClass ? pDescriptor->m_szStateClass : "";
}

const char* AMiniGameManager::GetMiniGameTitle(TINT32 a_iIndex) const
{
  const Descriptor* pDescriptor = GetDescriptor(a_iIndex);
  return pDescriptor && pDescriptor->m_szPictureName ? pDescriptor->m_szPictureName : "";
}

void AMiniGameManager::AddRequiredAIPlayers(TINT32 a_iMiniGame)
{
  const AMiniGame* pMiniGame = GetMiniGame(a_iMiniGame);
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  if (!pMiniGame || !pPlayers) return;
  APlayerSet* pSet = pPlayers->GetMiniGamePlayerSet();
  while (pSet->GetTotalPlayerCount() < pMiniGame->GetMinPlayers() && pSet->GetTotalPlayerCount() < APlayerSet::MAX_PLAYERS) pSet->AddAIPlayer();
  pSet->MakeTeamsFair();
}

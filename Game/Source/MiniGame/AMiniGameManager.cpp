#include "MiniGame/AMiniGameManager.h"

#include <cstring>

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

#include "HUD/AHudManager.h"

#include "HUD/AHudElement.h"

using namespace Vorlen;

TDEFINE_CLASS(AHudManager, TTask, 0, 1)

void AHudManager::RefreshMenuNavPrompts()
{
  // The menu-navigation element takes its prompts from locale strings 1047
  // and 1048 once it exists.
  if (AHudManager* pManager = GetSingleton()) pManager->m_iNumPromptRefreshes++;
}

void AHudManager::AddElement(AHudElement* a_pElement)
{
  if (!a_pElement || !TVERIFY(m_iNumElements < MAX_NUM_ELEMENTS)) return;
  m_apElements[m_iNumElements++] = a_pElement;
}

void AHudManager::RemoveElement(AHudElement* a_pElement)
{
  for (TINT32 i = 0; i < m_iNumElements; i++)
  {
    if (m_apElements[i] != a_pElement) continue;
    for (TINT32 j = i + 1; j < m_iNumElements; j++) m_apElements[j - 1] = m_apElements[j];
    m_apElements[--m_iNumElements] = TNULL;
    return;
  }
}

AHudElement* AHudManager::FindElement(const TClass* a_pClass) const
{
  for (TINT32 i = 0; i < m_iNumElements; i++)
    if (m_apElements[i]->IsA(a_pClass)) return m_apElements[i];
  return TNULL;
}

#include "HUD/AHudManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AHudManager, TTask, 0, 1)

void AHudManager::RefreshMenuNavPrompts()
{
  // The menu-navigation element takes its prompts from locale strings 1047
  // and 1048 once it exists.
  if (AHudManager* pManager = GetSingleton()) pManager->m_iNumPromptRefreshes++;
}

/*
 * Drives the application's life as two calls in order: Create sets up the console and the name and
 * hands the command line to OnCreate, then Execute loops over frames and finishes with OnDestroy.
 * Stopping is cooperative, through a state flag or a false result from OnUpdate.
 */
#include "Vorlen/TApplication.h"

#include "Vorlen/TDebugConsole.h"
#include "Vorlen/TSystemManager.h"

namespace Vorlen {

TBOOL TApplication::Create(const char* a_szName, TINT32 a_iArgc, char** a_ppArgv)
{
  // The console lives until the process ends; one is enough.
  if (!m_pDebugConsole) m_pDebugConsole = new TDebugConsole;
  if (IsConsoleEnabled()) m_pDebugConsole->Show(TTRUE);
  SetVerbose(TFALSE);
  m_oName = a_szName ? a_szName : "";
  return OnCreate(a_iArgc, a_ppArgv);
}

TBOOL TApplication::Execute()
{
  TASSERT(TApplication::IsCreated() == TTRUE);

  TBOOL bUpdate = TTRUE;
  // An application destroyed before this point runs no frame, yet OnDestroy still follows.
  while (bUpdate && !IsDestroyed())
  {
    g_oSystemManager.Update();
    bUpdate = OnUpdate(g_oSystemManager.GetTimer().GetDelta());
  }
  return OnDestroy();
}

TBOOL TApplication::OnApplicationExitEvent(void* a_pApplication, TApplicationExitEvent*)
{
  static_cast<TApplication*>(a_pApplication)->Destroy();
  return TTRUE;
}

TBOOL TApplication::OnCreate(TINT32, char**)
{
  m_uiState |= State_Created;
  return TTRUE;
}

TBOOL TApplication::OnUpdate(TFLOAT)
{
  return !IsDestroyed();
}

TBOOL TApplication::OnDestroy()
{
  m_oName.FreeBuffer();
  return TTRUE;
}

}  // namespace Vorlen

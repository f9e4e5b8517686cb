/*
 * Ties the splash manager's life to this task, reusing one that already exists and deleting it
 * before the base class's own shutdown.
 */
#include "FX/AFXManager.h"

#include "FX/ASplashManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AFXManager, TTask, 0, 1)

TBOOL AFXManager::OnCreate()
{
  if (!ASplashManager::IsSingletonCreated()) new ASplashManager;
  return TTask::OnCreate();
}

void AFXManager::OnDestroy()
{
  if (ASplashManager::IsSingletonCreated()) delete ASplashManager::GetSingleton();
  TTask::OnDestroy();
}

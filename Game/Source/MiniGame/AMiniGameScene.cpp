/*
 * Keeps a fixed stack of objects, each paired with the function that disposes of it, so that a
 * set-up can be taken down in reverse.
 */
#include "MiniGame/AMiniGameScene.h"

#include "HUD/AHudElement.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TBOOL AMiniGameScene::Add(void* a_pObject, t_Release a_fnRelease)
{
  // Refused without a release, unlike the full case below, where the object has already been
  // disposed of when false comes back.
  if (!a_pObject || !a_fnRelease) return TFALSE;
  if (!TVERIFY_TEXT(m_iNumEntries < MAX_ENTRIES, "m_iNumEntries < MAX_ENTRIES", "TASSERT"))
  {
    a_fnRelease(a_pObject);
    return TFALSE;
  }
  m_aEntries[m_iNumEntries++] = {a_pObject, a_fnRelease};
  return TTRUE;
}

TBOOL AMiniGameScene::AddUnit(AUnit* a_pUnit)
{
  if (!a_pUnit) return TFALSE;
  // Held through its proxy: a unit the world has freed meanwhile is skipped.
  TRef<AUnitProxy>* pRef = new TRef<AUnitProxy>;
  a_pUnit->GetProxyRef(*pRef);
  return Add(pRef, [](void* a_pAny) {
    TRef<AUnitProxy>* pUnitRef = static_cast<TRef<AUnitProxy>*>(a_pAny);
    AUnit* pUnit = *pUnitRef ? (*pUnitRef)->GetUnit() : TNULL;
    if (pUnit && AUnitManager::GetSingleton()) AUnitManager::GetSingleton()->DestroyUnit(pUnit);
    delete pUnitRef;
  });
}

TBOOL AMiniGameScene::AddHudElement(AHudElement* a_pElement)
{
  return Add(a_pElement, [](void* a_pAny) { static_cast<AHudElement*>(a_pAny)->RemoveFromHud(); });
}

void AMiniGameScene::Release()
{
  while (m_iNumEntries > 0)
  {
    // The entry is copied and the count lowered before the call, so a release function that comes
    // back into the scene cannot meet the same entry twice.
    const Entry oEntry = m_aEntries[--m_iNumEntries];
    oEntry.m_fnRelease(oEntry.m_pObject);
  }
}

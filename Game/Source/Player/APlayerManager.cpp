/*
 * Keeps the two player sets in step with the unit manager and lets scripts ask for a player's
 * unit. The constructor connects two listeners; their callbacks cast the untyped arguments and
 * pass them to OnUnitCreated and OnUnitsRemoved, which change the sets. Most queries go through
 * the current set, which SetCurrentPlayerSet switches.
 */
#include "Player/APlayerManager.h"

#include "FSM/AMethodPointerNArgsRT.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable APlayerManager::ms_oFunctionTable(&TGetClass(APlayerManager), TNULL);

TDEFINE_CLASS_CREATE(APlayerManager)
TDEFINE_CLASS_RECORD(APlayerManager, TObject, 0, 1)

void APlayerManager::InitialiseClass()
{
  ms_oFunctionTable.Initialise(&APlayerManager::GetScriptInstance);
  // Scripts call this by the name GetCurPlayer, yet it runs GetPlayerUnit and so answers for a
  // slot of the current set.
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GetCurPlayer", &APlayerManager::GetPlayerUnit));
}

void APlayerManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* APlayerManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

// The current set points into the manager's own array from the start, so it is never null.
APlayerManager::APlayerManager() : m_pCurrentPlayerSet(&m_aPlayerSets[PLAYERSET_SIM]), m_iPlayerIterator(0)
{
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
  {
    m_oUnitCreatedListener.Connect(pUnits->GetUnitCreatedEmitter(), this, &APlayerManager::UnitCreatedCallback, 0);
    m_oUnitsRemovedListener.Connect(pUnits->GetUnitsRemovedEmitter(), this, &APlayerManager::UnitsRemovedCallback, 0);
  }
}

APlayerManager::~APlayerManager()
{
  m_oUnitCreatedListener.Disconnect();
  m_oUnitsRemovedListener.Disconnect();
}

APlayerSet* APlayerManager::GetPlayerSet(TINT32 a_eType)
{
  TASSERT_TEXT(TUINT32(a_eType) < TUINT32(PLAYERSET_NUMOF), "a_eType < TARRAYSIZE( m_aPlayerSets )", "TASSERT");
  // The unsigned cast lets one comparison catch negatives as well: -1 becomes 4294967295.
  if (TUINT32(a_eType) >= TUINT32(PLAYERSET_NUMOF)) return TNULL;
  return &m_aPlayerSets[a_eType];
}

void APlayerManager::SetCurrentPlayerSet(TINT32 a_iSet)
{
  // An index outside the array leaves the current set unchanged.
  if (APlayerSet* pSet = GetPlayerSet(a_iSet)) m_pCurrentPlayerSet = pSet;
}

TINT32 APlayerManager::GetPlayerSetIndex(const TPString8& a_rName)
{
  const char* szName = a_rName.GetString();
  if (!szName) return -1;
  if (T2String8::CompareNoCase(szName, "sim") == 0) return PLAYERSET_SIM;
  if (T2String8::CompareNoCase(szName, "minigame") == 0) return PLAYERSET_MINIGAME;
  return -1;
}

// With three humans the iterator goes 0, 1, 2, 0; with none it stays at 0. Switching sets doesn't
// reset it.
TINT32 APlayerManager::GetNextPlayer()
{
  TINT32 iNext = m_iPlayerIterator + 1;
  if (iNext >= m_pCurrentPlayerSet->GetHumanPlayerCount()) iNext = 0;
  m_iPlayerIterator = iNext;
  return iNext;
}

TBOOL APlayerManager::OnUnitCreated(APlayerManager* a_pManager, void*, AUnit** a_ppUnit)
{
  AUnit* pUnit = a_ppUnit ? *a_ppUnit : TNULL;
  // Classes derived from the player's are not placed.
  if (a_pManager && pUnit && pUnit->GetClass() == &TGetClass(AUnitPlayer)) a_pManager->m_pCurrentPlayerSet->SetPlayerUnit(pUnit, -1);
  return TTRUE;
}

TBOOL APlayerManager::OnUnitsRemoved(APlayerManager* a_pManager, void*, TUINT32* a_puiValue)
{
  // Both sets are cleared, not just the current one; a value of 3 or more changes nothing.
  if (a_pManager && a_puiValue && *a_puiValue <= 2)
    for (APlayerSet& rSet : a_pManager->m_aPlayerSets) rSet.ResetPlayerUnits();
  return TTRUE;
}

TBOOL APlayerManager::UnitCreatedCallback(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  return OnUnitCreated(static_cast<APlayerManager*>(a_pCaller), a_pOwner, static_cast<AUnit**>(a_pData));
}

TBOOL APlayerManager::UnitsRemovedCallback(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  return OnUnitsRemoved(static_cast<APlayerManager*>(a_pCaller), a_pOwner, static_cast<TUINT32*>(a_pData));
}

/*
 * Runs the life of the game's units: creation through the factory, a fixed order of passes each
 * update, and destruction in two steps. A new unit gets its id and proxy and joins the list before
 * its spawn code runs, and is then hashed and announced. Retiring takes a unit out of the hash and
 * clears its proxy but leaves it in the list, so loops over the list stay valid; the memory goes
 * later, in DeleteMarkedUnits or DestroyAllUnits. The spawn variants end in CreateUnit, and
 * lookups walk the list or ask the factory, the name manager or the hash.
 */
#include "Units/Core/AUnitManager.h"

#include "FSM/AMethodPointerNArgsRT.h"
#include "Services/AGameMode.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/ACarSteer.h"
#include "UnitMovement/Steering/ACommonSteer.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/ASSeqActorData.h"
#include "Units/Core/AUIDMap.h"
#include "Units/Core/AUnitActor.h"
#include "Units/Components/AUnitComponentManagerList.h"
#include "Units/Core/AUnitDestroyedEvent.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitReference.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AUnitManager::ms_oFunctionTable(&TGetClass(AUnitManager), TNULL);

TDEFINE_CLASS_CREATE(AUnitManager)
TDEFINE_CLASS_RECORD(AUnitManager, TTask, 4, 0)

namespace {

// The hash's area: cells of 8 x 8 world units, offsets 400 and 200.
constexpr TFLOAT kHashMinX = -400.0f;
constexpr TFLOAT kHashMinZ = -200.0f;
constexpr TFLOAT kHashMaxX = 400.0f;
constexpr TFLOAT kHashMaxZ = 200.0f;
// Setup divides the maximum by these counts, so 400 / 50 and 200 / 25 both give 8. The area is 800
// x 400 units and thus spans 100 x 50 cells; on x, cells 64 apart (512 units) share a bucket.
// Changing a maximum alone changes the cell size.
constexpr TINT32 kHashCellsX = 50;
constexpr TINT32 kHashCellsZ = 25;
// Each pass's time starts with this much on the manager's first update.
constexpr TFLOAT kFirstUpdateTime = 0.01f;
// The height given to a unit placed on a goal without a floor height.
constexpr TFLOAT kUnknownGoalHeight = -100.0f;

}  // namespace

void AUnitManager::InitialiseClass()
{
  AFunctionTable& rTable = ms_oFunctionTable;
  rTable.Initialise(&AUnitManager::GetScriptInstance);
  rTable.AddFunction(AMakeMethodPointer("DestroyUnit", &AUnitManager::DestroyUnit));
  // Only flags the unit; unlike DestroyUnit, which retires it during the script call, the work
  // waits for the next OnUpdate.
  rTable.AddFunction(AMakeMethodPointer("DestroyUnitNextFrame", &AUnitManager::RequestUnitDeletion));
  rTable.AddFunction(AMakeMethodPointer("FindUnitByTypeName", &AUnitManager::FindUnitOfType));
  rTable.AddFunction(AMakeMethodPointer("SetUnitActive", &AUnitManager::SetUnitActive));
  rTable.AddFunction(AMakeMethodPointer("DestroyUnitsOfType", &AUnitManager::DestroyUnitsOfType));
}

void AUnitManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* AUnitManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

AUnitManager::AUnitManager()
    : m_pFactory(TNULL),
      m_pHash(TNULL),
      m_pComponentManagers(TNULL),
      m_pUIDMap(TNULL),
      m_iNextUnitId(1),
      m_bDeferredDestruction(TFALSE),
      m_fComponentTime(kFirstUpdateTime),
      m_fMovementTime(kFirstUpdateTime),
      m_fManagerTime(kFirstUpdateTime),
      m_oUnitCreatedEmitter(this),
      m_oUnitsRemovedEmitter(this)
{
}

AUnitManager::~AUnitManager()
{
  // Must come first: retiring and freeing units still uses the hash and the factory deleted below.
  DestroyAllUnits();
  delete m_pComponentManagers;
  m_pComponentManagers = TNULL;
  delete m_pFactory;
  m_pFactory = TNULL;
  delete m_pHash;
  m_pHash = TNULL;
  if (m_pUIDMap) m_pUIDMap->Delete();
  m_pUIDMap = TNULL;
}

TBOOL AUnitManager::Reset()
{
  DestroyAllUnits();
  return TTRUE;
}

TBOOL AUnitManager::OnCreate()
{
  // The null checks let a second call keep the existing objects, while the types are loaded and
  // the hash is set up again.
  if (!m_pFactory) m_pFactory = new AUnitFactory;
  if (!m_pHash) m_pHash = new AUnitHash;
  if (!m_pUIDMap) m_pUIDMap = new AUIDMap;
  if (!m_pComponentManagers) m_pComponentManagers = new AUnitComponentManagerList;
  // Without the file there are no unit types, and every spawn by name fails.
  m_pFactory->LoadUnitTypes(UNIT_TYPES_FILE);
  m_pHash->Setup(this, kHashMinX, kHashMinZ, kHashMaxX, kHashMaxZ, kHashCellsX, kHashCellsZ);
  return TTRUE;
}

TBOOL AUnitManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  // Stands before the pause test, so requested units are retired even while paused; their memory
  // is freed only by an update that gets past that test.
  ProcessDeferredDestruction();

  if (AGameMode::IsPaused() || AGameMode::IsTransitioning()) return TTRUE;

  // Units created during a pass are appended and visited by the rest of it.
  m_fComponentTime += a_fDeltaTime;
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End(); pUnit = pUnit->Next())
    if ((pUnit->GetFlags() & AUnit::STATE_UPDATE_COMPONENTS) && m_fComponentTime > 0.0f) pUnit->UpdateComponents(m_fComponentTime);
  // The time is spent once the pass has run. The first update with a delta of 0.016 passes 0.01 +
  // 0.016 = 0.026, later ones just their delta; a delta of 0 then skips the pass.
  if (m_fComponentTime > 0.0f) m_fComponentTime = 0.0f;

  m_fMovementTime += a_fDeltaTime;
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End(); pUnit = pUnit->Next())
  {
    if (pUnit->IsMarkedForDeletion() || !(m_fMovementTime > 0.0f) || !(pUnit->GetFlags() & AUnit::STATE_MOVEMENT)) continue;
    const TBOOL bMoved = pUnit->UpdateMovement(m_fMovementTime);
    if (bMoved) KeepInsideWorld(pUnit);
    // Rehashing follows the clamping, so that the hash holds the corrected position and not the
    // one outside the world.
    if (bMoved && (pUnit->GetFlags() & AUnit::STATE_HASHED)) RehashUnit(pUnit);
  }
  if (m_fMovementTime > 0.0f) m_fMovementTime = 0.0f;

  // This pass takes the plain frame time and also runs for a delta of 0. Units with the late flag
  // are left to LateUpdateUnits.
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End(); pUnit = pUnit->Next())
    if (!(pUnit->GetFlags() & (AUnit::STATE_MARKED_FOR_DELETION | AUnit::STATE_LATE_UPDATE))) pUnit->Update(a_fDeltaTime);

  // Freeing waits until the three passes are over, because a unit destroyed in the middle of one
  // must keep its link to the next unit.
  DeleteMarkedUnits();

  m_fManagerTime += a_fDeltaTime;
  if (m_fManagerTime > 0.0f)
  {
    if (m_pComponentManagers) m_pComponentManagers->Update(m_fManagerTime);
    m_fManagerTime = 0.0f;
  }
  return TTRUE;
}

void AUnitManager::KeepInsideWorld(AUnit* a_pUnit)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ASteer* pSteer = a_pUnit->GetSteer();
  if (!pTerrain || !pSteer || pSteer->IsA(&TGetClass(ABikeSteer)) || pSteer->IsA(&TGetClass(ACarSteer))) return;
  // The terrain works on a copy; the steer is written, through SetPosition, only when the call
  // returns true.
  TVector4 vPosition = pSteer->GetPositionRef();
  if (pTerrain->KeepInsideWorld(vPosition, 0.0f)) pSteer->SetPosition(vPosition);
}

void AUnitManager::ProcessDeferredDestruction()
{
  if (!m_bDeferredDestruction) return;
  // Cleared before the walk, so that a request made while units are being retired sets it again
  // and is not lost.
  m_bDeferredDestruction = TFALSE;
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End();)
  {
    AUnit* pNext = pUnit->Next();
    if (pUnit->GetFlags() & AUnit::STATE_DESTROY_NEXT_UPDATE)
    {
      pUnit->SetStateBit7(TFALSE);
      RetireUnit(pUnit);
    }
    pUnit = pNext;
  }
}

// Creation

AUnit* AUnitManager::CreateUnit(AUnitType* a_pType, const AUnitSpawnParams& a_rParams)
{
  if (!a_pType || !m_pFactory) return TNULL;
  // The type is looked up again by name, so the unit is made from the factory's own type; a type
  // whose name the factory doesn't know gives null.
  AUnitType* pType = m_pFactory->FindUnitType(a_pType->GetName());
  AUnit* pUnit = pType ? m_pFactory->CreateUnitObject(pType) : TNULL;
  if (!pUnit) return TNULL;

  // The id is used up even if the spawn fails: when unit 7 fails, the next one gets 8.
  pUnit->m_iId = m_iNextUnitId++;
  if (m_pUIDMap) m_pUIDMap->RegisterUnit(pUnit, pUnit->m_oProxy);
  m_oUnits.InsertTail(pUnit);

  if (pUnit->OnSpawn(a_rParams))
  {
    RegisterCreatedUnit(pUnit);
    return pUnit;
  }

  // Undoes a failed spawn: the unit leaves the list, the type's count drops again and the proxy is
  // emptied, so that nothing reaches the unit through it after Delete. No created or destroyed
  // event is thrown.
  m_oUnits.Remove(pUnit);
  pType->m_iUnitCount--;
  if (pUnit->m_oProxy.Get()) pUnit->m_oProxy->SetUnit(TNULL);
  pUnit->Delete();
  return TNULL;
}

void AUnitManager::RegisterCreatedUnit(AUnit* a_pUnit)
{
  if ((a_pUnit->GetFlags() & AUnit::STATE_HASHED) && a_pUnit->GetSteer())
  {
    // Asked, as every caller does, though the answer changes nothing here.
    a_pUnit->IsHashable();
    if (m_pHash) m_pHash->InsertUnit(a_pUnit);
  }
  a_pUnit->OnSpawned();
  // Listeners receive the address of this local pointer, so they may keep the unit pointer but not
  // the address.
  AUnit* pUnit = a_pUnit;
  m_oUnitCreatedEmitter.Throw(&pUnit);
}

AUnit* AUnitManager::SpawnUnitByName(const TPString8& a_rTypeName, const AUnitSpawnParams& a_rParams)
{
  AUnitType* pType = m_pFactory ? m_pFactory->FindUnitType(a_rTypeName) : TNULL;
  return pType ? CreateUnit(pType, a_rParams) : TNULL;
}

AUnit* AUnitManager::SpawnUnitAt(AUnitType* a_pType, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  return CreateUnit(a_pType, AUnitSpawnParams(a_rPosition, a_rDirection, 0, -1, -1, TTRUE));
}

AUnit* AUnitManager::SpawnUnitByNameAt(const TPString8& a_rTypeName, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  AUnitType* pType = m_pFactory ? m_pFactory->FindUnitType(a_rTypeName) : TNULL;
  return pType ? SpawnUnitAt(pType, a_rPosition, a_rDirection) : TNULL;
}

AUnit* AUnitManager::SpawnUnitByNameAt(const char* a_szTypeName, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  return SpawnUnitByNameAt(TPString8(a_szTypeName ? a_szTypeName : ""), a_rPosition, a_rDirection);
}

AUnit* AUnitManager::SpawnUnitAtGoal(AUnitType* a_pType, AUnitSpawnParams& a_rParams, AInteriorNetwork* a_pNetwork, AInteriorGoal* a_pGoal,
                                     AGoalCollisionUpdateInterface* a_pUpdate)
{
  if (!a_pGoal) return CreateUnit(a_pType, a_rParams);

  TVector4 vGoalPosition;
  const TBOOL bKnown = a_pGoal->GetPosition(vGoalPosition);
  const TVector4& rFacing = a_pGoal->m_vFacing;
  // A facing of (0, 0, 0, 1) counts as none, and the caller's direction then stands.
  if (!rFacing.IsEqual(TVector4(0.0f, 0.0f, 0.0f, 1.0f))) a_rParams.m_vDirection = rFacing;

  // Saved now because the parameters' position is overwritten below; SetGoalHeightOffset needs the
  // bare offset.
  const TFLOAT fHeightOffset = a_rParams.m_vPosition.y;
  // The given position acts as an offset: goal (10, 2, 30) and offset (1, 0.5, 0) give (11, 2.5,
  // 30), or (11, -100, 30) when the goal's height is unknown.
  TVector4 vPosition(vGoalPosition.x + a_rParams.m_vPosition.x, vGoalPosition.y + a_rParams.m_vPosition.y,
                     vGoalPosition.z + a_rParams.m_vPosition.z, a_rParams.m_vPosition.w);
  if (!bKnown) vPosition.y = kUnknownGoalHeight;
  // This changes the caller's parameters. Reusing them for another goal spawn would add the goal's
  // position a second time, so fill them in anew for each call.
  a_rParams.m_vPosition = vPosition;

  AUnit* pUnit = CreateUnit(a_pType, a_rParams);
  if (!pUnit) return TNULL;

  ASteer* pSteer = pUnit->GetSteer();
  // These steers get their place from the network and the goal, so the position computed above
  // serves them only during the spawn.
  if (pSteer && (pSteer->IsA(&TGetClass(APlayerSteer)) || pSteer->IsA(&TGetClass(AInteriorSteer))))
  {
    ACommonSteer* pCommon = static_cast<ACommonSteer*>(pSteer);
    pCommon->EnterNetwork(a_pNetwork, TFALSE);
    pCommon->PlaceAtGoal(a_pGoal);
    return pUnit;
  }
  if (bKnown)
  {
    pUnit->SetPosition(vPosition);
    return pUnit;
  }
  if (a_pNetwork)
  {
    if (a_pUpdate) a_pNetwork->AddToGroup(a_pUpdate, a_pGoal);
    // Only a visible unit can be registered for the goal's updates; another kind keeps the height
    // of -100 as far as this method goes.
    if (pUnit->IsA(&TGetClass(AVisibleUnit)))
    {
      AVisibleUnit* pVisible = static_cast<AVisibleUnit*>(pUnit);
      a_pNetwork->AddGoalCollisionUpdate(pVisible, a_pGoal);
      pVisible->SetGoalHeightOffset(fHeightOffset);
    }
  }
  return pUnit;
}

AUnit* AUnitManager::SpawnUnitAtGoalByName(const TPString8& a_rTypeName, AUnitSpawnParams& a_rParams, AInteriorNetwork* a_pNetwork,
                                           AInteriorGoal* a_pGoal, AGoalCollisionUpdateInterface* a_pUpdate)
{
  AUnitType* pType = m_pFactory ? m_pFactory->FindUnitType(a_rTypeName) : TNULL;
  return pType ? SpawnUnitAtGoal(pType, a_rParams, a_pNetwork, a_pGoal, a_pUpdate) : TNULL;
}

AUnit* AUnitManager::SpawnUnitInInterior(const TPString8& a_rTypeName, const TVector4& a_rOffset, AInteriorNetwork* a_pNetwork,
                                         AInteriorGoal* a_pGoal, AGoalCollisionUpdateInterface* a_pUpdate)
{
  // The direction (1, 0, 0) matters only for a goal without a facing of its own.
  AUnitSpawnParams oParams(a_rOffset, TVector4(1.0f, 0.0f, 0.0f, 1.0f), 0, -1, -1, TTRUE);
  return SpawnUnitAtGoalByName(a_rTypeName, oParams, a_pNetwork, a_pGoal, a_pUpdate);
}

AUnit* AUnitManager::SpawnUnitOnGoal(const TPString8& a_rTypeName, AInteriorNetwork* a_pNetwork, AInteriorGoal* a_pGoal,
                                     AGoalCollisionUpdateInterface* a_pUpdate)
{
  AUnitSpawnParams oParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f), 0, -1, -1, TTRUE);
  return SpawnUnitAtGoalByName(a_rTypeName, oParams, a_pNetwork, a_pGoal, a_pUpdate);
}

// Destruction

void AUnitManager::RetireUnit(AUnit* a_pUnit)
{
  if (m_oUnits.IsEmpty() || !a_pUnit || a_pUnit->IsMarkedForDeletion()) return;
  // The event and OnDespawn come before DetachUnit, so listeners and the unit's own code still
  // find it hashed and reachable through its proxy.
  AUnitDestroyedEvent oEvent(a_pUnit);
  TGlobalEvent<AUnitDestroyedEvent>::Throw(&oEvent);
  a_pUnit->OnDespawn();
  DetachUnit(a_pUnit);
}

void AUnitManager::DetachUnit(AUnit* a_pUnit)
{
  // Cuts the ways to the unit but not its list membership: FreeUnit removes it from the list
  // later. The proxy object itself lives on and answers null to those who hold it.
  if (m_pHash) m_pHash->RemoveUnit(a_pUnit);
  if (a_pUnit->m_oProxy.Get()) a_pUnit->m_oProxy->SetUnit(TNULL);
  if (m_pFactory) m_pFactory->ReleaseUnitObject(a_pUnit);
}

void AUnitManager::RequestUnitDeletion(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  // Two marks work together: the unit's flag says which one to retire, the manager's flag spares
  // the walk over the list when no unit asked.
  a_pUnit->SetStateBit7(TTRUE);
  m_bDeferredDestruction = TTRUE;
}

void AUnitManager::DestroyUnitsOfType(const TPString8& a_rTypeName)
{
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  // Reading Next after RetireUnit works because retiring leaves the unit linked; freeing here
  // would break the walk.
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End(); pUnit = pUnit->Next())
  {
    if (!pUnit->GetUnitType() || pUnit->GetUnitType()->GetName() != a_rTypeName) continue;
    if (pNames)
    {
      const TPString8 oName = pNames->GetUnitName(pUnit->GetId());
      if (!oName.IsEmpty()) pNames->RemoveUnitName(oName);
    }
    RetireUnit(pUnit);
  }
}

void AUnitManager::DestroyAllUnits()
{
  // Retires the whole list before freeing any of it, so despawn code still runs among intact
  // units. The second loop takes the head until none is left, which also covers units added
  // meanwhile.
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End(); pUnit = pUnit->Next())
    if (!pUnit->IsMarkedForDeletion()) RetireUnit(pUnit);
  while (!m_oUnits.IsEmpty()) FreeUnit(m_oUnits.Head());
  TUINT32 uiNone = 0;
  m_oUnitsRemovedEmitter.Throw(&uiNone);
}

void AUnitManager::DeleteMarkedUnits()
{
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End();)
  {
    // Taken first, since FreeUnit unlinks and deletes the unit.
    AUnit* pNext = pUnit->Next();
    if (pUnit->IsMarkedForDeletion()) FreeUnit(pUnit);
    pUnit = pNext;
  }
}

void AUnitManager::FreeUnit(AUnit* a_pUnit)
{
  // The list node is part of the unit itself, so it must be unlinked before Delete.
  m_oUnits.Remove(a_pUnit);
  // A unit freed unretired (never spawned) leaves no trace in the hash.
  if (m_pHash) m_pHash->RemoveUnit(a_pUnit);
  a_pUnit->Delete();
}

void AUnitManager::SetUnitActive(AUnit* a_pUnit, TBOOL a_bActive)
{
  if (!a_pUnit) return;
  // Bit 4 is the late-update flag: an active unit is updated by LateUpdateUnits and skipped by the
  // third pass of OnUpdate, and an inactive one the other way round.
  a_pUnit->SetStateBit4(a_bActive);
  a_pUnit->SetMovement(a_bActive);
  a_pUnit->SetStateBit2(a_bActive);
  if (a_pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(a_pUnit)->SetVisible(a_bActive);
}

// Lookups

AUnitType* AUnitManager::FindUnitType(const char* a_szTypeName) const
{
  return m_pFactory ? m_pFactory->FindUnitType(a_szTypeName) : TNULL;
}

AUnit* AUnitManager::FindUnitOfType(const TPString8& a_rTypeName)
{
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End(); pUnit = pUnit->Next())
    if (pUnit->GetUnitType() && pUnit->GetUnitType()->GetName() == a_rTypeName) return pUnit;
  return TNULL;
}

AUnit* AUnitManager::FindNextUnitOfType(AUnitType* a_pType, UnitIterator& a_rIterator)
{
  while (a_rIterator.m_pPtr && a_rIterator.m_pPtr != m_oUnits.End())
  {
    AUnit* pUnit = a_rIterator.m_pPtr;
    // The iterator moves on before the test, so the next call resumes behind the unit returned.
    // With units of types A, B, A, two calls for A give the first and the third, and another gives
    // null.
    a_rIterator.m_pPtr = pUnit->Next();
    if (!pUnit->IsMarkedForDeletion() && pUnit->GetUnitType() == a_pType) return pUnit;
  }
  a_rIterator.m_pPtr = m_oUnits.End();
  return TNULL;
}

AUnit* AUnitManager::FindUnitById(TINT32 a_iId)
{
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End(); pUnit = pUnit->Next())
    if (pUnit->GetId() == a_iId) return pUnit;
  return TNULL;
}

AUnit* AUnitManager::FindActorByKind(TINT32 a_iKind)
{
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End(); pUnit = pUnit->Next())
  {
    if (!pUnit->IsA(&TGetClass(AUnitActor)) || !pUnit->GetUnitType()) continue;
    const ASSeqActorData* pData = static_cast<const ASSeqActorData*>(pUnit->GetUnitType()->GetStaticData(&TGetClass(ASSeqActorData)));
    if (pData && pData->GetActorKind() == a_iKind) return pUnit;
  }
  return TNULL;
}

TINT32 AUnitManager::GetUnitCountOfType(const char* a_szTypeName) const
{
  const AUnitType* pType = FindUnitType(a_szTypeName);
  // Reads the type's own counter without walking the list, so retired units still in the list are
  // not counted; an unknown type gives 0.
  return pType ? pType->GetUnitCount() : 0;
}

AUnitHashResult* AUnitManager::FindUnitsInRange(const TVector4& a_rCentre, TFLOAT a_fRadius, TUINT32& a_ruiCount, TBOOL a_bUse3D,
                                                TINT32 a_iMaxResults, TBOOL a_bBruteForce, t_UnitFilter a_fnFilter)
{
  // Zeroed before the hash is checked, so a caller looping over the count is right even when null
  // comes back.
  a_ruiCount = 0;
  if (!m_pHash) return TNULL;
  return m_pHash->FindUnitsInRange(a_rCentre, a_fRadius, a_ruiCount, a_bUse3D, a_iMaxResults, a_bBruteForce, a_fnFilter);
}

AUnit* AUnitManager::FindNearestUnit(const TVector4& a_rCentre, AUnitType* a_pType, TFLOAT a_fRadius, AUnit* a_pExcluded)
{
  AUnit* pBest = TNULL;
  TFLOAT fBest = 3.4028235e38f;
  TUINT32 uiCount = 0;
  AUnitHashResult* pResults = FindUnitsInRange(a_rCentre, a_fRadius, uiCount, TFALSE, AUnitHash::MAX_NUM_RESULTS, TFALSE, TNULL);
  for (TUINT32 i = 0; i < uiCount; i++)
  {
    AUnit* pUnit = pResults[i].m_pUnit;
    if (pUnit == a_pExcluded) continue;
    if (a_pType && pUnit->GetUnitType() != a_pType) continue;
    ASteer* pSteer = pUnit->GetSteer();
    if (!pSteer) continue;
    // The search is flat but the ranking is not: for a centre at the origin, a unit at (0, 20, 1)
    // is found with radius 10, yet scores 401 and loses to one at (3, 0, 4) with 25.
    const TFLOAT fDistanceSq = TVector4::DistanceSq(pSteer->GetPositionRef(), a_rCentre);
    // The first candidate is taken whatever its distance; after that only a strictly nearer one
    // wins, so a tie keeps the earlier result.
    if (pBest && !(fDistanceSq < fBest)) continue;
    // Tested before the best is replaced, so a hidden unit can't displace a visible one farther
    // away. Units that are not AVisibleUnit pass.
    if (pUnit->IsA(&TGetClass(AVisibleUnit)) && !static_cast<AVisibleUnit*>(pUnit)->IsVisible()) continue;
    pBest = pUnit;
    fBest = fDistanceSq;
  }
  return pBest;
}

// Unit references

void AUnitManager::SaveUnitReference(AHackedQuickSave::Buffer* a_pBuffer, AUnitReference& a_rReference)
{
  if (!a_pBuffer) return;
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  AUnit* pUnit = a_rReference.m_oProxy.Get() ? a_rReference.m_oProxy->GetUnit() : TNULL;
  TPString8 oTypeName = pUnit && pUnit->GetUnitType() ? pUnit->GetUnitType()->GetName() : TPString8();
  TPString8 oUnitName = pUnit && pNames ? pNames->GetUnitName(pUnit->GetId()) : TPString8();
  // When the unit is gone or has no type name, the names kept in the reference are written
  // instead, so an unresolved reference survives another save.
  if ((!pUnit || oTypeName.IsEmpty()) && a_rReference.m_pUnitType) oTypeName = a_rReference.m_pUnitType->GetName();
  if (oUnitName.IsEmpty()) oUnitName = a_rReference.m_oUnitName;
  if (oUnitName.IsEmpty() && pUnit && pNames) oUnitName = pNames->GetUnitName(pUnit->GetId());
  a_pBuffer->WritePString(oUnitName);
  a_pBuffer->WritePString(oTypeName);
}

void AUnitManager::LoadUnitReference(AHackedQuickSave::Buffer* a_pBuffer, AUnitReference& a_rReference)
{
  a_rReference.m_pUnitType = TNULL;
  a_rReference.m_oProxy = TNULL;
  if (!a_pBuffer) return;
  TPString8 oUnitName, oTypeName;
  // The order must match SaveUnitReference: unit name, then type name.
  a_pBuffer->ReadPString(oUnitName);
  a_pBuffer->ReadPString(oTypeName);

  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  AUnit* pUnit = pNames && !oUnitName.IsEmpty() ? pNames->FindUnit(oUnitName) : TNULL;
  if (!pUnit && !oTypeName.IsEmpty())
  {
    // Without a unit of that name, the first unit of the type stands in. If there is none either,
    // the reference keeps the type, and below it the name, for later use.
    pUnit = FindUnitOfType(oTypeName);
    if (!pUnit && m_pFactory) a_rReference.m_pUnitType = m_pFactory->FindUnitType(oTypeName);
  }
  if (!pUnit)
  {
    if (!oUnitName.IsEmpty()) a_rReference.m_oUnitName = oUnitName;
    return;
  }
  // The reference holds the proxy and not the unit, so it turns null by itself when the unit is
  // retired.
  if (m_pUIDMap) m_pUIDMap->GetProxy(pUnit->GetId(), a_rReference.m_oProxy);
}

// Other

void AUnitManager::LateUpdateUnits(TFLOAT a_fDeltaTime)
{
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End(); pUnit = pUnit->Next())
    if (!pUnit->IsMarkedForDeletion() && (pUnit->GetFlags() & AUnit::STATE_LATE_UPDATE)) pUnit->LateUpdate(a_fDeltaTime);
}

void AUnitManager::ResetQueryMarks(TINT32 a_iValue)
{
  // The hash compares these marks with its shared query counter to report a unit lying in several
  // cells once, so a new value must fit that counter.
  for (AUnit* pUnit = m_oUnits.Begin(); pUnit != m_oUnits.End(); pUnit = pUnit->Next())
    if (!pUnit->IsMarkedForDeletion()) pUnit->SetQueryMark(a_iValue);
}

void AUnitManager::RehashUnit(AUnit* a_pUnit)
{
  // No flag is tested here: a caller that wants only hashed units entered must check STATE_HASHED
  // itself, as OnUpdate does.
  if (m_pHash && a_pUnit) m_pHash->InsertUnit(a_pUnit);
}

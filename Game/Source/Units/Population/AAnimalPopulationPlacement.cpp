// Placing the population's units: on their interior network (at a goal, in
// an area or at their quest locator) or outside it (at a goal, in an area
// or at a terrain locator), then their command, animation, interaction and
// marker.
#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Quests/AQuestManager.h"
#include "Render/TSceneObject.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocator.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Population/AAnimalAttributes.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

// PlaceUnit turns a spawn record's string references and flag bits into a placed unit, and the
// unit's steer decides which of two routes does it. An interior steer goes through PlaceOnNetwork,
// any other through PlaceOffNetwork, which can destroy the unit and so ends the work early. Both
// look up names with FindNamedRecord, where a name may cover several records: a count above 0
// picks that one, 0 picks at random, and an out-of-range pick falls back to the first. With three
// records, 2 gives the second and 5 the first; no match gives -1.
TINT32 AAnimalPopulationManager::FindNamedRecord(const AInteriorNetwork* a_pNetwork, TBOOL a_bGoal, const char* a_szName, TINT32 a_iN)
{
  const AInteriorNetwork::t_NameLookup* pLookup = a_pNetwork ? (a_bGoal ? a_pNetwork->GetGoalNameLookup() : a_pNetwork->GetAreaNameLookup()) : TNULL;
  if (!pLookup || !a_szName) return -1;
  auto it = pLookup->Find(TPString8(a_szName));
  if (it == pLookup->End() || it->second.m_iCount <= 0) return -1;
  ARandom* pRandom = ARandom::GetSingleton();
  TINT32 iPick = a_iN > 0 ? a_iN - 1 : (pRandom ? pRandom->m_oRandom.GetInt(TUINT32(it->second.m_iCount)) : 0);
  if (iPick < 0 || iPick >= it->second.m_iCount) iPick = 0;
  return it->second.m_piIndices[iPick];
}

// Queues the unit only while the goal's height is still unknown. The type test must come before
// the static_cast, since the network takes an AVisibleUnit. The unit itself is not tested for
// null, so callers must pass a real one.
void AAnimalPopulationManager::RegisterForGoalHeight(AUnit* a_pUnit, AInteriorNetwork* a_pNetwork, AInteriorGoal* a_pGoal)
{
  if (!a_pNetwork || !a_pGoal || a_pGoal->IsHeightKnown() || !a_pUnit->IsA(&TGetClass(AVisibleUnit))) return;
  a_pNetwork->AddGoalCollisionUpdate(static_cast<AVisibleUnit*>(a_pUnit), a_pGoal);
}

TBOOL AAnimalPopulationManager::PlaceUnit(AUnit* a_pUnit, SpawnData* a_pData, TINT32 a_iIndex, TUINT16 a_uiFlags)
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  const char* szNetwork = GetString(TABLE_NETWORK, a_pData->m_uiNetwork);
  // A record without a network name uses the manager's default network; a name that is given is
  // looked up, with no fallback to the default.
  AInteriorNetwork* pNetwork = pNetworks ? (szNetwork ? pNetworks->FindNetwork(TPString8(szNetwork)) : pNetworks->GetNetwork()) : TNULL;
  // A name counts only when its flag bit is set; otherwise it stays null and the placement code
  // treats that kind of target as absent.
  const char* szGoal = (a_uiFlags & 0x10) ? GetString(TABLE_GOAL, a_pData->m_uiGoal) : TNULL;
  const char* szArea = (a_uiFlags & 0x08) ? GetString(TABLE_AREA, a_pData->m_uiArea) : TNULL;
  const char* szLocator = (a_uiFlags & 0x80) ? GetString(TABLE_LOCATOR, a_pData->m_uiLocator) : TNULL;

  // A type that names no steer walks its network.
  ASteer* pSteer = a_pUnit->GetSteer();
  AUnitType* pType = a_pUnit->GetUnitType();
  // The switch needs an existing steer and a type with an empty steer class name. The steer is
  // fetched again afterwards because the old pointer may no longer be the unit's.
  if (pSteer && !pSteer->IsA(&TGetClass(AInteriorSteer)) && pType && pType->GetSteerClassName().IsEmpty() &&
      a_pUnit->SetSteerType(&TGetClass(AInteriorSteer)))
    pSteer = a_pUnit->GetSteer();
  // A unit with no steer skips both routes but still gets its command, animation and marker. When
  // PlaceOffNetwork fails the unit has been handed over for destruction, so nothing below may
  // touch it.
  if (pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)))
    PlaceOnNetwork(a_pUnit, static_cast<AInteriorSteer*>(pSteer), pNetwork, szGoal, szArea);
  else if (pSteer && !PlaceOffNetwork(a_pUnit, pSteer, pNetwork, szGoal, szArea, szLocator, a_iIndex))
    return TTRUE;

  // With the bit set but no command name, attribute 2 is zeroed instead of a command being
  // started.
  if (a_uiFlags & 0x20)
  {
    const char* szCommand = GetString(TABLE_COMMAND, a_pData->m_uiCommand);
    if (szCommand)
    {
      if (AUnitBehaviour* pBehaviour = a_pUnit->GetComponent<AUnitBehaviour>()) pBehaviour->StartCommand(TPString8(szCommand), TNULL, TTRUE);
    }
    else if (AAnimalAttributes* pAttributes = a_pUnit->GetComponent<AAnimalAttributes>())
      pAttributes->SetAttribute(2, 0.0f);
  }
  SetUnitAnimation(a_pUnit, GetString(TABLE_ANIMATION, a_pData->m_uiAnimation), GetString(TABLE_ANIMATION_SET, a_pData->m_uiAnimationSet), a_uiFlags);
  if (a_uiFlags & 0x40)
    if (const char* szInteraction = GetString(TABLE_INTERACTION, a_pData->m_uiInteraction))
      if (AInteractionManager* pInteractions = AInteractionManager::GetSingleton()) pInteractions->AssignInteractionToAnyUnit(TPString8(szInteraction));
  if (a_pData->m_uiConditionFlags & CONDITION_MARKER)
  {
    const TUINT16 uiBits = a_pData->m_uiMarkerBits;
    // Bit 2 wins over bit 1, and 4 is used when neither is set: bits 3 give 2, bits 1 give 1, bits
    // 0 give 4.
    SetMarker(a_pUnit, (uiBits & 2) ? 2 : (uiBits & 1) ? 1 : 4, TFALSE);
  }
  AdvanceAnimation(a_pUnit);
  return TTRUE;
}

void AAnimalPopulationManager::PlaceOnNetwork(AUnit* a_pUnit, AInteriorSteer* a_pSteer, AInteriorNetwork* a_pNetwork, const char* a_szGoal,
                                              const char* a_szArea)
{
  // A null network leaves the steer on the one it already has, which is why the network is read
  // back from the steer below.
  if (a_pNetwork && a_pSteer->GetNetwork() != a_pNetwork) a_pSteer->SetNetwork(a_pNetwork);
  AInteriorNetwork* pNetwork = a_pSteer->GetNetwork();

  // A unit of a running quest stands at its quest locator.
  TMatrix44 mLocator;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // Quest placement replaces a goal or area, so it is tried only when one was named. Without a
  // unit name or a matching locator, control falls through to the ordinary placement.
  if ((a_szGoal || a_szArea) && pQuests && IsUnitInQuest(a_pUnit, TNULL, TFALSE))
  {
    TPString8 oName;
    if (AUnitNameManager* pNames = AUnitNameManager::GetSingleton()) oName = pNames->GetUnitName(a_pUnit->GetId());
    if (!oName.IsEmpty() && FindQuestLocator(mLocator, 2, oName.GetString(), pQuests->GetAct(), pQuests->GetTier()))
    {
      a_pSteer->SetSteerMode(1);
      const TVector4 vPosition = mLocator.GetTranslation();
      // The facing is the locator's second axis reversed and flattened to the ground: an axis of
      // (0.6, 0.8, 0) gives (-0.6, 0, 0) before normalising.
      TVector4 vFacing(-mLocator.AsBasisVector4(1).x, 0.0f, -mLocator.AsBasisVector4(1).z, 1.0f);
      vFacing.Normalise();
      const TINT32 iArea = pNetwork ? pNetwork->FindNearestFloorArea(vPosition) : -1;
      // The warp comes before SetPosition so that the locator's exact spot is what remains. With
      // no floor area found, the position is still set.
      if (iArea >= 0) a_pSteer->WarpToArea(iArea);
      a_pSteer->SetPosition(vPosition);
      a_pSteer->SetDirection(vFacing);
      a_pSteer->ResetPath();
      return;
    }
  }
  // A goal takes precedence over an area when both are named.
  if (a_szGoal && pNetwork)
    a_pSteer->Command_SnapToGoal(TPString8(a_szGoal));
  else if (a_szArea && pNetwork)
  {
    // The 0 asks for a random pick among the areas sharing this name.
    const TINT32 iArea = FindNamedRecord(pNetwork, TFALSE, a_szArea, 0);
    if (AInteriorArea* pArea = pNetwork->GetNode(iArea))
    {
      a_pSteer->WarpToArea(iArea);
      TVector4 vPosition;
      pArea->GetRandomPosition(vPosition);
      a_pSteer->SetPosition(vPosition);
      a_pSteer->SetCurrentArea(iArea);
    }
  }
  a_pSteer->ResetPath();
}

// Tries goal, then area, then locator. Returns TFALSE only when a named locator cannot be found;
// with no target at all the unit keeps its position and the result is TTRUE.
TBOOL AAnimalPopulationManager::PlaceOffNetwork(AUnit* a_pUnit, ASteer* a_pSteer, AInteriorNetwork* a_pNetwork, const char* a_szGoal,
                                                const char* a_szArea, const char* a_szLocator, TINT32 a_iIndex)
{
  // The index spreads units over goals of the same name, while areas are picked at random. A
  // result of 0 or more also proves the network is not null, which the branches below rely on.
  const TINT32 iGoal = FindNamedRecord(a_pNetwork, TTRUE, a_szGoal, a_iIndex);
  const TINT32 iArea = FindNamedRecord(a_pNetwork, TFALSE, a_szArea, 0);
  if (iGoal >= 0)
  {
    AInteriorGoal* pGoal = a_pNetwork->GetGoalRecord(iGoal);
    const TVector4& rFacing = pGoal->GetFacing();
    // An all-zero facing gives no direction, so the unit keeps its own.
    if (rFacing.x != 0.0f || rFacing.y != 0.0f || rFacing.z != 0.0f) a_pSteer->SetDirection(rFacing);
    TVector4 vPosition;
    pGoal->GetPosition(vPosition);
    a_pSteer->SetPosition(vPosition);
    // The goal's floor comes with its terrain section: the unit is put on it then.
    RegisterForGoalHeight(a_pUnit, a_pNetwork, pGoal);
  }
  else if (iArea >= 0)
  {
    TVector4 vPosition;
    a_pNetwork->GetNode(iArea)->GetRandomPosition(vPosition);
    a_pSteer->SetPosition(vPosition);
  }
  else if (a_szLocator)
  {
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    // A missing terrain interface counts as a missing locator, so the unit is destroyed in that
    // case too.
    const ATerrainLocator* pLocator = pTerrain ? pTerrain->FindLocator(a_szLocator) : TNULL;
    if (!pLocator)
    {
      if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DestroyUnit(a_pUnit);
      return TFALSE;
    }
    TMatrix44 mLocator;
    pLocator->GetMatrix(mLocator);
    // Taken four at a time as basis vectors, this keeps x, sends y to z and z to minus y: the
    // point (1, 2, 3) becomes (1, -3, 2).
    const TMatrix44 mFix(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    // The locator's own matrix first, then the fixed one: its world place.
    TMatrix44 mPlaced;
    mPlaced.Multiply(mFix, mLocator);
    a_pSteer->SetPosition(mPlaced.GetTranslation());
    a_pSteer->SetDirection(mPlaced.AsBasisVector4(1));
  }
  return TTRUE;
}

void AAnimalPopulationManager::AdvanceAnimation(AUnit* a_pUnit)
{
  if (!a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return;
  AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(a_pUnit);
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  // Without a scheduler the step is 0, and the updates still run with no time passing.
  const TFLOAT fDeltaTime = pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f;
  if (AAnimatableObject* pObject = pAnimated->GetAnimatableObject()) pObject->Update(fDeltaTime);
  AModelInstance* pModel = pAnimated->GetModelInstance();
  if (TSceneObject* pSceneObject = pModel ? pModel->GetSceneObject() : TNULL) pSceneObject->Update(fDeltaTime);
}

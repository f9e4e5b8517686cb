/*
 * Brings units into the world, moves or destroys them, and changes who takes part in an
 * interaction. ASpawnActivity::Parse records which keys were given as flag bits, and Update uses
 * those bits to choose one job: set the respawn goal, unspawn, teleport the player, or run
 * SpawnLoop, which also moves other named units. SpawnLoop works out a position and SpawnOne
 * creates or moves the unit there. The two participant activities then add a unit to a running
 * sequence or stop one that is in it. Units are looked up by name when needed and not kept between
 * updates.
 */
#include <cstring>

#include "ARandom.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Services/ACameraService.h"
#include "Services/AGameLoaderService.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocator.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Activities/AAddUnitsActivity.h"
#include "Units/Activities/ARemoveUnitsActivity.h"
#include "Units/Activities/ASpawnActivity.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AKinematicsObstructionActivityMessage.h"

using namespace Vorlen;

TDEFINE_CLASS(ASpawnActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AAddUnitsActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(ARemoveUnitsActivity, AInteractionActivity, 0, 1)

namespace {

// Element i of a number array: a Float, else an integer converted.
TFLOAT SpawnActivitiesElement(const PBPropertyValueArray* a_pArray, TINT32 a_iIndex)
{
  const PBPropertyValue* pValue = a_pArray->GetValue(a_iIndex);
  if (pValue->GetType() == PBPropertyValue::Type::Float) return pValue->GetFloat();
  // The cast to TINT32 comes before the conversion to float, so a negative integer keeps its sign.
  return TFLOAT(TINT32(pValue->GetPayload()));
}

AUnit* SpawnActivitiesNamedUnit(const TPString8& a_rName)
{
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  // An empty name is not looked up, so callers need just one null test for no name, no manager and
  // no match.
  return pNames && !a_rName.IsEmpty() ? pNames->FindUnit(a_rName) : TNULL;
}

AUnit* SpawnActivitiesPlayer(TINT32 a_iSlot)
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  return pSet ? pSet->GetPlayerUnit(a_iSlot) : TNULL;
}

// An interior-steered unit joins the named network (the manager's current
// one when no name is given) where it now stands. The network it was on
// forgets it first when the spawn looked up a network or the unit changes
// networks, so that no network keeps the obstruction of a unit it lost.
void SpawnActivitiesSetNetwork(AUnit* a_pUnit, const TPString8& a_rNetworkName, AInteriorNetwork* a_pFound)
{
  // Call this after the unit has its final position, because Relocate works from where the unit
  // stands. Units with another kind of steer are left alone.
  ASteer* pSteer = a_pUnit->GetSteer();
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  if (!pSteer || !pSteer->IsA(&TGetClass(AInteriorSteer)) || !pNetworks) return;
  AInteriorSteer* pInterior = static_cast<AInteriorSteer*>(pSteer);
  AInteriorNetwork* pNetwork = a_rNetworkName.IsEmpty() ? pNetworks->GetNetwork() : pNetworks->FindNetwork(a_rNetworkName);
  AInteriorNetwork* pOld = pInterior->HasNetwork() ? pInterior->GetNetwork() : TNULL;
  // The old network is told while the steer still carries that network's path state; after
  // SetNetwork it would be too late.
  if (pOld && (a_pFound || (pNetwork && pNetwork != pOld))) pOld->DetachAgent(pInterior->GetPathState(), a_pUnit);
  pInterior->SetNetwork(pNetwork);
  pInterior->Relocate();
}

}  // namespace

// Spawning

ASpawnActivity::ASpawnActivity()
    : m_pUnitType(TNULL),
      m_iCount(1),
      m_vOffset(0.0f, 0.0f, 0.0f, 0.0f),
      m_vRandomY(0.0f, 0.0f),
      m_uiFlags(0),
      m_fDistanceTriggerSq(0.0f)
{
}

TBOOL ASpawnActivity::Parse(const PBProperties* a_pBlock)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    // A flag is set by a true boolean only. False or another type leaves it as it was, so no key
    // can take a flag back.
    const TBOOL bTrue = pValue && pValue->GetType() == PBPropertyValue::Type::Bool && pValue->GetPayload() != 0;
    const char* szText = AInteractionData::AsString(pValue);
    TFLOAT fNumber = 0.0f;
    const struct
    {
      const char* szKey;
      TUINT16 uiFlag;
    } aBools[] = {{"unspawn", SPAWN_UNSPAWN},         {"teleport", SPAWN_TELEPORT},     {"addunittointeraction", SPAWN_ADDTOINTERACTION},
                  {"setonground", SPAWN_SETONGROUND}, {"random", SPAWN_RANDOM},         {"ignorefrustrum", SPAWN_IGNOREFRUSTRUM},
                  {"spawnupto", SPAWN_SPAWNUPTO}};
    for (const auto& rBool : aBools)
      if (strcmp(szName, rBool.szKey) == 0 && bTrue) m_uiFlags |= rBool.uiFlag;
    if (strcmp(szName, "playerrespawngoal") == 0 && szText)
    {
      m_PlayerRespawnGoal = TPString8(szText);
      m_uiFlags |= SPAWN_PLAYERRESPAWNGOAL;
    }
    else if (strcmp(szName, "unittype") == 0 && szText)
      m_pUnitType = pUnits && pUnits->GetUnitFactory() ? pUnits->GetUnitFactory()->FindUnitType(szText) : TNULL;
    else if (strcmp(szName, "network") == 0 && szText)
      m_NetworkName = TPString8(szText);
    else if (strcmp(szName, "distancetrigger") == 0 && AInteractionData::ReadNumber(pValue, fNumber, "ASpawnActivity", szName))
    {
      // Stored squared to match GetDistanceSqToUnit, which saves a square root per update: a
      // distance of 10 is kept as 100.
      m_fDistanceTriggerSq = fNumber * fNumber;
      m_uiFlags |= SPAWN_DISTANCETRIGGER;
    }
    else if (strcmp(szName, "count") == 0)
      AInteractionData::ReadInt(pValue, m_iCount, "ASpawnActivity", szName);
    else if (strcmp(szName, "offset") == 0 && pValue && pValue->GetType() == PBPropertyValue::Type::Array)
    {
      const PBPropertyValueArray* pArray = pValue->GetArray();
      const TINT32 iSize = pArray ? TINT32(pArray->GetSize()) : 0;
      // Three numbers get a w of 1 and four are taken as they are. An array of any other size
      // leaves the offset unchanged.
      if (iSize == 3 || iSize == 4)
        m_vOffset = TVector4(SpawnActivitiesElement(pArray, 0), SpawnActivitiesElement(pArray, 1), SpawnActivitiesElement(pArray, 2),
                             iSize == 4 ? SpawnActivitiesElement(pArray, 3) : 1.0f);
    }
    else if (strcmp(szName, "area") == 0 && szText)
    {
      m_AreaName = TPString8(szText);
      m_uiFlags |= SPAWN_AREA;
    }
    else if (strcmp(szName, "goal") == 0 && szText)
    {
      m_GoalName = TPString8(szText);
      m_uiFlags |= SPAWN_GOAL;
    }
    else if (strcmp(szName, "locator") == 0 && szText)
    {
      m_LocatorName = TPString8(szText);
      m_uiFlags |= SPAWN_LOCATOR;
    }
    else if (strcmp(szName, "name") == 0 && szText)
    {
      m_UnitName = TPString8(szText);
      // For a teleport the name says which unit to move, not what to call a new one. When "name"
      // comes before "teleport" the bit is set after all, so SpawnLoop tests both flags again.
      if (!(m_uiFlags & SPAWN_TELEPORT)) m_uiFlags |= SPAWN_NAME;
    }
    else if (strcmp(szName, "steeringclass") == 0 && szText)
    {
      m_SteeringClassName = TPString8(szText);
      m_uiFlags |= SPAWN_STEERINGCLASS;
    }
    else if (strcmp(szName, "randomy") == 0 && pValue && pValue->GetType() == PBPropertyValue::Type::Array)
    {
      const PBPropertyValueArray* pArray = pValue->GetArray();
      if (pArray && pArray->GetSize() == 2)
      {
        // The pair is the minimum and maximum of the random draw, in that order. Arrays of another
        // size are ignored.
        m_vRandomY = TVector2(SpawnActivitiesElement(pArray, 0), SpawnActivitiesElement(pArray, 1));
        m_uiFlags |= SPAWN_RANDOMY;
      }
    }
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TBOOL ASpawnActivity::IsOutsideView(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  // A unit that has no steer counts as out of view, so a teleport does not wait for it.
  if (!pSteer) return TTRUE;
  TVector4 vPosition;
  pSteer->GetPosition(vPosition);
  return !ACameraService::Get().IsInMainView(vPosition, pSteer->GetRadius());
}

TINT32 ASpawnActivity::CountUnitsOfType(const AUnitType* a_pType)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  TINT32 iCount = 0;
  // Units already marked for deletion are left out, so "spawnupto" can replace them at once.
  for (AUnitManager::UnitIterator it = pUnits ? pUnits->GetUnitListBegin() : AUnitManager::UnitIterator(); pUnits && it != pUnits->GetUnitListEnd(); ++it)
    if (it->GetUnitType() == a_pType && !it->IsMarkedForDeletion()) iCount++;
  return iCount;
}

// The jobs exclude each other and are tried in this order, so a block with both "unspawn" and
// "teleport" just unspawns. The teleport paths alone can return RESULT_RUNNING; spawning is done
// in a single call.
TINT32 ASpawnActivity::Update(AInteractionSequence* a_pSequence)
{
  if (m_uiFlags & SPAWN_PLAYERRESPAWNGOAL)
  {
    if (!m_PlayerRespawnGoal.IsEmpty()) AGameLoaderService::Get().SetPlayerStartGoal(m_PlayerRespawnGoal.GetCString());
    return RESULT_FINISHED;
  }
  if (m_uiFlags & SPAWN_UNSPAWN)
  {
    Unspawn();
    return RESULT_FINISHED;
  }
  // The exact word "player" means the unit in slot 0 of the current player set and is not looked
  // up in the name manager.
  if ((m_uiFlags & SPAWN_TELEPORT) && strcmp(m_UnitName.GetCString(), "player") == 0) return TeleportPlayer();
  if (m_uiFlags & SPAWN_TELEPORT)
  {
    AUnit* pUnit = SpawnActivitiesNamedUnit(m_UnitName);
    if (!pUnit) return RESULT_FINISHED;
    // Holds the teleport back while the unit can be seen, so it does not vanish before the
    // player's eyes. The test repeats on each update until it passes.
    if (!(m_uiFlags & SPAWN_IGNOREFRUSTRUM) && !IsOutsideView(pUnit)) return RESULT_RUNNING;
    AUnit* pPlayer = SpawnActivitiesPlayer(0);
    // Waits while the player is too near: with a trigger of 10, a distance of 8 gives 64 < 100 and
    // waits, and 12 gives 144 and goes on. Without a player there is no wait.
    if ((m_uiFlags & SPAWN_DISTANCETRIGGER) && pPlayer && pUnit->GetDistanceSqToUnit(pPlayer) < m_fDistanceTriggerSq) return RESULT_RUNNING;
  }
  SpawnLoop(a_pSequence);
  return RESULT_FINISHED;
}

void ASpawnActivity::Unspawn()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return;
  // A name selects a single unit, and then count and unit type are not used.
  if (!m_UnitName.IsEmpty())
  {
    if (AUnit* pUnit = SpawnActivitiesNamedUnit(m_UnitName)) pUnits->DestroyUnit(pUnit);
    return;
  }
  // Each round searches from the start of the list instead of keeping an iterator across
  // DestroyUnit, which may change the list. It stops early when no unit of the type is left.
  for (TINT32 i = 0; i < m_iCount; i++)
  {
    AUnit* pFound = TNULL;
    for (AUnitManager::UnitIterator it = pUnits->GetUnitListBegin(); !pFound && it != pUnits->GetUnitListEnd(); ++it)
      if (it->GetUnitType() == m_pUnitType && !it->IsMarkedForDeletion()) pFound = &*it;
    if (!pFound) return;
    pUnits->DestroyUnit(pFound);
  }
}

TINT32 ASpawnActivity::TeleportPlayer()
{
  AUnit* pPlayer = SpawnActivitiesPlayer(0);
  // A player teleport needs a goal and a player with an APlayerSteer; lacking one of them it
  // finishes without moving anyone.
  if (!(m_uiFlags & SPAWN_GOAL) || !pPlayer || !pPlayer->GetSteer() || !pPlayer->GetSteer()->IsA(&TGetClass(APlayerSteer))) return RESULT_FINISHED;
  APlayerSteer* pSteer = static_cast<APlayerSteer*>(pPlayer->GetSteer());
  if (!pSteer->IsWarpingToGoalNamed(m_GoalName)) pSteer->WarpToGoalNamed(m_GoalName, TFALSE, TTRUE);
  return pSteer->IsWarpingToGoalNamed(m_GoalName) ? RESULT_RUNNING : RESULT_FINISHED;
}

void ASpawnActivity::SpawnLoop(AInteractionSequence* a_pSequence)
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = TNULL;
  AInteriorArea* pArea = TNULL;
  // The area is looked up once and serves all units of this call. Its network is handed on so that
  // a moved unit can join it.
  if ((m_uiFlags & SPAWN_AREA) && pNetworks) pArea = pNetworks->FindArea(m_NetworkName, m_AreaName, pNetwork);
  TINT32 iCount = m_iCount;
  // Counts down to what is still lacking: a count of 5 with 3 alive spawns 2. With 6 alive the
  // result is -1 and the loop does not run.
  if (m_uiFlags & SPAWN_SPAWNUPTO) iCount -= CountUnitsOfType(m_pUnitType);
  // This copy lives outside the loop, so the random heights add up from unit to unit. With an
  // offset y of 1 and draws of 2 and 3, it holds 3 for the first unit and 6 for the second.
  TVector4 vBase = m_vOffset;
  ARandom* pRandom = ARandom::GetSingleton();
  for (; iCount > 0; iCount--)
  {
    AInteriorNetwork* pGoalNetwork = TNULL;
    AInteriorGoal* pGoal = (m_uiFlags & SPAWN_GOAL) && pNetworks ? pNetworks->FindGoal(m_NetworkName, m_GoalName, pGoalNetwork) : TNULL;
    TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
    // A found area takes precedence over a goal for the position.
    if (pArea)
    {
      pArea->GetRandomPosition(vPosition);
      vPosition = TVector4(vPosition.x + m_vOffset.x, vPosition.y + m_vOffset.y, vPosition.z + m_vOffset.z, 1.0f);
    }
    else if (m_uiFlags & SPAWN_GOAL)
    {
      if (pGoal) pGoal->GetPosition(vPosition);
      vPosition = TVector4(vPosition.x + m_vOffset.x, vPosition.y + m_vOffset.y, vPosition.z + m_vOffset.z, 1.0f);
    }
    if (m_uiFlags & SPAWN_RANDOMY)
    {
      // Without a random generator the minimum is used, so the step in height stays fixed.
      vBase.y += pRandom ? pRandom->m_oRandom.GetFloatMinMax(m_vRandomY.x, m_vRandomY.y) : m_vRandomY.x;
      vPosition.y += vBase.y;
    }
    // A goal the network lacks neither places a unit nor moves one there.
    const TBOOL bGoalMissing = (m_uiFlags & SPAWN_GOAL) && !pGoal && (!pArea || !(m_uiFlags & SPAWN_TELEPORT));
    AUnit* pUnit = bGoalMissing ? TNULL : SpawnOne(vPosition, vBase, pNetwork, pGoalNetwork, pGoal);
    if (!pUnit) continue;
    if (m_uiFlags & SPAWN_STEERINGCLASS)
    {
      const TClass* pClass = TClass::Find(m_SteeringClassName.GetCString(), &TGetClass(ASteer));
      // The network is joined after the steer type has changed, since it is the new steer that
      // must know the network.
      if (pClass && pUnit->SetSteerType(pClass)) SpawnActivitiesSetNetwork(pUnit, m_NetworkName, pNetwork);
    }
    // The name is tied to the unit's id, not its pointer. A teleported unit was found by this name
    // and needs no entry.
    if ((m_uiFlags & SPAWN_NAME) && !(m_uiFlags & SPAWN_TELEPORT) && AUnitNameManager::GetSingleton())
      AUnitNameManager::GetSingleton()->SetUnitName(m_UnitName, pUnit->GetId());
    // A unit that is not available is still spawned or moved; it just does not join the sequence.
    if ((m_uiFlags & SPAWN_ADDTOINTERACTION) && a_pSequence && AInteractionComponent::IsUnitAvailable(pUnit, TTRUE))
      a_pSequence->AddParticipant(pUnit);
  }
}

// Moves the named unit for a teleport, or else creates one at the goal, the locator or the given
// position, in that order of preference. Null means that there is no unit to work on, and
// SpawnLoop goes on to the next round.
AUnit* ASpawnActivity::SpawnOne(const TVector4& a_rPosition, const TVector4& a_rBase, AInteriorNetwork* a_pNetwork, AInteriorNetwork* a_pGoalNetwork,
                                AInteriorGoal* a_pGoal)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (m_uiFlags & SPAWN_TELEPORT)
  {
    AUnit* pUnit = SpawnActivitiesNamedUnit(m_UnitName);
    if (!pUnit || !pUnit->GetSteer()) return pUnit;
    // The position comes first, because joining the network relocates the unit from where it
    // stands.
    pUnit->GetSteer()->SetPosition(a_rPosition);
    SpawnActivitiesSetNetwork(pUnit, m_NetworkName, a_pNetwork);
    return pUnit;
  }
  // A spawn needs a unit type.
  if (!pUnits || !m_pUnitType) return TNULL;
  // The goal itself is passed along, so this call takes the base offset and not a_rPosition, which
  // already includes the goal's position.
  if (m_uiFlags & SPAWN_GOAL) return pUnits->SpawnUnitInInterior(m_pUnitType->GetName(), a_rBase, a_pGoalNetwork, a_pGoal, TNULL);
  if (m_uiFlags & SPAWN_LOCATOR)
  {
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    const ATerrainLocator* pLocator = pTerrain ? pTerrain->FindLocator(m_LocatorName.GetCString()) : TNULL;
    // A missing locator spawns nothing; there is no fallback to a_rPosition.
    if (!pLocator) return TNULL;
    TMatrix44 oMatrix;
    pLocator->GetMatrix(oMatrix);
    // A quarter turn about the x axis with no translation of its own. Vectors 3 and 1 of the
    // product are then passed on as position and direction.
    oMatrix.PreMultiply(TMatrix44(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1));
    return pUnits->SpawnUnitByNameAt(m_pUnitType->GetName(), oMatrix.AsBasisVector4(3), oMatrix.AsBasisVector4(1));
  }
  return pUnits->SpawnUnitAt(const_cast<AUnitType*>(m_pUnitType), a_rPosition, TVector4(1.0f, 0.0f, 0.0f, 1.0f));
}

// Adding and removing participants

TBOOL AAddUnitsActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    TBOOL bValue = TFALSE;
    if (strcmp(szName, "unitname") == 0)
      AInteractionData::ReadPString(pValue, m_UnitName, "AAddUnitsActivity", szName);
    else if (strcmp(szName, "force") == 0 && AInteractionData::ReadBool(pValue, bValue, "AAddUnitsActivity", szName) && bValue)
      m_uiFlags |= ADDUNITS_FORCE;
    else if (strcmp(szName, "block") == 0 && AInteractionData::ReadBool(pValue, bValue, "AAddUnitsActivity", szName) && bValue)
      m_uiFlags |= ADDUNITS_BLOCK;
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AAddUnitsActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return RESULT_FINISHED;
  // A name switches to a different search with its own rules. What follows looks for one free unit
  // near participant 0 and does not wait for one.
  if (!m_UnitName.IsEmpty()) return AddNamedUnit(a_pSequence);
  AUnit* pFirst = a_pSequence->GetParticipantUnit(0);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pFirst || !pFirst->GetSteer() || !pUnits) return RESULT_FINISHED;
  TVector4 vPosition;
  pFirst->GetSteer()->GetPosition(vPosition);
  TUINT32 uiCount = 16;
  AUnitHashResult* pFound = pUnits->FindUnitsInRange(vPosition, 7.0f, uiCount, TFALSE, 16, TFALSE, TNULL);
  for (TUINT32 i = 0; pFound && i < uiCount; i++)
  {
    AUnit* pCandidate = pFound[i].m_pUnit;
    // Participant 0 stands at the centre of the search and would find itself. The first other
    // available unit is taken, so one call adds one unit at most.
    if (!pCandidate || pCandidate == pFirst || !AInteractionComponent::IsUnitAvailable(pCandidate, TFALSE)) continue;
    a_pSequence->AddParticipant(pCandidate);
    break;
  }
  return RESULT_FINISHED;
}

TINT32 AAddUnitsActivity::AddNamedUnit(AInteractionSequence* a_pSequence)
{
  AUnit* pUnit = TNULL;
  if (strcmp(m_UnitName.GetCString(), "player") == 0)
  {
    // Here "player" means the human player of set 0, unlike the spawn helper, which asks the
    // current set.
    APlayerManager* pPlayers = APlayerManager::GetSingleton();
    APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
    pUnit = pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
  }
  else
    pUnit = SpawnActivitiesNamedUnit(m_UnitName);
  if (!pUnit) return RESULT_FINISHED;
  AInteractionComponent* pComponent = pUnit->GetComponent<AInteractionComponent>();
  // Stopping the unit's interaction comes before the tests below, so that they see its state
  // afterwards.
  if ((m_uiFlags & ADDUNITS_FORCE) && pComponent) pComponent->StopInteraction(TTRUE);
  // A second way in for players: one that is idle, enabled and not being deleted is accepted
  // without asking IsUnitAvailable.
  const TBOOL bFreePlayer = pUnit->IsPlayer() && !pUnit->IsInteracting() && !pUnit->IsMarkedForDeletion() && pComponent &&
                            !pComponent->GetCurrentInteraction() && !pComponent->IsInteractionDisabled();
  // With "block" alone the activity waits and tries again on the next update. With "force" too it
  // gives up, as it does with neither key.
  if (!bFreePlayer && !AInteractionComponent::IsUnitAvailable(pUnit, (m_uiFlags & ADDUNITS_FORCE) != 0))
    return (m_uiFlags & ADDUNITS_BLOCK) && !(m_uiFlags & ADDUNITS_FORCE) ? RESULT_RUNNING : RESULT_FINISHED;
  a_pSequence->AddParticipant(pUnit);
  // Raises the interaction's limit by one for the unit just added. The search without a name
  // leaves the limit alone.
  if (a_pSequence->GetInteraction()) a_pSequence->GetInteraction()->IncrementMaxUnits();
  return RESULT_FINISHED;
}

TINT32 ARemoveUnitsActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return RESULT_FINISHED;
  // Counted before the stop, which may change the number, so it still includes the unit about to
  // leave.
  const TINT32 iBefore = a_pSequence->GetNumParticipants();
  AInteractionSequence::t_Participants::Iterator it = a_pSequence->BeginCategory(m_eCategory);
  // The iterator is not used after this call, because stopping the interaction may change the
  // participant list. An empty category stops nobody.
  if (it != a_pSequence->EndCategory(m_eCategory)) it->StopInteraction(TFALSE);
  // A group of 2 loses its obstruction here, while a group of 3 keeps it. The test uses the
  // earlier count and does not ask whether a unit was really stopped.
  if (iBefore < 3)
  {
    AInteractionActivityMessage* pMessage = a_pSequence->FindMessage(&TGetClass(AKinematicsObstructionActivityMessage), TPString8());
    if (pMessage) static_cast<AKinematicsObstructionActivityMessage*>(pMessage)->ReleaseObstruction();
  }
  return RESULT_FINISHED;
}

// The barn tapper's units: the bartender (the player's costume, his
// animation events, his look-at) and the pool of 32 customers, recycled by
// showing, hiding and changing steers.
#include "MiniGame/Tapper/ATapperMiniGameState.h"

#include "Animation/AAnimatableObject.h"
#include "Player/APlayerProfileManager.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Components/ACharacterMovementComponent.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Core/AUnitManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"

using namespace Vorlen;

namespace {

// Spawns a unit at the origin on a stationary steer. Null comes back when the manager is absent,
// the type is unknown, the spawn fails or the unit is not an animated one; the callers then make
// do with a plain model.
AAnimatedUnit* TapperSpawnUnit(const char* a_szType, TINT32 a_iModel)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits || !pUnits->FindUnitType(a_szType)) return TNULL;
  AUnit* pUnit = pUnits->SpawnUnitByName(
      TPString8(a_szType), AUnitSpawnParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f), 0, a_iModel, -1, TTRUE));
  if (!pUnit) return TNULL;
  // The downcast below holds only for an animated unit, so one of another class gets state bit 7
  // set and the caller is told nothing was spawned.
  if (!pUnit->IsA(&TGetClass(AAnimatedUnit)))
  {
    pUnit->SetStateBit7(TTRUE);
    return TNULL;
  }
  pUnit->SetSteerType(&TGetClass(AStationarySteer));
  return static_cast<AAnimatedUnit*>(pUnit);
}

// Off the floor: hidden, out of the unit hash.
void TapperPark(AAnimatedUnit* a_pUnit)
{
  // OnCustomerSpawned undoes these three changes. Units are reused, so a state added here has to
  // be undone there as well.
  a_pUnit->SetVisible(TFALSE);
  a_pUnit->RemoveFlags(AUnit::STATE_HASHED);
  a_pUnit->AddFlags(AUnit::STATE_HIDDEN);
}

// Direction on the floor plane, height ignored: from (1, 5, 1) to (4, 9, 5) the offset (3, 0, 4)
// becomes (0.6, 0, 0.8). Points above one another give a zero vector, which callers must test for
// before using it as a facing.
TVector4 TapperFlat(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  TVector4 v(a_rTo.x - a_rFrom.x, 0.0f, a_rTo.z - a_rFrom.z, 0.0f);
  if (v.MagnitudeSq() > 0.0f) v.Normalise();
  return v;
}

}  // namespace

// Null both for an index out of range and for a customer who is only a plain model, so callers
// need just one test.
AAnimatedUnit* ATapperMiniGameState::GetCustomerUnit(TINT32 a_iCustomer) const
{
  return a_iCustomer >= 0 && a_iCustomer < ATapperGame::NUM_CUSTOMERS ? m_apCustomerUnits[a_iCustomer] : TNULL;
}

TBOOL ATapperMiniGameState::IsBartenderFemale()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles && pProfiles->GetMainGender() != 0;
}

void ATapperMiniGameState::CreateBartender()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  const TBOOL bFemale = IsBartenderFemale();
  const char* szType = bFemale ? "tap_player_fe" : "tap_player_m";
  m_pBartenderUnit = TapperSpawnUnit(szType, -1);
  if (!m_pBartenderUnit || !m_pBartenderUnit->GetAnimatableObject())
  {
    // Without the unit type the bartender is a plain model.
    m_pBartender = CreateModel(szType, TTRUE);
    // Linked on this path too: OnAnimationAction takes the end action before it looks at the unit,
    // so the intro can finish without one.
    m_oActionNode.Link(&ATapperMiniGameState::OnUnitActionEvent, this);
    return;
  }
  m_pBartender = m_pBartenderUnit->GetAnimatableObject();
  m_pBartender->SetAnimControllersDisabled(TFALSE);
  m_pBartenderUnit->SetVisible(TTRUE);
  if (pProfiles) m_pBartenderUnit->ApplyTextureSwap(pProfiles->GetMainCostume(), TTRUE);
  m_pBartender->SwitchToNamedAnimationSet(TPString8("carrysmall"));
  m_oActionNode.Link(&ATapperMiniGameState::OnUnitActionEvent, this);
}

void ATapperMiniGameState::CreateCustomers()
{
  // Lane 0 gives the starting facing for the whole pool. If its two ends coincide the vector is
  // zero and the spawn direction stays.
  const TVector4 vFacing = TapperFlat(m_oGame.m_oLanes.m_avEnemyStart[0], m_oGame.m_oLanes.m_avEnemyEnd[0]);
  for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
  {
    // Customers come in blocks of PER_KIND: the first block is kind 0, the next kind 1. The kind
    // doubles as the model index for the spawn.
    const TINT32 iKind = c / ATapperGame::PER_KIND;
    m_oGame.m_aCustomers[c].m_iKind = iKind;
    AAnimatedUnit* pUnit = TapperSpawnUnit("tap_drinker", iKind);
    // The slot is filled only if the unit can also be animated; a null here makes the other
    // customer methods skip the unit work.
    m_apCustomerUnits[c] = pUnit && pUnit->GetAnimatableObject() ? pUnit : TNULL;
    if (!m_apCustomerUnits[c])
    {
      m_apCustomers[c] = CreateModel("tap_drinker", TFALSE);
      continue;
    }
    m_apCustomers[c] = pUnit->GetAnimatableObject();
    TapperPark(pUnit);
    if (vFacing.MagnitudeSq() > 0.0f) pUnit->SetDirection(vFacing);
  }
}

// Brings a parked customer back: next skin, interior steer, flags, place, then visibility. The
// reverse of OnCustomerRemoved.
void ATapperMiniGameState::OnCustomerSpawned(TINT32 a_iCustomer, const TVector4& a_rStart)
{
  AAnimatedUnit* pUnit = GetCustomerUnit(a_iCustomer);
  if (!pUnit) return;
  const TINT32 iSkins = pUnit->GetNumTextureSwaps();
  m_aSkins[a_iCustomer].Attach(pUnit->GetAnimatableObject(), m_iAppearance);
  // One counter serves the whole pool and wraps at this unit's number of swaps: with 3 it runs 0,
  // 1, 2, 0, and with none it stays at 0.
  if (++m_iAppearance >= iSkins) m_iAppearance = 0;
  if (!pUnit->GetSteer() || !pUnit->GetSteer()->IsA(&TGetClass(AInteriorSteer))) pUnit->SetSteerType(&TGetClass(AInteriorSteer));
  // Fetched again because the line above may have replaced the steer. If he still has no interior
  // steer, he is shown all the same, without network or flags.
  if (ASteer* pSteer = pUnit->GetSteer(); pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)))
  {
    AInteriorSteer* pInterior = static_cast<AInteriorSteer*>(pSteer);
    if (AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton(); pNetworks && pNetworks->GetNetwork())
      pInterior->SetNetwork(pNetworks->GetNetwork());
    pInterior->SetFlags(pInterior->GetFlags() | AInteriorSteer::FLAG_KINEMATICS_0x1 | AInteriorSteer::FLAG_KINEMATICS_0x2);
    pInterior->SetSteerMode(AInteriorSteer::MODE_STILL);
  }
  pUnit->AddFlags(AUnit::STATE_HASHED);
  pUnit->RemoveFlags(AUnit::STATE_HIDDEN);
  // Placed before he is made visible, so he does not show up where his last visit ended.
  pUnit->SetPosition(a_rStart);
  pUnit->SetVisible(TTRUE);
  m_apCustomers[a_iCustomer]->SwitchToNamedAnimationSet(TPString8("default"));
}

void ATapperMiniGameState::OnCustomerRemoved(TINT32 a_iCustomer)
{
  // His mug is freed: it leaves his hand now, before he is shown again.
  LetGoAll(GetModel(ACTOR_CUSTOMER, a_iCustomer));
  AAnimatedUnit* pUnit = GetCustomerUnit(a_iCustomer);
  if (!pUnit) return;
  // The path can be reset only while the interior steer is still there, so this comes before the
  // change to the stationary one.
  if (ASteer* pSteer = pUnit->GetSteer(); pSteer && pSteer->IsA(&TGetClass(AInteriorSteer))) static_cast<AInteriorSteer*>(pSteer)->ResetPath();
  pUnit->SetSteerType(&TGetClass(AStationarySteer));
  TapperPark(pUnit);
}

void ATapperMiniGameState::SetWalkSpeed(TINT32 a_iCustomer, TFLOAT a_fSpeed)
{
  AAnimatedUnit* pUnit = GetCustomerUnit(a_iCustomer);
  if (ACharacterMovementComponent* pMovement = pUnit ? pUnit->GetComponent<ACharacterMovementComponent>() : TNULL) pMovement->SetWalkingSpeed(1, a_fSpeed);
}

// The bartender looks about once he has had no command for two seconds:
// at the nearest customer within 3 (2 above his feet: his face, not the
// floor beneath him), else at the nearest mug within 10 that is not in
// his own hand. Run by the rules' frame right after they move him.
void ATapperMiniGameState::UpdateLookAt(TFLOAT a_fDeltaTime)
{
  // A reference into the game's own bartender: time is added here, but nothing in this method sets
  // it back to zero.
  TFLOAT& rTimer = m_oGame.m_oBartender.m_fLookAtTimer;
  rTimer += a_fDeltaTime;
  AUnitFacialComponent* pFace = m_pBartenderUnit ? m_pBartenderUnit->GetComponent<AUnitFacialComponent>() : TNULL;
  if (!pFace) return;
  if (rTimer <= 2.0f)
  {
    pFace->StopLook();
    return;
  }
  // A look under way is left to finish; a new target is chosen only after it, even if someone
  // nearer has turned up.
  if (pFace->IsLooking()) return;
  const TVector4& rFrom = m_oGame.m_oBartender.m_vPosition;
  AUnit* pNearest = TNULL;
  // Squared distances spare the root: 3 becomes 9. The test is strict, so a customer at exactly 3
  // is passed over, and of two equally near the lower index wins.
  TFLOAT fBest = 3.0f * 3.0f;
  for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
  {
    const TapperCustomer& rCustomer = m_oGame.m_aCustomers[c];
    const TFLOAT fDistanceSq = (rCustomer.m_vPosition - rFrom).MagnitudeSq();
    // LookAtUnit needs a unit, so customers who are plain models are left out.
    if (rCustomer.m_bActive && m_apCustomerUnits[c] && fDistanceSq < fBest) fBest = fDistanceSq, pNearest = m_apCustomerUnits[c];
  }
  // Any customer found wins over the mugs, even when a mug is nearer.
  if (pNearest)
  {
    pFace->LookAtUnit(pNearest, TVector4(0.0f, -2.0f, 0.0f, 0.0f), 3.0f);
    return;
  }
  const TapperMug* pMug = TNULL;
  fBest = 10.0f * 10.0f;
  for (const TapperMug& rMug : m_oGame.m_aMugs)
  {
    const TFLOAT fDistanceSq = (rMug.m_vPosition - rFrom).MagnitudeSq();
    if (rMug.m_iState != TapperMug::FREE && rMug.m_iState != TapperMug::HELD && fDistanceSq < fBest) fBest = fDistanceSq, pMug = &rMug;
  }
  if (pMug) pFace->LookAtPoint(pMug->m_vPosition, 2.0f);
}

// Animation events

void ATapperMiniGameState::OnUnitActionEvent(void* a_pUserData, AAnimationBreakpointUnitAction::Event* a_pEvent)
{
  // The user data is the state that CreateBartender passed to Link.
  if (!a_pUserData || !a_pEvent) return;
  static_cast<ATapperMiniGameState*>(a_pUserData)->OnAnimationAction(AUnitActionReceiver::GetEventUnit(a_pEvent), TINT32(a_pEvent->GetAction()));
}

void ATapperMiniGameState::OnAnimationAction(AUnit* a_pUnit, TINT32 a_iAction)
{
  // Handled ahead of the unit and data checks, so the end of an action counts whoever played it.
  if (a_iAction == AAnimationBreakpointUnitAction::ACTION_END)
  {
    IntroActionDone();
    return;
  }
  if (!a_pUnit || !m_bDataLoaded) return;
  if (a_pUnit == m_pBartenderUnit)
  {
    // The mug is thrown at the animation's own throw event, which keeps it in step with the hand.
    if (a_iAction == AAnimationBreakpointUnitAction::ACTION_HD_THROW) ATapperRules::Throw(m_oGame);
    return;
  }
  for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
  {
    if (m_apCustomerUnits[c] != a_pUnit) continue;
    // Events still arriving from a customer on his way out must not empty or throw back a mug.
    if (m_oGame.m_aCustomers[c].m_iState == TapperCustomer::LEAVING) return;
    if (a_iAction == AAnimationBreakpointUnitAction::ACTION_PUTDOWN) ATapperRules::EmptyMug(m_oGame, c);
    if (a_iAction == AAnimationBreakpointUnitAction::ACTION_HD_THROW) ATapperRules::ThrowBack(m_oGame, c);
    return;
  }
}

/*
 * Keeps a set of slots, each pairing a nearby unit with its own ring, and picks the unit the
 * player's launcher aims at. UpdateRetarget and UpdateLockOn are two alternative per-frame entry
 * points: both run UpdateArrows first, then choose a target with PickTarget and pass it to the
 * launcher. UpdateArrows rescans for units now and then and steps each slot through its states,
 * while the lead slot makes the rings close in one after another. PickTarget draws on the
 * positions and states those slots hold, so the slots have to be updated before a pick.
 */
#include "GUI/AGUI2TargetArrowGroup.h"

#include "Assets/AModelInstance.h"
#include "GUI/AGUI2.h"
#include "Math/TMath.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Physics/APhysics.h"
#include "Player/APlayerManager.h"
#include "Render/ARenderer.h"
#include "Services/ACameraService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/Steering/AAlienSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Vorlen/TPString8.h"

using namespace Vorlen;

namespace {

const TFLOAT TARGET_GROUP_HOLD_TIME = 1.0f;
const TFLOAT TARGET_GROUP_ACTIVE_TIME = 4.0f;
const TFLOAT TARGET_GROUP_RETARGET_TIME = 0.25f;
const TFLOAT TARGET_GROUP_LOCK_RETRY_TIME = 0.5f;
const TINT32 TARGET_GROUP_MAX_FOUND = 420;
const TUINT32 TARGET_GROUP_TERRAIN_MASK = 0x80000;

TFLOAT TargetGroupRootWidth()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  return pRoot ? pRoot->GetWidth() : 0.0f;
}

}  // namespace

// Static, so groups share one countdown: aiming in any of them refills it, and each one that has
// slots and is not aiming runs it down.
TFLOAT AGUI2TargetArrowGroup::ms_fActiveTimer = 0.0f;

// The negative rescan timer makes the first UpdateArrows scan at once, and the pick of -1 becomes
// 0, the best candidate, on the first PickTarget.
AGUI2TargetArrowGroup::AGUI2TargetArrowGroup()
    : m_iNumCandidates(0),
      m_vScanOrigin(0.0f, 0.0f, 0.0f, 1.0f),
      m_pOwner(TNULL),
      m_pTarget(TNULL),
      m_pPreviousTarget(TNULL),
      m_fRadius(50.0f),
      m_fRescanInterval(1.0f),
      m_iNumSlots(0),
      m_iLeadSlot(-1),
      m_iPick(-1),
      m_bActive(TFALSE),
      m_bWasAiming(TFALSE),
      m_iLockCue(-1),
      m_fRetargetTimer(0.0f),
      m_fRescanTimer(-1.0f),
      m_fHoldTimer(TARGET_GROUP_HOLD_TIME),
      m_bLocked(TFALSE)
{
}

AGUI2TargetArrowGroup::~AGUI2TargetArrowGroup()
{
  for (Slot& rSlot : m_aSlots) rSlot.m_oUnit = TRef<AUnitProxy>();
}

void AGUI2TargetArrowGroup::Create(AUnit* a_pOwner, TFLOAT a_fRadius, T2GUIElement* a_pParent)
{
  m_pOwner = a_pOwner;
  m_fRadius = a_fRadius;
  m_bActive = TFALSE;
  m_pPreviousTarget = TNULL;
  for (Slot& rSlot : m_aSlots)
  {
    rSlot.m_oArrow.Create(a_pParent);
    rSlot.m_oArrow.SetVisible(TFALSE, TFALSE, 0.0f);
  }
}

TBOOL AGUI2TargetArrowGroup::IsEligible(AUnit* a_pUnit)
{
  // The class test has to precede the cast below. Null is simply not eligible, which lets
  // AddTarget treat an empty slot as free.
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AVisibleUnit))) return TFALSE;
  return static_cast<AVisibleUnit*>(a_pUnit)->IsVisible() && (a_pUnit->GetFlags() & ELIGIBLE_FLAG) != 0;
}

void AGUI2TargetArrowGroup::SetEnabled(TBOOL a_bEnabled)
{
  m_bActive = a_bEnabled;
  // Cleared so that the next aiming update counts as a fresh start and rescans.
  m_bWasAiming = TFALSE;
  if (a_bEnabled) return;
  for (TINT32 i = 0; i < m_iNumSlots; i++)
  {
    // Goes straight to hidden, skipping the closing animation of SLOT_GOING_OUT.
    m_aSlots[i].m_eState = SLOT_HIDDEN;
    m_aSlots[i].m_oArrow.SetVisible(TFALSE, TFALSE, 0.0f);
  }
}

void AGUI2TargetArrowGroup::GetTargetPosition(AUnit* a_pUnit, TINT32 a_iBone, TVector4& a_rOut)
{
  // The bone gives the point only for an animated unit that has a model; otherwise it comes from
  // the steering position, lowered by half the collision height.
  if (a_iBone >= 0 && a_pUnit->IsA(&TGetClass(AAnimatedUnit)))
    if (AModelInstance* pModel = static_cast<AAnimatedUnit*>(a_pUnit)->GetModelInstance())
    {
      TMatrix44 oBone;
      pModel->GetBoneWorldMatrix(a_iBone, oBone);
      a_rOut = oBone.GetTranslation();
      a_rOut.w = 1.0f;
      return;
    }
  if (ASteer* pSteer = a_pUnit->GetSteer()) pSteer->GetPosition(a_rOut);
  if (ACollisionObject* pCollision = a_pUnit->GetCollisionObject()) a_rOut.y -= pCollision->GetHeight() * 0.5f;
}

void AGUI2TargetArrowGroup::UpdateArrows(TFLOAT a_fDeltaTime, TBOOL a_bAiming)
{
  // Scans at the moment aiming begins, so the rings do not have to wait for the interval to run
  // out.
  if (a_bAiming && !m_bWasAiming) Rescan();
  m_bWasAiming = a_bAiming;
  m_fRescanTimer -= a_fDeltaTime;
  if (m_fRescanTimer < 0.0f)
  {
    Rescan();
    m_fRescanTimer = m_fRescanInterval;
  }
  if (a_bAiming)
    m_fHoldTimer = TARGET_GROUP_HOLD_TIME;
  else
  {
    m_pTarget = TNULL;
    // The previous target and the pick index outlive the aim by one second. Releasing and aiming
    // again within that time carries on through the candidates instead of starting over at the
    // best one.
    if (m_fHoldTimer >= 0.0f) m_fHoldTimer -= a_fDeltaTime;
    if (m_fHoldTimer < 0.0f)
    {
      m_pPreviousTarget = TNULL;
      m_iPick = -1;
    }
  }
  if (m_iNumSlots <= 0) return;
  if (a_bAiming)
  {
    m_bActive = TTRUE;
    ms_fActiveTimer = TARGET_GROUP_ACTIVE_TIME;
  }
  else
  {
    // The rings stay active for four seconds after aiming stops.
    ms_fActiveTimer -= a_fDeltaTime;
    if (ms_fActiveTimer <= 0.0f) m_bActive = TFALSE;
  }
  // Runs downward, so a lead passed to a lower slot takes effect in this same pass, while one
  // passed to a higher slot waits for the next frame.
  for (TINT32 i = m_iNumSlots - 1; i >= 0; i--)
  {
    // State first, arrow second: a slot that starts going out gets mode 1 in the same pass. The
    // IsSettled test of the next frame then measures the radius of mode 1 and not the one the lit
    // ring had already reached.
    UpdateSlotState(i);
    UpdateSlotArrow(i, a_fDeltaTime);
  }
}

void AGUI2TargetArrowGroup::Rescan()
{
  // Units found below are marked again through AddTarget. A slot left unmarked counts as lost in
  // UpdateSlotState and its ring goes out.
  for (TINT32 i = 0; i < m_iNumSlots; i++) m_aSlots[i].m_bSeen = TFALSE;
  if (m_pOwner)
    if (ASteer* pSteer = m_pOwner->GetSteer()) pSteer->GetPosition(m_vScanOrigin);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return;
  TUINT32 uiCount = 0;
  AUnitHashResult* pFound = pUnits->FindUnitsInRange(m_vScanOrigin, m_fRadius, uiCount, TFALSE, TARGET_GROUP_MAX_FOUND, TFALSE, TNULL);
  for (TINT32 i = TINT32(uiCount) - 1; i >= 0 && pFound; i--)
    if (IsEligible(pFound[i].m_pUnit)) AddTarget(pFound[i].m_pUnit);
}

// A unit that already has a slot is only marked as seen. A new one takes a slot whose unit is gone
// or no longer eligible, then an unused slot, then one that is off screen. If none of these exists
// the unit is dropped until a later scan.
void AGUI2TargetArrowGroup::AddTarget(AUnit* a_pUnit)
{
  for (TINT32 i = 0; i < m_iNumSlots; i++)
    if (m_aSlots[i].GetUnit() == a_pUnit)
    {
      m_aSlots[i].m_bSeen = TTRUE;
      return;
    }
  TINT32 iSlot = -1;
  for (TINT32 i = 0; i < m_iNumSlots && iSlot < 0; i++)
    if (!IsEligible(m_aSlots[i].GetUnit())) iSlot = i;
  if (iSlot < 0 && m_iNumSlots < MAX_SLOTS) iSlot = m_iNumSlots;
  for (TINT32 i = 0; i < m_iNumSlots && iSlot < 0; i++)
    if (m_aSlots[i].m_bOffScreen) iSlot = i;
  if (iSlot >= 0) SetSlotTarget(a_pUnit, iSlot);
}

void AGUI2TargetArrowGroup::SetSlotTarget(AUnit* a_pUnit, TINT32 a_iSlot)
{
  Slot& rSlot = m_aSlots[a_iSlot];
  rSlot.m_oUnit = TRef<AUnitProxy>();
  a_pUnit->GetProxyRef(rSlot.m_oUnit);
  // The bone is not known yet, so the first position comes from the steering; UpdateSlotState
  // replaces it with the bone's once there is one.
  GetTargetPosition(a_pUnit, -1, rSlot.m_vPosition);
  rSlot.m_bOffScreen = TFALSE;
  rSlot.m_bSeen = TTRUE;
  rSlot.m_eState = SLOT_HIDDEN;
  rSlot.m_iBone = -1;
  // An index equal to the count means the slot is new, so AddTarget must never pass a larger one.
  if (a_iSlot == m_iNumSlots)
  {
    m_iNumSlots++;
    if (m_iLeadSlot == -1) m_iLeadSlot = 0;
  }
  rSlot.m_oArrow.SetMode(5);
  // Has to follow SetMode, which would zero the radius of a disabled ring.
  rSlot.m_oArrow.SetVisible(TFALSE, TTRUE, 2.0f * TargetGroupRootWidth());
  rSlot.m_oArrow.SetSize(0.0f);
  if (a_pUnit->IsA(&TGetClass(AAnimatedUnit)))
    if (AModelInstance* pModel = static_cast<AAnimatedUnit*>(a_pUnit)->GetModelInstance())
    {
      rSlot.m_iBone = pModel->FindBoneID(TPString8("c_pelvis"));
      // A second name for models without the first bone. A negative result leaves the slot on its
      // steering position.
      if (rSlot.m_iBone < 0) rSlot.m_iBone = pModel->FindBoneID(TPString8("c_tamsin_pelvis"));
    }
}

void AGUI2TargetArrowGroup::UpdateSlotState(TINT32 a_iSlot)
{
  Slot& rSlot = m_aSlots[a_iSlot];
  AUnit* pUnit = rSlot.GetUnit();
  const TBOOL bFound = pUnit && IsEligible(pUnit) && rSlot.m_bSeen;
  // Done even for a unit that is no longer seen, so that its closing ring keeps following it. Once
  // the unit is gone the last position stays in use.
  if (pUnit) GetTargetPosition(pUnit, rSlot.m_iBone, rSlot.m_vPosition);
  ARenderer* pRenderer = ARenderer::GetSingleton();
  TVector2 vScreen;
  // Off screen the ring vanishes without a closing animation, and AddTarget may hand the slot to
  // another unit.
  if (!pRenderer || !pRenderer->GetScreenPosition(rSlot.m_vPosition, vScreen))
  {
    rSlot.m_bOffScreen = TTRUE;
    rSlot.m_eState = SLOT_HIDDEN;
    return;
  }
  TVector4 vGUI = rSlot.m_vPosition;
  pRenderer->WorldToGUI(vGUI);
  // On the GUI, on every side: a point the screen test lets through may
  // still project just past an edge.
  TFLOAT fRootWidth, fRootHeight;
  pRenderer->GetGUIRootSize(fRootWidth, fRootHeight);
  TMath::Clip(vGUI.x, 0.0f, fRootWidth);
  TMath::Clip(vGUI.y, 0.0f, fRootHeight);
  rSlot.m_oArrow.SetCentre(vGUI.x, vGUI.y);
  // A seen unit goes from hidden to waiting, taking the lead, lit, going out and back to hidden. A
  // ring going out must finish before it can wait again, even if the group has become active in
  // the meantime.
  TINT32& rState = rSlot.m_eState;
  if (bFound)
  {
    rSlot.m_bOffScreen = TFALSE;
    switch (rState)
    {
      case SLOT_WAITING:
        if (!m_bActive)
          rState = SLOT_HIDDEN;
        else if (m_iLeadSlot == -1 || m_iLeadSlot == a_iSlot)
        {
          rState = SLOT_TAKING_LEAD;
          m_iLeadSlot = a_iSlot;
        }
        break;
      case SLOT_TAKING_LEAD:
      case SLOT_LIT:
        if (!m_bActive) rState = SLOT_GOING_OUT;
        break;
      case SLOT_GOING_OUT:
        if (rSlot.m_oArrow.IsSettled()) rState = SLOT_HIDDEN;
        break;
      default:
        if (m_bActive) rState = SLOT_WAITING;
        break;
    }
    return;
  }
  // A lost unit only moves toward hidden: a waiting slot drops out at once, while a visible ring
  // closes first.
  if (rState == SLOT_WAITING)
    rState = SLOT_HIDDEN;
  else if (rState == SLOT_TAKING_LEAD || rState == SLOT_LIT)
    rState = SLOT_GOING_OUT;
  else if (rState == SLOT_GOING_OUT && rSlot.m_oArrow.IsSettled())
    rState = SLOT_HIDDEN;
}

void AGUI2TargetArrowGroup::SetArrowMode(AGUI2TargetArrow& a_rArrow, TINT32 a_iMode)
{
  if (a_rArrow.GetMode() == a_iMode) return;
  a_rArrow.SetMode(a_iMode);
  a_rArrow.SetSize(0.0f);
}

void AGUI2TargetArrowGroup::UpdateSlotArrow(TINT32 a_iSlot, TFLOAT a_fDeltaTime)
{
  Slot& rSlot = m_aSlots[a_iSlot];
  AGUI2TargetArrow& rArrow = rSlot.m_oArrow;
  // Mode 6 marks the current target and mode 5 the others. The first test keeps a slot without a
  // unit from matching a null target.
  const TINT32 iMode = rSlot.GetUnit() && rSlot.GetUnit() == m_pTarget ? 6 : 5;
  switch (rSlot.m_eState)
  {
    case SLOT_TAKING_LEAD:
      if (!rArrow.IsEnabled())
      {
        SetArrowMode(rArrow, 5);
        // The ring starts at a quarter of the root's width and closes to the radius of its mode.
        // At width 1280 that is 320 down to 24 at 1920 units per second, about 0.15 seconds.
        rArrow.SetVisible(m_bActive, TTRUE, 0.25f * TargetGroupRootWidth());
      }
      SetArrowMode(rArrow, iMode);
      rArrow.Update(a_fDeltaTime);
      if (rArrow.IsSettled()) rSlot.m_eState = SLOT_LIT;
      break;
    case SLOT_LIT:
      SetArrowMode(rArrow, iMode);
      rArrow.Update(a_fDeltaTime);
      break;
    case SLOT_GOING_OUT:
      if (rArrow.GetMode() != 1) rArrow.SetMode(1);
      rArrow.Update(a_fDeltaTime);
      break;
    case SLOT_HIDDEN:
      if (rArrow.IsEnabled()) rArrow.SetVisible(TFALSE, TFALSE, 0.0f);
      break;
    default: break;
  }
  // As soon as the lead ring has settled, or its slot has dropped out, the next waiting slot may
  // start. This is what staggers the rings.
  if (m_iLeadSlot == a_iSlot && rSlot.m_eState != SLOT_TAKING_LEAD) PassLead(a_iSlot);
}

// Searches the slots after this one and then wraps to those before it, so the lead goes round.
// With nobody waiting the lead becomes -1, and the next slot found waiting in UpdateSlotState
// claims it.
void AGUI2TargetArrowGroup::PassLead(TINT32 a_iSlot)
{
  for (TINT32 i = a_iSlot + 1; i < m_iNumSlots; i++)
    if (m_aSlots[i].m_eState == SLOT_WAITING)
    {
      m_aSlots[i].m_eState = SLOT_TAKING_LEAD;
      m_iLeadSlot = i;
      return;
    }
  for (TINT32 i = 0; i < a_iSlot; i++)
    if (m_aSlots[i].m_eState == SLOT_WAITING)
    {
      m_aSlots[i].m_eState = SLOT_TAKING_LEAD;
      m_iLeadSlot = i;
      return;
    }
  m_iLeadSlot = -1;
}

void AGUI2TargetArrowGroup::AddCandidate(TINT32 a_iSlot, TFLOAT a_fFacing, TFLOAT a_fDistance, TFLOAT a_fWeight)
{
  if (m_iNumCandidates >= MAX_SLOTS) return;
  // Facing 0.9 at distance 20 scores 90 + 60 = 150, or 15 with weight 10. The distance must be
  // above 0, which PickTarget makes sure of.
  const TFLOAT fScore = (a_fFacing * 100.0f + 1200.0f / a_fDistance) / a_fWeight;
  TINT32 iAt = m_iNumCandidates;
  for (TINT32 i = 0; i < m_iNumCandidates; i++)
    if (m_aCandidates[i].fScore < fScore)
    {
      iAt = i;
      break;
    }
  for (TINT32 i = m_iNumCandidates; i > iAt; i--) m_aCandidates[i] = m_aCandidates[i - 1];
  m_aCandidates[iAt] = Candidate{a_fFacing, a_fDistance, fScore, a_iSlot};
  m_iNumCandidates++;
}

AUnit* AGUI2TargetArrowGroup::PickTarget(AAimedSquirtProjectileLauncher* a_pLauncher, TFLOAT a_fOutOfReachWeight)
{
  // Each call moves one place down the list, so repeated picks cycle through the candidates
  // instead of returning the best one every time.
  m_iPick++;
  m_iNumCandidates = 0;
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  ACollisionManager* pCollisions = ACollisionManager::GetSingleton();
  for (TINT32 i = 0; i < m_iNumSlots && pCamera; i++)
  {
    Slot& rSlot = m_aSlots[i];
    AUnit* pUnit = rSlot.GetUnit();
    // Depends on the numeric order of the slot states: those above SLOT_LIT are passed over.
    if (!pUnit || rSlot.m_eState > SLOT_LIT) continue;
    const TVector4& rForward = pCamera->AsBasisVector4(2);
    TVector4 vDirection = rSlot.m_vPosition - pCamera->GetTranslation();
    vDirection.w = 0.0f;
    TFLOAT fDistance = vDirection.Magnitude();
    if (fDistance <= 0.0f) continue;
    vDirection.Normalise();
    if (ACollisionObject* pCollision = pUnit->GetCollisionObject())
      if (fDistance > pCollision->GetRadius()) fDistance -= pCollision->GetRadius();
    if (pCollisions)
    {
      TFLOAT fHit = fDistance;
      // A unit whose line from the camera is blocked by terrain is no candidate.
      if (pCollisions->CollideRayWithTerrain(APhysics::ARay(pCamera->GetTranslation(), vDirection, fDistance), fHit, TARGET_GROUP_TERRAIN_MASK)) continue;
    }
    TFLOAT fWeight = 1.0f;
    if (a_pLauncher && !a_pLauncher->CanHitTarget(pUnit))
    {
      // The weight doubles as a switch. UpdateRetarget passes 1, which rules out units the
      // launcher cannot hit; UpdateLockOn passes 10, which keeps them at a tenth of their score.
      if (a_fOutOfReachWeight < 2.0f) continue;
      fWeight = a_fOutOfReachWeight;
    }
    // Only x and z enter the facing, so a unit's height above or below the view adds nothing to
    // it.
    AddCandidate(i, rForward.x * vDirection.x + rForward.z * vDirection.z, fDistance, fWeight);
  }
  if (m_iNumCandidates == 0)
  {
    m_iPick = 0;
    return TNULL;
  }
  m_iPick %= m_iNumCandidates;
  // Steps past the unit targeted before. With a single candidate the index wraps back to 0 and the
  // same unit is returned.
  if (m_aSlots[m_aCandidates[m_iPick].iSlot].GetUnit() == m_pPreviousTarget) m_iPick = (m_iPick + 1) % m_iNumCandidates;
  return m_aSlots[m_aCandidates[m_iPick].iSlot].GetUnit();
}

void AGUI2TargetArrowGroup::SetCurrentTarget(AUnit* a_pUnit)
{
  // The lock sound plays only when the target changes. UpdateLockOn calls this every frame, and
  // without the test the cue would restart each time.
  if (a_pUnit && a_pUnit != m_pTarget)
  {
    ASoundService& rSound = ASoundService::Get();
    rSound.StopCue(m_iLockCue);
    TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
    if (ASteer* pSteer = a_pUnit->GetSteer()) pSteer->GetPosition(vPosition);
    m_iLockCue = rSound.PlayCueAtPositionEx(LOCK_ON_CUE, vPosition, 1.0f, TFALSE, 0.0f, -1);
  }
  // A null unit leaves the previous target alone. Passing the current target again makes it the
  // previous one as well, so the pick that follows a lost lock prefers another unit.
  if (m_pTarget && a_pUnit) m_pPreviousTarget = m_pTarget;
  m_pTarget = a_pUnit;
}

// Tells three cases apart: no active launcher (null, flag false), a launcher of another kind
// (null, flag true) and an aimed one (its pointer, flag true). The player is handed out in each
// case and may be null.
AAimedSquirtProjectileLauncher* AGUI2TargetArrowGroup::GetPlayerLauncher(AUnit*& a_rpPlayer, TBOOL& a_rbActiveLauncher)
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  a_rpPlayer = pPlayers ? pPlayers->GetPlayer(0) : TNULL;
  a_rbActiveLauncher = TFALSE;
  if (!a_rpPlayer || !a_rpPlayer->IsA(&TGetClass(AUnitPlayer))) return TNULL;
  AProjectileLauncher* pLauncher = static_cast<AUnitPlayer*>(a_rpPlayer)->GetActiveLauncher();
  a_rbActiveLauncher = pLauncher != TNULL;
  return pLauncher && pLauncher->IsA(&TGetClass(AAimedSquirtProjectileLauncher)) ? static_cast<AAimedSquirtProjectileLauncher*>(pLauncher) : TNULL;
}

AUnit* AGUI2TargetArrowGroup::GetPlayerLockOn()
{
  AUnit* pPlayer;
  TBOOL bActiveLauncher;
  AAimedSquirtProjectileLauncher* pLauncher = GetPlayerLauncher(pPlayer, bActiveLauncher);
  return pLauncher ? pLauncher->GetTargetUnit() : TNULL;
}

void AGUI2TargetArrowGroup::SetPlayerAimHelp(AUnit* a_pPlayer, TBOOL a_bOn, const TVector4* a_pPoint)
{
  ASteer* pSteer = a_pPlayer ? a_pPlayer->GetSteer() : TNULL;
  if (!pSteer || !pSteer->IsA(&TGetClass(AAlienSteer))) return;
  AAlienSteer* pAlien = static_cast<AAlienSteer*>(pSteer);
  // A null point switches the help without touching the aim point.
  if (a_pPoint) pAlien->SetAimPoint(*a_pPoint);
  pAlien->SetAimHelp(a_bOn);
}

// The loose variant: a target is dropped as soon as the aim leaves it, and a new one is looked for
// shortly after.
void AGUI2TargetArrowGroup::UpdateRetarget(TFLOAT a_fDeltaTime)
{
  AUnit* pPlayer;
  TBOOL bActiveLauncher;
  AAimedSquirtProjectileLauncher* pLauncher = GetPlayerLauncher(pPlayer, bActiveLauncher);
  // Without an active launcher nothing advances, the rings included. A launcher of another kind
  // goes on and lets them run down as not aiming.
  if (!bActiveLauncher) return;
  UpdateArrows(a_fDeltaTime, pLauncher != TNULL);
  if (!pLauncher)
  {
    m_fRetargetTimer = 0.0f;
    SetPlayerAimHelp(pPlayer, TFALSE, TNULL);
    return;
  }
  pLauncher->Update(0.0f);
  AGUI2TargetArrow* pArrow = pLauncher->GetTargetArrow();
  AUnit* pTarget = pLauncher->GetTargetUnit();
  // The target is kept while the launcher points at it, or while the impact point lies within one
  // unit of the target point. The distance is squared, so the limit of 1 is its own square.
  if (pTarget && pLauncher->GetPointedUnit() != pTarget && TVector4::DistanceSq(pLauncher->GetTargetPoint(), pLauncher->GetImpactPoint()) > 1.0f)
  {
    if (pArrow) pArrow->SetMode(4);
    pLauncher->SetTarget(TNULL);
    m_pTarget = TNULL;
    pTarget = TNULL;
  }
  if (!pTarget)
  {
    // The timer runs only while there is no target. After a successful pick it still holds 0.25
    // seconds, so a dropped target is not replaced in the same instant.
    m_fRetargetTimer -= a_fDeltaTime;
    if (m_fRetargetTimer <= 0.0f)
    {
      m_fRetargetTimer = TARGET_GROUP_RETARGET_TIME;
      pTarget = PickTarget(pLauncher, 1.0f);
      pLauncher->SetTarget(pTarget);
      SetCurrentTarget(pTarget);
      if (pArrow) pArrow->SetMode(pTarget ? 0 : 4);
    }
  }
  // Read after SetTarget, so that it belongs to the target just chosen.
  const TVector4 vAim = pLauncher->GetTargetPoint();
  SetPlayerAimHelp(pPlayer, pTarget != TNULL, &vAim);
  pLauncher->UpdateTargetScreenPosition();
  if (pArrow) pArrow->Layout();
}

// The firm variant: a lock lasts until the launcher itself has no target any more. Aiming away
// only changes the look of the launcher's ring.
void AGUI2TargetArrowGroup::UpdateLockOn(TFLOAT a_fDeltaTime)
{
  AUnit* pPlayer;
  TBOOL bActiveLauncher;
  AAimedSquirtProjectileLauncher* pLauncher = GetPlayerLauncher(pPlayer, bActiveLauncher);
  if (!bActiveLauncher) return;
  UpdateArrows(a_fDeltaTime, pLauncher != TNULL);
  if (!pLauncher)
  {
    m_fRetargetTimer = 0.0f;
    m_bLocked = TFALSE;
    SetPlayerAimHelp(pPlayer, TFALSE, TNULL);
    return;
  }
  pLauncher->Update(0.0f);
  // Checked before the pick, so a lost target can be replaced in the same frame.
  if (!pLauncher->GetTargetUnit()) m_bLocked = TFALSE;
  if (!m_bLocked)
  {
    m_fRetargetTimer -= a_fDeltaTime;
    if (m_fRetargetTimer <= 0.0f)
    {
      AUnit* pPicked = PickTarget(pLauncher, 10.0f);
      pLauncher->SetTarget(pPicked);
      // Zero after a success lets the next pick run as soon as the lock ends; a failed pick waits
      // half a second before trying again.
      m_fRetargetTimer = pPicked ? 0.0f : TARGET_GROUP_LOCK_RETRY_TIME;
      m_bLocked = pPicked != TNULL;
    }
  }
  // Taken from the launcher and not from the pick, because in a frame that keeps its lock no pick
  // is made.
  AUnit* pTarget = pLauncher->GetTargetUnit();
  SetCurrentTarget(pTarget);
  const TVector4 vAim = pLauncher->GetTargetPoint();
  SetPlayerAimHelp(pPlayer, m_bLocked, &vAim);
  pLauncher->UpdateTargetScreenPosition();
  if (AGUI2TargetArrow* pArrow = pLauncher->GetTargetArrow())
  {
    // Mode 4 without a target, 0 with the aim on it and 3 when the aim has strayed by more than
    // one unit.
    if (!pTarget)
      pArrow->SetMode(4);
    else if (pLauncher->GetPointedUnit() == pTarget || TVector4::DistanceSq(pLauncher->GetTargetPoint(), pLauncher->GetImpactPoint()) <= 1.0f)
      pArrow->SetMode(0);
    else
      pArrow->SetMode(3);
    pArrow->Layout();
  }
}

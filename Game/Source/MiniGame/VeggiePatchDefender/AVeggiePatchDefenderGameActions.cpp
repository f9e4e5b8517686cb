// What the veggie-patch player does with "Interact": picks a knocked-out
// thief up and throws it toward the best-aligned far target, or climbs an
// open fence section; the prompt; the grab and release moments of his
// animations; and a thrown thing hitting him or a thief.
#include "Animation/AAnimatableObject.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderGame.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AVeggiePatchThief.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"

using namespace Vorlen;
namespace VeggieActionRules = AVeggiePatchDefenderRules;
using ActionVeggieThief = AVeggiePatchThief;

namespace {

// GrabThief attaches the thief to this bone, and the carry step in UpdateActions asks the same
// bone what it holds. If the two names differed, the carry step would queue the pick-up clip again
// after it ended and would not get as far as the throw.
constexpr const char* kVeggieHandBone = "cb_rlocator";
constexpr TINT32 kVeggiePickUpText = 196;
constexpr TINT32 kVeggieClimbText = 1018;
}  // namespace

// Small steps

TBOOL AVeggiePatchDefenderGame::IsPlaying(AUnit* a_pUnit, const char* a_szAnimation) const
{
  return AYardUnitSteps::IsPlaying(a_pUnit, a_szAnimation);
}

TBOOL AVeggiePatchDefenderGame::QueueOn(AUnit* a_pUnit, const char* a_szAnimation) const
{
  return AYardUnitSteps::Queue(a_pUnit, a_szAnimation);
}

void AVeggiePatchDefenderGame::KillAnimations(AUnit* a_pUnit) const
{
  AYardUnitSteps::KillAnimations(a_pUnit);
}

// The three inputs go off and on together, so whoever switches them off relies on a later call
// with TTRUE: UpdateActions when a throw or reaction ends, UpdateSection when a climb ends.
// Without a control component nothing happens.
void AVeggiePatchDefenderGame::SetPlayerControls(TBOOL a_bOn)
{
  if (!m_pControl) return;
  m_pControl->SetMovementEnabled(a_bOn);
  m_pControl->SetLauncherInput(a_bOn);
  m_pControl->SetSwitchEnabled(a_bOn);
}

TBOOL AVeggiePatchDefenderGame::TurnPlayerToward(const TVector4& a_rDirection, TFLOAT a_fDot)
{
  return AYardUnitSteps::TurnToward(m_pPlayer, a_rDirection, a_fDot);
}

// The class test has to come before the cast. A missing player, or one on another kind of steer,
// counts as not walking.
TBOOL AVeggiePatchDefenderGame::IsPlayerWalking() const
{
  ASteer* pSteer = m_pPlayer ? m_pPlayer->GetSteer() : TNULL;
  return pSteer && pSteer->IsA(&TGetClass(APlayerSteer)) && static_cast<APlayerSteer*>(pSteer)->GetState() == APlayerSteer::STATE_WALKING;
}

// "yuk", or "defeat" with no life left.
void AVeggiePatchDefenderGame::ReactToHit()
{
  KillAnimations(m_pPlayer);
  // OnUnitHit takes the life before this runs. A hit on the last life arrives here with 0 and
  // plays "defeat"; a hit with two lives left arrives with 1 and plays "yuk".
  if (m_iLives > 0)
    QueueOn(m_pPlayer, "yuk");
  else
  {
    QueueOn(m_pPlayer, "defeat");
    m_bDefeatPlayed = TTRUE;
  }
  if (m_pPlayer && m_pPlayer->GetActiveLauncher() != m_pPlayer->GetLauncher(0)) m_pPlayer->SelectLauncher(0, TFALSE);
  SetPlayerControls(TFALSE);
  m_iAction = ACTION_YUK;
  // Cleared here so that one hit gives one reaction; left set, it would start another as soon as
  // the action is free again.
  m_bHitPending = TFALSE;
}

// The action step

void AVeggiePatchDefenderGame::UpdateActions()
{
  switch (m_iAction)
  {
  case ACTION_FREE:
    // A hit that came during another action, or while he was not walking, waits in m_bHitPending
    // until both conditions hold.
    if (m_bHitPending && IsPlayerWalking()) ReactToHit();
    return;
  case ACTION_TURN_TO_THIEF:
    // The thief is gone before the turn ended, so the controls Interact took away are given back
    // here.
    if (!m_pPickUp)
    {
      m_iAction = ACTION_FREE;
      SetPlayerControls(TTRUE);
      return;
    }
    // A dot product of 0.99 is an angle of about 8 degrees. Until he faces the thief that closely
    // the state stays, and the turn goes on with the next update.
    if (!TurnPlayerToward(AYardUnitSteps::FlatDirection(AYardUnitSteps::PositionOf(m_pPlayer), AYardUnitSteps::PositionOf(m_pPickUp)), 0.99f)) return;
    // If the clip is not accepted the state is left as it is and the next update tries again; the
    // thief's own clips are not touched before the player's is queued.
    if (!QueueOn(m_pPlayer, "pickup_raccoon")) return;
    KillAnimations(m_pPickUp);
    QueueOn(m_pPickUp, "picked_up");
    m_iAction = ACTION_CARRY_THIEF;
    return;
  case ACTION_CARRY_THIEF:
    if (!m_pPickUp) return;
    // Neither the clip running nor the thief in his hand means that the grab has not happened, so
    // the clip is queued again. Once GrabThief has attached the thief this test no longer holds,
    // even when the clip is over.
    if (!IsPlaying(m_pPlayer, "pickup_raccoon") && m_pPlayer->GetAttachedUnit(TPString8(kVeggieHandBone), 0) != m_pPickUp)
    {
      QueueOn(m_pPlayer, "pickup_raccoon");
      return;
    }
    // 0.95 allows about 18 degrees off the throw direction, looser than the turn to the thief.
    if (!TurnPlayerToward(m_vThrowDirection, 0.95f)) return;
    // STATE_HELD is set by GrabThief at the pick-up clip's grab moment, so the throw cannot be
    // queued before the thief is in hand. The second test keeps the clip from being queued again
    // while it plays.
    if (static_cast<ActionVeggieThief*>(m_pPickUp)->GetState() == ActionVeggieThief::STATE_HELD && !IsPlaying(m_pPlayer, "throw_raccoon"))
    {
      QueueOn(m_pPlayer, "throw_raccoon");
      QueueOn(m_pPickUp, "thrown");
    }
    return;
  case ACTION_THROW:
  case ACTION_YUK:
    if (IsPlaying(m_pPlayer, m_iAction == ACTION_YUK ? "yuk" : "throw_raccoon")) return;
    SetPlayerControls(TTRUE);
    m_iAction = ACTION_FREE;
    return;
  // ACTION_CLIMB needs no step here: UpdateSection ends it and gives the controls back.
  default: return;
  }
}

TBOOL AVeggiePatchDefenderGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Interact counts as handled even when Interact() finds nothing to do, so the base class does
  // not see it; other commands go to the base class.
  if (a_eCommand != AInputCommand_Interact) return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  Interact();
  return TTRUE;
}

void AVeggiePatchDefenderGame::Interact()
{
  // Works on the targets UpdatePrompt chose last, so the player gets what the prompt offered.
  // UpdatePrompt leaves at most one of m_pFenceTarget and m_pPickUp set.
  if (!m_pPlayer || m_iAction != ACTION_FREE) return;
  AProjectileLauncher* pLauncher = m_pPlayer->GetActiveLauncher();
  if (pLauncher && pLauncher->IsA(&TGetClass(AAimedSquirtProjectileLauncher))) return;
  TBOOL bMoving = TFALSE;
  // One of these four loops has to be running; during any other clip the press is ignored.
  for (const char* szName : {"idle_lp", "walk_lp", "sprint_lp", "run_lp"}) bMoving |= IsPlaying(m_pPlayer, szName);
  if (!bMoving) return;
  if (m_pFenceTarget)
  {
    // The section may have been taken by a thief since the prompt was built, so the state is
    // tested again, and PlayerClimbs makes its own tests before anything changes here.
    if (m_pFenceTarget->eState != SECTION_OPEN || !PlayerClimbs(*m_pFenceTarget)) return;
    SetPlayerControls(TFALSE);
    m_iClimbed++;
    m_pFenceTarget = TNULL;
    m_iAction = ACTION_CLIMB;
    return;
  }
  if (!m_pPickUp || !IsPlayerWalking()) return;
  // Only the turn starts here. UpdateActions carries on from it: turn, pick-up clip, grab, turn to
  // the throw direction, throw clip, release.
  m_iAction = ACTION_TURN_TO_THIEF;
  SetPlayerControls(TFALSE);
}

// The prompt

void AVeggiePatchDefenderGame::UpdatePrompt()
{
  m_wszPrompt[0] = 0;
  HidePromptArrows();
  m_oPrompt.Clear();
  m_iPromptLines = 0;
  if (!m_pPlayer) return;
  AProjectileLauncher* pLauncher = m_pPlayer->GetActiveLauncher();
  // This return must stay ahead of the lines that clear the targets: during the turn and the carry
  // m_pPickUp is the thief being handled, and clearing it would break the action off.
  if ((pLauncher && pLauncher->IsA(&TGetClass(AAimedSquirtProjectileLauncher))) || m_iAction != ACTION_FREE) return;
  const TVector4 vPlayer = AYardUnitSteps::PositionOf(m_pPlayer);
  // Squared reach, so 2 units. Both loops share it and shrink it: with an open section at distance
  // 1.5 it becomes 2.25, and a knocked-out thief then has to be nearer than 1.5 to be chosen.
  TFLOAT fReachSq = 4.0f;
  m_pFenceTarget = TNULL;
  for (TINT32 i = 0; i < m_iNumOpening; i++)
  {
    FenceSection& rSection = m_aSections[m_aiOpening[i]];
    const TFLOAT fDistanceSq = TVector4::DistanceSq(rSection.vClimb, vPlayer);
    if (rSection.eState != SECTION_OPEN || fDistanceSq >= fReachSq) continue;
    fReachSq = fDistanceSq;
    m_pFenceTarget = &rSection;
  }
  m_pPickUp = TNULL;
  for (TINT32 i = 0; i < m_iNumActive; i++)
  {
    if (static_cast<ActionVeggieThief*>(m_apActive[i])->GetState() != ActionVeggieThief::STATE_KNOCKED_OUT) continue;
    const TFLOAT fDistanceSq = TVector4::DistanceSq(AYardUnitSteps::PositionOf(m_apActive[i]), vPlayer);
    if (fDistanceSq >= fReachSq) continue;
    fReachSq = fDistanceSq;
    m_pPickUp = m_apActive[i];
  }
  TVector4 vArrow;
  if (m_pPickUp)
  {
    // A thief found by the second loop is nearer than the section, so the section is dropped;
    // Interact looks at the section first and would climb otherwise.
    m_pFenceTarget = TNULL;
    ALocale::FormatTags(m_wszPrompt, 128, ALocaleManager::FindStringOrEmpty(kVeggiePickUpText), 0, TNULL);
    vArrow = AYardUnitSteps::PositionOf(m_pPickUp);
    // Up is -y, so this puts the arrow 2 units above the thief.
    vArrow.y -= 2.0f;
  }
  else if (m_pFenceTarget)
  {
    ALocale::FormatTags(m_wszPrompt, 128, ALocaleManager::FindStringOrEmpty(kVeggieClimbText), 0, TNULL);
    vArrow = m_pFenceTarget->vClimb;
    vArrow.y -= 3.0f;
  }
  else
    return;
  ShowPromptArrow(vArrow);
  m_oPrompt.Show(m_wszPrompt, GetInputMap(), COMMAND_INTERACT, m_iPromptLines++, PROMPT_WIDTH);
}

// The grab and release

void AVeggiePatchDefenderGame::OnUnitAction(const Event& a_rEvent)
{
  AUnit* pUnit = GetEventUnit(&a_rEvent);
  if (!pUnit) return;
  if (pUnit != m_pPlayer)
  {
    // A thief's event is passed on while he is in the active list; events of units outside it are
    // dropped.
    for (TINT32 i = 0; i < m_iNumActive; i++)
      if (m_apActive[i] == pUnit) static_cast<ActionVeggieThief*>(pUnit)->OnAction(TINT32(a_rEvent.GetAction()));
    return;
  }
  // Animation events outside the carry, or after ReleaseThief has cleared m_pPickUp, have no
  // effect.
  if (m_iAction != ACTION_CARRY_THIEF || !m_pPickUp) return;
  if (a_rEvent.GetAction() == AAnimationBreakpointUnitAction::ACTION_PICKUP)
    GrabThief();
  else if (a_rEvent.GetAction() == AAnimationBreakpointUnitAction::ACTION_HD_THROW)
    ReleaseThief();
}

// Returns the index of the target whose flat direction has the largest dot product with the
// facing. With dots of 0.2, 0.9 and 0.9 the answer is 1, as an equal value does not replace the
// earlier one.
TINT32 AVeggiePatchDefenderGame::PickThrowTarget(const TVector4& a_rFrom, const TVector4& a_rFacing)
{
  // A target exactly behind gives -1 and does not beat this start value; if none does, index 0 is
  // returned, so the result can always be used as an index.
  TFLOAT fBest = -1.0f;
  TINT32 iBest = 0;
  for (TINT32 i = 0; i < NUM_THROW_TARGETS; i++)
  {
    const TVector4 v = AYardUnitSteps::FlatDirection(a_rFrom, ms_avThrowTargets[i]);
    const TFLOAT fDot = v.x * a_rFacing.x + v.z * a_rFacing.z;
    if (fDot <= fBest) continue;
    fBest = fDot;
    iBest = i;
  }
  return iBest;
}

void AVeggiePatchDefenderGame::GrabThief()
{
  const TVector4 vPlayer = AYardUnitSteps::PositionOf(m_pPlayer);
  // Without a steer he is taken to face along +z, so a target can still be picked.
  const TVector4 vFacing = m_pPlayer->GetSteer() ? m_pPlayer->GetSteer()->GetFacingRef() : TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  m_vChosenTarget = ms_avThrowTargets[PickThrowTarget(vPlayer, vFacing)];
  m_vThrowDirection = AYardUnitSteps::FlatDirection(vPlayer, m_vChosenTarget);
  SetPlayerControls(TFALSE);
  // A dot product of two unit vectors cannot reach 2, and the result is not used: this call just
  // begins the turn, and the carry step does the waiting.
  TurnPlayerToward(m_vThrowDirection, 2.0f);
  m_pPlayer->AttachUnit(m_pPickUp, TPString8(kVeggieHandBone));
  static_cast<ActionVeggieThief*>(m_pPickUp)->SetState(ActionVeggieThief::STATE_HELD);
  iHoldState = 2;
  pHeldUnit = m_pPickUp;
  m_iThrown++;
}

void AVeggiePatchDefenderGame::ReleaseThief()
{
  ActionVeggieThief* pThief = static_cast<ActionVeggieThief*>(m_pPickUp);
  pThief->SetState(ActionVeggieThief::STATE_THROWN);
  m_pPlayer->DetachUnit(pThief, TFALSE, TTRUE);
  TVector4 vRelease = AYardUnitSteps::PositionOf(m_pPlayer);
  // The flight starts 1.5 units above the player's position, up being -y, and the velocity is
  // worked out from that same point.
  vRelease.y -= 1.5f;
  TVector4 v(m_vChosenTarget.x - vRelease.x, m_vChosenTarget.y - vRelease.y, m_vChosenTarget.z - vRelease.z, 0.0f);
  const TFLOAT fDistance = v.Magnitude();
  // Dividing by the distance makes the vector one unit long, and the rule's speed then gives its
  // length: at distance 20 it is scaled by speed / 20. At distance 0 the zero vector is kept,
  // which avoids the division.
  m_vLastThrow = fDistance > 0.0f ? v * (VeggieActionRules::GetThrowSpeed(fDistance) / fDistance) : v;
  if (pThief->GetSteer())
  {
    pThief->GetSteer()->SetPosition(vRelease);
    pThief->GetSteer()->SetDirection(AYardUnitSteps::FlatDirection(vRelease, m_vChosenTarget));
  }
  pThief->SetThrowVelocity(m_vLastThrow);
  iHoldState = 0;
  pHeldUnit = TNULL;
  // Cleared together with the move to ACTION_THROW, so the carry step and OnUnitAction do not
  // touch the thief once he flies.
  m_pPickUp = TNULL;
  m_iAction = ACTION_THROW;
}

// The hit report

TBOOL AVeggiePatchDefenderGame::OnUnitHit(AUnit* a_pUnit)
{
  if (!a_pUnit) return TFALSE;
  if (a_pUnit->IsA(&TGetClass(ActionVeggieThief)))
  {
    for (TINT32 i = 0; i < m_iNumActive; i++)
      if (m_apActive[i] == a_pUnit) return static_cast<ActionVeggieThief*>(a_pUnit)->SetState(ActionVeggieThief::STATE_KNOCKED_OUT);
    return TFALSE;
  }
  // During the reaction further hits cost nothing, but they still report TTRUE as taken.
  if (a_pUnit != m_pPlayer || m_iAction == ACTION_YUK) return TTRUE;
  // Busy: the reaction comes when the action ends; no life is lost.
  if (m_iAction != ACTION_FREE)
  {
    m_bHitPending = TTRUE;
    return TTRUE;
  }
  if (IsPlaying(m_pPlayer, "yuk") || IsPlaying(m_pPlayer, "defeat")) return TTRUE;
  if (m_iLives > 0)
  {
    m_iLives--;
    m_oLives.ChangeLives(-1);
  }
  // The life is already gone here. When he is not walking, just the animation is put off, and
  // UpdateActions plays it later.
  if (IsPlayerWalking())
    ReactToHit();
  else
    m_bHitPending = TTRUE;
  return TTRUE;
}

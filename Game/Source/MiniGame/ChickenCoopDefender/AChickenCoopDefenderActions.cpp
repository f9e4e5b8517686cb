// What the coop defender's player does besides moving and squirting: picks
// up a knocked-out raccoon and throws it away, picks up eggs and hens,
// carries them to a throwing spot and throws them into the coop; the
// prompt, the "Interact" command and the grab and release moments of his
// animations.
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefender.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderEgg.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderHen.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThief.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;
namespace CoopRules = AChickenCoopDefenderRules;
using ActionThief = AChickenCoopDefenderThief;
using ActionHen = AChickenCoopDefenderHen;
using ActionEgg = AChickenCoopDefenderEgg;
using ActionBlock = AChickenCoopDefenderBlock;

namespace {

// The bone that GrabHeld attaches units to and GetHeldUnit reads back. Both must use the same
// name, or the state machine would never see the unit in his hand.
constexpr const char* kCoopHandBone = "cb_rlocator";
// Added to the player's steering radius to give the pick-up range: a radius of 0.5 reaches things
// less than 1.25 away.
constexpr TFLOAT kCoopReach = 0.75f;
constexpr TINT32 kCoopPickUpText = 196;


// A unit that is null or has no steer counts as a point, so callers can add or subtract the result
// unchecked.
TFLOAT CoopSteerRadius(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->GetSteer() ? a_pUnit->GetSteer()->GetRadius() : 0.0f;
}

// The class test comes before the cast, because the player may be under another kind of steer; he
// then counts as not walking, and neither the yuk reaction nor a raccoon pick-up can start.
TBOOL CoopIsWalking(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  return pSteer && pSteer->IsA(&TGetClass(APlayerSteer)) && static_cast<APlayerSteer*>(pSteer)->GetState() == APlayerSteer::STATE_WALKING;
}

}  // namespace

// Small steps

TBOOL AChickenCoopDefender::IsPlaying(AUnit* a_pUnit, const char* a_szAnimation) const
{
  return AYardUnitSteps::IsPlaying(a_pUnit, a_szAnimation);
}

TBOOL AChickenCoopDefender::QueueOn(AUnit* a_pUnit, const char* a_szAnimation) const
{
  return AYardUnitSteps::Queue(a_pUnit, a_szAnimation);
}

void AChickenCoopDefender::KillAnimations(AUnit* a_pUnit) const
{
  AYardUnitSteps::KillAnimations(a_pUnit);
}

// What really hangs on the hand bone. This can differ from pCarried, which FindLoot sets to a mere
// candidate before the grab has happened.
AUnit* AChickenCoopDefender::GetHeldUnit() const
{
  return m_pPlayer ? m_pPlayer->GetAttachedUnit(TPString8(kCoopHandBone), 0) : TNULL;
}

TBOOL AChickenCoopDefender::TurnPlayerToward(const TVector4& a_rDirection, TFLOAT a_fDot)
{
  return AYardUnitSteps::TurnToward(m_pPlayer, a_rDirection, a_fDot);
}

// Switching off also puts launcher 0 back in use, and does so even when there is no control
// component to switch.
void AChickenCoopDefender::SetPlayerControls(TBOOL a_bOn)
{
  if (!a_bOn && m_pPlayer && m_pPlayer->GetActiveLauncher() != m_pPlayer->GetLauncher(0)) m_pPlayer->SelectLauncher(0, TFALSE);
  if (!m_pControl) return;
  m_pControl->SetMovementEnabled(a_bOn);
  m_pControl->SetLauncherInput(a_bOn);
  m_pControl->SetSwitchEnabled(a_bOn);
}

// The action state machine

void AChickenCoopDefender::UpdateActions()
{
  ActionBlock& b = m_oBlock;
  // Each state waits here for an animation, a turn or the camera. The other transitions come from
  // outside: Interact and UpdateInteraction start actions, and ReleaseThief moves on to
  // ACTION_THROW_THIEF at the release moment.
  switch (b.iPlayerAction)
  {
  case ACTION_FREE:
    if (IsPlaying(m_pPlayer, "carry_overlay") && m_pPlayer->GetAnimatableObject()) m_pPlayer->GetAnimatableObject()->FinishAnimation(TPString8("carry_overlay"));
    // Both flags stay set until he is free and walking, so a reaction wanted in the middle of
    // another action is delayed, not lost. One yuk answers both.
    if ((b.bHitReactionWanted || b.bDropPending) && CoopIsWalking(m_pPlayer))
    {
      b.iPlayerAction = ACTION_YUK;
      KillAnimations(m_pPlayer);
      QueueOn(m_pPlayer, "yuk");
      SetPlayerControls(TFALSE);
      b.bHitReactionWanted = b.bDropPending = TFALSE;
    }
    return;
  case ACTION_PICK_UP_THIEF:
    if (IsPlaying(m_pPlayer, "pickup_raccoon") || !b.pTargetThief) return;
    // The attaching is done by the grab moment inside the animation. If it ended without the thief
    // in hand, the animation is played again.
    if (GetHeldUnit() != b.pTargetThief)
    {
      QueueOn(m_pPlayer, "pickup_raccoon");
      return;
    }
    // vFacingWish was chosen by GrabHeld. The throw isn't queued until he has turned far enough
    // towards it; as a cosine, 0.95 is about 18 degrees.
    if (!TurnPlayerToward(b.vFacingWish, 0.95f)) return;
    {
      ActionThief* pThief = static_cast<ActionThief*>(b.pTargetThief);
      // GrabHeld ignores the result of its own SetState, so the state is checked here and asked
      // for again on each update until the thief accepts it.
      if (pThief->GetState() != ActionThief::STATE_HELD && !pThief->SetState(ActionThief::STATE_HELD)) return;
      // The action stays ACTION_PICK_UP_THIEF while the throw plays, because OnUnitAction uses it
      // to tell a thief's release from loot's. This test keeps the throw from being queued twice.
      if (IsPlaying(m_pPlayer, "throw_raccoon")) return;
      QueueOn(m_pPlayer, "throw_raccoon");
      QueueOn(pThief, "thrown");
    }
    return;
  case ACTION_THROW_THIEF:
  case ACTION_YUK:
    if (IsPlaying(m_pPlayer, b.iPlayerAction == ACTION_YUK ? "yuk" : "throw_raccoon")) return;
    SetPlayerControls(TTRUE);
    b.iPlayerAction = ACTION_FREE;
    return;
  case ACTION_PICK_UP:
  {
    if (IsPlaying(m_pPlayer, "pickup")) return;
    AUnit* pHeld = GetHeldUnit();
    // Decided by what is on the bone, not by pCarried: a grab that failed leaves the hand empty
    // and the player free again. Anything held that isn't an egg is taken for a hen.
    b.iPlayerAction = !pHeld ? ACTION_FREE : pHeld->IsA(&TGetClass(ActionEgg)) ? ACTION_CARRY_EGG : ACTION_CARRY_HEN;
    SetPlayerControls(TTRUE);
    return;
  }
  case ACTION_CARRY_EGG:
  case ACTION_CARRY_HEN:
    if (m_pPlayer && m_pPlayer->GetSteer() && m_pPlayer->GetSteer()->GetSpeedClass() < 4 && !IsPlaying(m_pPlayer, "carry_overlay"))
      QueueOn(m_pPlayer, "carry_overlay");
    return;
  case ACTION_THROW_HEN:
  case ACTION_THROW_EGG:
  {
    // Control isn't handed back while the camera still follows the thrown loot, even if the
    // animation has ended.
    if (IsPlaying(m_pPlayer, "throw") || b.iPhase == CoopRules::PHASE_FOLLOW_THROW) return;
    const TINT32 iCarry = b.iPlayerAction == ACTION_THROW_HEN ? ACTION_CARRY_HEN : ACTION_CARRY_EGG;
    if (b.pCarried || GetHeldUnit())
    {
      b.iPlayerAction = iCarry;
      return;
    }
    b.iPlayerAction = ACTION_FREE;
    SetPlayerControls(TTRUE);
    return;
  }
  case ACTION_TURN_EGG:
  case ACTION_TURN_HEN:
    // He must face the nest before the throw starts; as a cosine, 0.99 is about 8 degrees, tighter
    // than for a raccoon.
    if (!TurnPlayerToward(AYardUnitSteps::FlatDirection(AYardUnitSteps::PositionOf(m_pPlayer), b.avGoals[ActionBlock::NEST_GOAL]), 0.99f)) return;
    // If the animation can't be queued the turn state is kept, and the next update tries again.
    if (!QueueOn(m_pPlayer, "throw")) return;
    if (IsPlaying(m_pPlayer, "carry_overlay")) m_pPlayer->GetAnimatableObject()->FinishAnimation(TPString8("carry_overlay"));
    // ReleaseLoot acts only in the two throw states, so this must be set before the animation
    // reaches its release moment.
    b.iPlayerAction = b.iPlayerAction == ACTION_TURN_EGG ? ACTION_THROW_EGG : ACTION_THROW_HEN;
    QueueOn(m_pOnlooker, "idle_lp");
    return;
  default: return;
  }
}

// Interact is reported as handled even when Interact() finds nothing to do; it never reaches the
// base class.
TBOOL AChickenCoopDefender::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (a_eCommand != AInputCommand_Interact) return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  Interact();
  return TTRUE;
}

void AChickenCoopDefender::Interact()
{
  ActionBlock& b = m_oBlock;
  if (b.iPlayerAction == ACTION_FREE)
  {
    // Queueing comes last in the test, so the animation starts only with a target and a walking
    // player. If it is refused, nothing has changed yet.
    if (!b.pTargetThief || !CoopIsWalking(m_pPlayer) || !QueueOn(m_pPlayer, "pickup_raccoon")) return;
    KillAnimations(b.pTargetThief);
    QueueOn(b.pTargetThief, "picked_up");
    b.iPlayerAction = ACTION_PICK_UP_THIEF;
    SetPlayerControls(TFALSE);
    return;
  }
  if (b.iPlayerAction != ACTION_CARRY_EGG && b.iPlayerAction != ACTION_CARRY_HEN) return;
  if (!b.pHighlighted || b.pHighlighted->IsInPool()) return;
  if (b.iPlayerAction == ACTION_CARRY_HEN && !(GetHeldUnit() && GetHeldUnit()->IsA(&TGetClass(ActionHen)))) return;
  // Kept apart from pHighlighted because ReleaseLoot and GetThrowAngle need this spot's points and
  // angle later, when the throw reaches its release moment.
  b.pHotSpot = b.pHighlighted;
  PutHotSpotBack();
  SetPlayerControls(TFALSE);
  b.iPlayerAction = b.iPlayerAction == ACTION_CARRY_EGG ? ACTION_TURN_EGG : ACTION_TURN_HEN;
}

// The highlighted spot back to its pool (flashing) and a random one of its
// kind in play at once.
void AChickenCoopDefender::PutHotSpotBack()
{
  // Not checked for null here: the caller must have a highlighted spot, as Interact makes sure.
  AHotSpotMarker* pMarker = m_oBlock.pHighlighted;
  pMarker->SetInPool(TTRUE);
  // A kind outside the pool array falls back to pool 0, so the index below stays in range.
  const TINT32 iKind = pMarker->GetKind() >= 0 && pMarker->GetKind() < AHotSpotMarkerOwner::NUM_KINDS ? pMarker->GetKind() : 0;
  T2DList<AHotSpotMarker>& rPool = m_oBlock.aHotSpotPool[iKind];
  const TINT32 iSize = rPool.Size();
  if (iSize <= 0) return;
  // Truncation gives the number of steps from the front: with 5 markers a draw of 0.5 gives 2, the
  // third marker. A draw of exactly 1 would run to the end, where the check below puts none in
  // play.
  TINT32 iSteps = TINT32(AYardUnitSteps::Random() * TFLOAT(iSize));
  auto it = rPool.Begin();
  for (; iSteps > 0 && it != rPool.End(); iSteps--) ++it;
  if (it != rPool.End()) it->SetInPool(TFALSE);
}

// The prompt and the automatic pick-up

void AChickenCoopDefender::UpdateInteraction()
{
  // The prompt is rebuilt from nothing on each call, so every early return below leaves it hidden.
  m_bPromptShown = TFALSE;
  m_wszPrompt[0] = 0;
  m_oPrompt.Clear();
  if (m_pPromptArrow) m_pPromptArrow->SetVisible(TFALSE);
  if (!m_pPlayer) return;
  AProjectileLauncher* pLauncher = m_pPlayer->GetActiveLauncher();
  // With the aimed squirt launcher active there is neither a prompt nor a pick-up.
  if (pLauncher && pLauncher->IsA(&TGetClass(AAimedSquirtProjectileLauncher))) return;
  if (m_oBlock.iPlayerAction == ACTION_FREE)
  {
    FindTargetThief();
    if (m_oBlock.pTargetThief)
    {
      TVector4 vAt = AYardUnitSteps::PositionOf(m_oBlock.pTargetThief);
      vAt.y -= 0.5f;
      ShowPrompt(vAt, ALocaleManager::FindStringOrEmpty(kCoopPickUpText));
    }
    FindLoot();
    // Loot needs no command: being in reach is enough. Leaving ACTION_FREE also stops FindLoot
    // from replacing pCarried before the grab. If the animation is refused, the search simply runs
    // again next time.
    if (m_oBlock.pCarried && QueueOn(m_pPlayer, "pickup"))
    {
      m_oBlock.iPlayerAction = ACTION_PICK_UP;
      SetPlayerControls(TFALSE);
    }
    return;
  }
  if (m_oBlock.iPlayerAction != ACTION_CARRY_EGG && m_oBlock.iPlayerAction != ACTION_CARRY_HEN) return;
  HighlightHotSpot();
  QueueOn(m_pOnlooker, "idle_lp");
}

void AChickenCoopDefender::FindTargetThief()
{
  ActionBlock& b = m_oBlock;
  TFLOAT fReach = CoopSteerRadius(m_pPlayer) + kCoopReach;
  const TVector4 vPlayer = AYardUnitSteps::PositionOf(m_pPlayer);
  b.pTargetThief = TNULL;
  for (TINT32 i = 0; i < b.oAllActive.iCount; i++)
  {
    // The cast relies on oAllActive holding nothing but thieves.
    ActionThief* pThief = static_cast<ActionThief*>(b.oAllActive.apUnits[i]);
    if (pThief->GetKind() != ActionThief::KIND_RACCOON || pThief->GetState() != ActionThief::STATE_HIT) continue;
    const TFLOAT fDistance = (AYardUnitSteps::PositionOf(pThief) - vPlayer).Magnitude() - CoopSteerRadius(pThief);
    if (fDistance >= fReach) continue;
    fReach = fDistance;
    b.pTargetThief = pThief;
  }
}

// Eggs first; a hen wins only when strictly nearer after its radius.
void AChickenCoopDefender::FindLoot()
{
  ActionBlock& b = m_oBlock;
  TFLOAT fReach = CoopSteerRadius(m_pPlayer) + kCoopReach;
  TVector4 vPlayer = AYardUnitSteps::PositionOf(m_pPlayer);
  // The same w on both points keeps it from adding to the distance.
  vPlayer.w = 1.0f;
  b.pCarried = TNULL;
  const ActionBlock::UnitList& rEggs = b.aLoot[ActionBlock::LIST_FREE_EGGS];
  for (TINT32 i = 0; i < rEggs.iCount; i++)
  {
    TVector4 vEgg = AYardUnitSteps::PositionOf(rEggs.apUnits[i]);
    vEgg.w = 1.0f;
    const TFLOAT fDistance = TVector4::Distance(vEgg, vPlayer);
    if (fDistance >= fReach) continue;
    fReach = fDistance;
    b.pCarried = rEggs.apUnits[i];
  }
  const ActionBlock::UnitList& rHens = b.aLoot[ActionBlock::LIST_FREE_HENS];
  for (TINT32 i = 0; i < rHens.iCount; i++)
  {
    TVector4 vHen = AYardUnitSteps::PositionOf(rHens.apUnits[i]);
    vHen.w = 1.0f;
    // fReach still holds the nearest egg's distance here. With an egg at 1.0, a hen of radius 0.25
    // at 1.25 also comes to 1.0 and loses the tie.
    const TFLOAT fDistance = TVector4::Distance(vHen, vPlayer) - CoopSteerRadius(rHens.apUnits[i]);
    if (fDistance >= fReach) continue;
    fReach = fDistance;
    b.pCarried = rHens.apUnits[i];
  }
}

void AChickenCoopDefender::HighlightHotSpot()
{
  ActionBlock& b = m_oBlock;
  if (!b.pHotSpotNetwork || !m_pMarkers) return;
  const TVector4 vPlayer = AYardUnitSteps::PositionOf(m_pPlayer);
  const TINT32 iArea = b.pHotSpotNetwork->FindNearestFloorArea(vPlayer);
  // The floor area's index serves directly as the marker's index, so the markers must be in the
  // same order as the network's areas.
  if (iArea < 0 || iArea >= m_iNumMarkers || m_pMarkers[iArea].IsInPool()) return;
  AHotSpotMarker* pMarker = &m_pMarkers[iArea];
  const TVector4& rCentre = pMarker->GetPosition();
  const TFLOAT fDx = rCentre.x - vPlayer.x, fDz = rCentre.z - vPlayer.z;
  // Height is ignored, and standing exactly on the edge counts as outside.
  if (TMath::Sqrt(fDx * fDx + fDz * fDz) >= pMarker->GetSize())
  {
    if (b.pHighlighted) b.pHighlighted->SetRingMode(AHotSpotMarker::RING_NORMAL);
    b.pHighlighted = TNULL;
    return;
  }
  // Only a ring still in highlighted mode is reset, so another mode set meanwhile, such as
  // flashing, survives.
  if (b.pHighlighted && b.pHighlighted != pMarker && b.pHighlighted->GetRingMode() == AHotSpotMarker::RING_HIGHLIGHTED)
    b.pHighlighted->SetRingMode(AHotSpotMarker::RING_NORMAL);
  b.pHighlighted = pMarker;
  pMarker->SetRingMode(AHotSpotMarker::RING_HIGHLIGHTED);
  ShowPrompt(TVector4(0.0f, 0.0f, 0.0f, 1.0f), ALocaleManager::FindStringOrEmpty(kCoopPickUpText));
}

// The arrow bobs between 0.25 and 0.75 above the point and turns.
void AChickenCoopDefender::ShowPrompt(const TVector4& a_rPosition, const TWCHAR* a_wszText)
{
  const TFLOAT fTime = GetElapsedTime();
  if (m_pPromptArrow)
  {
    TMatrix44 oMatrix = TMatrix44::IDENTITY;
    // Half a turn per unit of time, while the bob below takes one unit, so the arrow turns once in
    // two bobs.
    oMatrix.RotateX(TMath::PI * fTime);
    oMatrix.RotateZ(TMath::HALF_PI);
    oMatrix.Scale(0.5f);
    oMatrix.SetTranslation(TVector4(a_rPosition.x, a_rPosition.y - (TMath::Sin(TMath::TWO_PI * fTime) * 0.25f + 0.5f), a_rPosition.z, 1.0f));
    m_pPromptArrow->SetTransform(oMatrix);
    m_pPromptArrow->SetVisible(TTRUE);
    m_pPromptArrow->SetOpacity(0.5f);
  }
  // The 64 must match the size of m_wszPrompt.
  ALocale::FormatTags(m_wszPrompt, 64, a_wszText, 0, TNULL);
  m_oPrompt.Show(m_wszPrompt, GetInputMap(), AInputCommand_Interact);
  m_bPromptShown = TTRUE;
}

// The grab and release moments

void AChickenCoopDefender::OnUnitAction(const Event& a_rEvent)
{
  AUnit* pUnit = GetEventUnit(&a_rEvent);
  if (!pUnit) return;
  if (pUnit != m_pPlayer)
  {
    // Being found in the active list is what makes the cast to a thief valid; events of other
    // units are dropped.
    if (m_oBlock.oAllActive.Find(pUnit) >= 0) static_cast<ActionThief*>(pUnit)->OnAction(TINT32(a_rEvent.GetAction()));
    return;
  }
  if (a_rEvent.GetAction() == AAnimationBreakpointUnitAction::ACTION_PICKUP)
    GrabHeld();
  else if (a_rEvent.GetAction() == AAnimationBreakpointUnitAction::ACTION_HD_THROW)
  {
    // Raccoons and loot share one release action, so the player's current action decides which of
    // them leaves his hand.
    if (m_oBlock.iPlayerAction == ACTION_PICK_UP_THIEF)
      ReleaseThief();
    else
      ReleaseLoot();
  }
}

// Runs at the grab moment of the pick-up animations. A raccoon gets its throw target chosen
// straight away, while loot first changes lists and is then attached.
void AChickenCoopDefender::GrabHeld()
{
  ActionBlock& b = m_oBlock;
  if (b.iPlayerAction == ACTION_PICK_UP_THIEF && b.pTargetThief)
  {
    m_pPlayer->AttachUnit(b.pTargetThief, TPString8(kCoopHandBone));
    TVector4 vFrom = AYardUnitSteps::PositionOf(m_pPlayer);
    vFrom.y -= 2.0f;
    ACameraManager* pCameras = ACameraManager::GetSingleton();
    ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
    // The throw goes where the camera looks, flattened; without a camera, where the player faces.
    const TVector4 vLook = pCamera ? AYardUnitSteps::FlatDirection(pCamera->GetPosition(), vFrom) : m_pPlayer->GetSteer()->GetFacingRef();
    b.iTargetThrowIndex = ChooseThiefThrowTarget(vFrom, vLook);
    if (m_pPlayer->GetSteer()) m_pPlayer->GetSteer()->SetSpeed(0.0f);
    if (b.iTargetThrowIndex >= 0)
    {
      b.vFacingWish = AYardUnitSteps::FlatDirection(vFrom, ms_avThrowTargets[b.iTargetThrowIndex]);
      // Only starts the turn; the result is ignored because UpdateActions does the waiting.
      TurnPlayerToward(b.vFacingWish, 2.0f);
    }
    else if (m_pPlayer->GetSteer())
      b.vFacingWish = m_pPlayer->GetSteer()->GetFacingRef();
    static_cast<ActionThief*>(b.pTargetThief)->SetState(ActionThief::STATE_HELD);
    return;
  }
  if (b.iPlayerAction != ACTION_PICK_UP || !b.pCarried) return;
  if (b.pCarried->IsA(&TGetClass(ActionEgg)))
  {
    // If the egg can't change lists it isn't attached either, so UpdateActions finds an empty hand
    // and frees the player. The hen below works the same way.
    if (!b.MoveUnit(b.pCarried, ActionBlock::LIST_FREE_EGGS, ActionBlock::LIST_CARRIED_EGGS)) return;
    static_cast<ActionEgg*>(b.pCarried)->SetMapIconVisible(TFALSE);
  }
  else if (b.pCarried->IsA(&TGetClass(ActionHen)))
  {
    if (!b.MoveUnit(b.pCarried, ActionBlock::LIST_FREE_HENS, ActionBlock::LIST_CARRIED_HENS)) return;
    static_cast<ActionHen*>(b.pCarried)->SetState(ActionHen::STATE_CARRIED);
  }
  else
    return;
  m_pPlayer->AttachUnit(b.pCarried, TPString8(kCoopHandBone));
  b.pHeldUnit = b.pCarried;
  // Forgets any earlier spot, so Interact can't throw this load until HighlightHotSpot has found
  // one for it.
  b.pHighlighted = TNULL;
}

void AChickenCoopDefender::ReleaseThief()
{
  ActionBlock& b = m_oBlock;
  if (!b.pTargetThief) return;
  ActionThief* pThief = static_cast<ActionThief*>(b.pTargetThief);
  m_pPlayer->DetachUnit(pThief, TFALSE, TTRUE);
  TVector4 vRelease = AYardUnitSteps::PositionOf(m_pPlayer);
  vRelease.y -= 1.5f;
  TVector4 vAim = b.iTargetThrowIndex >= 0 ? ms_avThrowTargets[b.iTargetThrowIndex] : vRelease;
  // Without a clear target he throws straight up (up is -y): the aim differs from the release
  // point by -100 in y alone.
  if (b.iTargetThrowIndex < 0) vAim.y -= 100.0f;
  TVector4 v(vAim.x - vRelease.x, vAim.y - vRelease.y, vAim.z - vRelease.z, 0.0f);
  const TFLOAT fLength = v.Magnitude();
  pThief->SetState(ActionThief::STATE_THROWN);
  if (pThief->GetSteer())
  {
    pThief->GetSteer()->SetPosition(vRelease);
    pThief->GetSteer()->SetDirection(AYardUnitSteps::FlatDirection(vRelease, vAim));
  }
  // Keeps the direction but swaps the length for the speed that ThrowSpeed gives for that
  // distance. The zero check avoids a division by zero.
  pThief->SetVelocity(fLength > 0.0f ? v * (CoopRules::ThrowSpeed(fLength) / fLength) : v);
  b.pTargetThief = TNULL;
  // With the action changed, a second release moment goes to ReleaseLoot, which ignores it.
  b.iPlayerAction = ACTION_THROW_THIEF;
  b.iThievesRemoved++;
}

void AChickenCoopDefender::ReleaseLoot()
{
  ActionBlock& b = m_oBlock;
  // The action and the unit's class must agree. A release moment that fits neither pair changes
  // nothing.
  const TBOOL bHen = b.iPlayerAction == ACTION_THROW_HEN && b.pCarried && b.pCarried->IsA(&TGetClass(ActionHen));
  const TBOOL bEgg = b.iPlayerAction == ACTION_THROW_EGG && b.pCarried && b.pCarried->IsA(&TGetClass(ActionEgg));
  if (!bHen && !bEgg) return;
  AUnit* pLoot = b.pCarried;
  const TVector4& rGoal = b.avGoals[ActionBlock::NEST_GOAL];
  // A hen leaves through the second launcher, which carries it to the coop.
  AProjectileLauncher* pThrower = bHen ? m_pPlayer->GetLauncher(1) : TNULL;
  // A missing second launcher or a refused launch falls through to the throw by hand below, which
  // eggs always use.
  if (pThrower && pThrower->LaunchAt(rGoal, GetThrowAngle(), TTRUE))
  {
    b.pHighlighted = b.pHotSpot = TNULL;
    b.pCarried = b.pHeldUnit = TNULL;
    return;
  }
  m_pPlayer->DetachUnit(pLoot, TFALSE, TTRUE);
  // Read after detaching, so the flight is worked out from where the loot itself is, not from the
  // player's position.
  const TVector4 vFrom = AYardUnitSteps::PositionOf(pLoot);
  const TVector4 vVelocity = CoopRules::BallisticVelocity(vFrom, rGoal, GetThrowAngle());
  const TINT32 iPoints = b.pHotSpot ? b.pHotSpot->GetValue() : 0;
  const TFLOAT fMarkerAngle = b.pHotSpot ? b.pHotSpot->GetLaunchAngle() : 0.0f;
  if (bHen)
  {
    ActionHen* pHen = static_cast<ActionHen*>(pLoot);
    pHen->SetValue(iPoints);
    // The steer type is changed first so that the position and velocity below go to the steer that
    // will carry the throw.
    pHen->SetSteerType(&TGetClass(AThrowItemSteer));
    if (pHen->GetSteer())
    {
      pHen->GetSteer()->SetPosition(vFrom);
      pHen->GetSteer()->SetVelocity(vVelocity);
    }
    pHen->SetState(ActionHen::STATE_THROWN);
  }
  else
  {
    ActionEgg* pEgg = static_cast<ActionEgg*>(pLoot);
    pEgg->SetValue(iPoints);
    pEgg->Launch(vVelocity);
    // The camera follows only an egg thrown from a spot with an angle of its own, by the same
    // limits as in GetThrowAngle.
    if (fMarkerAngle > 0.0f && fMarkerAngle < TMath::HALF_PI) b.FollowThrow(pEgg);
  }
  // Cleared last, since the angle and the points were read from pHotSpot above. UpdateActions
  // takes an empty pCarried and an empty hand as the sign that the throw is done.
  b.pHighlighted = b.pHotSpot = TNULL;
  b.pCarried = b.pHeldUnit = TNULL;
}

TFLOAT AChickenCoopDefender::GetThrowAngle() const
{
  const TFLOAT fMarkerAngle = m_oBlock.pHotSpot ? m_oBlock.pHotSpot->GetLaunchAngle() : 0.0f;
  // The spot's own angle counts only strictly between 0 and a quarter turn: 0.8 is used as it is,
  // while 0 or 1.6 falls through to the angle for the flat distance to the nest.
  if (fMarkerAngle > 0.0f && fMarkerAngle < TMath::HALF_PI) return fMarkerAngle;
  const TVector4 vPlayer = AYardUnitSteps::PositionOf(m_pPlayer);
  const TVector4& rGoal = m_oBlock.avGoals[ActionBlock::NEST_GOAL];
  const TFLOAT fDx = rGoal.x - vPlayer.x, fDz = rGoal.z - vPlayer.z;
  return CoopRules::ThrowAngleForDistance(TMath::Sqrt(fDx * fDx + fDz * fDz));
}

TINT32 AChickenCoopDefender::ChooseThiefThrowTarget(const TVector4& a_rFrom, const TVector4& a_rDirection) const
{
  TBOOL abClear[NUM_THROW_TARGETS];
  // Every target is tested, blocked or not, because PickThrowTarget reads the flags by the same
  // index as the targets.
  for (TINT32 i = 0; i < NUM_THROW_TARGETS; i++) abClear[i] = AYardUnitSteps::IsLineClear(a_rFrom, ms_avThrowTargets[i]);
  return CoopRules::PickThrowTarget(ms_avThrowTargets, abClear, NUM_THROW_TARGETS, a_rFrom, a_rDirection);
}

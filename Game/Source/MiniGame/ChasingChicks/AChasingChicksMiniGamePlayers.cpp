// Chasing chicks' players, each frame by its state: free, picking up,
// carrying (to a hot spot), turning to the pen, throwing, stunned; the
// grabs and releases the animations announce, and the milk's knock-outs.
#include "MiniGame/ChasingChicks/AChasingChicksMiniGame.h"

#include <string.h>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/ChasingChicks/AChasingChicksRules.h"
#include "Services/ASoundService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AChasingChicksAI.h"
#include "Units/MiniGameUnits/AChasingChicksChick.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;

namespace {

// The prompt's text while a carrier stands on a spot.
constexpr TINT32 kChicksPromptText = 196;

TFLOAT ChicksPlayersRandom(TFLOAT a_fLow, TFLOAT a_fHigh)
{
  ARandom* pRandom = ARandom::GetSingleton();
  // Without a generator the middle of the range is returned, so -2 to 2 gives 0.
  return a_fLow + (a_fHigh - a_fLow) * (pRandom ? pRandom->m_oRandom.GetFloat() : 0.5f);
}

TINT32 ChicksPlayersRandomBelow(TINT32 a_iUpper)
{
  ARandom* pRandom = ARandom::GetSingleton();
  // An empty range or a missing generator gives 0. TakeAim relies on this when it draws from a
  // pool that may be empty.
  return pRandom && a_iUpper > 0 ? TINT32(pRandom->m_oRandom.GetInt(TUINT32(a_iUpper))) : 0;
}

}  // namespace

// Units and animations

TINT32 AChasingChicksMiniGame::FindPlayerOf(const AUnit* a_pUnit) const
{
  return FindSlotOfUnit(a_pUnit);
}

AAnimatableObject* AChasingChicksMiniGame::GetObject(TINT32 a_iPlayer) const
{
  // A bad index, an empty slot or a unit without animations gives null, and the animation helpers
  // below treat that as nothing playing and nothing to start.
  AUnit* pUnit = a_iPlayer >= 0 && a_iPlayer < MAX_PLAYERS ? aPlayers[a_iPlayer].pUnit : TNULL;
  return pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject() : TNULL;
}

TBOOL AChasingChicksMiniGame::IsPlaying(TINT32 a_iPlayer, const char* a_szAnimation) const
{
  AAnimatableObject* pObject = GetObject(a_iPlayer);
  return pObject && !pObject->IsAnimationStopped(TPString8(a_szAnimation));
}

void AChasingChicksMiniGame::StopAnimation(TINT32 a_iPlayer, const char* a_szAnimation)
{
  if (AAnimatableObject* pObject = GetObject(a_iPlayer); pObject && IsPlaying(a_iPlayer, a_szAnimation))
    pObject->GetAnimationInterface().StopAnimation(TPString8(a_szAnimation));
}

TBOOL AChasingChicksMiniGame::QueueAnimation(TINT32 a_iPlayer, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetObject(a_iPlayer);
  if (!pObject) return TFALSE;
  pObject->QueueAnimation(TPString8(a_szAnimation));
  // An animation counts as started if it has a length or is already running. With neither the
  // answer is false, and PlayPlayerAction then leaves the player's state alone.
  return pObject->GetAnimationDuration(TPString8(a_szAnimation)) > 0.0f || !pObject->IsAnimationStopped(TPString8(a_szAnimation));
}

TBOOL AChasingChicksMiniGame::IsJumping(TINT32 a_iPlayer) const
{
  AUnit* pUnit = aPlayers[a_iPlayer].pUnit;
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  // A unit steered by another kind of steer doesn't count as jumping, so its knock-outs aren't put
  // off for a jump.
  if (!pSteer || !pSteer->IsA(&TGetClass(APlayerSteer))) return TFALSE;
  const TINT32 iState = static_cast<APlayerSteer*>(pSteer)->GetState();
  // Falling counts as well, so a player is treated as in the air until he has come down.
  return iState == APlayerSteer::STATE_JUMPING || iState == APlayerSteer::STATE_FALLING;
}

TVector4 AChasingChicksMiniGame::GetUnitPosition(const AUnit* a_pUnit) const
{
  ASteer* pSteer = a_pUnit ? const_cast<AUnit*>(a_pUnit)->GetSteer() : TNULL;
  // A unit without a steer is reported at the origin, not as an error.
  return pSteer ? pSteer->GetPositionRef() : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

void AChasingChicksMiniGame::SetControls(TINT32 a_iPlayer, TBOOL a_bOn)
{
  ASimplePlayerControlComponent* pControl = m_aScene[a_iPlayer].pControl;
  // A player without a control component is passed over, so callers can use this for any slot.
  if (!pControl) return;
  pControl->SetMovementEnabled(a_bOn);
  pControl->SetLauncherInput(a_bOn);
  pControl->SetSwitchEnabled(a_bOn);
}

void AChasingChicksMiniGame::SelectFirstLauncher(TINT32 a_iPlayer)
{
  AUnit* pUnit = aPlayers[a_iPlayer].pUnit;
  if (!pUnit || !pUnit->IsA(&TGetClass(AUnitPlayer))) return;
  AUnitPlayer* pPlayer = static_cast<AUnitPlayer*>(pUnit);
  // Launcher 0 is the one for normal play, while Release throws the chick from launcher 1. Nothing
  // is selected if the first is already active or none is.
  if (pPlayer->GetActiveLauncher() && pPlayer->GetActiveLauncher() != pPlayer->GetLauncher(0)) pPlayer->SelectLauncher(0, TFALSE);
}

void AChasingChicksMiniGame::FlattenDirectionXZ(TVector4& a_rVector)
{
  a_rVector.y = 0.0f;
  const TFLOAT fSq = a_rVector.x * a_rVector.x + a_rVector.z * a_rVector.z;
  // Without this a zero direction would be divided by its zero length. Otherwise x = 3, z = 4
  // becomes 0.6 and 0.8.
  if (fSq == 0.0f)
  {
    a_rVector.x = 0.0f;
    a_rVector.z = 1.0f;
    return;
  }
  const TFLOAT fLength = TMath::Sqrt(fSq);
  a_rVector.x /= fLength;
  a_rVector.z /= fLength;
}

AChasingChicksChick* AChasingChicksMiniGame::FindCatchableChick(const TVector4& a_rPosition, TFLOAT& a_rfRadius)
{
  AChasingChicksChick* pBest = TNULL;
  // Distances are compared squared, so a root is taken only for the final answer.
  TFLOAT fBest = a_rfRadius * a_rfRadius;
  for (TINT32 i = 0; i < m_iChickCount; i++)
  {
    AChasingChicksChick* pChick = m_apChicks[i];
    ASteer* pSteer = pChick ? pChick->GetSteer() : TNULL;
    if (!pSteer) continue;
    const TINT32 iState = pChick->GetState();
    // Chicks that are held, thrown or scored are passed over, so two players can't both go for one
    // already in a hand.
    if (iState != AChasingChicksChick::STATE_WANDER && iState != AChasingChicksChick::STATE_FLEE && iState != AChasingChicksChick::STATE_AIRBORNE)
      continue;
    const TFLOAT fRadius = pSteer->GetRadius();
    // The chick's squared radius is taken from the squared distance, which isn't the same as the
    // gap between the two. At distance 1.5 with radius 0.5 it is 2.25 - 0.25 = 2.0, inside a reach
    // of 1.5 (2.25), and the distance reported is about 1.41.
    const TFLOAT fValue = TVector4::DistanceSq(pSteer->GetPositionRef(), a_rPosition) - fRadius * fRadius;
    // On a tie the earlier chick is kept, and a chick exactly at the limit isn't found.
    if (fValue >= fBest) continue;
    fBest = fValue;
    pBest = pChick;
  }
  // A chick overlapping the point comes out below zero: no root of that.
  if (pBest) a_rfRadius = TMath::Sqrt(fBest > 0.0f ? fBest : 0.0f);
  return pBest;
}

// The players' frame

void AChasingChicksMiniGame::UpdatePlayer(TINT32 a_iPlayer, TFLOAT a_fDeltaTime)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  AUnit* pUnit = rPlayer.pUnit;
  if (!pUnit) return;
  if (pUnit->IsA(&TGetClass(AAnimatedUnit)))
  {
    AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(pUnit);
    // The unit's mark is set again from the record's flag each frame. A stun clears the flag, so
    // the mark stays off until UpdateStunned restores it.
    if (rPlayer.iFlags & FLAG_COMPUTER)
      pAnimated->AddFlags(AUnit::STATE_MINIGAME_MARK);
    else
      pAnimated->RemoveFlags(AUnit::STATE_MINIGAME_MARK);
  }
  // One handler runs per frame, chosen by the state at its start; a state set by a handler gets
  // its own handler on the next frame.
  switch (rPlayer.iState)
  {
    case PLAYER_FREE: UpdateFree(a_iPlayer); break;
    case PLAYER_PICKING_UP: UpdatePickingUp(a_iPlayer); break;
    case PLAYER_CARRYING: UpdateCarrying(a_iPlayer); break;
    case PLAYER_TURNING: UpdateTurning(a_iPlayer); break;
    case PLAYER_THROWING: UpdateThrowing(a_iPlayer); break;
    case PLAYER_STUNNED: UpdateStunned(a_iPlayer, a_fDeltaTime); break;
    default: break;
  }
  // Takes up a knock-out that had to wait for a jump or a throw. It follows the handler so that a
  // state just left no longer blocks it. A human who is still turning only has the flag set again
  // by KnockOutPlayer.
  if ((rPlayer.iFlags & FLAG_KNOCK_OUT_PENDING) && !IsJumping(a_iPlayer) && rPlayer.iState != PLAYER_THROWING) KnockOutPlayer(pUnit, a_iPlayer);
  AUnitPlayer* pPlayer = pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pUnit) : TNULL;
  AProjectileLauncher* pLauncher = pPlayer ? pPlayer->GetActiveLauncher() : TNULL;
  // The active launcher is fetched after the handler and the knock-out because both can change it.
  if (pLauncher) pLauncher->Update(a_fDeltaTime);
  // Only the human has a milk bar, and it shows whole units of ammunition.
  if (a_iPlayer == 0 && pLauncher && pLauncher->GetAmmo() && m_bScoreFrameMade)
    m_oMilkBar.SetAmmo(TFLOAT(TINT32(pLauncher->GetAmmo()->GetAmount())), pLauncher->GetAmmo()->GetMaxAmount());
}

void AChasingChicksMiniGame::UpdateFree(TINT32 a_iPlayer)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  // Clears a carrying pose left over from a throw or another way out of the carrying state.
  StopAnimation(a_iPlayer, "carry_overlay");
  ASteer* pSteer = rPlayer.pUnit->GetSteer();
  if (!pSteer) return;
  // The reach is one unit beyond his own body: a radius of 0.5 gives 1.5.
  TFLOAT fRadius = pSteer->GetRadius() + 1.0f;
  AChasingChicksChick* pChick = FindCatchableChick(pSteer->GetPositionRef(), fRadius);
  // The chick is only a choice at this point, not yet held. Grab checks it again when the
  // animation announces the grab, and DropChick checks that it is really in the hand.
  rPlayer.pChick = pChick;
  if (pChick) PlayPlayerAction(a_iPlayer, "pickup");
}

void AChasingChicksMiniGame::UpdatePickingUp(TINT32 a_iPlayer)
{
  // The state is still PLAYER_PICKING_UP here only if no grab was announced. When the animation
  // has ended without one, he is freed and can move again.
  if (IsPlaying(a_iPlayer, "pickup")) return;
  aPlayers[a_iPlayer].iState = PLAYER_FREE;
  if (m_aScene[a_iPlayer].pControl) m_aScene[a_iPlayer].pControl->SetMovementEnabled(TTRUE);
}

void AChasingChicksMiniGame::UpdateCarrying(TINT32 a_iPlayer)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  if (!IsPlaying(a_iPlayer, "carry_overlay"))
    if (AAnimatableObject* pObject = GetObject(a_iPlayer)) pObject->QueueAnimation(TPString8("carry_overlay"));
  if (!pHotSpotNetwork) return;
  const TVector4 vAt = GetUnitPosition(rPlayer.pUnit);
  // The network's area number is also the index of the marker in m_pHotSpots, so the two must stay
  // in the same order.
  const TINT32 iArea = pHotSpotNetwork->FindNearestFloorArea(vAt);
  if (iArea < 0) return;
  AHotSpotMarker* pSpot = iArea < m_iHotSpotCount ? &m_pHotSpots[iArea] : TNULL;
  TBOOL bInSpot = TFALSE;
  // A marker in the pool is out of play, so standing on it doesn't allow a throw.
  if (pSpot && !pSpot->IsInPool())
  {
    TVector4 vCentre;
    pHotSpotNetwork->GetNode(iArea)->GetCentre(vCentre);
    const TFLOAT fDx = vCentre.x - vAt.x, fDz = vCentre.z - vAt.z;
    // The distance is measured on the ground, and the edge itself is outside: offsets of 3 and 4
    // give 5, which isn't inside a size of 5.
    bInSpot = TMath::Sqrt(fDx * fDx + fDz * fDz) < pSpot->GetSize();
  }
  if (!bInSpot)
  {
    if (a_iPlayer == 0) HidePrompt();
    // Only a highlighted ring is reset, so a ring flashing for another player's throw is left as
    // it is.
    if (rPlayer.pHotSpot && rPlayer.pHotSpot->GetRingMode() == AHotSpotMarker::RING_HIGHLIGHTED)
    {
      rPlayer.pHotSpot->SetRingMode(AHotSpotMarker::RING_NORMAL);
      rPlayer.pHotSpot = TNULL;
    }
    // A press made away from a spot is dropped here; kept, it would set off a throw on stepping
    // into the next one.
    rPlayer.iFlags &= ~AChasingChicksPlayerRecord::FLAG_ACT;
    return;
  }
  // Covers stepping straight from one spot to another, where the branch above didn't run to reset
  // the old ring.
  if (rPlayer.pHotSpot && rPlayer.pHotSpot != pSpot && rPlayer.pHotSpot->GetRingMode() == AHotSpotMarker::RING_HIGHLIGHTED)
    rPlayer.pHotSpot->SetRingMode(AHotSpotMarker::RING_NORMAL);
  rPlayer.pHotSpot = pSpot;
  pSpot->SetRingMode(AHotSpotMarker::RING_HIGHLIGHTED);
  // TakeAim changes the state to turning, so the prompt is offered only when no throw was asked
  // for.
  if (rPlayer.iFlags & AChasingChicksPlayerRecord::FLAG_ACT)
    TakeAim(a_iPlayer, pSpot);
  else if (a_iPlayer == 0)
  {
    ALocale::FormatTags(m_awszPrompt, 64, kChicksPromptText);
    ShowPrompt(m_awszPrompt);
  }
  // The request lasts one carrying frame, whether or not it led to a throw.
  rPlayer.iFlags &= ~AChasingChicksPlayerRecord::FLAG_ACT;
}

void AChasingChicksMiniGame::TakeAim(TINT32 a_iPlayer, AHotSpotMarker* a_pSpot)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  // This lets the next release announcement launch the chick; OnUnitAction clears it, so one aim
  // gives one launch.
  rPlayer.iFlags |= FLAG_THROW_TARGET;
  SelectFirstLauncher(a_iPlayer);
  SetControls(a_iPlayer, TFALSE);
  rPlayer.iState = PLAYER_TURNING;
  TVector4 vToGoal = m_vGoal - GetUnitPosition(rPlayer.pUnit);
  FlattenDirectionXZ(vToGoal);
  if (ASteer* pSteer = rPlayer.pUnit->GetSteer()) pSteer->FaceDirection(vToGoal);
  // The spot is about to enter the pool, and the render passes draw a pooled spot only when its
  // ring isn't normal. Flashing therefore keeps it on screen.
  a_pSpot->SetRingMode(AHotSpotMarker::RING_FLASHING);
  a_pSpot->SetInPool(TTRUE);
  // Another spot of the kind comes into play (the one just used may).
  T2DList<AHotSpotMarker>& rPool = aHotSpotPool[a_pSpot->GetKind() >= 0 ? a_pSpot->GetKind() : 0];
  // Drawn after the used spot has gone back, so that spot is among the choices. With three in the
  // pool, an index of 2 steps on twice and takes the third.
  TINT32 iIndex = ChicksPlayersRandomBelow(rPool.Size());
  auto it = rPool.Begin();
  while (iIndex-- > 0 && it != rPool.End()) ++it;
  // An empty pool leaves the iterator at its end, and no spot comes into play.
  if (it != rPool.End()) it->SetInPool(TFALSE);
}

void AChasingChicksMiniGame::UpdateTurning(TINT32 a_iPlayer)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  ASteer* pSteer = rPlayer.pUnit->GetSteer();
  if (!pSteer) return;
  // Worked out anew each frame from where he stands, so the facing stays right if he drifts while
  // turning.
  TVector4 vToGoal = m_vGoal - pSteer->GetPositionRef();
  vToGoal.y = 0.0f;
  vToGoal.w = 0.0f;
  // The length is taken before normalising because it later chooses the throw animation. Standing
  // exactly on the goal leaves the vector at zero.
  const TFLOAT fDistance = TMath::Sqrt(vToGoal.MagnitudeSq());
  if (fDistance > 0.0f) vToGoal.Normalise();
  pSteer->FaceDirection(vToGoal);
  // He stays in this state, frame after frame, until he faces the pen closely enough.
  if (!pSteer->IsFacingDesired(0.98f)) return;
  if (a_iPlayer == 0)
    if (ACameraManager* pCameras = ACameraManager::GetSingleton())
      if (ACameraHelper* pHelper = pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE)) pHelper->ResetTarget();
  const char* szThrow = AChasingChicksRules::GetThrowAnimation(fDistance);
  // If the throw can't start, for example in mid-jump, he remains turning and tries again on the
  // next frame.
  if (!PlayPlayerAction(a_iPlayer, szThrow)) return;
  StopAnimation(a_iPlayer, "carry_overlay");
  // The character after "throw" is '2' for "throw2" and the terminator for "throw", so only the
  // second kind makes the pen's character react.
  if (szThrow[5] != '2' || !pPenCharacter) return;
  if (pPenCharacter->IsA(&TGetClass(AAnimatedUnit)))
    if (AAnimatableObject* pOrla = static_cast<AAnimatedUnit*>(pPenCharacter)->GetAnimatableObject()) pOrla->QueueAnimation(TPString8("distress_idle"));
  ASoundService::Get().PlayCueAtPosition(CUE_DISTRESS, GetUnitPosition(pPenCharacter));
}

void AChasingChicksMiniGame::UpdateThrowing(TINT32 a_iPlayer)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  // The controls stay off until both animations have stopped and the mode no longer says that a
  // chick is in flight.
  if (IsPlaying(a_iPlayer, "throw") || IsPlaying(a_iPlayer, "throw2") || iMode == AChasingChicksRules::MODE_CHICK_IN_FLIGHT) return;
  SetControls(a_iPlayer, TTRUE);
  // His aim let the camera go; unless it follows his chick, it follows him
  // again.
  if (a_iPlayer == 0 && !m_pCameraFollows) ResetThrowCamera();
  AAnimatedUnit* pAnimated = rPlayer.pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(rPlayer.pUnit) : TNULL;
  // A chick still in the hand means that the throw didn't let it go, so he carries on carrying it.
  if (pAnimated && pAnimated->GetAttachedUnit(TPString8(HAND_LOCATOR), 0))
  {
    rPlayer.iState = PLAYER_CARRYING;
    return;
  }
  rPlayer.iState = PLAYER_FREE;
  // The state has to be free before this call, or KnockOutPlayer would put the human's knock-out
  // off again.
  if (rPlayer.iFlags & FLAG_KNOCK_OUT_PENDING) KnockOutUnit(rPlayer.pUnit);
}

void AChasingChicksMiniGame::UpdateStunned(TINT32 a_iPlayer, TFLOAT a_fDeltaTime)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  PlayerScene& rScene = m_aScene[a_iPlayer];
  rScene.fStunTimer -= a_fDeltaTime;
  // Exactly zero still counts as stunned; the stun ends on the first frame below it.
  if (rScene.fStunTimer >= 0.0f) return;
  QueueAnimation(a_iPlayer, "idle_lp");
  SetControls(a_iPlayer, TTRUE);
  // The unit's animation controllers run on through and after the stun:
  // they place its model at its steer (stopped, he would be drawn where the
  // stun began).
  rPlayer.iState = PLAYER_FREE;
  // The stun took this flag off; computer players get it back here, and UpdatePlayer then marks
  // their unit again.
  if (rPlayer.pUnit->IsA(&TGetClass(AChasingChicksAI))) rPlayer.iFlags |= FLAG_COMPUTER;
}

// Actions

TBOOL AChasingChicksMiniGame::PlayPlayerAction(TINT32 a_iPlayer, const char* a_szAnimation)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  const TPString8 oName(a_szAnimation);
  const TBOOL bYuk = strcmp(a_szAnimation, "yuk") == 0;
  const TBOOL bThrow = strcmp(a_szAnimation, "throw") == 0 || strcmp(a_szAnimation, "throw2") == 0;
  // The knock-down ignores the state checks further down, so it can interrupt picking up, carrying
  // or a computer player's throw.
  if (bYuk)
  {
    if (!IsJumping(a_iPlayer) && !IsPlaying(a_iPlayer, "yuk"))
    {
      AAnimatableObject* pObject = GetObject(a_iPlayer);
      if (!pObject) return TFALSE;
      // Everything is stopped first so that no carrying or throwing pose runs on over the
      // knock-down.
      pObject->KillAllAnimations();
      // On failure the state isn't changed, and KnockOutPlayer sees from the result that there is
      // no stun.
      if (!QueueAnimation(a_iPlayer, "yuk")) return TFALSE;
    }
    SelectFirstLauncher(a_iPlayer);
    SetControls(a_iPlayer, TFALSE);
    rPlayer.iState = PLAYER_STUNNED;
    rPlayer.iFlags &= ~FLAG_COMPUTER;
    if (rPlayer.pUnit->IsA(&TGetClass(AAnimatedUnit))) static_cast<AAnimatedUnit*>(rPlayer.pUnit)->RemoveFlags(AUnit::STATE_MINIGAME_MARK);
    return TTRUE;
  }
  const TINT32 iState = rPlayer.iState;
  // A freed player may still be finishing a throw; picking up at once would cut into that
  // animation.
  if (iState == PLAYER_FREE && (IsPlaying(a_iPlayer, "throw") || IsPlaying(a_iPlayer, "throw2"))) return TFALSE;
  if (iState == PLAYER_CARRYING && IsPlaying(a_iPlayer, "pickup")) return TFALSE;
  // While turning he may go on to a throw and nothing else.
  if (iState == PLAYER_TURNING && !bThrow) return TFALSE;
  // These states end through their own handlers or announcements, so no new action may start in
  // them.
  if (iState == PLAYER_PICKING_UP || iState == PLAYER_THROWING || iState == PLAYER_STUNNED || IsJumping(a_iPlayer)) return TFALSE;
  // Queued before the state changes, so a missing animation can't leave him waiting for an
  // announcement.
  if (!QueueAnimation(a_iPlayer, a_szAnimation)) return TFALSE;
  const TBOOL bPickup = strcmp(a_szAnimation, "pickup") == 0;
  if (!bPickup && !bThrow) return TTRUE;
  rPlayer.iState = bPickup ? PLAYER_PICKING_UP : PLAYER_THROWING;
  // He is held still for the action. Grab or UpdatePickingUp gives movement back after a pickup,
  // and UpdateThrowing after a throw.
  if (m_aScene[a_iPlayer].pControl) m_aScene[a_iPlayer].pControl->SetMovementEnabled(TFALSE);
  return TTRUE;
}

void AChasingChicksMiniGame::OnUnitAction(const AUnitActionReceiver::Event& a_rEvent)
{
  const TINT32 iPlayer = FindPlayerOf(AUnitActionReceiver::GetEventUnit(&a_rEvent));
  // Announcements from units that aren't players are ignored.
  if (iPlayer < 0) return;
  const TINT32 iState = aPlayers[iPlayer].iState;
  // The state must match the action, so an announcement arriving after a knock-out has no effect.
  if (a_rEvent.GetAction() == ACTION_GRAB && iState == PLAYER_PICKING_UP) Grab(iPlayer);
  if (a_rEvent.GetAction() == ACTION_RELEASE && iState == PLAYER_THROWING)
  {
    // The target flag is cleared after the first release, so a second announcement in the same
    // animation launches nothing.
    if (aPlayers[iPlayer].iFlags & FLAG_THROW_TARGET) Release(iPlayer);
    aPlayers[iPlayer].iFlags &= ~FLAG_THROW_TARGET;
  }
}

void AChasingChicksMiniGame::Grab(TINT32 a_iPlayer)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  AChasingChicksChick* pChick = static_cast<AChasingChicksChick*>(rPlayer.pChick);
  const TINT32 iChickState = pChick ? pChick->GetState() : -1;
  // The chick was chosen when the animation began and may since have been taken or thrown, so its
  // state is tested again.
  const TBOOL bCatchable =
      iChickState == AChasingChicksChick::STATE_WANDER || iChickState == AChasingChicksChick::STATE_FLEE || iChickState == AChasingChicksChick::STATE_AIRBORNE;
  // PickUp is tried only on a catchable chick, and its answer decides whether the chick is
  // attached to the hand.
  if (bCatchable && pChick->PickUp(a_iPlayer) && rPlayer.pUnit->IsA(&TGetClass(AAnimatedUnit)))
  {
    static_cast<AAnimatedUnit*>(rPlayer.pUnit)->AttachUnit(pChick, TPString8(HAND_LOCATOR));
    rPlayer.iState = PLAYER_CARRYING;
  }
  else
  {
    // A missed grab frees him and forgets the chick, so UpdateFree can choose another on the next
    // frame.
    rPlayer.iState = PLAYER_FREE;
    rPlayer.pChick = TNULL;
  }
  if (m_aScene[a_iPlayer].pControl) m_aScene[a_iPlayer].pControl->SetMovementEnabled(TTRUE);
}

void AChasingChicksMiniGame::Release(TINT32 a_iPlayer)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  AUnit* pUnit = rPlayer.pUnit;
  AUnitPlayer* pPlayer = pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pUnit) : TNULL;
  AProjectileLauncher* pLauncher = pPlayer ? pPlayer->GetLauncher(1) : TNULL;
  const TVector4 vFrom = GetUnitPosition(pUnit);
  // Only the ground distance is used; the height is left to GetThrowVelocity, which is given both
  // full positions.
  const TFLOAT fDx = m_vGoal.x - vFrom.x, fDz = m_vGoal.z - vFrom.z;
  const TFLOAT fDistance = TMath::Sqrt(fDx * fDx + fDz * fDz);
  // The marker's own angle is used if he has one, otherwise 0, and the rules adjust it for the
  // distance.
  const TFLOAT fAngle = AChasingChicksRules::GetThrowAngle(rPlayer.pHotSpot ? rPlayer.pHotSpot->GetLaunchAngle() : 0.0f, fDistance);
  AUnit* pChick = pLauncher ? pLauncher->GetHeldUnit() : TNULL;
  if (pLauncher && pChick)
  {
    // Set before the launch so that the launcher uses this angle.
    pLauncher->SetVerticalAngle(fAngle);
    pLauncher->LaunchCarriedUnit();
    // The speed that carries the chick from the hand to the pen at that
    // angle.
    TVector4 vVelocity;
    ASteer* pSteer = pChick->GetSteer();
    // The steer is fetched after the launch, and this speed is applied last so that it is the one
    // that stands. If no speed can be found, the launcher's own remains.
    if (pSteer && AChasingChicksRules::GetThrowVelocity(pSteer->GetPositionRef(), m_vGoal, fAngle, vVelocity)) pSteer->SetVelocity(vVelocity);
  }
  rPlayer.pHotSpot = TNULL;
}

void AChasingChicksMiniGame::KnockOutPlayer(AUnit* a_pUnit, TINT32 a_iPlayer)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  // A second hit doesn't lengthen a stun that is already running.
  if (rPlayer.iState == PLAYER_STUNNED) return;
  // The human finishes his aim and throw before he goes down; a computer player in the same states
  // goes down at once.
  if (a_iPlayer == 0 && (rPlayer.iState == PLAYER_TURNING || rPlayer.iState == PLAYER_THROWING))
  {
    rPlayer.iFlags |= FLAG_KNOCK_OUT_PENDING;
    return;
  }
  if (!IsJumping(a_iPlayer))
  {
    const TBOOL bStarted = PlayPlayerAction(a_iPlayer, "yuk");
    // The timer is set only if the stun really began. The human and the computer players have
    // separate times, and without a data row it is 0, so the stun ends on the next step.
    if (rPlayer.iState == PLAYER_STUNNED)
    {
      const AChasingChicksGameRow* pRow = m_oData.GetRow();
      m_aScene[a_iPlayer].fStunTimer = pRow ? (a_iPlayer == 0 ? pRow->fHumanStunTime : pRow->fComputerStunTime) : 0.0f;
      rPlayer.iFlags &= ~FLAG_KNOCK_OUT_PENDING;
    }
    if (!bStarted) return;
  }
  else
    rPlayer.iFlags |= FLAG_KNOCK_OUT_PENDING;
  // A player hit in mid-jump also gets here, so he drops the chick at once although his stun waits
  // for the landing.
  DropChick(a_iPlayer);
}

void AChasingChicksMiniGame::DropChick(TINT32 a_iPlayer)
{
  AChasingChicksPlayerRecord& rPlayer = aPlayers[a_iPlayer];
  AChasingChicksChick* pChick = static_cast<AChasingChicksChick*>(rPlayer.pChick);
  if (!pChick) return;
  StopAnimation(a_iPlayer, "carry_overlay");
  AAnimatedUnit* pAnimated = rPlayer.pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(rPlayer.pUnit) : TNULL;
  // The record may name a chick that he was only reaching for. One that isn't in this hand is left
  // alone, or another player's chick could be pulled away.
  if (!pAnimated || pAnimated->GetAttachedUnit(TPString8(HAND_LOCATOR), 0) != pChick) return;
  // Detached first, so that the new steer and position below aren't overruled by the hand.
  pAnimated->DetachUnit(pChick, TTRUE, TTRUE);
  if (!pChick->GetSteer() || !pChick->GetSteer()->IsA(&TGetClass(AThrowItemSteer))) pChick->SetSteerType(&TGetClass(AThrowItemSteer));
  if (ASteer* pSteer = pChick->GetSteer())
  {
    // His own position is the fallback if the model or the bone can't be found.
    TVector4 vHand = GetUnitPosition(rPlayer.pUnit);
    if (AAnimatableObject* pObject = pAnimated->GetAnimatableObject())
      if (AModelInstance* pInstance = pObject->GetModelInstance().Get())
      {
        const TINT32 iBone = pInstance->GetBoneID(TPString8(HAND_LOCATOR));
        TMatrix44 oBone;
        if (iBone >= 0)
        {
          pInstance->GetBoneWorldMatrix(iBone, oBone);
          vHand = oBone.GetTranslation();
        }
      }
    pSteer->SetPosition(vHand);
    // The chick falls at 5 with a random drift of up to 2 along x and z, so dropped chicks don't
    // all land on one spot.
    pSteer->SetVelocity(TVector4(ChicksPlayersRandom(-2.0f, 2.0f), -5.0f, ChicksPlayersRandom(-2.0f, 2.0f), 0.0f));
  }
  // Airborne is one of the catchable states, so any player may pick the chick up again as it
  // falls.
  pChick->SetState(AChasingChicksChick::STATE_AIRBORNE);
  rPlayer.pChick = TNULL;
  // After a knock-down the state is already stunned, so the controls stay off until UpdateStunned
  // returns them. This branch frees a player who lost his chick without being stunned, such as one
  // hit while jumping.
  if (rPlayer.iState == PLAYER_PICKING_UP || rPlayer.iState == PLAYER_THROWING || rPlayer.iState == PLAYER_CARRYING)
  {
    SelectFirstLauncher(a_iPlayer);
    SetControls(a_iPlayer, TTRUE);
    rPlayer.iState = PLAYER_FREE;
  }
}

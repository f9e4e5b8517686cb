// What a coop thief does to the player and around him: the coyote's bite,
// its howl once the lives are gone, and the evil form's ambient cue.
#include "Animation/AAnimatableObject.h"
#include "Services/ASoundService.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderGameBlock.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderHen.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThief.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"
#include "Units/Player/ASimplePlayerControlComponent.h"

using namespace Vorlen;
using BiteCoop = AChickenCoopDefenderGameBlock;

namespace {

// A player exactly 2.0 away is out of reach, since CanBitePlayer refuses at this distance or more.
constexpr TFLOAT kBiteReach = 2.0f;
constexpr TINT32 kPlayerKnockedDown = 3;
constexpr TINT32 kPlayerCarrying = 6;
constexpr TINT32 kPlayerCarryingThief = 10;
constexpr TINT32 kPlayerThrowing = 7;
constexpr TINT32 kEvilRoamCue = 529;
constexpr TINT32 kEvilRunCue = 524;

// Clears the player's animations before queueing the fall, so nothing already running competes
// with it. The movement, launcher and action inputs are still off when this returns. A player that
// is no AAnimatedUnit is left entirely alone, controls included.
void KnockPlayerDown(AUnit* a_pPlayer)
{
  if (!a_pPlayer->IsA(&TGetClass(AAnimatedUnit))) return;
  if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(a_pPlayer)->GetAnimatableObject())
  {
    pObject->KillAllAnimations();
    pObject->QueueAnimation(TPString8("yuk"));
  }
  if (a_pPlayer->IsA(&TGetClass(AUnitPlayer)))
  {
    AUnitPlayer* pPlayer = static_cast<AUnitPlayer*>(a_pPlayer);
    if (pPlayer->GetActiveLauncher() != pPlayer->GetLauncher(0)) pPlayer->SelectDefaultLauncher(TFALSE);
  }
  if (ASimplePlayerControlComponent* pControl = a_pPlayer->GetComponent<ASimplePlayerControlComponent>())
  {
    pControl->SetMovementEnabled(TFALSE);
    pControl->SetLauncherInput(TFALSE);
    pControl->SetActionInput(TFALSE);
  }
}

}  // namespace

// Every condition for a bite is tested here and nothing is changed, so BitePlayer can rely on the
// game record and the player unit being non-null once this returns true.
TBOOL AChickenCoopDefenderThief::CanBitePlayer() const
{
  AUnit* pPlayer = m_pGameData ? m_pGameData->pPlayerUnit : TNULL;
  if (m_eKind != KIND_COYOTE || m_eState != STATE_ATTACK || !pPlayer || !GetSteer()) return TFALSE;
  const TVector4 vCoyote = AYardUnitSteps::PositionOf(this);
  TVector4 vTo = AYardUnitSteps::PositionOf(pPlayer) - vCoyote;
  vTo.w = 0.0f;
  // BitePlayer sets the hurt timer to 1.0, so further bites are refused until it has run below
  // zero; a timer of exactly 0 still refuses.
  if (vTo.Magnitude() >= kBiteReach || m_pGameData->fPlayerHurtTimer >= 0.0f) return TFALSE;
  ASteer* pSteer = pPlayer->GetSteer();
  if (!pSteer || !pSteer->IsA(&TGetClass(APlayerSteer)) || static_cast<APlayerSteer*>(pSteer)->GetState() != APlayerSteer::STATE_WALKING) return TFALSE;
  const TVector4& rFacing = GetSteer()->GetFacingRef();
  // The sign of the dot product tells front from back. With facing (0,0,1), an offset of (1,0,1)
  // gives 1 and may be bitten, while (1,0,0), straight to the side, gives 0 and may not.
  if (rFacing.x * vTo.x + rFacing.y * vTo.y + rFacing.z * vTo.z <= 0.0f) return TFALSE;
  return m_pGameData->iLives >= 1;
}

void AChickenCoopDefenderThief::BitePlayer()
{
  if (!CanBitePlayer()) return;
  AUnit* pPlayer = m_pGameData->pPlayerUnit;
  m_pGameData->iLives -= 1;
  m_pGameData->ChangeLives(-1);
  // If this bite took the last life, the zeroed timer lets UpdateHowl queue the first howl on its
  // next call.
  m_fTimer = 0.0f;
  m_pGameData->fPlayerHurtTimer = 1.0f;
  const TINT32 iAction = m_pGameData->iPlayerAction;
  // A bite during a throw costs the life but does not knock the player down here; it only marks
  // the drop as pending and leaves the throw action in place.
  if (iAction == kPlayerThrowing)
  {
    m_pGameData->bDropPending = TTRUE;
    return;
  }
  if (iAction == kPlayerCarrying || iAction == kPlayerCarryingThief) DropHeldHen(pPlayer);
  m_pGameData->iPlayerAction = kPlayerKnockedDown;
  KnockPlayerDown(pPlayer);
  m_pGameData->bDropPending = TFALSE;
}

// Frees a hen the player holds: detached first, then set fleeing, listed as free loot again and
// placed where the player stands. Anything held that is not a hen is left as it is. The overlay
// animation is finished only if it is playing.
void AChickenCoopDefenderThief::DropHeldHen(AUnit* a_pPlayer)
{
  AUnit* pHeld = m_pGameData->pHeldUnit;
  if (!pHeld || !pHeld->IsA(&TGetClass(AChickenCoopDefenderHen))) return;
  if (a_pPlayer->IsA(&TGetClass(AAnimatedUnit))) static_cast<AAnimatedUnit*>(a_pPlayer)->DetachUnit(pHeld, TTRUE, TTRUE);
  AChickenCoopDefenderHen* pHen = static_cast<AChickenCoopDefenderHen*>(pHeld);
  pHen->SetState(AChickenCoopDefenderHen::STATE_FLEE);
  m_pGameData->MoveUnit(pHen, BiteCoop::LIST_CARRIED_HENS, BiteCoop::LIST_FREE_HENS);
  if (pHen->GetSteer()) pHen->GetSteer()->SetPosition(AYardUnitSteps::PositionOf(a_pPlayer));
  m_pGameData->pHeldUnit = TNULL;
  if (!a_pPlayer->IsA(&TGetClass(AAnimatedUnit))) return;
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(a_pPlayer)->GetAnimatableObject();
  const TPString8 strOverlay("carry_overlay");
  if (pObject && pObject->IsAnimationPlaying(strOverlay, 0.0f)) pObject->FinishAnimation(strOverlay);
}

// Returns true for as long as the coyote is attacking with no lives left, also in the pauses
// between howls. The pause counts down only while no howl plays.
TBOOL AChickenCoopDefenderThief::UpdateHowl(TFLOAT a_fDeltaTime)
{
  if (m_eKind != KIND_COYOTE || m_eState != STATE_ATTACK || !m_pGameData || m_pGameData->iLives != 0) return TFALSE;
  if (IsPlaying("howl")) return TTRUE;
  m_fTimer -= a_fDeltaTime;
  if (m_fTimer <= 0.0f)
  {
    Queue("howl");
    m_fTimer = 1.0f + AYardUnitSteps::Random();
  }
  return TTRUE;
}

// Keeps at most one cue going for this thief. The timer also runs while the cue plays, so the wait
// is measured from the cue's start, not its end. In a state without a cue it stays expired, and a
// matching state then starts one at once.
void AChickenCoopDefenderThief::UpdateAmbientCue(TFLOAT a_fDeltaTime)
{
  m_fSoundTimer -= a_fDeltaTime;
  ASoundService& rSound = ASoundService::Get();
  if (m_iSoundCue >= 0)
  {
    if (rSound.IsStreamCueActive(m_iSoundCue))
    {
      rSound.SetCuePositionToUnit(m_iSoundCue, this);
      return;
    }
    m_iSoundCue = -1;
  }
  if (m_fSoundTimer >= 0.0f || m_eKind != KIND_EVIL) return;
  TINT32 iCue = -1;
  if (m_eState == STATE_SEEK_LOOT || m_eState == STATE_GO_TO_COOP || m_eState == STATE_CARRY_HOME)
    iCue = kEvilRoamCue;
  else if (m_eState == STATE_RUN_HOME)
    iCue = kEvilRunCue;
  if (iCue < 0) return;
  m_iSoundCue = rSound.PlayCueAtPosition(iCue, AYardUnitSteps::PositionOf(this));
  m_fSoundTimer = 10.0f + AYardUnitSteps::Random() * 30.0f;
}

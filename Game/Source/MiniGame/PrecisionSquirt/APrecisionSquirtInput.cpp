// Precision squirt's start behind its intro, its commands, activation and
// drawing, and what it does to the player: controls, launcher, animations.
#include "MiniGame/PrecisionSquirt/APrecisionSquirt.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "FX/AMilkParticleManager.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Terrain/ATerrainInterface.h"
#include "Physics/ACollisionObject.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Components/ACharacterMovementComponent.h"
#include "Units/Player/AManualPlayerControlComponent.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr const char* kPrecisionHoldBone = "cb_rlocator";
constexpr TFLOAT kPrecisionDropSpeed = 1.6f;

}  // namespace

// The player

AProjectileLauncher* APrecisionSquirt::GetLauncher() const
{
  // Looked up on each call instead of being stored, so the helpers below follow the player when
  // the launcher is switched.
  return m_pPlayer ? m_pPlayer->GetActiveLauncher() : TNULL;
}

TBOOL APrecisionSquirt::IsAimedLauncher() const
{
  AProjectileLauncher* pLauncher = GetLauncher();
  return pLauncher && pLauncher->IsA(&TGetClass(AAimedSquirtProjectileLauncher));
}

AUnit* APrecisionSquirt::GetHeldUnit() const
{
  return m_pPlayer ? m_pPlayer->GetAttachedUnit(TPString8(kPrecisionHoldBone), -1) : TNULL;
}

TBOOL APrecisionSquirt::IsPlayerPlaying(const char* a_szAnimation) const
{
  AAnimatableObject* pObject = m_pPlayer ? m_pPlayer->GetAnimatableObject() : TNULL;
  return pObject && !pObject->IsAnimationStopped(TPString8(a_szAnimation));
}

// With a_bStopAll the running animations are stopped before the new one is queued; the other order
// would put the new one at risk of being stopped too.
void APrecisionSquirt::QueuePlayerAnimation(const char* a_szAnimation, TBOOL a_bStopAll)
{
  AAnimatableObject* pObject = m_pPlayer ? m_pPlayer->GetAnimatableObject() : TNULL;
  if (!pObject) return;
  if (a_bStopAll) pObject->GetAnimationInterface().StopAllAnimations();
  pObject->QueueAnimation(TPString8(a_szAnimation));
}

void APrecisionSquirt::StopPlayerMovement()
{
  if (ASteer* pSteer = m_pPlayer ? m_pPlayer->GetSteer() : TNULL) pSteer->SetDesiredSpeed(0.0f);
}

// Launcher, switching, movement and input go on and off together, so that no part of the controls
// stays live alone. OnActivate and OnDeactivate pair this with StartLauncher.
void APrecisionSquirt::SetPlayerControls(TBOOL a_bOn)
{
  if (m_pPlayer) m_pPlayer->SetStateBit2(TTRUE);
  if (!m_pControl) return;
  m_pControl->SetLauncherInput(a_bOn);
  m_pControl->SetSwitchEnabled(a_bOn);
  m_pControl->SetMovementEnabled(a_bOn);
  m_pControl->SetInputEnabled(a_bOn);
}

void APrecisionSquirt::StartLauncher(TBOOL a_bStart)
{
  AProjectileLauncher* pLauncher = GetLauncher();
  if (!pLauncher) return;
  if (a_bStart)
    pLauncher->OnActivate();
  else
    pLauncher->OnDeactivate();
}

void APrecisionSquirt::FillAmmo()
{
  AProjectileLauncher* pLauncher = GetLauncher();
  if (ALaunchAmmo* pAmmo = pLauncher ? pLauncher->GetAmmo() : TNULL) pAmmo->SetAmount(pAmmo->GetMaxAmount());
}

void APrecisionSquirt::ShowPlayer(TBOOL a_bShown)
{
  ShowPlayerUnit(m_pPlayer, a_bShown);
  if (m_pPlayer) m_pPlayer->SetEnabled(a_bShown);
}

// Brings the player back to a neutral state for a round: empty hands, no speed, default animation
// set, idle, main camera. Only the first set-up also moves the player to the spawn goal; later
// rounds go on from where the player stands.
void APrecisionSquirt::ResetPlayerForRound(TBOOL a_bFirst)
{
  if (!m_pPlayer) return;
  if (AUnit* pHeld = GetHeldUnit()) m_pPlayer->DetachUnit(pHeld, TTRUE, TFALSE);
  StopPlayerMovement();
  if (m_pSunglasses) m_pSunglasses->SetVisible(TTRUE, TTRUE);
  if (a_bFirst)
  {
    // The section is forced before the warp below, so the terrain is already set when the player
    // is moved. A negative section means there is none to force.
    if (ATerrainInterface* pTerrain = GetForcedSection() >= 0 ? ATerrainInterface::GetSingleton() : TNULL) pTerrain->ForceSection(GetForcedSection(), TTRUE);
    // The type test guards the cast: only APlayerSteer has the warp used here, and a player with
    // another steer stays in place.
    if (ASteer* pSteer = m_pPlayer->GetSteer(); pSteer && pSteer->IsA(&TGetClass(APlayerSteer)))
      static_cast<APlayerSteer*>(pSteer)->WarpToGoalNamed(TPString8(SPAWN_GOAL), TTRUE, TTRUE);
  }
  m_pPlayer->SetEnabled(TTRUE);
  if (AAnimatableObject* pObject = m_pPlayer->GetAnimatableObject()) pObject->SwitchToNamedAnimationSet(TPString8("default"));
  // Queued only when it is not running already, so an idling player is not given the loop a second
  // time.
  if (!IsPlayerPlaying("idle_lp")) QueuePlayerAnimation("idle_lp", TFALSE);
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
  {
    ACameraHelper* pHelper = pCameras->GetSplitscreenCameraHelper(1);
    // Skipped when this helper is already current, so the camera is not activated afresh at every
    // round.
    if (pHelper && pCameras->GetCurrentCameraHelper() != pHelper)
    {
      pCameras->SetSplitscreenCameraHelper(1);
      pHelper->SetTargetUnit(m_pPlayer);
      pHelper->Activate(1);
    }
  }
  if (m_pControl) m_pControl->SetCameraInputEnabled(TTRUE);
}

// The start

void APrecisionSquirt::OnPreStart()
{
  // Variants 0 to 5 are those with bIntro set in the variant table. The player stays hidden until
  // OnPause shows it again, so the limit has to be the same here, in Pause and in OnPause.
  if (m_oGame.m_iVariant <= 5) ShowPlayer(TFALSE);
}

// Clears the targets, coins and HUD out of view before the intro sequence plays. Variants from 6
// up get the same preparation but no sequence.
void APrecisionSquirt::Pause()
{
  ShowTargets(TFALSE);
  SetCoinsActive(TFALSE);
  GetHudLayer().Hide();
  GetTimeLeftHud().SetHidden(TTRUE);
  ReloadTerrain(&APrecisionSquirt::GetForcedSection);
  if (m_oGame.m_iVariant <= 5) PlaySequence("SSSS_Intro");
}

void APrecisionSquirt::OnPause()
{
  TUtil::Log(TUtil::LogType_Info, "[precision] the intro is over\n");
  if (m_oGame.m_iVariant <= 5) ShowPlayer(TTRUE);
  // Pause gave ReloadTerrain the forced section as its source; from here on the section is the one
  // the player is in.
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) pTerrain->SetGetCurrentVISGroupCallback(&ATerrainInterface::GetSectionPlayerIsIn);
  AGameState::OnPause();
}

// Commands

TBOOL APrecisionSquirt::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  AAnimatableObject* pObject = m_pPlayer ? m_pPlayer->GetAnimatableObject() : TNULL;
  // The values follow the field order of CommandState: results shown, picking up, aimed launcher,
  // holding, phase. The first four are all flags, so two swapped by mistake would still compile
  // and send commands the wrong way.
  const APrecisionSquirtRules::CommandState oState = {HasResultChild(), pObject && pObject->IsAnimationPlaying(TPString8("pickup_l"), 0.0f),
                                                      IsAimedLauncher(), IsHoldingUnit(), m_oGame.m_ePhase};
  switch (APrecisionSquirtRules::RouteCommand(a_eCommand, oState))
  {
    case APrecisionSquirtRules::ROUTE_NOT_HANDLED: return TFALSE;
    case APrecisionSquirtRules::ROUTE_CONSUMED: return TTRUE;
    case APrecisionSquirtRules::ROUTE_DROP_UNIT:
    {
      // Fetched before the detach, because GetHeldUnit finds the unit by its attachment to the
      // hold bone and the pointer is still needed afterwards.
      AUnit* pHeld = GetHeldUnit();
      m_pPlayer->DetachUnit(pHeld, TTRUE, TFALSE);
      // Used as it stands when the player has no steer: the unit is then thrown along +Z.
      TVector4 vFacing(0.0f, 0.0f, 1.0f, 0.0f);
      if (ASteer* pSteer = m_pPlayer->GetSteer()) pSteer->GetFacing(vFacing);
      if (ASteer* pHeldSteer = pHeld ? pHeld->GetSteer() : TNULL) pHeldSteer->SetVelocity(vFacing * kPrecisionDropSpeed);
      if (ACollisionObject* pCollision = pHeld ? pHeld->GetCollisionObject() : TNULL) pCollision->Enable();
      if (pObject) pObject->SwitchToNamedAnimationSet(TPString8("default"));
      if (!IsPlayerPlaying("idle_lp")) QueuePlayerAnimation("idle_lp", TFALSE);
      return TTRUE;
    }
    default: return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
}

// Activation

void APrecisionSquirt::OnActivate()
{
  // An activation may come before the start countdown has ended. The controls, launcher and HUD
  // then stay off, so that the player cannot shoot early.
  const TBOOL bCounted = GetStartHud().IsFinished();
  // Stricter than the test for the HUD below: in an intermission the HUD returns, but the player
  // gets no controls.
  if (m_pPlayer && bCounted && m_oGame.m_ePhase == APrecisionSquirtGame::PHASE_PLAYING)
  {
    StartLauncher(TTRUE);
    SetPlayerControls(TTRUE);
  }
  if (bCounted && !IsGameOver())
  {
    GetTimeLeftHud().SetHidden(TFALSE);
    GetHudLayer().Show();
    m_oFloats.Show();
    GetTimeLeftHud().GetTimer().SetAttachment(T2GUIATTACHMENT(1), T2GUIATTACHMENT(1));
    m_oArrows.SetEnabled(TTRUE);
  }
  // Stands outside the countdown test, so the lives are hidden on every activation of variants 0
  // to 4.
  if (!APrecisionSquirtRules::GetVariantSetup(m_oGame.m_iVariant).bLivesHud) m_oLives.SetVisible(TFALSE);
  if (AMultiplexStreamPlayer* pStream = m_bMusicSelected ? AMultiplexStreamPlayer::GetSingleton() : TNULL) pStream->SetPaused(TFALSE);
  AMiniGameState::OnActivate();
}

// Switches things off without asking for the phase or the countdown, as turning off what is
// already off is the wanted end state. OnActivate decides afresh what comes back.
void APrecisionSquirt::OnDeactivate()
{
  if (m_pPlayer)
  {
    StartLauncher(TFALSE);
    SetPlayerControls(TFALSE);
  }
  GetTimeLeftHud().GetTimer().SetClockVisible(TFALSE);
  m_oArrows.SetEnabled(TFALSE);
  m_oFloats.Hide();
  // Only music this game has selected is paused, under the same flag as in OnActivate, so that
  // each pause has its matching resume.
  if (AMultiplexStreamPlayer* pStream = m_bMusicSelected ? AMultiplexStreamPlayer::GetSingleton() : TNULL) pStream->SetPaused(TTRUE);
  AMiniGameState::OnDeactivate();
}

// Drawing

void APrecisionSquirt::OnRender(TFLOAT a_fDeltaTime)
{
  // Outside play the arrows are not updated. They are told on each frame whether the launcher is
  // the aimed one, so a switch shows at once.
  if (m_oGame.m_ePhase == APrecisionSquirtGame::PHASE_PLAYING) m_oArrows.UpdateArrows(a_fDeltaTime, IsAimedLauncher());
  if (AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton()) pMilk->Render();
  // Power-ups are left out while a sequence runs, so they do not appear in the intro.
  if (!AGameMode::IsCurrent(AGameMode::MODE_SEQUENCE)) m_oPowerUps.Render();
}

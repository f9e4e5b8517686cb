// Gate crash: its commands, its frame, its end and its results.
#include "MiniGame/GateCrash/AGateCrashMinigameState.h"

#include <math.h>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModelInstance.h"
#include "Input/AInputHandler.h"
#include "Services/AEffectService.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/ALerpCameraHelper.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/GateCrash/AGateCrashPlayerAi.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Services/ASoundService.h"

using namespace Vorlen;

TDEFINE_CLASS(AGateCrashMinigameState, AMiniGameState, 0, 1)

AGateCrashMinigameState::AGateCrashMinigameState() : AMiniGameState(new AGateCrashPlayerAi)
{
  SetInputMapIfKnown("AGateCrashMinigameState");
}

AGateCrashMinigameState::~AGateCrashMinigameState()
{
  // The listeners call back with this object as their caller, so they must be cut before it goes
  // away.
  for (TGenericListener& rListener : m_aImpactListeners) rListener.Disconnect();
  m_oServeListener.Disconnect();
}

AGateCrashPlayerAi* AGateCrashMinigameState::GetGateCrashAi() const
{
  // The cast holds because the constructor hands the base class an AGateCrashPlayerAi.
  return static_cast<AGateCrashPlayerAi*>(GetPlayerAi());
}

// Commands

TBOOL AGateCrashMinigameState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Turns button events into flags on the player's record; the rules act on them in their next
  // update. Nothing is started here, so input and game state cannot get out of step within a
  // frame.
  const TBOOL bOurs = a_eCommand == AInputCommand_Left || a_eCommand == AInputCommand_Right || a_eCommand == AInputCommand_Shoot ||
                      a_eCommand == AInputCommand_Jump;
  // Other commands, and calls without an event, go to the base class.
  if (!bOurs || !a_pEvent) return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  const TINT32 iSlot = pSet ? pSet->GetPlayerSlotIndexByDevice(a_pEvent->GetSource()) : 0;
  // A device without a seat in this game has its command swallowed, not passed on to the base
  // class.
  if (iSlot < 0 || iSlot >= AGateCrashGame::NUM_PLAYERS) return TTRUE;
  AGateCrashPlayer& rPlayer = m_oGame.m_aPlayers[iSlot];
  const TINT32 iType = a_pEvent->GetEventType();
  if (iType == 0)
  {
    if (a_eCommand == AInputCommand_Jump)
      rPlayer.m_bJumpPressed = TTRUE;
    else
    {
      rPlayer.m_bActionPressed = TTRUE;
      // Shoot kicks without a direction and leaves the side to the gate's motion; Left and Right
      // commit the player to a side, and the wrong one misses.
      rPlayer.m_bDirectional = a_eCommand != AInputCommand_Shoot;
      if (rPlayer.m_bDirectional) rPlayer.m_bDirection = a_eCommand == AInputCommand_Left;
    }
  }
  else if (iType == 1 && a_eCommand == AInputCommand_Jump)
    rPlayer.m_bJumpHeld = TFALSE;
  return TTRUE;
}

// The frame

void AGateCrashMinigameState::UpdateAlways(TFLOAT)
{
  UpdateGateModel(m_vPivot, m_oGame.m_fGateAngle);
  UpdateDrips();
}

void AGateCrashMinigameState::UpdateGame(TFLOAT a_fDeltaTime)
{
  // A server of 0 or more means the serve is still on, and neither play nor pick-ups advance. In
  // play the rules run first, so the gate's pick-ups are placed at its new angle.
  if (m_oGame.m_iServer >= 0)
  {
    AGateCrashRules::UpdateServe(m_oGame, *this);
    return;
  }
  AGateCrashRules::UpdatePlay(m_oGame, *this, a_fDeltaTime);
  AGateCrashRules::UpdatePickups(m_oGame, *this, m_vPivot, a_fDeltaTime);
}

void AGateCrashMinigameState::UpdateGameOver(TFLOAT a_fDeltaTime)
{
  if (m_bResultsShown) return;
  // The timer is still 0 on the first call and SlowGate then raises it, so the ending is started
  // once.
  if (m_oGame.m_fGameOverTimer == 0.0f) StartEnding();
  AGateCrashRules::SlowGate(m_oGame, a_fDeltaTime);
  // The camera moves in only when player 0 is still in, which here means that he has won.
  if (m_oGame.m_aPlayers[0].IsIn()) MoveEndCamera();
  if (m_oGame.m_fGameOverTimer < END_TIME) return;
  m_oGame.m_fGateSpeed = 0.0f;
  UpdateDrips();
  for (TINT32 i = 0; i < AGateCrashGame::NUM_PLAYERS; i++) KillAnimations(i);
  ASoundService::Get().StopCue(m_iAmbientCue);
  // Set before Finish, so that later calls return at the top and the game is not finished twice.
  m_bResultsShown = TTRUE;
  Finish();
}

void AGateCrashMinigameState::StartEnding()
{
  for (TINT32 i = 0; i < AGateCrashGame::NUM_PLAYERS; i++)
  {
    AGateCrashPlayer& rPlayer = m_oGame.m_aPlayers[i];
    if (!rPlayer.IsIn()) continue;
    KillAnimations(i);
    // A player may be caught in mid-jump by the end of the game, so he is put back on his post
    // before he celebrates.
    rPlayer.m_vPosition.y = 0.0f;
    MoveUnit(i);
    if (AUnit* pUnit = m_apUnits[i])
    {
      TVector4 vFacing = m_vCameraPoint - rPlayer.m_vPosition;
      // Only the horizontal direction counts, or the unit would tilt towards the camera point. A
      // zero length is skipped because it cannot be normalised.
      vFacing.y = 0.0f;
      if (vFacing.MagnitudeSq() > 0.0f)
      {
        vFacing.Normalise();
        pUnit->SetDirection(vFacing);
      }
    }
    Play(i, "victory");
  }
  SpectatorsPlay("end");
}

void AGateCrashMinigameState::MoveEndCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (!pCamera) return;
  ACameraHelper* pHelper = pCameras->GetCameraHelper(8);
  if (pHelper) pCameras->SetSmoothTransition(pHelper, 2.0f);
  TVector4 vTarget = m_oGame.m_aPlayers[0].m_vPosition;
  // Up is negative, so the camera aims 1 unit above the player's post position.
  vTarget.y -= 1.0f;
  TVector4 vDirection = vTarget - pCamera->GetPosition();
  if (vDirection.MagnitudeSq() <= 0.0f) return;
  vDirection.Normalise();
  TVector4 vPosition = vTarget;
  // Places the eye 5 units from the target on the line it already looks along: a camera 12 units
  // away comes in to 5 without swinging round the player. Repeating this each frame gives the same
  // line again.
  vPosition.x -= 5.0f * vDirection.x;
  vPosition.y -= 5.0f * vDirection.y;
  vPosition.z -= 5.0f * vDirection.z;
  pCamera->LookAt(vPosition, vTarget);
  // The lerp helper's eye and look, and the points they close on.
  if (pHelper && pHelper->IsA(&TGetClass(ALerpCameraHelper)))
  {
    ALerpCameraHelper* pLerp = static_cast<ALerpCameraHelper*>(pHelper);
    pLerp->SetPositions(vPosition, vTarget);
    pLerp->SetTargets(vPosition, vTarget);
  }
}

// Results

AMiniGameState::S1* AGateCrashMinigameState::GetResults()
{
  S1& rResults = GetResultTable();
  // The winner is slot 0 or nobody; a win by a computer player is reported as -1.
  rResults.m_iWinner = AGateCrashRules::IsWon(m_oGame) ? 0 : -1;
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  if (pMiniGames) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  rResults.m_bWon = rResults.m_iWinner == 0;
  S1::Player& rRow = GetPlayerResult(0);
  // The row starts afresh, so asking for the results again does not add the four lines a second
  // time.
  rRow = S1::Player();
  rRow.m_bPresent = TTRUE;
  const TINT32* piScores = m_oGame.m_aiScores;
  // Each line is a count times its points, clamped rather than overflowing: 7 jumps at the default
  // 10 give 70.
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_JUMPS), TMath::MulClamped(m_oGame.m_iJumps, piScores[0]));
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_KICKS), TMath::MulClamped(m_oGame.m_iKicks, piScores[1]));
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_KNOCK_OUTS), TMath::MulClamped(m_oGame.m_iKnockOuts, piScores[2]));
  // Lives earned through knock-outs are included. A player 0 who was knocked out has 0 here.
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_LIVES), TMath::MulClamped(m_oGame.m_aPlayers[0].m_iLives, piScores[3]));
  FinishPlayerResult(rRow);
  rRow.m_iScore = rRow.m_iTotal;
  if (IsHighScorePending())
  {
    // Cleared before the score is added, so a repeated call does not enter it again. Without a
    // mini-game manager the level counts as 0, which is one of the two that enter a score.
    ClearHighScorePending();
    const TINT32 iLevel = pMiniGames ? pMiniGames->GetLevelIndex() : 0;
    if (iLevel == 0 || iLevel == 1) AHighScoreManager::AddScore(HIGH_SCORE_TABLE, TFLOAT(rRow.m_iTotal), rResults.m_bWon, -2, TFALSE);
  }
  return &rResults;
}

void AGateCrashMinigameState::GetPlayFacts(PlayFacts& a_rFacts)
{
  a_rFacts.Add("jumps", m_oGame.m_iJumps);
  a_rFacts.Add("kicks", m_oGame.m_iKicks);
  a_rFacts.Add("knock_outs", m_oGame.m_iKnockOuts);
  a_rFacts.Add("lives", m_oGame.m_aPlayers[0].m_iLives);
  if (!m_oGame.m_bPickupLevel) return;
  // The pick-up level: the counter, the pick-ups shown so far, the spectators.
  a_rFacts.Add("barnbucks", GetPickUpHud().GetCount());
  a_rFacts.Add("pickups_shown", m_oGame.m_iPickupsShown);
  a_rFacts.Add("charity_actors", (GetCharityActor(0) ? 1 : 0) + (GetCharityActor(1) ? 1 : 0));
}

// The serve and the impact relay

TBOOL AGateCrashMinigameState::IsServeListening()
{
  // True from StartServe until the serve event arrives; UpdateServe uses it to ignore further
  // presses by the server.
  return m_bServing;
}

TBOOL AGateCrashMinigameState::OnServeEvent(void* a_pCaller, void*, void*)
{
  // The callback is static, so the state comes in as the caller given to Connect. The listener is
  // cut after the first event, as one serve launches the gate once.
  AGateCrashMinigameState* pState = static_cast<AGateCrashMinigameState*>(a_pCaller);
  AGateCrashRules::OnServe(pState->m_oGame);
  pState->m_bServing = TFALSE;
  pState->m_oServeListener.Disconnect();
  return TTRUE;
}

TBOOL AGateCrashMinigameState::OnImpactEvent(void* a_pCaller, void*, void* a_pData)
{
  const AAnimationBreakpointCallback::Event* pEvent = static_cast<const AAnimationBreakpointCallback::Event*>(a_pData);
  static_cast<AGateCrashMinigameState*>(a_pCaller)->RumbleOnImpact(pEvent ? pEvent->m_pObject : TNULL);
  return TTRUE;
}

void AGateCrashMinigameState::RumbleOnImpact(AAnimatableObject* a_pObject)
{
  // Testing the object in the loop condition matters: GetObject returns null for a slot without an
  // animated unit, and a null object would match it.
  for (TINT32 i = 0; a_pObject && i < AGateCrashGame::NUM_PLAYERS; i++)
    if (GetObject(i) == a_pObject) Rumble(i, 1.0f);
}

TFLOAT AGateCrashMinigameState::Random()
{
  ARandom* pRandom = ARandom::GetSingleton();
  // Without a generator the answer is 1, which keeps the swish from starting at ordinary frame
  // times.
  return pRandom ? pRandom->m_oRandom.GetFloat() : 1.0f;
}

// The scene the rules act on

AAnimatableObject* AGateCrashMinigameState::GetObject(TINT32 a_iPlayer) const
{
  // Null for a slot out of range, without a unit or with a unit that is not animated. The
  // animation methods below rely on this and then do nothing.
  AUnit* pUnit = a_iPlayer >= 0 && a_iPlayer < AGateCrashGame::NUM_PLAYERS ? m_apUnits[a_iPlayer] : TNULL;
  return pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject() : TNULL;
}

TBOOL AGateCrashMinigameState::IsPlaying(TINT32 a_iPlayer, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetObject(a_iPlayer);
  return pObject && pObject->IsAnimationPlaying(TPString8(a_szAnimation), 0.0f);
}

void AGateCrashMinigameState::Play(TINT32 a_iPlayer, const char* a_szAnimation)
{
  if (AAnimatableObject* pObject = GetObject(a_iPlayer)) pObject->QueueAnimation(TPString8(a_szAnimation));
}

void AGateCrashMinigameState::Stop(TINT32 a_iPlayer, const char* a_szAnimation)
{
  if (AAnimatableObject* pObject = GetObject(a_iPlayer)) pObject->GetAnimationInterface().StopAnimation(TPString8(a_szAnimation));
}

void AGateCrashMinigameState::KillAnimations(TINT32 a_iPlayer)
{
  if (AAnimatableObject* pObject = GetObject(a_iPlayer)) pObject->KillAllAnimations();
}

TFLOAT AGateCrashMinigameState::GetAnimationDuration(TINT32 a_iPlayer, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetObject(a_iPlayer);
  return pObject ? pObject->GetAnimationDuration(TPString8(a_szAnimation)) : 0.0f;
}

void AGateCrashMinigameState::MoveUnit(TINT32 a_iPlayer)
{
  // The record leads and the unit follows; the rules change the position and then call this.
  if (AUnit* pUnit = GetPlayerUnit(a_iPlayer)) pUnit->SetPosition(m_oGame.m_aPlayers[a_iPlayer].m_vPosition);
}

TBOOL AGateCrashMinigameState::GetSpineHeight(TINT32 a_iPlayer, TVector4& a_rOut)
{
  AAnimatableObject* pObject = GetObject(a_iPlayer);
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  const TINT32 iBone = pInstance ? pInstance->GetBoneID(TPString8("C_Spine1")) : -1;
  if (iBone < 0)
  {
    // Without the bone: the post, sinking once the fall has run.
    a_rOut = m_oGame.m_aPlayers[a_iPlayer].m_vPosition;
    // Reports 0 while an impact animation plays and 1 afterwards. That passes the 0.2 limit in
    // GateCrashFallOut, which tests for the splash before it marks the player out, so he still
    // gets one.
    a_rOut.y = IsPlaying(a_iPlayer, "ms_impact_l") || IsPlaying(a_iPlayer, "ms_impact_r") ? 0.0f : 1.0f;
    return TTRUE;
  }
  TMatrix44 oBone;
  pInstance->GetBoneWorldMatrix(iBone, oBone);
  a_rOut = oBone.GetTranslation();
  return TTRUE;
}

TBOOL AGateCrashMinigameState::GetServeAngle(TINT32 a_iServer, TFLOAT& a_rfAngle)
{
  AAnimatableObject* pObject = GetObject(a_iServer);
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  const TINT32 iBone = pInstance ? pInstance->GetBoneID(TPString8("cb_llocator")) : -1;
  // Without the bone the caller leaves the gate where it is.
  if (iBone < 0) return TFALSE;
  TMatrix44 oBone;
  pInstance->GetBoneWorldMatrix(iBone, oBone);
  a_rfAngle = AGateCrashRules::AngleAround(m_vPivot, oBone.GetTranslation());
  return TTRUE;
}

void AGateCrashMinigameState::StartServe(TINT32 a_iServer)
{
  Play(a_iServer, "ms_serve");
  AAnimatableObject* pObject = GetObject(a_iServer);
  // The animation's breakpoint decides when the gate is let go, so that it leaves at the right
  // moment of the movement.
  AAnimationBreakpointCallback* pEvent = pObject ? pObject->FindBreakpoint(TPString8("ms_serve")) : TNULL;
  if (!pEvent)
  {
    // A serve without its event is served at once.
    AGateCrashRules::OnServe(m_oGame);
    return;
  }
  m_bServing = TTRUE;
  m_oServeListener.Connect(pEvent->GetEmitter(), this, &AGateCrashMinigameState::OnServeEvent, 0);
}

void AGateCrashMinigameState::PlayCue(TINT32 a_iCue, const TVector4& a_rPosition)
{
  ASoundService::Get().PlayCueAtPosition(a_iCue, a_rPosition);
}

TBOOL AGateCrashMinigameState::IsSwishPlaying()
{
  // -1 means that no swish has been started yet.
  return m_iSwishCue != -1 && ASoundService::Get().IsCueUsed(m_iSwishCue);
}

void AGateCrashMinigameState::StartSwish()
{
  m_iSwishCue = ASoundService::Get().PlayCueAtPosition(CUE_SWISH, m_vPivot);
}

void AGateCrashMinigameState::Splash(const TVector4& a_rPosition)
{
  AEffectService& rEffects = AEffectService::Get();
  if (AParticleEffect* pEffect = rEffects.CreateEffect(rEffects.FindEffectType("mudsplashbig"), a_rPosition, TVector4(0.0f, 1.0f, 0.0f, 0.0f)))
    rEffects.SetEffectEndCallback(pEffect, TNULL, TNULL);
}

void AGateCrashMinigameState::Rumble(TINT32 a_iPlayer, TFLOAT a_fStrength)
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  APlayerSlot* pSlot = pSet && a_iPlayer < pSet->GetNumSlots() ? pSet->GetPlayerSlot(a_iPlayer) : TNULL;
  AInputHandler* pInput = AInputHandler::GetSingleton();
  // Rumble needs a seated player whose device is a game controller; for a slot without one nothing
  // happens.
  if (!pSlot || !pSlot->m_pDevice || !pInput || !pSlot->m_pDevice->IsA(&TGetClass(TInputDeviceController))) return;
  const AInputHandler::RumbleParams oParams = {1.0f, 0.0f, 0.0f, a_fStrength, 0.0f, 1.0f, 1.0f, 2};
  pInput->SetRumble(static_cast<TInputDeviceController*>(pSlot->m_pDevice), oParams);
}

void AGateCrashMinigameState::ChangeLives(TINT32 a_iPlayer, TINT32 a_iDelta)
{
  // Changes the display only; HitPlayer keeps the count in the record.
  m_aLives[a_iPlayer].ChangeLives(a_iDelta);
}

void AGateCrashMinigameState::HideSettledLives(TINT32 a_iPlayer)
{
  AGUI2LifeHud& rLives = m_aLives[a_iPlayer];
  // A display that still shows another count than the record stays visible, so the last life is
  // seen to go before the display disappears.
  if (rLives.IsVisible() && rLives.GetLives() == m_oGame.m_aPlayers[a_iPlayer].m_iLives) rLives.SetVisible(TFALSE);
}

void AGateCrashMinigameState::SpectatorsPlay(const char* a_szAnimation)
{
  for (AAnimatableObject* pSpectator : m_apSpectators)
    if (pSpectator) pSpectator->QueueAnimation(TPString8(a_szAnimation));
}

void AGateCrashMinigameState::CollectPickup(TINT32 a_iPickup)
{
  if (a_iPickup >= 0 && a_iPickup < NUM_PICKUPS && m_apPickups[a_iPickup]) StartCollectEffect(m_apPickups[a_iPickup], 1, 30.0f);
}

void AGateCrashMinigameState::ShowPickup(TINT32 a_iPickup, TBOOL a_bShown)
{
  if (a_iPickup >= 0 && a_iPickup < NUM_PICKUPS && m_apPickups[a_iPickup]) m_apPickups[a_iPickup]->SetVisible(a_bShown, TTRUE);
}

void AGateCrashMinigameState::PlacePickup(TINT32 a_iPickup, const TVector4& a_rPosition, TFLOAT a_fTurn)
{
  AAnimatableObject* pObject = a_iPickup >= 0 && a_iPickup < NUM_PICKUPS ? m_apPickups[a_iPickup] : TNULL;
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(a_rPosition);
  oMatrix.RotateY(a_fTurn);
  // A quarter turn about X, on top of the running turn about Y.
  oMatrix.RotateX(1.5707964f);
  pInstance->SetTransform(oMatrix);
}

TBOOL AGateCrashMinigameState::IsPickupFlying(TINT32 a_iPickup)
{
  // True while the collect effect started by CollectPickup is under way; GateCrashPickupDue holds
  // its timer for that long.
  return a_iPickup >= 0 && a_iPickup < NUM_PICKUPS && m_apPickups[a_iPickup] && IsCollecting(m_apPickups[a_iPickup]);
}

// Golf's end of a hole: the allowance used up, every ball finished, the
// replay of a failed hole, the next hole and the end of the game.
#include "MiniGame/Golf/AGolfMinigameState.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/AMultiCameraHelper.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitProxy.h"

using namespace Vorlen;

// Closes a hole once its balls are finished or its allowance has run out, then replays it, loads
// the next or ends the game. While balls remain after the allowance, OnHoleFinished waits for each
// to die and passes it to FinishPlayer. When all are finished, a timer in the record steps through
// popup or cue, fade to black and the change of scene. It is called with the frame's delta, and
// flags in the record keep the one-time steps from repeating.
void AGolfMinigameState::OnHoleFinished(TFLOAT a_fDeltaTime)
{
  TINT32 iFinished = 0;
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
    if (m_oGame.m_aPlayers[i].m_iBallState == AGolfPlayer::BALL_FINISHED) iFinished++;
  if (iFinished < m_oGame.m_iNumPlayers)
  {
    if (!IsCourseOver()) return;
    m_oGame.m_fOutOfAllowanceTime += a_fDeltaTime;
    if (!m_oGame.m_bAllowanceHandled) OnAllowanceUsedUp();
    // Pins the clock at the limit while the last balls roll out.
    m_oGame.m_fElapsedTime = m_oGame.m_fTimeLimit;
    for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
    {
      AGolfPlayer& rPlayer = m_oGame.m_aPlayers[i];
      if (rPlayer.m_iBallState == AGolfPlayer::BALL_FINISHED) continue;
      const TVector4 vBall = GetUnitPosition(m_aPlayers[i].m_pBall);
      const TVector4 vVelocity = GetBallVelocity(i);
      const TVector4 vToHole = m_vHole - vBall;
      // A negative dot product means the ball is leaving the hole: moving at +2 along x with the
      // hole at -3 gives -6.
      const TBOOL bAway = vVelocity.x * vToHole.x + vVelocity.y * vToHole.y + vVelocity.z * vToHole.z < 0.0f;
      const TBOOL bDead = AGolfRules::IsBallDead(rPlayer.m_iBallState, GetBallSpeed(i), m_oGame.m_fOutOfAllowanceTime, bAway);
      // A carried ball can no longer be struck in time, so it ends at once. The 10 second cap ends
      // the wait even for a ball that keeps rolling.
      if (rPlayer.m_iBallState == AGolfPlayer::BALL_CARRIED || m_oGame.m_fOutOfAllowanceTime > 10.0f || bDead) FinishPlayer(i);
    }
    return;
  }
  // The clock stands.
  m_oGame.m_fElapsedTime -= a_fDeltaTime;
  // The earlier value lets the fade start in the one frame that crosses 2.5 seconds, such as 2.49
  // to 2.51.
  const TFLOAT fBefore = m_oGame.m_fAllFinishedTime;
  m_oGame.m_fAllFinishedTime += a_fDeltaTime;
  if (m_oGame.m_bHoleFailed && !m_oGame.m_bPopupShown)
  {
    ShowPopup(ALocaleManager::FindStringOrEmpty(m_oGame.m_oCourse.m_bStrokeCourse ? TEXT_OUT_OF_STROKES : TEXT_TIME_UP));
    m_oGame.m_bPopupShown = TTRUE;
  }
  // A failed hole has already set the popup flag above, so this cue sounds for a completed hole.
  if (m_oGame.m_fAllFinishedTime > 1.5f && !m_oGame.m_bPopupShown)
  {
    ASoundService::Get().PlayCue(CUE_HOLE_DONE);
    m_oGame.m_bPopupShown = TTRUE;
  }
  if (fBefore <= 2.5f && m_oGame.m_fAllFinishedTime > 2.5f) AEffectService::Get().StartScreenFade(0x00000000, 0xFF000000, 0.5f);
  // The half-second fade begun at 2.5 has ended by now, so the scene changes behind black.
  if (m_oGame.m_fAllFinishedTime <= 3.0f) return;
  if (m_oGame.m_bHoleFailed)
  {
    if (AGolfRules::LoseTry(m_oGame))
    {
      EndGame(TFALSE);
      return;
    }
    if (m_oGame.m_oCourse.m_bBucks)
    {
      APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
      // Bucks gathered in the failed attempt are taken back, in the profile and on the counter
      // alike.
      if (pProfiles) pProfiles->GetMainProfile()->SetMiniGamePickups(m_iSavedPickups);
      GetPickUpHud().SetCount(m_iSavedPickups);
    }
    SetupPlayerTurn();
    return;
  }
  // With 9 holes, index 7 loads another hole and index 8 completes the course.
  if (m_oGame.m_iHoleIndex < m_oGame.m_oCourse.m_iNumHoles - 1)
  {
    LoadHole();
    return;
  }
  // Set before the end, because GetResults names a winner just for a completed course.
  m_oGame.m_bCourseCompleted = TTRUE;
  EndGame(TTRUE);
}

void AGolfMinigameState::OnAllowanceUsedUp()
{
  // Set before the camera check, so this runs once a turn even without a play camera.
  m_oGame.m_bAllowanceHandled = TTRUE;
  AMultiCameraHelper* pCamera = GetPlayCamera();
  if (!pCamera) return;
  if (m_oGame.m_iNumPlayers == 1 && m_oGame.m_aPlayers[0].m_iCarriedBall < 0)
  {
    // The lone ball is taken off first because the loop below adds it again, now beside the hole.
    pCamera->RemoveUnit(GetProxy(m_aPlayers[0].m_pBall));
    pCamera->AddPoint(m_vHole, TTRUE);
  }
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
  {
    pCamera->RemoveUnit(GetProxy(m_aPlayers[i].m_pGopher));
    pCamera->AddUnit(GetProxy(m_aPlayers[i].m_pBall), TFALSE);
  }
}

void AGolfMinigameState::FinishPlayer(TINT32 a_iPlayer)
{
  SendGopherToEnd(a_iPlayer, "lose");
  AGolfPlayer& rPlayer = m_oGame.m_aPlayers[a_iPlayer];
  // The carried ball may belong to another player, so the held model is looked up under the ball's
  // owner.
  const TINT32 iCarried = rPlayer.m_iCarriedBall;
  if (iCarried >= 0 && iCarried < m_oGame.m_iNumPlayers && rPlayer.m_iGopherState != AGolfPlayer::GOPHER_ROAMING)
  {
    if (AAnimatableObject* pHeld = m_aPlayers[iCarried].m_pHeldBall)
    {
      pHeld->SetVisible(TFALSE, TTRUE);
      Detach(pHeld);
    }
  }
  rPlayer.m_iGopherState = AGolfPlayer::GOPHER_ROAMING;
  rPlayer.m_iCarriedBall = -1;
  rPlayer.m_iBallState = AGolfPlayer::BALL_FINISHED;
  // With one player, whichever of the two breakpoints comes first calls OnPlayFinished. A gopher
  // without them connects nothing.
  if (m_oGame.m_iNumPlayers != 1) return;
  AAnimatableObject* pGopher = GetObject(m_aPlayers[a_iPlayer].m_pGopher);
  static constexpr const char* s_aszGolfDefeat[2] = {"victory2", "victory4"};
  for (TINT32 i = 0; i < 2; i++)
  {
    AAnimationBreakpointCallback* pEvent = pGopher ? pGopher->FindBreakpoint(TPString8(s_aszGolfDefeat[i])) : TNULL;
    if (pEvent) m_aPlayFinishedListeners[i].Connect(pEvent->GetEmitter(), this, &AGolfMinigameState::OnPlayFinishedCallback, 0);
  }
}

void AGolfMinigameState::EndGame(TBOOL a_bWon)
{
  // From the next frame OnUpdate goes to UpdateEnded, which waits for the animation started here.
  m_oGame.m_iPhase = AGolfGame::PHASE_ENDED;
  if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->DetachCameraHelpers();
  if (m_pGolfer)
  {
    m_pGolfer->SetDirection(TVector4(-m_vFacing.x, 0.0f, -m_vFacing.z, 0.0f));
    Play(m_pGolfer, a_bWon ? "win" : "lose");
  }
  // Brings the picture back from the black that OnHoleFinished faded to.
  AEffectService::Get().StartScreenFade(0xFF000000, 0x00000000, 0.5f);
}

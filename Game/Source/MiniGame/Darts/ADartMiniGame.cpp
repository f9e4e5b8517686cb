// Darts: commands, the frame (board, darts, rules), the arm's release, the
// results, and what the rules ask of the scene.
#include "MiniGame/Darts/ADartMiniGame.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/ADartThrowAnimController.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "ARandom.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Runs the darts game's live side, passing input, frame time and the arm's release to the rules
// and turning the rules' callbacks into units, sounds and HUD changes. The board, the darts' state
// and the thrower's hit are kept in plain objects that the callbacks read back, so the rules go on
// even when a unit, an arm or the HUD is absent. A throw passes from OnDartPrepared through the
// two aiming axes to OnThrow, then waits for ReleaseDart before it flies. OnStartHudFinished sets
// up each round, and the results are read from the same game state.
TDEFINE_CLASS(ADartMiniGame, AMiniGameState, 0, 1)

// Commands

TBOOL ADartMiniGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Only the button going down counts, and a press the rules don't take falls through to the base
  // state below.
  if (a_eCommand == AInputCommand_Interact && a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN && !m_bDataMissing)
  {
    APlayerManager* pPlayers = APlayerManager::GetSingleton();
    APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
    // Without a player set the press counts as slot 0; otherwise the slot follows the device it
    // came from.
    const TINT32 iSlot = pSet ? pSet->GetPlayerSlotIndexByDevice(a_pEvent->GetSource()) : 0;
    // Not while the start countdown shows.
    if (!GetStartHud().IsShown() && ADartsRules::Press(m_oGame, iSlot)) return TTRUE;
  }
  return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

// The frame

void ADartMiniGame::UpdateGame(TFLOAT a_fDeltaTime)
{
  if (m_bDataMissing) return;
  // The order matters: plates and rings move first, darts then follow the rings' new turn, and the
  // rules see both in this frame's positions.
  m_oBoard.UpdateFallingPlates(a_fDeltaTime);
  if (m_oGame.m_bCogsTurn) m_oBoard.TurnCogs(a_fDeltaTime);
  m_oBoard.TurnRings(a_fDeltaTime);
  PlaceDarts(a_fDeltaTime);
  // By the aim mapping (0, -5v, 5u) these four points are v = 1, u = 1, u = -1 and v = -1, the
  // middles of the aim plane's edges.
  if (m_bHudCreated)
    m_oAimHud.SetBoard(TVector4(0.0f, -5.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 5.0f, 1.0f), TVector4(0.0f, 0.0f, -5.0f, 1.0f),
                       TVector4(0.0f, 5.0f, 0.0f, 1.0f));
  ADartsRules::Update(m_oGame, m_oBoard, m_oData, *this, a_fDeltaTime);
  // Comes after the rules, so the spare dart and its marker follow the state this frame ended in.
  FollowSpareDart(a_fDeltaTime);
}

void ADartMiniGame::PlaceDarts(TFLOAT a_fDeltaTime)
{
  FadePopups(a_fDeltaTime);
  for (TINT32 p = 0; p < 2; p++)
  {
    ADartsPlayer& rPlayer = m_oGame.m_aPlayers[p];
    for (TINT32 d = 0; d < ADartsPlayer::NUM_DARTS; d++)
    {
      ADartThrow& rDart = rPlayer.m_aDarts[d];
      // Dart state is advanced before the unit is looked up, so a side without dart models still
      // flies its darts for the rules.
      ADartsRules::TurnWithRing(rDart, m_oBoard, a_fDeltaTime);
      if (rDart.m_bFlying)
      {
        // Up is -y, so gravity is added to y. Velocity changes before position: from rest, a step
        // of 0.1 s gives 9.8 downwards and a move of 0.98 in that same step.
        rDart.m_vVelocity.y += ADartBoard::GRAVITY * a_fDeltaTime;
        rDart.m_vPosition = rDart.m_vPosition + rDart.m_vVelocity * a_fDeltaTime;
      }
      AUnit* pUnit = GetDartUnit(p, d);
      if (!pUnit) continue;
      // A thrown dart keeps the size it reached at the board.
      pUnit->SetScale(rDart.m_fScale);
      // Only darts the rules count as placed are positioned from here; for the others the unit's
      // own position is left alone.
      if (!pUnit->GetSteer() || !ADartsRules::IsDartPlaced(rPlayer, d)) continue;
      pUnit->GetSteer()->SetPosition(ADartsRules::PlacedDartPosition(rDart));
    }
  }
}

// The dart points along its flight.
void ADartMiniGame::OnFlight(const ADartThrow&)
{
  // The thrown count doubles as the index of the dart in play, and GetDartUnit gives null for an
  // index out of range.
  AUnit* pDart = GetDartUnit(m_oGame.m_iCurrentPlayer & 1, m_oGame.Current().m_iThrown);
  TVector4 vFlight = m_oGame.m_oHit.m_vHitPoint - m_oGame.m_vFlightStart;
  vFlight.w = 0.0f;
  // A flight of no length can't be normalised, so the dart then keeps the direction it had.
  if (!pDart || !pDart->GetSteer() || vFlight.MagnitudeSq() <= 0.0f) return;
  vFlight.Normalise();
  pDart->GetSteer()->SetDirection(vFlight);
}

void ADartMiniGame::UpdateGameOver(TFLOAT)
{
  // The flag lets the results go up once only; OnStartHudFinished clears it for the next round.
  if (m_bResultsPushed || m_bDataMissing) return;
  m_bResultsPushed = TTRUE;
  // The panels go with the game's picture.
  GetHudLayer().Hide();
  Finish();
}

void ADartMiniGame::UpdatePreStart(TFLOAT)
{
  SetupDartsCamera();
  GetHudLayer().Hide();
  PlaceUnits();
}

// Runs after the first countdown and again from OnRoundStart, so whatever must be fresh in each
// round belongs here. The darts are hidden until OnDartShown brings them out one by one.
void ADartMiniGame::OnStartHudFinished()
{
  AMiniGameState::OnStartHudFinished();
  GetHudLayer().Show();
  SetupDartsCamera();
  ADartsRules::StartRoundPlayers(m_oGame);
  for (TINT32 p = 0; p < 2; p++)
  {
    for (TINT32 d = 0; d < ADartsPlayer::NUM_DARTS; d++)
      if (AUnit* pDart = GetDartUnit(p, d)) ShowUnit(pDart, TFALSE);
    if (m_apPlayers[p]) ShowUnit(m_apPlayers[p], TTRUE);
    if (m_bHudCreated) m_aCounters[p].SetDartCount(ADartsPlayer::NUM_DARTS);
  }
  ResetPortraits();
  TintAimHud();
  // Rounds count from 0 in the game and from 1 on screen.
  if (m_bHudCreated) m_oRoundHud.Start(TFALSE, m_oGame.m_iRound + 1);
  m_bResultsPushed = TFALSE;
}

// The arm's release: events of type 1 while the dart waits for it.
void ADartMiniGame::OnUnitAction(const AUnitActionReceiver::Event& a_rEvent)
{
  if (TINT32(a_rEvent.GetAction()) != 1) return;
  ReleaseDart();
}

void ADartMiniGame::ReleaseDart()
{
  // An action event that comes in any other state does nothing, so it can't start a flight or
  // change the counter.
  if (m_oGame.CurrentDart().m_iState != DART_RELEASE) return;
  // The hand lets go: the flight starts where the dart is.
  AAnimatedUnit* pArm = GetArm(m_oGame.m_iCurrentPlayer);
  AUnit* pDart = GetDartUnit(m_oGame.m_iCurrentPlayer & 1, m_oGame.Current().m_iThrown);
  // A dart that was never attached, because the arm lacks the hand goal, has nothing to be
  // detached from.
  if (pArm && pDart && IsInHand(pDart)) pArm->DetachUnit(pDart, TFALSE, TFALSE);
  ADartsRules::Release(m_oGame, *this);
  // Counts the darts left after this one: m_iThrown 0 shows 9, and 9 shows 0.
  if (m_bHudCreated) m_aCounters[m_oGame.m_iCurrentPlayer & 1].SetDartCount(9 - m_oGame.Current().m_iThrown);
}

// Results

AMiniGameState::S1* ADartMiniGame::GetResults()
{
  S1& rResults = GetResultTable();
  const ADartsPlayer& r0 = m_oGame.m_aPlayers[0];
  const ADartsPlayer& r1 = m_oGame.m_aPlayers[1];
  rResults.m_iWinner = 0;
  rResults.m_bWon = ADartsRules::IsWon(m_oGame);
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  rResults.m_iMiniGame = pMiniGames ? pMiniGames->GetCurrentMiniGameID() : -1;
  rResults.m_aPlayers[0].m_bPresent = TTRUE;
  rResults.m_aPlayers[1].m_bPresent = TFALSE;
  rResults.m_aPlayers[0].m_iScore = r0.m_iTotal;
  rResults.m_aPlayers[1].m_iScore = r1.m_iTotal;
  S1::Player& rRow = GetPlayerResult(0);
  rRow.m_iNumLines = 0;
  // The current round is included: with m_iRound at 1 the lines are those of rounds 1 and 2. The
  // second test keeps the index inside the score array.
  for (TINT32 r = 0; r <= m_oGame.m_iRound && r < ADartsGame::NUM_ROUNDS; r++)
  {
    TWCHAR awszLabel[64];
    ALocale::FormatTags(awszLabel, 64, ADartsRules::TEXT_ROUND, PPropertyValue(int(r + 1)));
    rRow.AddLine(awszLabel, r0.m_aiRoundScores[r]);
  }
  FinishPlayerResult(rRow);
  // Written after FinishPlayerResult so that the rules' total stands, whatever that call left in
  // the row.
  rRow.m_iTotal = ADartsRules::ResultTotal(m_oGame);
  rRow.m_iScore = rRow.m_iTotal;
  // The pending flag is cleared before the level test, so asking for the results again enters no
  // second score, and on a level index other than 0 the score is dropped for good. Without a
  // manager the score is still entered.
  if (IsHighScorePending())
  {
    ClearHighScorePending();
    if (const AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton(); !pMiniGames || pMiniGames->GetLevelIndex() == 0)
    {
      AHighScoreManager::AddScore(ADartsRules::HIGH_SCORE_TABLE, TFLOAT(rRow.m_iTotal), rResults.m_bWon, -2, TFALSE);
      TUtil::Log(TUtil::LogType_Info, "[darts] high score %d entered in table %d\n", int(rRow.m_iTotal), int(ADartsRules::HIGH_SCORE_TABLE));
    }
  }
  return &rResults;
}

void ADartMiniGame::GetPlayFacts(PlayFacts& a_rFacts)
{
  a_rFacts.AddScore(0, m_oGame.m_aPlayers[0].m_iTotal);
  a_rFacts.AddScore(1, m_oGame.m_aPlayers[1].m_iTotal);
  a_rFacts.Add("darts_thrown", m_oGame.m_aPlayers[0].m_iThrown);
}

// What the rules ask of the scene

void ADartMiniGame::PlayCue(TINT32 a_iCue)
{
  // The mask keeps the player index within the two entries.
  AUnit* pPlayer = m_apPlayers[m_oGame.m_iCurrentPlayer & 1];
  if (pPlayer)
    ASoundService::Get().PlayCueAtUnit(a_iCue, pPlayer);
  else
    ASoundService::Get().PlayCue(a_iCue);
}

void ADartMiniGame::PlayCueAtDart(TINT32 a_iCue)
{
  if (AUnit* pDart = GetDartUnit(m_oGame.m_iCurrentPlayer & 1, m_oGame.Current().m_iThrown))
    ASoundService::Get().PlayCueAtUnit(a_iCue, pDart);
  else
    PlayCue(a_iCue);
}

TVector4 ADartMiniGame::GetCameraPosition()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  // Without a camera the point lies 20 units out on the -x side, which the board faces, so aim
  // rays still start in front of it.
  return pCamera ? pCamera->GetPosition() : TVector4(-20.0f, 0.0f, 0.0f, 1.0f);
}

TVector4 ADartMiniGame::GetDartPosition()
{
  AUnit* pDart = GetDartUnit(m_oGame.m_iCurrentPlayer & 1, m_oGame.Current().m_iThrown);
  // Starts as the camera's position, which is what the caller gets when the dart has no unit or no
  // steer.
  TVector4 vPosition = GetCameraPosition();
  if (pDart && pDart->GetSteer()) pDart->GetSteer()->GetPosition(vPosition);
  return vPosition;
}

TFLOAT ADartMiniGame::Random(TFLOAT a_fMin, TFLOAT a_fMax)
{
  ARandom* pRandom = ARandom::GetSingleton();
  // Without the generator the answer is the middle of the range, so -1 to 1 gives 0.
  return pRandom ? pRandom->m_oRandom.GetFloatMinMax(a_fMin, a_fMax) : (a_fMin + a_fMax) * 0.5f;
}

AAnimatedUnit* ADartMiniGame::GetArm(TINT32 a_iPlayer) const
{
  AUnit* pUnit = m_apPlayers[a_iPlayer & 1];
  // The class is checked before the cast; a unit of another type counts as no arm, and OnThrow
  // then releases the dart itself.
  return pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit) : TNULL;
}

TBOOL ADartMiniGame::IsInHand(AUnit* a_pDart) const
{
  const AAnimatedUnit* pDart = a_pDart && a_pDart->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pDart) : TNULL;
  return pDart && pDart->GetAnimatableObject() && pDart->GetAnimatableObject()->GetAttachedParent() != TNULL;
}

// The arm takes the dart at its hand's goal; an arm without one leaves the
// dart before the camera.
void ADartMiniGame::TakeDartInHand()
{
  AAnimatedUnit* pArm = GetArm(m_oGame.m_iCurrentPlayer);
  AUnit* pDart = GetDartUnit(m_oGame.m_iCurrentPlayer & 1, m_oGame.Current().m_iThrown);
  AModelInstance* pModel = pArm ? pArm->GetModelInstance() : TNULL;
  // A negative bone id means the model lacks the goal.
  if (!pDart || !pModel || pModel->GetBoneID(TPString8(HAND_GOAL)) < 0) return;
  pArm->AttachUnit(pDart, TPString8(HAND_GOAL));
}

ADartThrowAnimController* ADartMiniGame::GetThrower(TINT32 a_iPlayer) const
{
  AAnimatedUnit* pUnit = GetArm(a_iPlayer);
  if (!pUnit) return TNULL;
  AAnimatableObject* pObject = pUnit->GetAnimatableObject();
  AAnimController* pController = pObject ? pObject->FindAnimController(&TGetClass(ADartThrowAnimController)) : TNULL;
  return static_cast<ADartThrowAnimController*>(pController);
}

void ADartMiniGame::OnDartPrepared()
{
  if (ADartThrowAnimController* pThrower = GetThrower(m_oGame.m_iCurrentPlayer)) pThrower->SetReturnToIdle(TTRUE);
  TakeDartInHand();
  // Hidden after it is attached, so the dart is already in the hand when OnDartShown makes it
  // visible.
  if (AUnit* pDart = GetDartUnit(m_oGame.m_iCurrentPlayer & 1, m_oGame.Current().m_iThrown)) ShowUnit(pDart, TFALSE);
  if (m_bHudCreated) m_oAimHud.SetTargetLockVisible(TFALSE);
  TintAimHud();
  OrientDartInHand();
  if (m_bPortraitsMade) m_aPortraits[m_oGame.m_iCurrentPlayer & 1].SetTotalTime(m_oGame.m_fTimeA + m_oGame.m_fTimeB);
  // Both axes share one clock. With times of 4 and 3 seconds it starts at 7, and once 2 are spent
  // OnAim shows 5.
  ShowCountdown(m_oGame.m_fTimeA + m_oGame.m_fTimeB);
}

void ADartMiniGame::OnDartShown()
{
  ADartThrow& rDart = m_oGame.CurrentDart();
  rDart.m_vPosition = GetCameraPosition();
  // One unit along +x puts the dart just in front of the camera, on the board's side.
  rDart.m_vPosition.x += 1.0f;
  if (AUnit* pDart = GetDartUnit(m_oGame.m_iCurrentPlayer & 1, m_oGame.Current().m_iThrown)) ShowUnit(pDart, TTRUE);
  if (ADartThrowAnimController* pThrower = GetThrower(m_oGame.m_iCurrentPlayer))
  {
    pThrower->Raise();
    pThrower->SetAimValues(0.0f, 0.0f);
  }
  if (!m_bHudCreated) return;
  // The barman aims without the lines.
  if (m_oGame.Current().m_iComputer)
  {
    m_oAimHud.SetHorizontalBarVisible(TFALSE);
    return;
  }
  ShowPrompt(TEXT_FIRST_AXIS);
  m_oAimHud.SetVerticalBarVisible(TFALSE);
  // The bars take the aim with its sign turned, as in OnAim, so -1 is v = 1, the top edge, and for
  // the other bar u = 1.
  m_oAimHud.SetHorizontalBar(-1.0f);
  m_oAimHud.SetVerticalBar(-1.0f);
  m_oAimHud.SetHorizontalBarVisible(TTRUE);
}

void ADartMiniGame::OnAim()
{
  if (ADartThrowAnimController* pThrower = GetThrower(m_oGame.m_iCurrentPlayer)) pThrower->SetAimValues(m_oGame.m_oHit.m_fU, m_oGame.m_oHit.m_fV);
  OrientDartInHand();
  ShowCountdown(m_oGame.m_fTimeA + m_oGame.m_fTimeB - m_oGame.m_oHit.m_fAimTime);
  // The arm, the dart and the countdown follow the computer's aim too; only the lines and the
  // marker are left out.
  if (m_oGame.Current().m_iComputer) return;
  TintAimHud();
  if (!m_bHudCreated) return;
  m_oAimHud.SetHorizontalBar(-m_oGame.m_oHit.m_fV);
  // Until the first axis is fixed only v is shown; the u bar and the marker join in for the second
  // axis.
  if (m_oGame.CurrentDart().m_iState != DART_SECOND_AXIS) return;
  m_oAimHud.SetVerticalBar(-m_oGame.m_oHit.m_fU);
  m_oAimHud.PlaceTargetLock(ADartBoard::AimPlanePoint(m_oGame.m_oHit.m_fU, m_oGame.m_oHit.m_fV));
}

void ADartMiniGame::OrientDartInHand()
{
  AUnit* pDart = GetDartUnit(m_oGame.m_iCurrentPlayer & 1, m_oGame.Current().m_iThrown);
  if (!pDart || !pDart->GetSteer()) return;
  const TVector4 vRay = ADartsRules::ComputeAimRay(m_oGame.m_oHit.m_fU, m_oGame.m_oHit.m_fV, GetCameraPosition());
  // Three quarters of straight ahead (+x) and one quarter of the aim ray, so the hand follows the
  // aim only slightly. A ray of (0.8, 0.6, 0) gives (0.95, 0.15, 0), about 9 degrees off the axis
  // instead of 37.
  TVector4 vFacing = vRay * 0.25f + TVector4(0.75f, 0.0f, 0.0f, 0.0f);
  vFacing.w = 0.0f;
  if (vFacing.MagnitudeSq() <= 0.0f) return;
  vFacing.Normalise();
  pDart->GetSteer()->SetDirection(vFacing);
}

void ADartMiniGame::OnFirstAxisFixed()
{
  ShowPrompt(TEXT_SECOND_AXIS);
  if (!m_bHudCreated) return;
  m_oAimHud.SetVerticalBarVisible(TTRUE);
  // The marker shows where the dart is aimed from now on.
  m_oAimHud.PlaceTargetLock(ADartBoard::AimPlanePoint(m_oGame.m_oHit.m_fU, m_oGame.m_oHit.m_fV));
  m_oAimHud.SetTargetLockAlpha(1.0f);
  m_oAimHud.SetTargetLockVisible(TTRUE);
  m_oAimHud.ResetAimColour();
}

void ADartMiniGame::OnSecondAxisFixed()
{
  ShowPrompt(-1);
  if (m_bHudCreated) m_oAimHud.ResetAimColour();
}

// The dart must already be in DART_RELEASE here, since ReleaseDart returns at once in any other
// state. With an arm, the release comes back later through OnUnitAction.
void ADartMiniGame::OnThrow()
{
  TintAimHud();
  // The arm's animation lets go of the dart; without an arm it goes at once.
  if (ADartThrowAnimController* pThrower = GetThrower(m_oGame.m_iCurrentPlayer))
    pThrower->Throw();
  else
    ReleaseDart();
}

void ADartMiniGame::OnArrival()
{
  if (m_bPortraitsMade) m_aPortraits[m_oGame.m_iCurrentPlayer & 1].SetClockVisible(TFALSE);
  if (!m_bHudCreated) return;
  m_oAimHud.SetHorizontalBarVisible(TFALSE);
  m_oAimHud.SetVerticalBarVisible(TFALSE);
  m_oAimHud.SetTargetLockVisible(TFALSE);
  const ADartHit& rHit = m_oGame.m_oHit;
  const TINT32 iColour = m_oGame.Current().m_iColour;
  const TFLOAT afTint[3][3] = {{1.0f, 1.0f, 1.0f}, {1.0f, 0.302f, 0.0275f}, {0.392f, 0.302f, 0.949f}};
  // Row 1 tints yellow plates and row 2 blue ones; any other colour takes the white row 0, which
  // also keeps the index in range.
  const TFLOAT* pTint = afTint[rHit.m_iColour == 1 || rHit.m_iColour == 2 ? rHit.m_iColour : 0];
  m_oAimHud.ShowScore(-rHit.m_fU, -rHit.m_fV, rHit.m_iPoints, ALocaleManager::FindStringOrEmpty(ADartBoard::HitMessage(rHit, iColour)), pTint[0],
                      pTint[1], pTint[2]);
}

void ADartMiniGame::OnSettle(TFLOAT a_fTimer)
{
  if (!m_bHudCreated) return;
  // The marker fades twice as fast as the score: at 0.25 they stand at 0.5 and 0.75, and the
  // marker is gone at 0.5, the score at 1. Max stops the alpha from going negative after that.
  m_oAimHud.SetTargetLockAlpha(TMath::Max(1.0f - 2.0f * a_fTimer, 0.0f));
  m_oAimHud.SetScoreAlpha(TMath::Max(1.0f - a_fTimer, 0.0f));
}

// The round passed in is not used; the set-up reads m_iRound, so the rules must have moved it on
// before this call if the new number is to show.
void ADartMiniGame::OnRoundStart(TINT32)
{
  AEffectService::Get().StartScreenFade(0x00000000u, 0xFF000000u, 1.0f);
  OnStartHudFinished();
}

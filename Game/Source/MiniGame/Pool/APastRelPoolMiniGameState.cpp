// Barn pool: the frame's update (contacts, groups, the rules at rest), the
// phases of a shot and the results.
#include "MiniGame/Pool/APastRelPoolMiniGameState.h"

#include "Cameras/APoolCamera.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerProfileManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/Steering/APoolBallSteer.h"
#include "Units/MiniGameUnits/AUnitPoolBall.h"
#include "Units/MiniGameUnits/AUnitPoolBfa.h"
#include "Units/MiniGameUnits/AUnitPoolCue.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Advances a pool game by one step per frame around the phase stored in m_oGame. UpdateGame first
// reads the balls, then lets APoolRules judge a shot that has come to rest, runs the current
// phase, and last refreshes the cue, HUD and aim. RunPhase passes phases it does not know to
// RunComputerPhase, which passes its own unknown ones to RunStrikePhase. Human and computer turns
// part in StartTurn and SetUpBallInHand and meet again at POOL_PHASE_STRIKE_SETUP. m_iMotion,
// rebuilt by ReadBalls, tells the later steps whether the balls rest (26) or move (25).
TDEFINE_CLASS(APastRelPoolMiniGameState, AMiniGameState, 0, 1)

// The frame

TBOOL APastRelPoolMiniGameState::HasResultChild() const
{
  return FindChildState(&TGetClass(AAnticGameOverState)) != TNULL;
}

void APastRelPoolMiniGameState::UpdateGame(TFLOAT a_fDeltaTime)
{
  UpdateBoatProps(a_fDeltaTime);
  m_fInputLock -= a_fDeltaTime;
  if (m_oGame.m_iPhase == POOL_PHASE_RESULTS_SHOWN)
  {
    // The frame stays finished while a game-over state is a child of this one; the first update
    // without it racks the balls again.
    if (!HasResultChild()) RackBalls();
    return;
  }
  UpdateAimGuide(a_fDeltaTime);
  if (m_oGame.m_iPhase == POOL_PHASE_START) m_oGame.m_iPhase = POOL_PHASE_BALL_IN_HAND_SETUP;
  ReadBalls();
  // Cleared in every update that gets this far, so the flags ResolveShot sees come from
  // CountPottedBalls alone and describe one shot.
  m_oGame.m_bRedPotted = m_oGame.m_bYellowPotted = m_oGame.m_bCuePotted = m_oGame.m_bBlackPotted = TFALSE;
  // RunStrikePhase sets the resolve phase late in an update, so judging happens in a following
  // one, after ReadBalls has looked at the balls again. RunPhase below then already works with the
  // phase the rules chose.
  if (m_oGame.m_iPhase == POOL_PHASE_RESOLVE && m_iMotion == 26)
  {
    CountPottedBalls();
    APoolRules::ResolveShot(m_oGame, *this);
  }
  RunPhase(a_fDeltaTime);
  // ShowResultScreen may just have finished the game, in which case the cue, HUD and aim are left
  // alone.
  if (m_oGame.m_iPhase == POOL_PHASE_RESULTS_SHOWN) return;
  if (m_pMarker && m_pMarker->GetSteer()) m_pMarker->GetSteer()->SetPosition(m_vAimPoint);
  // The cue's base is tied to the cue ball's present place, so it has to be set again whenever the
  // ball may have moved.
  if (m_pCue && m_apBalls[0])
  {
    TVector4 vCueBall;
    m_apBalls[0]->GetPosition(vCueBall);
    m_pCue->SetBasePosition(vCueBall);
    m_pCue->SetAimPoint(m_vAimPoint);
  }
  UpdateCueViews();
  m_oHud.Update(a_fDeltaTime);
  PlaceFollowers();
  UpdateAim(a_fDeltaTime);
}

// Contacts, motion and the groups, balls from 15 down to 0.
void APastRelPoolMiniGameState::ReadBalls()
{
  ASoundService& rSound = ASoundService::Get();
  // Starts as resting, and one rolling or sinking ball is enough to turn it to 25. A ball without
  // a steer is skipped and so counts as resting.
  m_iMotion = 26;
  for (TINT32 i = NUM_BALLS - 1; i >= 0; i--)
  {
    AUnitPoolBall* pBall = m_apBalls[i];
    APoolBallSteer* pSteer = pBall ? pBall->GetBallSteer() : TNULL;
    if (!pSteer) continue;
    // Keeps the first contact of the shot: once a kind is stored, later contacts no longer replace
    // it until the field is reset to POOL_KIND_NONE.
    if (i == 0 && m_iShotFirstHit == POOL_KIND_NONE) m_iShotFirstHit = pBall->TakeFirstContactKind();
    if (pSteer->HasHitBall()) m_aiCues[1] = rSound.PlayCueAtUnit(CUE_BALL_CONTACT, pBall);
    if (pSteer->HasHitCushion()) m_aiCues[2] = rSound.PlayCueAtUnit(CUE_CUSHION, pBall);
    if (pSteer->IsPocketed()) m_aiCues[3] = rSound.PlayCueAtUnit(CUE_CUSHION, pBall);
    // Comes after the contact tests, since clearing earlier would lose the hits before their
    // sounds were played.
    pSteer->ClearHits();
    const TINT32 iState = pSteer->GetState();
    if (iState == APoolBallSteer::STATE_ROLLING || iState == APoolBallSteer::STATE_SINKING) m_iMotion = 25;
    const TINT32 iKind = pBall->GetKind();
    // Groups are settled while other balls may still roll, not when the shot is resolved. As the
    // loop runs downwards, the higher-numbered ball is looked at first when two drop in the same
    // update.
    if (iState == APoolBallSteer::STATE_POCKETED && (iKind == POOL_KIND_RED || iKind == POOL_KIND_YELLOW) && m_oGame.m_iOpenGroup == POOL_KIND_NONE)
    {
      APoolRules::DecideGroups(m_oGame, iKind);
      m_oHud.ShowBalls(0, m_oGame.m_aTeams[0].m_iGroup);
      m_oHud.ShowBalls(1, m_oGame.m_aTeams[1].m_iGroup);
    }
  }
}

// The shot's flags once every ball rests; each group ball is counted once.
void APastRelPoolMiniGameState::CountPottedBalls()
{
  m_oGame.m_iFirstHitKind = m_iShotFirstHit;
  // The contact is handed over to the rules record and reset, so that it cannot count for the next
  // shot.
  m_iShotFirstHit = POOL_KIND_NONE;
  m_oGame.m_bCuePotted = m_apBalls[0] && m_apBalls[0]->GetSteerState() == APoolBallSteer::STATE_POCKETED;
  m_oGame.m_bBlackPotted = m_apBalls[8] && m_apBalls[8]->GetSteerState() == APoolBallSteer::STATE_POCKETED;
  for (TINT32 i = 0; i < NUM_BALLS; i++)
  {
    AUnitPoolBall* pBall = m_apBalls[i];
    // A missing ball gets POOL_KIND_NONE, which makes the test below skip it before the pointer is
    // used.
    const TINT32 iKind = pBall ? pBall->GetKind() : POOL_KIND_NONE;
    if ((iKind != POOL_KIND_RED && iKind != POOL_KIND_YELLOW) || m_abCounted[i] || pBall->GetSteerState() != APoolBallSteer::STATE_POCKETED) continue;
    // A potted ball stays in STATE_POCKETED during later shots; without this mark it would be
    // counted again after each of them.
    m_abCounted[i] = TTRUE;
    // Both teams are told the kind, whoever took the shot, and both displays are refreshed.
    m_oGame.m_aTeams[0].CountPottedBall(iKind);
    m_oGame.m_aTeams[1].CountPottedBall(iKind);
    ShowPottedCount(0);
    ShowPottedCount(1);
    (iKind == POOL_KIND_YELLOW ? m_oGame.m_bYellowPotted : m_oGame.m_bRedPotted) = TTRUE;
  }
}

// The phases

void APastRelPoolMiniGameState::RunPhase(TFLOAT a_fDeltaTime)
{
  switch (m_oGame.m_iPhase)
  {
    case POOL_PHASE_ANNOUNCE_WINNER: AnnounceWinner(); break;
    case POOL_PHASE_WINNER_PAUSE:
      m_oGame.m_fGameOverTimer += a_fDeltaTime;
      if (m_oGame.m_fGameOverTimer > APoolRules::WINNER_PAUSE)
      {
        m_oGame.m_fGameOverTimer = 0.0f;
        m_oGame.m_iPhase = POOL_PHASE_SHOW_RESULTS;
      }
      break;
    case POOL_PHASE_SHOW_RESULTS: ShowResultScreen(); break;
    case POOL_PHASE_RESOLVE: HideCueAndMarker(); m_oPowerBar.SetActive(TFALSE); break;
    case POOL_PHASE_TURN_START: StartTurn(); break;
    case POOL_PHASE_SHOW_CUE:
      if (m_pCue) m_pCue->SetVisible(TTRUE);
      m_oPowerBar.SetActive(TTRUE);
      // The bar takes a share of MAX_POWER, so a cue power of 7.5 shows as 0.5.
      m_oPowerBar.SetPower(m_pCue ? m_pCue->GetPower() / MAX_POWER : 0.0f, TTRUE);
      SelectView(m_iShotView);
      // No case in the three phase methods handles aiming, so the phase stays until other code,
      // such as a command, changes it.
      m_oGame.m_iPhase = POOL_PHASE_AIMING;
      break;
    // Only raises the power; leaving this phase is not decided here, unlike in the computer's
    // charging phase.
    case POOL_PHASE_CHARGING: ChargeCue(a_fDeltaTime); break;
    case POOL_PHASE_RELEASED: m_oGame.m_iPhase = POOL_PHASE_STRIKE_SETUP; break;
    case POOL_PHASE_BALL_IN_HAND_SETUP: SetUpBallInHand(); break;
    case POOL_PHASE_BALL_IN_HAND: MarkTeam(); break;
    case POOL_PHASE_MESSAGE_PAUSE:
    case POOL_PHASE_POT_PAUSE: APoolRules::UpdateMessagePause(m_oGame, a_fDeltaTime); break;
    // Phases not listed here belong to the computer or to the stroke, so a new phase must get a
    // case in one of the three methods or it does nothing.
    default: RunComputerPhase(a_fDeltaTime); break;
  }
}

void APastRelPoolMiniGameState::RunComputerPhase(TFLOAT a_fDeltaTime)
{
  switch (m_oGame.m_iPhase)
  {
    case POOL_PHASE_COMPUTER_PLANS:
      if (m_pCue) m_pCue->SetVisible(TFALSE);
      SelectView(m_iShotView);
      // The computer works on its own ball records, which must match the scene before it plans.
      SyncComputerBalls();
      m_oComputer.SetTargetKind(m_oGame.Current().TargetKind());
      m_vImpulse = m_oComputer.ComputeShot(TFALSE);
      m_vAimPoint = m_oComputer.GetAimPoint();
      // The impulse's length is where the computer's charging stops. The stroke itself uses
      // m_vImpulse as planned, not the power the meter happened to reach.
      m_fTargetPower = m_vImpulse.Magnitude();
      m_oGame.m_iPhase = POOL_PHASE_COMPUTER_14;
      break;
    case POOL_PHASE_COMPUTER_14: m_oGame.m_iPhase = POOL_PHASE_COMPUTER_SHOWS_CUE; break;
    case POOL_PHASE_COMPUTER_SHOWS_CUE:
      if (m_pCue) m_pCue->SetVisible(TTRUE);
      SelectView(m_iShotView);
      m_oGame.m_iPhase = POOL_PHASE_COMPUTER_WAITS;
      break;
    case POOL_PHASE_COMPUTER_WAITS:
      // Holds the computer's stroke until the camera has arrived at the view; without a camera it
      // goes on at once.
      if (m_pCamera && m_pCamera->IsMoving()) break;
      m_oPowerBar.SetActive(TTRUE);
      if (m_pCue)
      {
        m_pCue->SetVisible(TTRUE);
        m_pCue->SetPower(0.0f);
      }
      m_oGame.m_iPhase = POOL_PHASE_COMPUTER_CHARGING;
      break;
    case POOL_PHASE_COMPUTER_CHARGING:
      // Charging also ends when the power begins to fall, so a target the meter cannot reach does
      // not hold up the turn. Without a cue the phase is left at once.
      if (m_pCue && m_pCue->GetPower() < m_fTargetPower && !m_pCue->IsPowerFalling())
        ChargeCue(a_fDeltaTime);
      else
        m_oGame.m_iPhase = POOL_PHASE_COMPUTER_18;
      break;
    case POOL_PHASE_COMPUTER_18: m_oGame.m_iPhase = POOL_PHASE_STRIKE_SETUP; break;
    case POOL_PHASE_COMPUTER_BALL_IN_HAND:
      MarkTeam();
      SyncComputerBalls();
      m_oComputer.SetTargetKind(m_oGame.Current().TargetKind());
      // The cue ball is placed in the computer's records only; ApplyComputerBalls then moves the
      // real ball there, so the order sync, place, apply has to stay.
      m_oComputer.PlaceCueBall(m_vWhiteSpot, m_apBalls[0] ? m_apBalls[0]->GetRadius() : BALL_RADIUS, BAULK_RADIUS, m_vTableAxis);
      ApplyComputerBalls();
      m_oGame.m_iPhase = POOL_PHASE_TURN_START;
      break;
    default: RunStrikePhase(a_fDeltaTime); break;
  }
}

void APastRelPoolMiniGameState::RunStrikePhase(TFLOAT a_fDeltaTime)
{
  switch (m_oGame.m_iPhase)
  {
    case POOL_PHASE_STRIKE_SETUP:
      // Stored before ChooseStrikeView can change the camera, so the next aiming phase can return
      // to the view the shot was aimed from.
      m_iShotView = m_pCamera ? m_pCamera->GetCurrentSetup() : m_iShotView;
      // A human's shot is fixed here, before POOL_PHASE_STRIKING drains the cue's power. Reading
      // the power after that would weaken the shot. The computer's impulse was already set when it
      // planned.
      if (!m_oGame.IsComputerShooting() && m_pCue) m_vImpulse = m_pCue->GetAimDirection() * m_pCue->GetPower();
      ChooseStrikeView();
      m_oGame.m_iPhase = POOL_PHASE_STRIKING;
      if (m_pMarker) m_pMarker->SetVisible(TFALSE);
      break;
    case POOL_PHASE_STRIKING:
      // Without a cue unit the ball is struck at once.
      if (m_pCue)
      {
        // Repeats over several updates, drawing the power down until the rules see the cue touch
        // the ball.
        m_pCue->DrainPower(a_fDeltaTime * 300.0f, a_fDeltaTime);
        if (!APoolAimRules::IsCueContact(m_pCue->GetPower(), m_pCue->GetStrokeSpeed())) break;
      }
      m_oGame.m_iPhase = POOL_PHASE_AFTER_STRIKE;
      m_oGame.Current().m_iShots++;
      // Together with ClearHits below this drops contacts from before the stroke, so the first hit
      // belongs to this shot.
      m_iShotFirstHit = POOL_KIND_NONE;
      if (APoolBallSteer* pSteer = m_apBalls[0] ? m_apBalls[0]->GetBallSteer() : TNULL)
      {
        pSteer->ClearHits();
        pSteer->SetVelocity(m_vImpulse);
      }
      m_aiCues[0] = ASoundService::Get().PlayCueAtUnit(CUE_STRIKE, m_apBalls[0]);
      // Rumble grows with the shot: an impulse of 15 gives 0.8 and one of 7.5 gives 0.4.
      AEffectService::Get().RumbleMainPad(0.8f * m_vImpulse.Magnitude() / MAX_POWER, 1.0f);
      if (m_pCue) m_pCue->StartStroke();
      break;
    case POOL_PHASE_AFTER_STRIKE:
      m_oPowerBar.SetActive(TFALSE);
      m_oPowerBar.SetPower(0.0f, TTRUE);
      m_oHud.SetInfoText(u"");
      // Waits for the cue's own stroke to end. The cue is then hidden even while balls still roll,
      // but the shot goes on to the rules only when m_iMotion is 26.
      if (!m_pCue || m_pCue->GetCueState() == AUnitPoolCue::CUE_AIMING || m_pCue->GetCueState() == AUnitPoolCue::CUE_DONE)
      {
        if (m_iMotion == 26)
        {
          m_oGame.m_iPhase = POOL_PHASE_RESOLVE;
          m_oGame.m_bAimAhead = TFALSE;
          if (m_pCue) m_pCue->TakePower();
        }
        if (m_pCue) m_pCue->SetVisible(TFALSE);
      }
      break;
    default: break;
  }
}

void APastRelPoolMiniGameState::ChargeCue(TFLOAT a_fDeltaTime)
{
  // Shared by human and computer charging; without a cue the power bar is left as it is.
  if (!m_pCue) return;
  m_pCue->ChargePower(a_fDeltaTime * 10.0f);
  m_oPowerBar.SetPower(m_pCue->GetPower() / MAX_POWER, TFALSE);
}

void APastRelPoolMiniGameState::MarkTeam()
{
  m_oHud.SetActiveTeam(m_oGame.m_iCurrentTeam == 0);
}

void APastRelPoolMiniGameState::StartTurn()
{
  MarkTeam();
  // Skips selecting view 5 when the camera is already in it.
  if (!m_pCamera || m_pCamera->GetCurrentSetup() != 5) SelectView(5);
  m_fBounceFade = -0.1f;
  if (m_pMarker) m_pMarker->SetVisible(TFALSE);
  // The computer's turn leaves before the shoot message, which is meant for the human side.
  if (m_oGame.IsComputerShooting())
  {
    if (m_pCue) m_pCue->SetVisible(TFALSE);
    m_oGame.m_iPhase = POOL_PHASE_COMPUTER_PLANS;
    return;
  }
  m_oGame.m_iPhase = POOL_PHASE_SHOW_CUE;
  ShowMessage(TEXT_SHOOT, TFALSE);
}

void APastRelPoolMiniGameState::SetUpBallInHand()
{
  // Aims half a unit along the table axis from the start place; w is then set to 1 so the sum
  // stays a point.
  m_vAimPoint = m_vBallInHandStart + m_vTableAxis * 0.5f;
  m_vAimPoint.w = 1.0f;
  m_oGame.m_bAimAhead = TTRUE;
  m_oPowerBar.SetActive(TFALSE);
  HideCueAndMarker();
  const TBOOL bComputer = m_oGame.IsComputerShooting();
  m_oGame.m_iPhase = bComputer ? POOL_PHASE_COMPUTER_BALL_IN_HAND : POOL_PHASE_BALL_IN_HAND;
  if (!bComputer) ShowMessage(TEXT_START_0, TFALSE);
  // Placing the ball uses view 0, while the stored view 5 is the one selected once aiming begins.
  m_iShotView = 5;
  SelectView(0);
}

void APastRelPoolMiniGameState::AnnounceWinner()
{
  const TBOOL bWon = m_oGame.m_iWinner == 0;
  ASoundService::Get().PlayCueAtUnit(bWon ? CUE_WON : CUE_LOST, m_apBalls[8]);
  HideCueAndMarker();
  m_oPowerBar.SetActive(TFALSE);
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Team 0 is named after the main profile, with an empty name if there is no profile manager; a
  // win by the other side uses the opponent text.
  const TWCHAR* wszName = bWon ? (pProfiles ? pProfiles->GetMainProfile()->GetName().GetString() : u"") : ALocaleManager::FindStringOrEmpty(TEXT_OPPONENT);
  ALocale::FormatTags(m_awszMessage, 254, bWon ? TEXT_WINNER_0 : TEXT_WINNER_1, PPropertyValue(wszName));
  m_oHud.ShowTopText(m_awszMessage);
  m_oGame.m_iPhase = POOL_PHASE_WINNER_PAUSE;
}

void APastRelPoolMiniGameState::ShowResultScreen()
{
  m_oHud.GetTeam(0).SetVisible(TFALSE);
  m_oHud.GetTeam(1).SetVisible(TFALSE);
  // Set before the method returns so that UpdateGame stops right after RunPhase and later updates
  // only wait for the results to go.
  m_oGame.m_iPhase = POOL_PHASE_RESULTS_SHOWN;
  Finish();
}

void APastRelPoolMiniGameState::ShowMessage(TINT32 a_iText, TBOOL a_bOpponentName)
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  const TWCHAR* wszName = a_bOpponentName ? ALocaleManager::FindStringOrEmpty(TEXT_OPPONENT)
                                          : (pProfiles ? pProfiles->GetMainProfile()->GetName().GetString() : u"");
  ALocale::FormatTags(m_awszMessage, 254, a_iText, PPropertyValue(wszName));
  m_oHud.SetInfoText(m_awszMessage);
}

// What the rules ask of the scene

void APastRelPoolMiniGameState::ShowLine(TINT32 a_iLine, TINT32 a_iText)
{
  TWCHAR awszText[254];
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  const TWCHAR* wszName = pProfiles ? pProfiles->GetMainProfile()->GetName().GetString() : u"";
  ALocale::FormatTags(awszText, 254, a_iText, PPropertyValue(wszName));
  // A line number other than the top or second one goes to the turn line.
  if (a_iLine == LINE_TOP)
    m_oHud.ShowTopText(awszText);
  else if (a_iLine == LINE_SECOND)
    m_oHud.ShowMiddleText(awszText);
  else
    m_oHud.GetTurnLine().ShowText(awszText, 0);
}

void APastRelPoolMiniGameState::PlayCue(TINT32 a_iCue)
{
  // The rules' cues have no ball of their own, so they are played at ball 8.
  ASoundService::Get().PlayCueAtUnit(a_iCue, m_apBalls[8]);
}

void APastRelPoolMiniGameState::ShowPottedCount(TINT32 a_iTeam)
{
  // The mask keeps the index at 0 or 1, so 2 would address team 0 and 3 team 1.
  m_oHud.SetBallCount(a_iTeam & 1, m_oGame.m_aTeams[a_iTeam & 1].m_iPotted);
}

void APastRelPoolMiniGameState::ReturnCueBall()
{
  if (m_apBalls[0]) m_apBalls[0]->SetPosition(m_avStarts[0]);
}

void APastRelPoolMiniGameState::HideCueAndMarker()
{
  if (m_pCue) m_pCue->SetVisible(TFALSE);
  if (m_pMarker) m_pMarker->SetVisible(TFALSE);
}

// The computer's view of the balls

void APastRelPoolMiniGameState::SyncComputerBalls()
{
  for (TINT32 i = 0; i < NUM_BALLS; i++)
  {
    APoolAiBall& rBall = m_aComputerBalls[i];
    // A missing ball leaves its record with the values it had before.
    if (!m_apBalls[i]) continue;
    m_apBalls[i]->GetPosition(rBall.m_vPosition);
    rBall.m_vStartPosition = m_avStarts[i];
    rBall.m_iKind = m_apBalls[i]->GetKind();
    rBall.m_iSteerState = m_apBalls[i]->GetSteerState();
  }
}

void APastRelPoolMiniGameState::ApplyComputerBalls()
{
  // Only the cue ball is copied back; the computer's records of the other balls do not move the
  // scene.
  if (m_apBalls[0]) m_apBalls[0]->SetPosition(m_aComputerBalls[0].m_vPosition);
}

TBOOL APastRelPoolMiniGameState::CueBallOverlaps() const
{
  return m_apBalls[0] && !m_apBalls[0]->IsPlaceFree();
}

// Results

AMiniGameState::S1* APastRelPoolMiniGameState::GetResults()
{
  S1& rResults = GetResultTable();
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  rResults.m_iMiniGame = pMiniGames ? pMiniGames->GetCurrentMiniGameID() : -1;
  rResults.m_aPlayers[0].m_bPresent = rResults.m_aPlayers[1].m_bPresent = TTRUE;
  rResults.m_aPlayers[0].m_iScore = rResults.m_aPlayers[1].m_iScore = 0;
  // The results table uses -1 for no winner, whatever value NO_WINNER has.
  rResults.m_iWinner = m_oGame.m_iWinner == APoolGame::NO_WINNER ? -1 : m_oGame.m_iWinner;
  rResults.m_bWon = m_oGame.m_iWinner == 0;
  const APoolTeam& r0 = m_oGame.m_aTeams[0];
  const TINT32 iScore = APoolRules::ScoreValue(r0.m_iPotted, m_oGame.m_aTeams[1].m_iPotted);
  TINT32 iAccuracy = APoolRules::AccuracyValue(r0.m_iPotted, r0.m_iShots);
  const TINT32 iTable = APoolRules::HighScoreTable(m_iVariant);
  // For a win graded 5, the accuracy becomes the limit of grade 4, rounded up: a limit of 120.2
  // would give 121. As the score is added on top, a score of zero or more keeps the sum from
  // falling below that limit.
  if (rResults.m_bWon && AHighScoreManager::GetGrade(iTable, TFLOAT(iScore + iAccuracy)) == 5)
    iAccuracy = TINT32(TMath::Ceil(AHighScoreManager::GetGradeLimit(iTable, 4)));
  S1::Player& rRow = GetPlayerResult(0);
  // The row is kept between calls, so the count is reset before lines are added.
  rRow.m_iNumLines = 0;
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(rResults.m_bWon ? APoolRules::TEXT_WIN_SCORE : APoolRules::TEXT_LOSE_SCORE), iScore);
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(APoolRules::TEXT_ACCURACY), iAccuracy);
  FinishPlayerResult(rRow);
  // Read after FinishPlayerResult, and the same total is then entered as the high score.
  rRow.m_iScore = rRow.m_iTotal;
  AHighScoreManager::AddScore(iTable, TFLOAT(rRow.m_iTotal), rResults.m_bWon, -2, TFALSE);
  TUtil::Log(TUtil::LogType_Info, "[pool] high score %d entered in table %d\n", int(rRow.m_iTotal), int(iTable));
  return &rResults;
}

void APastRelPoolMiniGameState::GetPlayFacts(PlayFacts& a_rFacts)
{
  const APoolTeam& r0 = m_oGame.m_aTeams[0];
  const APoolTeam& r1 = m_oGame.m_aTeams[1];
  a_rFacts.AddScore(0, APoolRules::ScoreValue(r0.m_iPotted, r1.m_iPotted));
  // The potted counts are swapped, so each side's score is worked out from its own point of view.
  a_rFacts.AddScore(1, APoolRules::ScoreValue(r1.m_iPotted, r0.m_iPotted));
  a_rFacts.Add("balls_potted", r0.m_iPotted);
  a_rFacts.Add("shots", r0.m_iShots);
}

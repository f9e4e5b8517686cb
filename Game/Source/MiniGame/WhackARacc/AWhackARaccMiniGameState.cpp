// Whack-a-raccoon: its commands, its turn flow (levels, players, the taunt,
// the end) and its results.
#include "MiniGame/WhackARacc/AWhackARaccMiniGameState.h"

#include "Animation/AAnimatableObject.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Input/TInputDeviceMouse.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Services/AGameMode.h"
#include "Services/ASoundService.h"

using namespace Vorlen;

// Runs the turn flow of the game: it turns commands into cursor moves and swings, steps the rules
// while a level is played, and decides what follows when a level ends. The countdown, the
// interlude timer and a few flags share the control: UpdateGame plays the level, UpdateGameOver
// judges it, and PassLevel, NextLevel or EndGame lead on to another level or to the results.
// ShowResultScreen leaves a restart pending, which UpdateAlways carries out once the result child
// is gone. The level a player has reached is kept in the player's record, and
// m_oGame.m_iCurrentLevel is brought into line with it before a level starts.
TDEFINE_CLASS(AWhackARaccMiniGameState, AMiniGameState, 0, 1)

// Commands

TBOOL AWhackARaccMiniGameState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // While the results are up, commands skip both the cursor and the AMiniGameState handler.
  if (HasResultChild()) return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  AWhackARaccPlayer& rPlayer = GetCurrentPlayer();
  // IsGameOver answers no during the alarm second, so the cursor can still be moved then.
  const TBOOL bPlaying = GetStartHud().IsFinished() && m_fInterludeTimer <= 0.0f && !IsGameOver() && rPlayer.m_iLives > 0;
  TBOOL bHandled = TFALSE;
  if (bPlaying && a_pEvent)
  {
    if (a_eCommand == AInputCommand_Shoot)
    {
      // A swing starts on event type 0 and not while stunned. A refused shot stays unhandled and
      // goes on to the base class.
      bHandled = a_pEvent->GetEventType() == 0 && !m_oGame.m_bStunned;
      if (bHandled) AWhackARaccRules::StartSwing(m_oGame, *this);
    }
    else if (a_eCommand == AInputCommand_Move)
      bHandled = !a_pEvent->GetSource() || !a_pEvent->GetSource()->IsA(&TGetClass(TInputDeviceMouse));
    else
      bHandled = a_eCommand == AInputCommand_LeftWithUp || a_eCommand == AInputCommand_RightWithUp || a_eCommand == AInputCommand_ForwardWithUp ||
                 a_eCommand == AInputCommand_BackwardWithUp;
    // Called for a shot as well; MoveCursor's default case returns before it can clear the mouse
    // mode.
    MoveCursor(a_eCommand, a_pEvent);
  }
  const TBOOL bResult = bHandled || AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  // Derived again after each command from row and column, the pair the cursor rules work on: row
  // 2, column 1 gives hole 7. UpdateMouseAim does the reverse.
  rPlayer.m_iTargetHole = rPlayer.m_iRow * 3 + rPlayer.m_iColumn;
  return bResult;
}

// Passes stick and key input to the cursor rules and notes which device aims. a_pEvent must not be
// null; ProcessCommand checks it before calling.
void AWhackARaccMiniGameState::MoveCursor(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  AWhackARaccPlayer& rPlayer = GetCurrentPlayer();
  const TBOOL bRelease = a_pEvent->GetEventType() == 1;
  // A release sends the opposite step of its press: left sends -1 when pressed and 1 when let go.
  const TINT32 iSign = bRelease ? -1 : 1;
  switch (a_eCommand)
  {
    case AInputCommand_Move:
    {
      const TFLOAT x = a_pEvent->GetMagnitudeFloat(0);
      const TFLOAT y = a_pEvent->GetMagnitudeFloat(1);
      if (a_pEvent->GetSource() && a_pEvent->GetSource()->IsA(&TGetClass(TInputDeviceMouse)))
      {
        // The mouse picks no hole here. It just switches the mode, and UpdateMouseAim finds the
        // hole during the frame.
        if (x != 0.0f && y != 0.0f) m_bMouseMode = TTRUE;
        return;
      }
      // A stick at rest must not take the aim away from the mouse. Outside mouse mode the centred
      // value still goes through, so the rule learns that the stick was let go.
      if (TMath::Abs(x) <= 0.001f && TMath::Abs(y) <= 0.001f && m_bMouseMode) return;
      AWhackARaccRules::MoveCursorByStick(rPlayer, x, y, m_bHorizontalHeld, m_bVerticalHeld);
      m_bMouseMode = TFALSE;
      return;
    }
    // The held flags are kept on this state because the stick rule at AInputCommand_Move reads
    // them too.
    case AInputCommand_LeftWithUp: m_bHorizontalHeld = !bRelease; AWhackARaccRules::MoveCursorByKey(rPlayer, -iSign, 0); break;
    case AInputCommand_RightWithUp: m_bHorizontalHeld = !bRelease; AWhackARaccRules::MoveCursorByKey(rPlayer, iSign, 0); break;
    case AInputCommand_ForwardWithUp: m_bVerticalHeld = !bRelease; AWhackARaccRules::MoveCursorByKey(rPlayer, 0, iSign); break;
    case AInputCommand_BackwardWithUp: m_bVerticalHeld = !bRelease; AWhackARaccRules::MoveCursorByKey(rPlayer, 0, -iSign); break;
    default: return;
  }
  // Without this, UpdateMouseAim would overwrite the key's choice in the next frame of play.
  m_bMouseMode = TFALSE;
}

TBOOL AWhackARaccMiniGameState::HasResultChild() const
{
  return FindChildState(&TGetClass(AAnticGameOverState)) != TNULL;
}

// The turn flow

TBOOL AWhackARaccMiniGameState::IsTimeUpAlarm() const
{
  // With a limit of 60 this holds from 60 up to, but not including, 61. A limit of zero or less
  // gives no alarm.
  const TFLOAT fLimit = GetTimeLimit();
  return fLimit > 0.0f && GetElapsedTime() >= fLimit && GetElapsedTime() < fLimit + 1.0f;
}

// The order of the tests matters: the alarm second comes first and holds back even a lost last
// life. After it, a taunt or shown results count as over whatever the lives say.
TBOOL AWhackARaccMiniGameState::IsGameOver()
{
  if (IsTimeUpAlarm()) return TFALSE;
  if (m_bTauntRunning || m_bResultsShown) return TTRUE;
  // With no lives left, the game still waits until Ulric's cry has ended; a handle of -1 means
  // there is no cry to wait for.
  return GetCurrentPlayer().m_iLives <= 0 && !(m_oGame.m_iUlricCry != -1 && ASoundService::Get().IsCueUsed(m_oGame.m_iUlricCry));
}

// Puts up the start HUD and hides the play HUD. The pending flag makes UpdateGame announce the
// level and show the HUD again in the first frame after the countdown.
void AWhackARaccMiniGameState::StartCountdown()
{
  GetStartHud().Start(GetNumHumanPlayers(), m_oGame.m_iCurrentPlayer);
  HideHud();
  m_bAnnouncePending = TTRUE;
}

void AWhackARaccMiniGameState::UpdateAlways(TFLOAT a_fDeltaTime)
{
  m_oAnnouncement.Update(a_fDeltaTime);
  // ShowResultScreen sets the flag, and the result child holds the restart back until it is gone.
  // This has to stand before the IsGameOver test below, which m_bResultsShown would otherwise keep
  // true.
  if (m_bRestartPending && !HasResultChild())
  {
    m_bRestartPending = TFALSE;
    StartGame();
    m_bResultsShown = TFALSE;
    m_oGame.m_iCurrentLevel = GetCurrentPlayer().m_iLevelIndex;
    ResetScoreDials();
    // StartLevel starts the countdown itself when the interlude timer is negative; this call
    // covers the other case.
    StartCountdown();
  }
  if (IsGameOver() || HasResultChild()) return;
  if (m_pTargetRing) m_pTargetRing->SetVisible(GetStartHud().IsFinished(), TTRUE);
  if (m_fInterludeTimer > 0.0f) return;
  const TFLOAT fLimit = GetTimeLimit();
  // Time counts as zero during the countdown and the alarm, which keeps the hand in its rest
  // position.
  const TFLOAT fElapsed = !GetStartHud().IsFinished() || IsTimeUpAlarm() ? 0.0f : GetElapsedTime();
  // One full turn over the time limit, starting at a quarter turn: with a limit of 60 and 15
  // elapsed, the angle is pi / 2 + pi / 2 = pi.
  UpdateDialHand(fLimit > 0.0f ? 2.0f * (3.14159265f / fLimit) * fElapsed + 1.5707964f : 1.5707964f);
  if (!GetStartHud().IsFinished())
  {
    GetTimeLeftHud().SetTimeLeft(fLimit - GetElapsedTime());
    GetCurrentPlayer().m_fRingPhase += 4.0f * a_fDeltaTime;
  }
}

void AWhackARaccMiniGameState::UpdateGame(TFLOAT a_fDeltaTime)
{
  // Placed before the returns so that barnbucks keep moving through game over, pause, interlude
  // and countdown.
  AWhackARaccRules::UpdateBarnbucks(m_oGame, *this, a_fDeltaTime);
  // The time test freezes play during the alarm second, when IsGameOver still says no.
  if (IsGameOver() || GetElapsedTime() > GetTimeLimit()) return;
  AWhackARaccPlayer& rPlayer = GetCurrentPlayer();
  if (AGameMode::IsPaused())
  {
    // A pause puts the cursor back on the middle cell, which is hole 4 once the target is derived
    // again.
    rPlayer.m_iRow = rPlayer.m_iColumn = 1;
    return;
  }
  if (HasResultChild()) return;
  // The cooldowns also run down during the interlude and the countdown. They are not clamped here
  // and can go below zero.
  for (AWhackARaccHole& rHole : m_oGame.m_aHoles) rHole.m_fCooldown -= a_fDeltaTime;
  m_oGame.m_fGlobalCooldown -= a_fDeltaTime;
  if (m_fInterludeTimer > 0.0f)
  {
    UpdateDialHand(1.5707964f);
    m_fInterludeTimer -= a_fDeltaTime;
    if (m_pMessage) m_pMessage->Update(a_fDeltaTime);
    // The frame that takes the timer below zero goes on to start the countdown, and the check
    // after it then ends that frame.
    if (m_fInterludeTimer >= 0.0f) return;
    StartCountdown();
  }
  if (!GetStartHud().IsFinished())
  {
    // Holds the clock at zero so that the countdown uses up none of the level's time.
    SetElapsedTime(0.0f);
    return;
  }
  if (m_bAnnouncePending)
  {
    // Levels count from 0 inside the game and from 1 on screen.
    const TINT32 iLevel = m_oGame.m_iCurrentLevel + 1;
    ALocale::FormatTags(m_awszAnnouncement, 32, TEXT_LEVEL, PPropertyValue(int(iLevel)));
    m_oAnnouncement.ShowText(m_awszAnnouncement, 0);
    m_bAnnouncePending = TFALSE;
    ShowHud();
  }
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TTRUE);
  // Comes before UpdateRings, so the ring is drawn over the newly aimed hole in the same frame.
  if (m_bMouseMode) UpdateMouseAim();
  // Starts the music again whenever its cue has ended or was stopped between levels.
  if (m_iMusicCue == -1 || !ASoundService::Get().IsCueUsed(m_iMusicCue)) m_iMusicCue = ASoundService::Get().PlayCue(CUE_MUSIC);
  UpdateRings(a_fDeltaTime);
  AWhackARaccRules::UpdateCharacters(m_oGame, *this, a_fDeltaTime);
  AWhackARaccRules::UpdateRaccoons(m_oGame, *this, a_fDeltaTime);
  AWhackARaccRules::UpdateScoreDials(m_oGame, *this, a_fDeltaTime);
  // Must follow UpdateScoreDials to show the angles of this frame.
  UpdateScoreDialModels();
  AWhackARaccRules::UpdateMallet(m_oGame, *this);
  AWhackARaccRules::UpdateSpawns(m_oGame, *this, GetElapsedTime());
}

// Judges the finished level. Running out of lives leads straight to the results, a score below the
// target leads there by way of the taunt, and a passed level takes two calls: PassLevel first,
// NextLevel on a later one.
void AWhackARaccMiniGameState::UpdateGameOver(TFLOAT a_fDeltaTime)
{
  if (IsTimeUpAlarm())
  {
    UpdateDialHand(1.5707964f);
    return;
  }
  if (m_bTauntRunning)
  {
    AWhackARaccRules::UpdateRaccoons(m_oGame, *this, a_fDeltaTime);
    if (m_pMessage) m_pMessage->Update(a_fDeltaTime);
    // A missing popup or an empty text counts as gone, so the taunt then waits for raccoon 0
    // alone.
    const TBOOL bShown = m_pMessage && m_pMessage->GetPopupText() && m_pMessage->GetPopupText()[0];
    if (!bShown && m_oGame.m_aRaccoons[0].m_iState == AWhackARaccPopUp::STATE_IDLE) EndGame();
    return;
  }
  AWhackARaccPlayer& rPlayer = GetCurrentPlayer();
  rPlayer.m_bFailed = rPlayer.m_iLevelScore < m_oGame.GetLevel().m_iTargetScore || rPlayer.m_iLives == 0;
  // Stops a second judgement while the results are up, which would pass or end the same level
  // again.
  if (m_bResultsShown) return;
  if (rPlayer.m_bFailed)
  {
    if (rPlayer.m_iLives <= 0)
    {
      EndGame();
      return;
    }
    m_bTauntRunning = TTRUE;
    AWhackARaccRules::StartTaunt(m_oGame, *this);
    ShowMessage(ALocaleManager::FindStringOrEmpty(TEXT_TAUNT));
    return;
  }
  if (!IsLevelPassed())
    PassLevel();
  else
    NextLevel();
}

// Raises the player's level index but leaves m_oGame.m_iCurrentLevel as it is; NextLevel brings
// the two together.
void AWhackARaccMiniGameState::PassLevel()
{
  SetLevelPassed(TTRUE);
  AWhackARaccPlayer& rPlayer = GetCurrentPlayer();
  rPlayer.m_iLevelIndex++;
  GetTimeLeftHud().SetTimeLeft(0.0f);
  // Indices start at 0, so with 5 levels the index becomes 5 after the last one and the results
  // follow.
  if (rPlayer.m_iLevelIndex != m_oData.GetNumLevels()) return;
  ASoundService::Get().StopCue(m_iMusicCue);
  ShowResultScreen();
}

void AWhackARaccMiniGameState::ShowResultScreen()
{
  Finish();
  // Makes IsGameOver true and keeps UpdateGameOver from judging again until the restart clears it.
  m_bResultsShown = TTRUE;
  m_bRestartPending = TTRUE;
  HideHud();
}

// Leaves a passed level: ends the game if no human has a level left, otherwise hands the turn on
// and starts the next player's level.
void AWhackARaccMiniGameState::NextLevel()
{
  const TINT32 iHumans = GetNumHumanPlayers();
  TBOOL bAllDone = TTRUE;
  // A human is done after failing or after passing the last level.
  for (TINT32 i = 0; i < iHumans && i < AWhackARaccGame::MAX_PLAYERS; i++)
    bAllDone &= m_oGame.m_aPlayers[i].m_bFailed || m_oGame.m_aPlayers[i].m_iLevelIndex >= m_oData.GetNumLevels();
  SetElapsedTime(0.0f);
  if (bAllDone && !GetCurrentPlayer().m_bFailed)
  {
    ShowResultScreen();
    return;
  }
  // Must be cleared, or the next level's end would come straight here without PassLevel raising
  // the index.
  SetLevelPassed(TFALSE);
  ASoundService::Get().StopCue(m_iMusicCue);
  GetTimeLeftHud().GetTimer().Reset();
  // Clears the score of the player whose turn has ended, so it has to come before the current
  // player changes.
  GetCurrentPlayer().m_iLevelScore = 0;
  if (iHumans > 1)
  {
    if (m_pTargetRing) m_pTargetRing->SetVisible(TFALSE, TTRUE);
    if (m_pMallet) m_pMallet->SetVisible(TFALSE, TTRUE);
    APlayerManager* pPlayers = APlayerManager::GetSingleton();
    // Looks for a player who has not failed. The bound on the tries ends the search even if all
    // have.
    for (TINT32 iTry = 0; pPlayers && iTry < AWhackARaccGame::MAX_PLAYERS; iTry++)
    {
      m_oGame.m_iCurrentPlayer = pPlayers->GetNextPlayer();
      if (!GetCurrentPlayer().m_bFailed) break;
    }
    if (m_pMallet) m_pMallet->SetVisible(TTRUE, TTRUE);
    ReconnectImpact();
  }
  // This is the new current player. A positive timer delays the countdown until UpdateGame has run
  // it down; -1 lets StartLevel begin the countdown at once.
  if (GetCurrentPlayer().m_bClean)
  {
    m_fInterludeTimer = m_oGame.GetFloat(1);
    ShowMessage(ALocaleManager::FindStringOrEmpty(TEXT_CLEAN));
    GetTimeLeftHud().SetHidden(TTRUE);
  }
  else
    m_fInterludeTimer = -1.0f;
  // Set before StartLevel, which takes the time limit from the game's current level.
  m_oGame.m_iCurrentLevel = GetCurrentPlayer().m_iLevelIndex;
  StartLevel(TFALSE);
  m_bResultsShown = TFALSE;
  ResetScoreDials();
}

void AWhackARaccMiniGameState::EndGame()
{
  m_bTauntRunning = TFALSE;
  // GetResults reads this flag to tell a win from a loss, so it is cleared before the results go
  // up.
  SetLevelPassed(TFALSE);
  ASoundService::Get().StopCue(m_iMusicCue);
  ShowResultScreen();
  GetTimeLeftHud().SetHidden(TTRUE);
  GetPickUpHud().SetCount(0);
}

// Starts

void AWhackARaccMiniGameState::StartGame()
{
  m_oGame.m_iCurrentLevel = 0;
  SetElapsedTime(0.0f);
  // The iterator and m_iCurrentPlayer must name the same player, since GetResults goes by the
  // iterator and the rules by the index.
  if (APlayerManager* pPlayers = APlayerManager::GetSingleton()) pPlayers->ResetPlayerIterator();
  m_oGame.m_iCurrentPlayer = 0;
  m_oGame.m_iNumHumans = GetNumHumanPlayers();
  if (m_pMallet)
  {
    m_pMallet->SetVisible(TTRUE, TTRUE);
    m_pMallet->SetModelInstanceFlag1(TTRUE);
  }
  ReconnectImpact();
  AWhackARaccRules::ResetLevelState(m_oGame, TTRUE);
  StartLevel(TTRUE);
  GetTimeLeftHud().SetHidden(TTRUE);
  GetPickUpHud().SetCount(0);
  SetLevelPassed(TFALSE);
}

// Prepares the current player's level: hides the pop-ups, clears the spawn counts, then resets the
// rules and the clock. The caller sets m_iCurrentLevel and the interlude timer first. a_bFull also
// zeroes the score dials and is passed on to the rules' reset.
void AWhackARaccMiniGameState::StartLevel(TBOOL a_bFull)
{
  for (TINT32 k = 0; k < 3; k++)
  {
    const TINT32 iCount = k == AWhackARaccGame::KIND_RACCOON ? AWhackARaccGame::NUM_RACCOONS
                          : k == AWhackARaccGame::KIND_BARNBUCK ? AWhackARaccGame::NUM_BARNBUCKS
                                                                : AWhackARaccGame::NUM_CHARACTERS;
    for (TINT32 i = 0; i < iCount; i++) SetVisible(k, i, TFALSE);
  }
  if (a_bFull) ResetScoreDials();
  // The spawn counts live in the level data that all players share. Without clearing them, a
  // player reaching a level another has played would find its entries used up.
  for (TINT32 l = 0; l < m_oData.GetNumLevels(); l++)
  {
    AWhackARaccData::Level& rLevel = m_oData.GetLevel(l);
    for (TINT32 e = 0; e < rLevel.m_iNumEntries; e++) rLevel.m_pEntries[e].m_iSpawned = 0;
  }
  AWhackARaccRules::ResetLevelState(m_oGame, a_bFull);
  SetTimeLimit(m_oGame.GetLevel().m_fTimeLimit);
  if (m_fInterludeTimer < 0.0f) StartCountdown();
  GetTimeLeftHud().SetTotalTime(m_oData.GetLevel(GetCurrentPlayer().m_iLevelIndex).m_fTimeLimit);
  if (m_pLives) m_pLives->SetLives(GetCurrentPlayer().m_iLives);
  // Lets GetResults enter one high score for this start.
  SetResultsPending(TTRUE);
}

// Results

AMiniGameState::S1* AWhackARaccMiniGameState::GetResults()
{
  S1& rResults = GetResultTable();
  const TINT32 iHumans = GetNumHumanPlayers();
  // With several humans the first iHumans rows are present; otherwise row 0 alone is.
  for (TINT32 i = 0; i < MAX_PLAYERS; i++) rResults.m_aPlayers[i].m_bPresent = iHumans > 1 ? i < iHumans : i == 0;
  rResults.m_bWon = IsLevelPassed();
  rResults.m_iWinner = rResults.m_bWon ? 0 : -1;
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  const TINT32 iRow = pPlayers ? pPlayers->GetCurrentPlayerIterator() : 0;
  S1::Player& rRow = GetPlayerResult(iRow);
  const AWhackARaccPlayer& rPlayer = m_oGame.m_aPlayers[iRow >= 0 && iRow < AWhackARaccGame::MAX_PLAYERS ? iRow : 0];
  // Starts the lines afresh, so that asking for the results again does not add them twice.
  rRow.m_iNumLines = 0;
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_RACCOONS), rPlayer.m_iRaccoonPoints);
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_COYOTES), rPlayer.m_iCoyotePoints);
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_EGGS), rPlayer.m_iEggPoints);
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_ORMONDS), rPlayer.m_iOrmondPoints);
  FinishPlayerResult(rRow);
  rRow.m_iScore = rRow.m_iTotal;
  // The flag is cleared on the first call, which keeps repeated calls from entering the score
  // again.
  if (AreResultsPending())
  {
    SetResultsPending(TFALSE);
    AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
    // Within a mini-game manager's run, the score is entered at level index 0 alone; without a
    // manager it is entered too.
    if (!pMiniGames || pMiniGames->GetLevelIndex() == 0)
      AHighScoreManager::AddScore(HIGH_SCORE_TABLE, TFLOAT(GetPlayerResult(0).m_iTotal), rResults.m_bWon, -2, TFALSE);
  }
  return &rResults;
}

void AWhackARaccMiniGameState::GetPlayFacts(PlayFacts& a_rFacts)
{
  for (TINT32 i = 0; i < m_oGame.m_iNumHumans && i < AWhackARaccGame::MAX_PLAYERS; i++) a_rFacts.AddScore(i, m_oGame.m_aPlayers[i].m_iTotalScore);
  const AWhackARaccPlayer& rPlayer = m_oGame.GetCurrentPlayer();
  a_rFacts.Add("raccoon_points", rPlayer.m_iRaccoonPoints);
  a_rFacts.Add("coyote_points", rPlayer.m_iCoyotePoints);
  a_rFacts.Add("egg_points", rPlayer.m_iEggPoints);
  a_rFacts.Add("ormond_points", rPlayer.m_iOrmondPoints);
  a_rFacts.Add("level_score", rPlayer.m_iLevelScore);
  // The hole the ring stands over, and each character's while it is out.
  a_rFacts.Add("target_hole", rPlayer.m_iTargetHole);
  // The names follow the order of m_aCharacters, so the two must change together.
  const char* const aszHoles[AWhackARaccGame::NUM_CHARACTERS] = {"ulric_hole", "ormond_hole", "egg_hole", "coyote_hole"};
  for (TINT32 c = 0; c < AWhackARaccGame::NUM_CHARACTERS; c++)
  {
    const AWhackARaccPopUp& rCharacter = m_oGame.m_aCharacters[c];
    // An idle character keeps an old hole number in its record; -1 tells that it is not out.
    a_rFacts.Add(aszHoles[c], rCharacter.m_iState == AWhackARaccPopUp::STATE_IDLE ? -1 : rCharacter.m_iHole);
  }
  a_rFacts.Add("lives", m_oGame.GetCurrentPlayer().m_iLives);
  a_rFacts.Add("ulric_hits", m_oGame.GetCurrentPlayer().m_iUlricHits);
  a_rFacts.Add("stunned", m_oGame.m_bStunned ? 1 : 0);
  a_rFacts.Add("shaking", m_oGame.m_fShakeTime > 0.0f ? 1 : 0);
  a_rFacts.Add("clean", m_oGame.GetCurrentPlayer().m_bClean ? 1 : 0);
  a_rFacts.Add("level", m_oGame.m_iCurrentLevel + 1);
  a_rFacts.Add("interlude", m_fInterludeTimer > 0.0f ? 1 : 0);
  // The barnbucks the pick-up counter shows.
  a_rFacts.Add("barnbucks", GetPickUpHud().GetCount());
}

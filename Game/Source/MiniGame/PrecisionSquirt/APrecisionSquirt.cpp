// Precision squirt's flow: the music, rounds and the intermission between
// them, hits and scoring, the end of the game, its results and the restart
// behind the results screen.
#include "MiniGame/PrecisionSquirt/APrecisionSquirt.h"

#include "Animation/AAnimatableObject.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerProfileManager.h"
#include "Services/AStateStackService.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/APrecisionTargetItem.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "FX/AMilkParticleManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(APrecisionSquirt, AMiniGameState, 0, 1)

namespace {

constexpr TFLOAT kPrecisionMaxElapsed = 99999.99f;
constexpr TFLOAT kPrecisionFloaterLife = 1.0f;
constexpr TFLOAT kPrecisionFloaterRise = -2.6f;

APlayerSimProfile* PrecisionMainProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

}  // namespace

// Gives null for an index outside the targets that exist, so callers can pass any number.
APrecisionTargetItem* APrecisionSquirt::GetTarget(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_iNumTargets ? m_apTargets[a_iIndex] : TNULL;
}

// Follows m_iRound, so the answer changes as soon as the round number moves on, even before the
// new targets are placed.
TINT32 APrecisionSquirt::GetRoundTargets() const
{
  return m_oData.GetRound(m_oGame.m_iRound).m_iTargets;
}

TBOOL APrecisionSquirt::HasResultChild() const
{
  return FindChildState(&TGetClass(AAnticGameOverState)) != TNULL;
}

TINT32 APrecisionSquirt::GetRoundStatus() const
{
  return APrecisionSquirtRules::GetRoundStatus(GetElapsedTime(), GetTimeLimit(), m_oGame.m_iTargetsRemaining);
}

// The frame

TBOOL APrecisionSquirt::OnUpdate(TFLOAT a_fDeltaTime)
{
  // Selected music is started again whenever the stream is in a state other than 3. Channels 0 and
  // 1 then play at full volume and 2 and 3 are muted.
  if (AMultiplexStreamPlayer* pStream = m_bMusicSelected ? AMultiplexStreamPlayer::GetSingleton() : TNULL; pStream && pStream->GetState() != 3)
  {
    pStream->Play(1.0f);
    for (TINT32 i = 0; i < 4; i++) pStream->SetChannelVolume(i < 2 ? 1.0f : 0.0f, i, TTRUE);
  }
  if (m_oGame.m_ePhase != APrecisionSquirtGame::PHASE_INTERMISSION) return AMiniGameState::OnUpdate(a_fDeltaTime);
  // The clock stands still between rounds.
  TFLOAT fHeld = GetElapsedTime() - a_fDeltaTime;
  // The frame's time is taken off first, so that the base update brings the clock back to where it
  // was: 12.0 with a frame of 0.5 goes to 11.5 and returns to 12.0. The result is kept from going
  // below zero.
  SetElapsedTime(fHeld < 0.0f ? 0.0f : (fHeld > kPrecisionMaxElapsed ? kPrecisionMaxElapsed : fHeld));
  AMiniGameState::OnUpdate(a_fDeltaTime);
  return TTRUE;
}

void APrecisionSquirt::UpdateGame(TFLOAT a_fDeltaTime)
{
  UpdateTargets(a_fDeltaTime);
  UpdateCoins(a_fDeltaTime);
  if (m_bWindmills) m_oWindmills.OnUpdate(a_fDeltaTime);
  m_oFadingText.Update(a_fDeltaTime);
  // UpdateGameOver sets the restart flag when it hands over the results; once the results state is
  // no longer a child, a new game begins. OnStartHudFinished sets the phase to playing, so this
  // does not run again on the next frame.
  if (m_oGame.m_ePhase == APrecisionSquirtGame::PHASE_GAME_OVER && m_oGame.m_bRestartPending && !HasResultChild())
  {
    SetupRound(TTRUE);
    OnStartHudFinished();
  }
  if (m_oGame.m_ePhase == APrecisionSquirtGame::PHASE_INTERMISSION) UpdateIntermission(a_fDeltaTime);
  if (AProjectileLauncher* pLauncher = GetLauncher()) pLauncher->Update(a_fDeltaTime);
  if (AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton()) pMilk->Update(a_fDeltaTime);
  // Its clock runs at twice the frame's.
  m_oFadingText.Update(a_fDeltaTime);
  // The phase is read afresh here: a restart or the end of an intermission earlier in this call
  // already lets the playing part run in the same frame.
  if (m_oGame.m_ePhase != APrecisionSquirtGame::PHASE_PLAYING) return;
  m_oPowerUps.Update(a_fDeltaTime, TTRUE);
  if (AProjectileLauncher* pLauncher = GetLauncher(); pLauncher && pLauncher->GetAmmo())
    m_oAmmoBar.SetAmmo(TFLOAT(TINT32(pLauncher->GetAmmo()->GetAmount())), pLauncher->GetAmmo()->GetMaxAmount());
  m_oTargetCounter.SetValue(m_oGame.m_iTargetsRemaining, TFALSE);
  UpdateMiniMap(a_fDeltaTime);
}

void APrecisionSquirt::UpdateIntermission(TFLOAT a_fDeltaTime)
{
  // The celebration is started at most twice per intermission, and again only when neither its
  // start nor its loop is playing.
  if (m_pPlayer && m_iCelebrationCount < 2)
  {
    StopPlayerMovement();
    if (!IsPlayerPlaying("winner2_start") && !IsPlayerPlaying("winner2_loop"))
    {
      m_iCelebrationCount++;
      QueuePlayerAnimation("winner2_start", TFALSE);
    }
  }
  m_oGame.m_fPhaseTimer += a_fDeltaTime;
  if (m_oGame.m_fPhaseTimer <= APrecisionSquirtGame::INTERMISSION_TIME) return;
  m_iCelebrationCount = 0;
  // m_iRound already names the coming round here, so the message can be made before SetupRound.
  ALocale::FormatTags(m_awszMessage, MESSAGE_SIZE, TEXT_ROUND, PPropertyValue(m_oGame.m_iRound));
  ShowMessage();
  SetupRound(TFALSE);
  // SetupRound resets the clock just for round 1; later rounds need it done here, or they would
  // start with the time already used.
  SetElapsedTime(0.0f);
  OnStartHudFinished();
}

// Shows whatever m_awszMessage holds, so the caller formats the text first.
void APrecisionSquirt::ShowMessage()
{
  m_oFadingText.m_fHoldTime = MESSAGE_DELAY;
  m_oFadingText.ShowText(m_awszMessage, MESSAGE_COLOUR);
}

// Hits and scoring

void APrecisionSquirt::UpdateTargets(TFLOAT a_fDeltaTime)
{
  // The combo is brought up to date before the hits are scored, so a hit in this frame counts
  // against the combo as it stands now.
  APrecisionSquirtRules::UpdateCombo(m_oGame, a_fDeltaTime);
  // The round may ask for more targets than exist; the smaller number keeps the loop inside the
  // array.
  const TINT32 iCount = GetRoundTargets() < m_iNumTargets ? GetRoundTargets() : m_iNumTargets;
  for (TINT32 i = iCount - 1; i >= 0; i--)
  {
    APrecisionTargetItem* pTarget = m_apTargets[i];
    if (!pTarget || !pTarget->IsHit()) continue;
    m_oMiniMap.SetIconVisible(pTarget->GetMapIcon(), TFALSE);
    // The map icon goes for any target that reports a hit, but points are given only when
    // ConsumeHit agrees to hand the hit over.
    if (!pTarget->ConsumeHit()) continue;
    ScoreTarget(pTarget);
    TUtil::Log(TUtil::LogType_Info, "[precision] target %d hit by squirt %d: combo %d, score %d\n", int(i), int(pTarget->GetSquirtId()),
               int(m_oGame.m_iCombo), int(m_oGame.m_iScore));
  }
}

void APrecisionSquirt::ScoreTarget(APrecisionTargetItem* a_pTarget)
{
  const TINT32 iPoints = APrecisionSquirtRules::ScoreHit(m_oGame, a_pTarget->GetSquirtId());
  m_oMiniMap.SetIconVisible(a_pTarget->GetMapIcon(), TFALSE);
  m_oPortrait.SetScore(m_oGame.m_iScore);
  // Floater texts use their buffers in a ring: after the last slot, or from a negative one, comes
  // slot 0. Each of the latest NUM_FLOATER_TEXTS texts thus has a buffer to itself.
  m_iFloaterSlot = m_iFloaterSlot >= NUM_FLOATER_TEXTS - 1 || m_iFloaterSlot < 0 ? 0 : m_iFloaterSlot + 1;
  TWCHAR* pText = m_aawszFloaters[m_iFloaterSlot];
  APrecisionSquirtRules::FormatWithInteger(pText, 8, u"%d", iPoints);
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (ASteer* pSteer = a_pTarget->GetSteer()) pSteer->GetPosition(vPosition);
  m_oFloats.AddFloater(pText, FLOATER_COLOUR, vPosition, kPrecisionFloaterLife, kPrecisionFloaterRise, kPrecisionFloaterLife);
}

// Rounds

void APrecisionSquirt::SetupRound(TBOOL a_bFirst)
{
  // Read before the rules' SetupRound, which is given m_oGame to change, so this is the count of
  // the round before the number as it stood on entry.
  const TINT32 iPreviousTargets = m_oData.GetRound(m_oGame.m_iRound - 1).m_iTargets;
  APrecisionSquirtRules::SetupRound(m_oGame, a_bFirst, iPreviousTargets);
  if (m_oGame.m_iRound == 1)
  {
    SetElapsedTime(0.0f);
    AProjectileLauncher::ResetShotCounter();
  }
  // Fetched only now, since a first round may have changed the round number in the call above.
  const APrecisionSquirtData::Round oRound = m_oData.GetRound(m_oGame.m_iRound);
  SetTimeLimit(oRound.m_fTimeLimit);
  PlaceTargets(oRound.m_iTargets);
  m_oGame.m_iTargetsRemaining = oRound.m_iTargets;
  ResetPlayerForRound(a_bFirst);
  for (TINT32 i = 0; i < oRound.m_iTargets && i < m_iNumTargets; i++)
  {
    m_apTargets[i]->SetShooter(m_pPlayer);
    // Clears both the hit and the id of the squirt that made it, so that nothing from the last
    // round is scored in this one.
    m_apTargets[i]->SetHit(TFALSE, -1);
  }
  RearmCourse();
  if (m_oGame.m_iVariant == 3) RestoreCoins();
  m_oPowerUps.Reset();
  // UpdateIntermission and UpdateGameOver share this timer. UpdateGameOver takes a value of 0 as
  // its first frame, so time left over from an intermission would make it skip the results.
  m_oGame.m_fPhaseTimer = 0.0f;
  SetupRoundHud();
}

// Opens play for a round that SetupRound has prepared. Restarts and intermissions call it
// directly, so everything EndRound or UpdateGameOver switched off must be switched on again here:
// launcher, controls, clock and HUD layer.
void APrecisionSquirt::OnStartHudFinished()
{
  AMiniGameState::OnStartHudFinished();
  TUtil::Log(TUtil::LogType_Info, "[precision] round %d of %d: %d targets, %.1f s\n", int(m_oGame.m_iRound), int(m_oGame.m_iRoundCount),
             int(m_oGame.m_iTargetsRemaining), double(GetTimeLimit()));
  QueuePlayerAnimation("idle_lp", TTRUE);
  if (ASteer* pSteer = m_pPlayer ? m_pPlayer->GetSteer() : TNULL) pSteer->RequestState(1);
  // The display is emptied first, so the change that follows counts up from zero to the present
  // number of lives.
  m_oLives.SetLives(0);
  m_oLives.ChangeLives(m_oGame.m_iLives);
  m_oFloats.Show();
  GetTimeLeftHud().SetHidden(TFALSE);
  GetHudLayer().Show();
  GetTimeLeftHud().GetTimer().SetAttachment(T2GUIATTACHMENT(1), T2GUIATTACHMENT(1));
  m_oLives.SetVisible(APrecisionSquirtRules::GetVariantSetup(m_oGame.m_iVariant).bLivesHud);
  m_oArrows.SetEnabled(TTRUE);
  m_oGame.m_ePhase = APrecisionSquirtGame::PHASE_PLAYING;
  if (m_pPlayer) m_pPlayer->SetEnabled(TTRUE);
  FillAmmo();
  StartLauncher(TTRUE);
  SetPlayerControls(TTRUE);
  if (m_oGame.m_iVariant == 3) GetPickUpHud().SetHidden(TFALSE);
  ShowTargets(TTRUE);
  SetCoinsActive(TTRUE);
}

// The end of a round

TBOOL APrecisionSquirt::IsGameOver()
{
  const TINT32 ePhase = m_oGame.m_ePhase;
  if (ePhase == APrecisionSquirtGame::PHASE_GAME_OVER) return TTRUE;
  if (ePhase == APrecisionSquirtGame::PHASE_INTERMISSION) return TFALSE;
  // CheckGameOver can itself move the phase on. When it enters the intermission EndRound runs at
  // once, and just once, because later calls return above.
  const TBOOL bOver = APrecisionSquirtRules::CheckGameOver(m_oGame, GetElapsedTime(), GetTimeLimit());
  if (m_oGame.m_ePhase == APrecisionSquirtGame::PHASE_INTERMISSION) EndRound();
  return bOver;
}

void APrecisionSquirt::EndRound()
{
  if (m_pPlayer)
  {
    StartLauncher(TFALSE);
    SetPlayerControls(TFALSE);
    StopPlayerMovement();
    FillAmmo();
  }
  // The round number has already advanced, so the round just cleared is one less: with m_iRound at
  // 3 the message names round 2.
  ALocale::FormatTags(m_awszMessage, MESSAGE_SIZE, TEXT_ROUND_CLEARED, PPropertyValue(int(m_oGame.m_iRound - 1)));
  ShowMessage();
  m_oArrows.SetEnabled(TFALSE);
  GetTimeLeftHud().SetHidden(TTRUE);
  GetHudLayer().Hide();
}

// The game over

void APrecisionSquirt::UpdateGameOver(TFLOAT a_fDeltaTime)
{
  // Takes the frame's time back off the clock, as the results compare elapsed time with the limit.
  SetElapsedTime(GetElapsedTime() - a_fDeltaTime);
  if (m_oGame.m_fPhaseTimer <= 0.0f)
  {
    if (m_pPlayer)
    {
      StartLauncher(TFALSE);
      SetPlayerControls(TFALSE);
    }
    // Any value above zero marks the first-frame work as done, so the results are made once. The
    // wait for RESULTS_DELAY therefore starts from 0.1.
    m_oGame.m_fPhaseTimer = 0.1f;
    GetResults();
    GetTimeLeftHud().SetHidden(TTRUE);
    GetHudLayer().Hide();
  }
  UpdateGameOverAnimation();
  m_oGame.m_fPhaseTimer += a_fDeltaTime;
  if (m_oGame.m_fPhaseTimer < APrecisionSquirtGame::RESULTS_DELAY || m_oGame.m_bRestartPending) return;
  // Set before Finish, so the results are handed over a single time; UpdateGame also needs it to
  // restart the game later.
  m_oGame.m_bRestartPending = TTRUE;
  Finish(&GetResultTable());
}

void APrecisionSquirt::UpdateGameOverAnimation()
{
  const char* szStart = m_oGame.m_eOutcome == APrecisionSquirtGame::ROUND_CLEARED  ? "winner_start"
                        : m_oGame.m_eOutcome == APrecisionSquirtGame::ROUND_TIME_UP ? "loser_start"
                                                                                    : TNULL;
  // Outcomes other than a cleared round or time running out have no animation.
  if (!szStart) return;
  const char* szLoop = m_oGame.m_eOutcome == APrecisionSquirtGame::ROUND_CLEARED ? "winner_loop" : "loser_loop";
  if (!IsPlayerPlaying(szStart) && !IsPlayerPlaying(szLoop)) QueuePlayerAnimation(szStart, TTRUE);
}

// Results

AMiniGameState::S1* APrecisionSquirt::GetResults()
{
  S1& rResults = GetResultTable();
  const TINT32 iHits = APrecisionSquirtRules::GetHits(m_oGame, GetRoundTargets());
  S1::Player& rRow = GetPlayerResult(0);
  rRow.m_bPresent = TTRUE;
  // Winning takes both no targets left and time still on the clock; clearing the last one exactly
  // at the limit gives -1, no winner.
  rResults.m_iWinner = GetElapsedTime() < GetTimeLimit() && m_oGame.m_iTargetsRemaining <= 0 ? 0 : -1;
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  if (pMiniGames) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  rResults.m_bWon = rResults.m_iWinner != -1;
  // Starts the rows afresh, so building the results a second time does not add the same lines
  // twice.
  rRow.m_iNumLines = 0;
  // Has to come before WriteResultRows, which reads m_oGame, and before the pending flag is
  // cleared, because the bonus call is passed that flag.
  APrecisionSquirtRules::AddLastRoundBonus(m_oGame, IsHighScorePending(), GetElapsedTime(), GetTimeLimit());
  WriteResultRows(rRow, iHits);
  if (APlayerSimProfile* pProfile = PrecisionMainProfile()) pProfile->SetMiniGamePickups(m_oCoins.GetPickups());
  FinishPlayerResult(rRow);
  rRow.m_iScore = rRow.m_iTotal;
  // The flag is cleared as the score goes in, so a later call for the results does not enter it
  // again. The score is held between 0 and 999999, and a variant with a negative chart enters
  // none.
  if (IsHighScorePending())
  {
    if (AHighScoreManager* pScores = AHighScoreManager::GetSingleton()) pScores->SetChartEnabled(TFALSE);
    ClearHighScorePending();
    const TINT32 iChart = APrecisionSquirtRules::GetChart(m_oGame.m_iVariant);
    const TFLOAT fTotal = TFLOAT(rRow.m_iTotal);
    if (iChart >= 0) AHighScoreManager::AddScore(iChart, fTotal < 0.0f ? 0.0f : (fTotal > 999999.0f ? 999999.0f : fTotal), rResults.m_bWon, -2, TFALSE);
  }
  return &rResults;
}

void APrecisionSquirt::GetPlayFacts(PlayFacts& a_rFacts)
{
  a_rFacts.AddScore(0, m_oGame.m_iScore);
  a_rFacts.Add("targets_hit", APrecisionSquirtRules::GetHits(m_oGame, GetRoundTargets()));
  a_rFacts.Add("combo", m_oGame.m_iCombo);
  a_rFacts.Add("round", m_oGame.m_iRound);
  // The charity coins still on the course.
  a_rFacts.Add("coins", m_oCoins.GetRemaining());
}

void APrecisionSquirt::WriteResultRows(S1::Player& a_rRow, TINT32 a_iHits)
{
  // There is room for three rows, so GetResultRows must not return more than that.
  APrecisionSquirtRow aRows[3];
  const TINT32 iRows = APrecisionSquirtRules::GetResultRows(m_oGame, a_iHits, aRows);
  for (TINT32 i = 0; i < iRows; i++) a_rRow.AddLine(ALocaleManager::FindStringOrEmpty(aRows[i].iText), aRows[i].iValue);
}

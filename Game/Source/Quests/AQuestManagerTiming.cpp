// The quest manager's time windows, late reminders, time-left clock,
// banner, result music and its reactions to the game clock and to quest
// sequences.
#include "GUI/AGUI2TextBox.h"
#include "Helpers/AWeatherManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameMode.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "T2Locale/T2Locale.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionManagerEvent.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Vorlen/TUtil.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

namespace {

const TINT32 TEXT_START = 3362;
const TINT32 TEXT_COMPLETE = 3369;
const TINT32 TEXT_FAILED_GAME = 3364;
const TINT32 TEXT_FAILED = 3366;
const TINT32 TEXT_FAILED_DAY = 3367;
const TINT32 TEXT_FAILED_NIGHT = 3368;
const TINT32 CUE_COMPLETE = 2;
const TINT32 CUE_FAILED = 3;
const TINT32 CUE_RAIN = 188;
const char* const QUEST_MUSIC_BANK = "music";
const TFLOAT BANNER_FADE = 0.75f;
// Equals the fade in, hold and fade out that UpdateBanner asks for, 3 * 0.75 s. Change it together
// with BANNER_FADE: a shorter length cuts the fade out, a longer one holds the next state back
// behind an invisible banner.
const TFLOAT BANNER_LENGTH = 2.25f;

}  // namespace

// Gives the alpha as a ramp up, a plateau and a ramp down. With 0.75 for all three parts, 0.375 s
// gives 0.5, 1.0 s gives 1, and 1.875 s gives 1 - 0.375 / 0.75 = 0.5. The range test comes first,
// so a part of zero length never reaches its division.
TFLOAT AQuestManager::GetBannerFade(TFLOAT a_fTime, TFLOAT a_fIn, TFLOAT a_fHold, TFLOAT a_fOut)
{
  if (a_fTime <= 0.0f || a_fTime >= a_fIn + a_fHold + a_fOut) return 0.0f;
  if (a_fTime < a_fIn) return a_fTime / a_fIn;
  if (a_fTime <= a_fIn + a_fHold) return 1.0f;
  return 1.0f - (a_fTime - (a_fIn + a_fHold)) / a_fOut;
}

void AQuestManager::SetBannerFade(TFLOAT a_fTime, TFLOAT a_fIn, TFLOAT a_fHold, TFLOAT a_fOut)
{
  if (m_pBanner) m_pBanner->SetAlpha(GetBannerFade(a_fTime, a_fIn, a_fHold, a_fOut));
}

void AQuestManager::SetBannerText(TINT32 a_iTextId)
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  // Without a locale, or with an id past the end of its table, the banner gets a null text.
  const TWCHAR* wszText = pLocale && a_iTextId < pLocale->GetNumStrings() ? pLocale->GetString(a_iTextId) : TNULL;
  if (m_pBanner) m_pBanner->SetTextAndFitWidth(wszText);
}

// States 4 and 8 leave the start flag alone because UpdateBanner reads it to decide whether the
// result deserves a banner. The banner time isn't reset here; the states that set a text do that.
void AQuestManager::SetBannerState(TINT32 a_iState)
{
  m_iBannerState = a_iState;
  if (a_iState == 0 || a_iState == BANNER_NONE) m_bStartBannerShown = TFALSE;
}

// Steps the banner's state machine. A start runs 0, 1, none; a completion runs 4, 5, none; a
// failure runs 8, then either 11 directly or 9 and 11, then none. States 0, 4 and 8 last one
// update: they pick the text and restart the time, and the state after them does the fading.
void AQuestManager::UpdateBanner(TFLOAT a_fDeltaTime)
{
  if (!m_pBanner) return;
  if (m_iBannerState == BANNER_NONE || m_bTimerPaused || AGameMode::IsOnStack(AGameMode::MODE_BARN_REWARD) || AGameMode::IsInMiniGame())
  {
    m_pBanner->SetAlpha(0.0f);
    // Re-armed on each blocked update, so the banner stays hidden for another half second after
    // the block ends. The state and its time are kept, and an interrupted fade goes on where it
    // stopped.
    ms_fBannerDelay = 0.5f;
    return;
  }
  if (ms_fBannerDelay > 0.0f)
  {
    m_pBanner->SetAlpha(0.0f);
    ms_fBannerDelay -= a_fDeltaTime;
    return;
  }
  // An invisible box holds the state machine still, so no banner runs out unseen.
  if (!m_pBanner->IsVisible()) return;
  m_fBannerTime += a_fDeltaTime;
  const TBOOL bFadeDone = m_fBannerTime >= BANNER_LENGTH;
  switch (m_iBannerState)
  {
    case 0:
      SetBannerText(TEXT_START);
      m_pBanner->SetAlpha(0.0f);
      m_fBannerTime = 0.0f;
      m_iBannerState = 1;
      break;
    case 1:
      SetBannerFade(m_fBannerTime, BANNER_FADE, BANNER_FADE, BANNER_FADE);
      if (bFadeDone)
      {
        m_fBannerTime = 0.0f;
        m_bStartBannerShown = TTRUE;
        // Set directly and not through SetBannerState, which would clear the start flag just
        // raised. States 4 and 8 need that flag later.
        m_iBannerState = BANNER_NONE;
      }
      break;
    case 4:
      m_pBanner->SetAlpha(0.0f);
      // A quest that ends before its start banner has played to the end gets no completion banner.
      if (m_bStartBannerShown)
      {
        SetBannerText(TEXT_COMPLETE);
        m_fBannerTime = 0.0f;
        m_iBannerState = 5;
      }
      else
        m_iBannerState = BANNER_NONE;
      m_bStartBannerShown = TFALSE;
      break;
    case 5:
    case 11:
      SetBannerFade(m_fBannerTime, BANNER_FADE, BANNER_FADE, BANNER_FADE);
      if (bFadeDone)
      {
        m_fBannerTime = 0.0f;
        m_iBannerState = BANNER_NONE;
      }
      break;
    case 8:
      m_pBanner->SetAlpha(0.0f);
      // A game event outranks the start flag: its text is shown even if the start banner never
      // finished, and it skips state 9.
      if (m_bFailedQuestHadGameEvent)
      {
        SetBannerText(TEXT_FAILED_GAME);
        m_fBannerTime = 0.0f;
        m_iBannerState = 11;
      }
      else if (m_bStartBannerShown)
      {
        SetBannerText(TEXT_FAILED);
        m_fBannerTime = 0.0f;
        m_iBannerState = 9;
      }
      else
        m_iBannerState = BANNER_NONE;
      // Both flags count for one failure only, so they are cleared whichever branch was taken.
      m_bFailedQuestHadGameEvent = TFALSE;
      m_bStartBannerShown = TFALSE;
      break;
    case 9:
    case 10:
      SetBannerFade(m_fBannerTime, BANNER_FADE, BANNER_FADE, BANNER_FADE);
      if (bFadeDone)
      {
        m_fBannerTime = 0.0f;
        // The text depends on the state being left, so it must be chosen before the state becomes
        // 11. The second text then fades for its own 2.25 s, which makes 4.5 s of fading for a
        // failure that goes through state 9.
        SetBannerText(m_iBannerState == 9 ? TEXT_FAILED_GAME : (m_bDayQuestFailed ? TEXT_FAILED_DAY : TEXT_FAILED_NIGHT));
        m_iBannerState = 11;
      }
      break;
    default:
      break;
  }
}

// Starts the result music, or only asks for it. In the barn mini game the cue plays at once;
// elsewhere the music is switched off and a pending flag waits for UpdateResultMusicStart. A cue
// id of -1 means that none is held, so a call while a result cue is held does nothing.
void AQuestManager::PlayResultMusic(TBOOL a_bComplete)
{
  if (m_iQuestMusicCue != -1) return;
  ASoundService& rSound = ASoundService::Get();
  if (AGameMode::IsBarnExploreMiniGame())
  {
    rSound.SetMusicStreamsPaused(TTRUE);
    m_iQuestMusicCue = rSound.PlayCue(a_bComplete ? CUE_COMPLETE : CUE_FAILED);
  }
  else
  {
    rSound.SetMusicEnabled(TFALSE, TFALSE);
    if (a_bComplete)
      m_bCompleteMusicPending = TTRUE;
    else
      m_bFailedMusicPending = TTRUE;
  }
  if (IsRootTaskPaused()) return;
  AWeatherManager* pWeather = AWeatherManager::GetSingleton();
  // One rain cue at a time.
  if (m_iRainCue == -1 && pWeather && pWeather->IsRaining()) m_iRainCue = rSound.PlayCue(CUE_RAIN);
}

// Brings the normal music back once the result cue is no longer in use. The two branches mirror
// those of PlayResultMusic: paused streams are resumed, disabled music is enabled again.
void AQuestManager::UpdateResultMusicEnd()
{
  ASoundService* pSound = &ASoundService::Get();
  if (m_iQuestMusicCue == -1 || pSound->IsCueUsed(m_iQuestMusicCue)) return;
  // The cue id is kept during a sequence, so the music is restored by the first call after it.
  if (AGameMode::IsCurrent(AGameMode::MODE_SEQUENCE)) return;
  // The timer is paused between the start and end events of a sequence, so this flag comes on only
  // if the music ends inside one.
  m_bMissionMusicPlaying = m_bTimerPaused;
  if (AGameMode::IsBarnExploreMiniGame())
  {
    pSound->SetMusicStreamsPaused(TFALSE);
  }
  else
  {
    pSound->UnloadWaveBankSamples(QUEST_MUSIC_BANK);
    pSound->SetMusicEnabled(TTRUE, TTRUE);
  }
  if (m_iRainCue != -1) pSound->FadeOutCue(m_iRainCue, 2.0f, TTRUE, 3.0f);
  m_iRainCue = -1;
  // Frees the slot; until then PlayResultMusic ignores new results.
  m_iQuestMusicCue = -1;
}

// Plays the music PlayResultMusic asked for, as soon as the stream state and the screens allow it.
// Each early return leaves the pending flags set, so the next call tries again.
void AQuestManager::UpdateResultMusicStart()
{
  if (IsRootTaskPaused() || (!m_bCompleteMusicPending && !m_bFailedMusicPending)) return;
  ASoundService& rSound = ASoundService::Get();
  if (rSound.GetMusicStreamState() != 7) return;
  AScreenRequest oMusic(AScreenRequest::KIND_RESULT_MUSIC_BLOCKED);
  AStateStackService::Get().Request(oMusic);
  if (oMusic.bResult) return;
  rSound.LoadWaveBankSamples(QUEST_MUSIC_BANK, 0, -1);
  rSound.LoadSoundBankSamples(QUEST_MUSIC_BANK);
  // If both results are pending, completion wins, and both flags are cleared below.
  m_iQuestMusicCue = rSound.PlayCue(m_bCompleteMusicPending ? CUE_COMPLETE : CUE_FAILED);
  m_bCompleteMusicPending = TFALSE;
  m_bFailedMusicPending = TFALSE;
}

TBOOL AQuestManager::IsRootTaskPaused()
{
  return AGameMode::IsPaused();
}

// Works out the time allowed for the assigned quest and handles each quest of the current tier
// whose deadline has passed: its population is cleared and, unless it is a night quest, its giver
// gets a late text.
void AQuestManager::UpdateLateQuests(TFLOAT a_fDeltaTime, const TINT32* a_piRunning, TINT32 a_iNumRunning)
{
  ms_fLateTimer += a_fDeltaTime;
  // Recomputed on each call. A value of -1 means no limit, and UpdateTimeLeft then hides the
  // clock.
  m_fTimeAllowed = -1.0f;
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (!pTime || !AGameMode::IsMainGameLoaded() || AGameMode::IsBarnExploreMiniGame() || AGameMode::IsReturningToFrontEnd()) return;
  QuestTier* pRecord = GetCurrentQuestTier();
  APlayerSimProfile* pProfile = APlayerProfileManager::GetSingleton() ? APlayerProfileManager::GetSingleton()->GetMainProfile() : TNULL;
  const TFLOAT fDayTime = pTime->GetDayTime();
  const TBOOL bNight = pTime->IsItNight();
  for (TINT32 s = 0; pRecord && s < pRecord->m_uiCount && s < MAX_NUM_TIER_QUESTS; s++)
  {
    const TINT32 iIndex = pRecord->m_auiQuests[s];
    AQuest* pQuest = GetQuest(iIndex);
    if (!pQuest) continue;
    // The placeholder ends the tier's list; quests after it aren't looked at.
    if (pQuest->GetName() == TPString8("DUMMY QUEST")) break;
    AQuestInstance* pAssigned = m_aAssigned.Size() > 0 ? m_aAssigned[0] : TNULL;
    const TBOOL bAssigned = pAssigned && pAssigned->GetQuest() == pQuest;
    // An unassigned quest must still leave time to be played, so its deadline is moved forward by
    // its own length, at least 5. A quest of length 3 closes 5 before the phase starts, one of
    // length 60 closes 60 before. The assigned quest may use the window up to its end.
    const TFLOAT fAllowance = bAssigned ? 0.0f : (pQuest->GetTime() > 5.0f ? pQuest->GetTime() : 5.0f);
    const TBOOL bDay = (pQuest->GetFlags() & AQuest::FLAG_DAY) != 0;
    const TBOOL bNightQuest = (pQuest->GetFlags() & AQuest::FLAG_NIGHT) != 0;
    TFLOAT fDeadline = 0.0f;
    if (bDay)
      fDeadline = AGameTimeManager::GetDayPhaseStartTime(4) - fAllowance;
    else if (bNightQuest)
      fDeadline = AGameTimeManager::GetDayPhaseStartTime(0) - fAllowance;
    if (fDeadline >= DAY_LENGTH) fDeadline = 0.0f;
    if (bAssigned)
    {
      // The day time at which the quest started. Before 300 a day is added, so that a night quest
      // begun before midnight keeps its start on the same scale. If a day were 1440 and the
      // deadline 300, time 60 with 100 elapsed gives a start of 1400 and 1440 - 1400 + 300 = 340
      // allowed. This is the whole span from the start, not what remains.
      TFLOAT fStart = fDayTime - pAssigned->GetElapsedTime();
      if (fDayTime < 300.0f) fStart += DAY_LENGTH;
      m_fTimeAllowed = bDay ? fDeadline - fStart : DAY_LENGTH - fStart + fDeadline;
    }
    // Outside a sleep change, quests are judged only in their own half of the day, and those
    // marked for both halves have no late moment. The time allowed is already set above, so these
    // skips don't affect it.
    if (!ms_bSleepFlag)
    {
      if (bDay && bNightQuest) continue;
      if (bDay && bNight) continue;
      if (bNightQuest && fDayTime > AGameTimeManager::GetDayPhaseStartTime(1)) continue;
    }
    TBOOL bRan = TFALSE;
    for (TINT32 r = 0; r < a_iNumRunning; r++)
      if (a_piRunning[r] == iIndex) bRan = TTRUE;
    if (bRan || (pRecord->m_uiCompleted & (1u << s)) || fDayTime <= fDeadline || (m_uiOfferedQuests & (1u << s))) continue;

    // Marked before the work, so a quest is handled once until OnDateChange clears the mask. The
    // mask is cut to eight bits, one for each place in the tier.
    m_uiOfferedQuests |= TUINT8(1u << s);
    TUINT8 uiKind = bNight ? 2 : 1;
    // After sleeping, the clock may already be in the other half, so the quest's own flag decides:
    // a day quest found late at night clears kind 1, not 2.
    if (ms_bSleepFlag) uiKind = bNight ? (bDay ? 1 : 2) : (bNightQuest ? 2 : 1);
    if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton())
      pPopulation->ClearQuestTier(GetCurAbsQuestTier(), pQuest->GetName().GetCString(), uiKind);
    if (bNightQuest || !pProfile) continue;
    TBOOL bHasLate = TFALSE;
    // Used items are numbered from 1. A giver who already has one of the late texts doesn't get
    // another.
    for (TINT32 n = 1; n <= pProfile->GetNumUsedItems() && !bHasLate; n++)
    {
      const APlayerSimProfile::Item* pItem = pProfile->GetUsedItem(n);
      bHasLate = pItem->m_strCharacter == pQuest->GetGiver() && pItem->m_iTextId >= FIRST_LATE_TEXT && pItem->m_iTextId < FIRST_LATE_TEXT + NUM_LATE_TEXTS;
    }
    if (bHasLate) continue;
    pProfile->ReleaseItem(pQuest->GetGiver());
    // Moves on before use and wraps, so successive late givers get different texts; with three
    // texts, index 2 is followed by 0.
    ms_iLateTextIndex = ms_iLateTextIndex + 1 >= NUM_LATE_TEXTS ? 0 : ms_iLateTextIndex + 1;
    const TBOOL bNotify = !ms_bSleepFlag && ms_fLateTimer > 10.0f && m_aAssigned.Size() == 0;
    const TINT32 iTextId = FIRST_LATE_TEXT + ms_iLateTextIndex;
    T2Locale* pLocale = T2Locale::GetSingleton();
    pProfile->AddUsedItem(pLocale && iTextId < pLocale->GetNumStrings() ? pLocale->GetString(iTextId) : TNULL, pQuest->GetGiver(), iTextId, bNotify);
    // Only a notified text restarts the timer. As it must pass 10 again, one call notifies at most
    // once even if several quests are late.
    if (bNotify) ms_fLateTimer = 0.0f;
  }
  // The sleep rules hold for a single pass.
  ms_bSleepFlag = TFALSE;
}

// Gives the HUD clock back and forgets the span, so the next timed quest takes a new total.
// Calling it with no clock shown is harmless, as the end request is sent only for a held HUD.
void AQuestManager::HideTimeLeft()
{
  if (m_pTimeLeftHud)
  {
    AScreenRequest oEnd(AScreenRequest::KIND_TIME_LEFT_END);
    oEnd.pHud = m_pTimeLeftHud;
    AStateStackService::Get().Request(oEnd);
    m_pTimeLeftHud = TNULL;
  }
  m_bTimeLeftShown = TFALSE;
  m_fTimeLeftTotal = 0.0f;
  m_fTimeLeft = 0.0f;
}

// Turns the span from UpdateLateQuests into the time left and passes it to the HUD. While the
// timer is paused or the sleep screen is up, the clock stays as it was.
void AQuestManager::UpdateTimeLeft()
{
  // The clock itself is the sim HUD's; the manager keeps what it shows.
  if (m_bTimerPaused || AGameMode::IsOnStack(AGameMode::MODE_SLEEP_CYCLE)) return;
  if (m_aAssigned.Size() == 0 || m_fTimeAllowed <= 0.0f)
  {
    HideTimeLeft();
    return;
  }
  if (!m_bTimeLeftShown)
  {
    m_bTimeLeftShown = TTRUE;
    // Taken once when the clock first appears, so the total stays fixed while the time left runs
    // down.
    m_fTimeLeftTotal = m_fTimeAllowed;
  }
  m_fTimeLeft = m_fTimeAllowed - m_aAssigned[0]->GetElapsedTime();
  ShowTimeLeftOnHud();
}

// The free-roam HUD's clock gives way to the time left while a quest runs
// against it; once the time is up the clock is back.
void AQuestManager::ShowTimeLeftOnHud()
{
  AStateStackService& rStates = AStateStackService::Get();
  if (!m_pTimeLeftHud)
  {
    AScreenRequest oStart(AScreenRequest::KIND_TIME_LEFT_START);
    oStart.fValue = m_fTimeAllowed;
    rStates.Request(oStart);
    m_pTimeLeftHud = oStart.pHud;
    // Without a HUD in the answer nothing is kept, and the next update sends the start request
    // again.
    if (!m_pTimeLeftHud) return;
    TUtil::Log(TUtil::LogType_Info, "AQuestManager: the time-left clock shows %.0f s\n", double(m_fTimeAllowed));
  }
  AScreenRequest oSet(AScreenRequest::KIND_TIME_LEFT_SET);
  oSet.pHud = m_pTimeLeftHud;
  oSet.fValue = m_fTimeLeft;
  rStates.Request(oSet);
}

// Replaces the values saved at the start of a sequence, so a change made while it plays takes
// effect when it ends.
void AQuestManager::SetSavedLauncherInput(TBOOL a_bOn)
{
  ms_bSavedLauncherSwitch = a_bOn;
  ms_bSavedLauncherInput = a_bOn;
}

TBOOL AQuestManager::OnDateChangeCallback(AQuestManager* a_pManager, AGameTimeManager*, AGameTimeManager::DateChangeEvent* a_pEvent)
{
  return a_pManager && a_pEvent ? a_pManager->OnDateChange(a_pEvent) : TTRUE;
}

// Reacts to a phase change: quests are updated under the old phase's records first, then phases 0
// and 4 drop the current quest and set up the animals for the new half of the day.
TBOOL AQuestManager::OnDateChange(AGameTimeManager::DateChangeEvent* a_pEvent)
{
  if (AGameMode::IsChangingTerrain() || !AGameMode::IsMainGameLoaded() || AGameMode::IsReturningToFrontEnd() || !m_bEnabled ||
      a_pEvent->m_iKind != 1)
    return TTRUE;
  ms_bSleepFlag = AGameMode::IsOnStack(AGameMode::MODE_SLEEP_CYCLE);
  // Runs with no time passing, after the sleep flag is set and before the offered mask and the
  // assigned quest are cleared.
  OnUpdate(0.0f);
  const TINT32 iPhase = a_pEvent->m_iNewPhase;
  if (iPhase != 0 && iPhase != 4) return TTRUE;
  m_uiOfferedQuests = 0;
  AbandonQuest();
  if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton())
  {
    pPopulation->Populate(iPhase == 0 ? 5 : 6, TTRUE);
    pPopulation->SetQuestTier(GetCurAbsQuestTier(), TTRUE, iPhase == 0 ? 1 : 2);
  }
  if (iPhase == 0)
  {
    // Old offers go first, so the tier isn't offered twice. This happens at phase 0 only; phase 4
    // changes just the animals.
    RemoveTierQuestOffers(GetCurAbsQuestTier());
    OfferTierQuests(GetCurAbsQuestTier(), 0);
  }
  return TTRUE;
}

TBOOL AQuestManager::OnSequenceEventCallback(void* a_pManager, AInteractionManagerEvent* a_pEvent)
{
  if (a_pManager && a_pEvent) static_cast<AQuestManager*>(a_pManager)->OnSequenceEvent(*a_pEvent);
  return TTRUE;
}

// Suspends launcher, timer and game clock when a sequence starts and restores them when it ends.
// Events without the sequence bit, or of a type other than 12 and 13, are ignored.
void AQuestManager::OnSequenceEvent(const AInteractionManagerEvent& a_rEvent)
{
  if (!(AGameMode::IsMainGameLoaded() || AGameMode::IsBarnExploreMiniGame()) || AGameMode::IsReturningToFrontEnd()) return;
  const TUINT32 uiFlags = a_rEvent.GetCode();
  if (!(uiFlags & AInteractionManagerEvent::BIT_SEQUENCE) || (a_rEvent.GetType() != 12 && a_rEvent.GetType() != 13)) return;
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  APlayerControlComponent* pControl = pPlayer ? pPlayer->GetComponent<APlayerControlComponent>() : TNULL;
  if (uiFlags & AInteractionManagerEvent::BIT_STARTED)
  {
    // No launcher while a sequence plays; its settings come back after it.
    if (pControl)
    {
      // Both settings must be read before the two calls below switch them off.
      ms_bSavedLauncherSwitch = pControl->IsSwitchEnabled();
      ms_bSavedLauncherInput = pControl->GetRestoredLauncherInput();
      pControl->SetSwitchEnabled(TFALSE);
      pControl->SetLauncherInput(TFALSE);
    }
    if (pPlayer && pPlayer->IsA(&TGetClass(AUnitPlayer)))
    {
      AUnitPlayer* pUnitPlayer = static_cast<AUnitPlayer*>(pPlayer);
      if (pUnitPlayer->GetActiveLauncher() && pUnitPlayer->GetActiveLauncher() == pUnitPlayer->GetSecondaryLauncher()) pUnitPlayer->SelectDefaultLauncher(TFALSE);
    }
    m_bTimerPaused = TTRUE;
    // Mission music gives way to a result cue that is playing or still pending.
    m_bMissionMusicPlaying = m_iQuestMusicCue == -1 && !m_bCompleteMusicPending && !m_bFailedMusicPending;
    if (AInteractionSequence* pSequence = a_rEvent.GetSequence())
    {
      AInteractionSequence::t_Participants& rParticipants = pSequence->GetParticipants();
      for (auto it = rParticipants.Begin(); it != rParticipants.End(); ++it)
      {
        AUnit* pUnit = it->GetUnit();
        // One participant of this type is enough to keep the mission music off.
        if (pUnit && pUnit->GetUnitType() && pUnit->GetUnitType()->GetName() == TPString8("nb_bull")) m_bMissionMusicPlaying = TFALSE;
      }
    }
    if (AGameMode::IsMainGameLoaded() && pTime)
    {
      // Remembers whether the clock was already stopped. Only a running clock is pushed here, and
      // the end event pops only in that case, so a stop made by someone else survives the
      // sequence.
      ms_bClockWasStopped = pTime->IsUpdateStopped();
      if (!ms_bClockWasStopped) pTime->PushUpdateState();
    }
  }
  else if (uiFlags & AInteractionManagerEvent::BIT_ENDED)
  {
    if (pControl)
    {
      pControl->SetSwitchEnabled(ms_bSavedLauncherSwitch);
      pControl->SetLauncherInput(ms_bSavedLauncherInput);
    }
    m_bTimerPaused = TFALSE;
    m_bMissionMusicPlaying = TFALSE;
    if (AGameMode::IsMainGameLoaded() && pTime && !ms_bClockWasStopped) pTime->PopUpdateState();
  }
}

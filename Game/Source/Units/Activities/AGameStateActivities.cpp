/*
 * Implements three activities and four requirements that tie interactions to the wider game: its
 * state stack, clock, player profile, high scores and replays. Each Parse picks its own keys out
 * of a property block, passes over values of an unexpected type and then hands the block to its
 * base class. The waits work by polling: Update keeps returning a running result until the
 * condition holds. Requirements answer through Evaluate, either unit by unit with SetUnitResult or
 * as one weight for the whole list.
 */
#include <cstring>

#include "Helpers/AGameTimeManager.h"
#include "Helpers/AHighScoreRecord.h"
#include "Player/APlayerProfileManager.h"
#include "Services/AReplayService.h"
#include "Services/AStateStackService.h"
#include "Units/Activities/AGameStateActivity.h"
#include "Units/Activities/AGameTimeActivity.h"
#include "Units/Activities/AMiniGameRecruitmentActivity.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Requirements/AGameTimeRequirement.h"
#include "Units/Requirements/AGenderRequirement.h"
#include "Units/Requirements/AMiniGameResultRequirement.h"
#include "Units/Requirements/AReplayRequirement.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AGameStateActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AGameTimeActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AMiniGameRecruitmentActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AGameTimeRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AGenderRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AMiniGameResultRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AReplayRequirement, AInteractionRequirement, 0, 1)

namespace {

// A String value's text, or null; no log.
const char* GameStateActivitiesText(const PBProperties::PBProperty& a_rProperty)
{
  return AInteractionData::AsString(a_rProperty.GetValue());
}

}  // namespace

// Game states

TBOOL AGameStateActivity::Parse(const PBProperties* a_pBlock)
{
  // A null block gives a null start and a false condition, so the loop is skipped and the base
  // class still gets its call.
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = GameStateActivitiesText(*pProperty);
    if (strcmp(szName, "state1") == 0 && szText) m_FirstState = TPString8(szText);
    if (strcmp(szName, "state2") == 0 && szText) m_SecondState = TPString8(szText);
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AGameStateActivity::Start(AInteractionSequence* a_pSequence)
{
  // Update reads this byte before it writes it, so a value left in the scratch data would count as
  // "state1" already seen.
  if (a_pSequence && a_pSequence->GetActivityData()) *static_cast<TUINT8*>(a_pSequence->GetActivityData()) = 0;
  return RESULT_RUNNING;
}

TINT32 AGameStateActivity::Update(AInteractionSequence* a_pSequence)
{
  TUINT8* pSeen = a_pSequence ? static_cast<TUINT8*>(a_pSequence->GetActivityData()) : TNULL;
  const AStateStackService& rStates = AStateStackService::Get();
  // Without scratch data nothing can be remembered between frames, so the activity keeps running.
  if (!pSeen) return RESULT_RUNNING;
  // The second state is tested before the byte is set below, so one update cannot both see
  // "state1" and finish. Even with the same name for both states it takes two updates.
  if (*pSeen && rStates.FindNamedState(m_SecondState.GetCString(), AStateStackService::NAME_CURRENT_EXACTLY)) return RESULT_FINISHED;
  if (!*pSeen && rStates.FindNamedState(m_FirstState.GetCString(), AStateStackService::NAME_CURRENT_EXACTLY)) *pSeen = 1;
  return RESULT_RUNNING;
}

// Game time

TINT32 AGameTimeActivity::GetPhaseFromName(const char* a_szName)
{
  // The index in this table is the phase number that Update compares with the clock's current
  // phase, so the order matters, and the loop bound of 5 must follow the table's length.
  static const char* const s_aPhases[] = {"dawn", "morning", "afternoon", "dusk", "night"};
  for (TINT32 i = 0; a_szName && i < 5; i++)
    if (strcmp(a_szName, s_aPhases[i]) == 0) return i;
  return -1;
}

TBOOL AGameTimeActivity::Parse(const PBProperties* a_pBlock)
{
  // The constructor's 0 would mean dawn, so -1 is set first to mark a phase that is missing or
  // unknown.
  m_iPhase = -1;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = GameStateActivitiesText(*pProperty);
    if (!szText) continue;
    // Flags are added up, so several "action" entries combine. Update looks at the wait flag
    // alone.
    if (strcmp(szName, "action") == 0)
    {
      if (strcmp(szText, "wait") == 0) m_uiActionFlags |= ACTION_WAIT;
      if (strcmp(szText, "setto") == 0) m_uiActionFlags |= ACTION_SETTO;
      if (strcmp(szText, "advancephase") == 0) m_uiActionFlags |= ACTION_ADVANCEPHASE;
    }
    else if (strcmp(szName, "phase") == 0)
      m_iPhase = GetPhaseFromName(szText);
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AGameTimeActivity::Update(AInteractionSequence*)
{
  if (!(m_uiActionFlags & ACTION_WAIT)) return RESULT_FINISHED;
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // A missing time manager counts as the phase not being reached, and the wait goes on.
  return pTime && pTime->GetCurrentDayPhase() == m_iPhase ? RESULT_FINISHED : RESULT_RUNNING;
}

TBOOL AGameTimeRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = GameStateActivitiesText(*pProperty);
    // The type is tested together with the name, so a payload is read as a number only when it is
    // an integer. An entry of the wrong type matches no branch and leaves its field unchanged.
    if (strcmp(szName, "compare") == 0 && szText)
      ParseComparison(TPString8(szText), m_uiCompare);
    else if (strcmp(szName, "monthofyear") == 0 && AInteractionData::IsInt(pValue))
      m_iMonth = TINT32(pValue->GetPayload());
    else if (strcmp(szName, "dayofmonth") == 0 && AInteractionData::IsInt(pValue))
      m_iDay = TINT32(pValue->GetPayload());
    else if (strcmp(szName, "phaseofday") == 0 && szText)
      m_iPhase = AGameTimeManager::GetDayPhaseFromName(TPString8(szText));
    else if (strcmp(szName, "timeofday") == 0 && szText)
      ParseTimeOfDay(szText);
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void AGameTimeRequirement::ParseTimeOfDay(const char* a_szText)
{
  // Fixed positions: hh at 0, mm at 3, ss at 6; "am" from 8 on, else pm.
  const size_t uiLength = strlen(a_szText);
  // The third character stays zero and ends the two-character text that is converted below.
  char szField[3] = {0, 0, 0};
  TINT32 aiFields[3] = {0, 0, 0};
  for (TINT32 i = 0; i < 3; i++)
  {
    // Steps of three pass over the separators without checking them: "03:30:00pm" gives 3, 30 and
    // 0. Past the end of a short text the field is filled with zeros instead of reading beyond the
    // terminator.
    const size_t uiAt = size_t(i) * 3;
    szField[0] = uiAt < uiLength ? a_szText[uiAt] : '\0';
    szField[1] = uiAt + 1 < uiLength ? a_szText[uiAt + 1] : '\0';
    aiFields[i] = T2String8::StringToInt(szField);
  }
  TINT32 iHour = aiFields[0];
  // The length is tested first so that the search cannot start beyond the terminator. For
  // "03:30:00pm" the hour 3 becomes 15, and with "am" it stays 3.
  if (uiLength < 8 || !strstr(a_szText + 8, "am")) iHour += 12;
  m_iHour = iHour % 24;
  m_iMinute = aiFields[1];
  m_iSecond = aiFields[2];
}

// Compares either the day phase alone or a target moment with the clock, both counted in seconds
// from the first day of year 1.
TBOOL AGameTimeRequirement::IsSatisfied() const
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // Without a clock nothing can be compared, so only COMPARE_ALL is satisfied.
  if (!pTime) return m_uiCompare == COMPARE_ALL;
  // A phase is used only with the equal comparison, and then date and time play no part. With
  // another comparison the phase is ignored.
  if (m_iPhase != -1 && m_uiCompare == COMPARE_EQUAL) return pTime->GetCurrentDayPhase() == m_iPhase;
  // -1 marks a field that is not set. Time parts then count as 0, while month and day below take
  // the clock's present values, so a time without a date means that time today.
  const TINT32 iSeconds = (m_iHour != -1 ? m_iHour * 3600 : 0) + (m_iMinute != -1 ? m_iMinute * 60 : 0) + (m_iSecond != -1 ? m_iSecond : 0);
  const TINT32 iMonth = m_iMonth != -1 ? m_iMonth : pTime->GetMonth();
  const TINT32 iDay = m_iDay != -1 ? m_iDay : pTime->GetDay();
  // A year has twelve months of 30 days, and all three numbers count from 1. Year 1, month 2, day
  // 3 gives (0 * 12 + 2 - 1) * 30 + 3 - 1 = 32 days, or 2764800 seconds.
  const TUINT32 uiDays = TUINT32(((pTime->GetYear() - 1) * 12 + iMonth - 1) * 30 + iDay - 1);
  const TFLOAT fTarget = TFLOAT(uiDays * 86400u) + TFLOAT(iSeconds);
  const TFLOAT fTargetEnd = fTarget + m_fWindow;
  const TFLOAT fNow = GetGameSeconds(pTime->GetTotalTime());
  // The target is a span, not an instant. With a target of 1000 and a window of 60, 1030 is equal
  // and neither less nor greater: greater begins after 1060, but greater-or-equal already at 1000.
  switch (m_uiCompare)
  {
    case COMPARE_LESSTHAN: return fNow < fTarget;
    case COMPARE_LESSTHANEQUAL: return fNow <= fTarget;
    case COMPARE_EQUAL: return fNow <= fTargetEnd && fNow >= fTarget;
    // Outside the target's span either way.
    case COMPARE_NOTEQUAL: return fNow < fTarget || fNow > fTargetEnd;
    case COMPARE_GREATERTHAN: return fNow > fTargetEnd;
    case COMPARE_GREATERTHANEQUAL: return fNow >= fTarget;
    default: return TTRUE;
  }
}

void AGameTimeRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  // The answer does not depend on the unit, so it is worked out once and stored for each of them.
  const TBOOL bSatisfied = IsSatisfied();
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++) SetUnitResult(9, i, bSatisfied);
}

// Gender

TBOOL AGenderRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szText = GameStateActivitiesText(*pProperty);
    // Any text other than "male" selects 1.
    if (strcmp(AInteractionData::GetName(*pProperty), "gender") == 0 && szText) m_iGender = strcmp(szText, "male") == 0 ? 0 : 1;
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void AGenderRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  TBOOL bSatisfied = TFALSE;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits && !bSatisfied; i++)
  {
    AUnit* pUnit = a_rUnits.GetUnit(i);
    // The gender comes from the main profile, not from the unit, which only has to be a player.
    // One such unit is enough and ends the loop.
    bSatisfied = pUnit && pUnit->IsA(&TGetClass(AUnitPlayer)) && pProfiles && pProfiles->GetMainGender() == m_iGender;
  }
  // The inequality acts as an exclusive or: satisfied without invert, or unsatisfied with it,
  // weighs 1. An empty list counts as unsatisfied.
  m_oMask.m_fWeight = bSatisfied != m_bInvert ? 1.0f : 0.0f;
}

// Mini-games

TBOOL AMiniGameRecruitmentActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szText = GameStateActivitiesText(*pProperty);
    if (strcmp(AInteractionData::GetName(*pProperty), "minigamestate") == 0 && szText) m_MiniGameState = TPString8(szText);
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TBOOL AMiniGameResultRequirement::Parse(const PBProperties* a_pBlock)
{
  const PBProperties::PBProperty* pEnd = a_pBlock ? a_pBlock->End() : TNULL;
  // The mode decides which keys the second loop accepts, and "minigame" may stand anywhere in the
  // block, so it needs a pass of its own.
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    const char* szText = GameStateActivitiesText(*pProperty);
    if (strcmp(AInteractionData::GetName(*pProperty), "minigame") == 0 && szText)
    {
      m_MiniGame = TPString8(szText);
      m_uiMode = MODE_RECORD;
    }
  }
  if (m_uiMode != MODE_RECORD) m_uiMode = MODE_HIGHSCORE;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = GameStateActivitiesText(*pProperty);
    // "compare" serves both modes. The other keys are tied to one mode and ignored in the other.
    if (strcmp(szName, "compare") == 0 && szText)
      ParseComparison(TPString8(szText), m_uiCompare);
    else if (m_uiMode == MODE_RECORD && strcmp(szName, "mingamesplayed") == 0 && AInteractionData::IsInt(pValue))
      m_iMinGamesPlayed = TINT32(pValue->GetPayload());
    else if (m_uiMode == MODE_RECORD && strcmp(szName, "maxgamesplayed") == 0 && AInteractionData::IsInt(pValue))
      m_iMaxGamesPlayed = TINT32(pValue->GetPayload());
    else if (m_uiMode == MODE_RECORD && strcmp(szName, "winratio") == 0)
      AInteractionData::ReadNumber(pValue, m_fWinRatio, "AMiniGameResultRequirement", szName);
    else if (m_uiMode == MODE_HIGHSCORE && strcmp(szName, "gameindex") == 0 && AInteractionData::IsInt(pValue))
      m_iGameIndex = TINT32(pValue->GetPayload());
    else if (m_uiMode == MODE_HIGHSCORE && strcmp(szName, "highscoreval") == 0)
      AInteractionData::ReadNumber(pValue, m_fHighScore, "AMiniGameResultRequirement", szName);
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void AMiniGameResultRequirement::Evaluate(const AInteractionUnitList&)
{
  TFLOAT fResult = 0.0f;
  if (m_uiMode == MODE_HIGHSCORE)
  {
    // Without a record (no index, or one outside the records) the best
    // human score counts as 0.
    const AHighScoreRecord* pRecord = AHighScoreRecord::FindLive(m_iGameIndex);
    TFLOAT fBest = 0.0f;
    for (TINT32 i = 0; pRecord && i < AHighScoreRecord::NUM_ROWS; i++)
      if (pRecord->m_aiPlayers[i] < 0)
      {
        fBest = pRecord->m_afScores[i];
        break;
      }
    fResult = Compare(m_uiCompare, fBest, m_fHighScore) ? 1.0f : 0.0f;
  }
  m_oMask.m_fWeight = m_bInvert ? 1.0f - fResult : fResult;
}

TBOOL AReplayRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szText = GameStateActivitiesText(*pProperty);
    if (strcmp(AInteractionData::GetName(*pProperty), "minigame") == 0 && szText) m_MiniGame = TPString8(szText);
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void AReplayRequirement::Evaluate(const AInteractionUnitList&)
{
  const TBOOL bAvailable = AReplayService::Get().IsReplayAvailable(m_MiniGame, TTRUE);
  // A missing replay weighs -1 rather than 0. Inverting is one minus the weight, so 1 becomes 0
  // and -1 becomes 2.
  if (bAvailable)
    m_oMask.m_fWeight = m_bInvert ? 0.0f : 1.0f;
  else
    m_oMask.m_fWeight = m_bInvert ? 2.0f : -1.0f;
}

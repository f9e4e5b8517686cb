/*
 * Runs the game's clock, calendar and phases of the day from the frame time. OnUpdate adds that
 * time to the total, the time of day and the time in the phase, then changes the phase through
 * ChangePhaseOfDay and the date through UpdateDate; both report through ThrowDateChange. The phase
 * and the time of day are separate state, so SetTime and ChangePhaseOfDay take flags that say
 * whether the other one follows. The stopped flag halts all of this, and OnSerialize and
 * OnDeserialize carry the clock through a quick save.
 */
#include "Helpers/AGameTimeManager.h"

#include "FSM/AMethodPointerNArgsRT.h"
#include "Services/ADebugDrawService.h"
#include "Vorlen/TSystemManager.h"

#include <string.h>

using namespace Vorlen;

// The factors are inverses and fit the day's length: 1200 units * 72 = 86400 clock seconds.
const TFLOAT AGameTimeManager::GAME_TIME_TO_REAL_TIME = 72.0f;
const TFLOAT AGameTimeManager::REAL_TIME_TO_GAME_TIME = 1.0f / 72.0f;
const TUINT32 AGameTimeManager::SECONDS_PER_HOUR = 3600;
const TUINT32 AGameTimeManager::SECONDS_PER_DAY = 86400;
// 6:00 on the clock, the moment dawn starts: 21600 / 72 = 300 units.
const TFLOAT AGameTimeManager::DAY_START_SECONDS = 21600.0f;
const TFLOAT AGameTimeManager::DAY_LENGTH_UNITS = 1200.0f;
// The five durations add up to 1200, one whole day. Night starts at 1080 and lasts 420, so it runs
// past midnight to 300, where dawn starts again. With another sum the phases would drift against
// the clock.
const TFLOAT AGameTimeManager::DAYPHASE_DURATION[NUM_DAY_PHASES] = {40.0f, 350.0f, 350.0f, 40.0f, 420.0f};

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AGameTimeManager::ms_oFunctionTable(&TGetClass(AGameTimeManager), TNULL);

TDEFINE_CLASS_CREATE(AGameTimeManager)
TDEFINE_CLASS_RECORD(AGameTimeManager, TTask, 1, 0)

// Pooled strings of equal text are one string: the text decides.
static const char* const s_aszGameTimePhaseNames[AGameTimeManager::NUM_DAY_PHASES] = {"dawn", "morning", "afternoon", "dusk", "night"};

void AGameTimeManager::InitialiseClass()
{
  ms_oFunctionTable.Initialise(&AGameTimeManager::GetScriptInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("IsCurPhase", &AGameTimeManager::IsCurPhase));
}

void AGameTimeManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* AGameTimeManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

// The clock starts at 6:00 and stopped, so nothing advances until the stopped flag is cleared. The
// last printed frame starts at the largest value so that frame 0 still prints.
AGameTimeManager::AGameTimeManager()
    : m_fTotalTime(0.0f),
      m_iYear(1),
      m_iMonth(1),
      m_iDay(1),
      m_iWeekDay(6),
      m_iPhase(0),
      m_fDayTime(300.0f),
      m_oDateChangeEmitter(this),
      m_fSecondsFraction(0.0f),
      m_bStopped(TTRUE),
      m_fTimeInPhase(0.0f),
      m_bSavedStopped(TFALSE),
      m_bAutoPhase(TTRUE),
      m_uiLastPrintedFrame(~0u)
{
}

AGameTimeManager::~AGameTimeManager() = default;

TBOOL AGameTimeManager::Reset()
{
  m_fTotalTime = 0.0f;
  m_iYear = 1;
  m_iMonth = 1;
  m_iDay = 1;
  m_iPhase = 0;
  m_iWeekDay = 0;
  m_fSecondsFraction = 0.0f;
  m_bStopped = TTRUE;
  // With both stop flags set, ToggleUpdateState changes nothing; PopUpdateState sets the clock
  // running.
  m_bSavedStopped = TTRUE;
  m_fDayTime = 300.0f;
  m_bAutoPhase = TTRUE;
  return TTask::Reset();
}

void AGameTimeManager::PrintDebugStats()
{
  ADebugDrawService& rDebug = ADebugDrawService::Get();
  // One print a frame, even if the task is updated several times in it.
  if (!rDebug.IsStatsActive() || g_oSystemManager.GetFrameCount() == m_uiLastPrintedFrame) return;
  m_uiLastPrintedFrame = g_oSystemManager.GetFrameCount();
  rDebug.PrintStat(5, 0xFFFFFFFF, "Total Actual Time = %.3f", double(m_fTotalTime));
  rDebug.PrintStat(5, 0xFFFFFFFF, "Time of Day: %.3f", double(m_fDayTime));
  rDebug.PrintStat(5, 0xFFFFFFFF, "Day/Month/Year: %d/%d/%d", m_iDay, m_iMonth, m_iYear);
  rDebug.PrintStat(5, 0xFFFFFFFF, "Day Phase: %d", m_iPhase);
  rDebug.PrintStat(5, 0xFFFFFFFF, "Hour/Minute/Second: %d:%d:%d", GetCurrentHour(), GetCurrentMinute(), GetCurrentSecond());
}

TBOOL AGameTimeManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  // Comes before the stop test so that the figures stay on screen while the clock stands.
  PrintDebugStats();
  if (m_bStopped) return TFALSE;
  // The wrap comes before the addition, so the fraction can stand at 1 or more until the next
  // update.
  if (m_fSecondsFraction >= 1.0f) m_fSecondsFraction -= 1.0f;
  m_fSecondsFraction += a_fDeltaTime;
  m_fTotalTime += a_fDeltaTime;
  m_fDayTime += a_fDeltaTime;
  m_fTimeInPhase += a_fDeltaTime;
  // At most one phase is passed in an update. The time of day has already advanced, so the change
  // must not set it again.
  if (m_bAutoPhase && m_fTimeInPhase > DAYPHASE_DURATION[m_iPhase]) ChangePhaseOfDay((m_iPhase + 1) % NUM_DAY_PHASES, TFALSE, TTRUE);
  UpdateDate();
  return TTRUE;
}

void AGameTimeManager::ThrowDateChange(TINT32 a_iKind, TINT32 a_iNewPhase, TINT32 a_iOldPhase, TINT32 a_iDay, TINT32 a_iMonth, TINT32 a_iYear)
{
  DateChangeEvent oEvent(a_iKind, a_iNewPhase, a_iOldPhase, a_iDay, a_iMonth, a_iYear);
  // The event lives on this stack frame: a listener has to copy what it wants to keep.
  m_oDateChangeEmitter.Throw(&oEvent);
}

void AGameTimeManager::JumpDayTime(TFLOAT a_fDayTime)
{
  // A jump back lowers the total time too: from 600 to 300 takes 300 off it.
  m_fTotalTime += a_fDayTime - m_fDayTime;
  m_fDayTime = a_fDayTime;
}

void AGameTimeManager::ChangePhaseOfDay(TINT32 a_iPhase, TBOOL a_bSetTime, TBOOL a_bThrowEvent)
{
  // Every caller passes 0 to 4; any other phase would index past the
  // durations, so it changes nothing.
  if (!TVERIFY(a_iPhase >= 0 && a_iPhase < NUM_DAY_PHASES)) return;
  const TINT32 iOldPhase = m_iPhase;
  m_iPhase = a_iPhase;
  // The phase and the time are both in place before the event goes out, so listeners read the new
  // state.
  if (a_bSetTime) JumpDayTime(GetDayPhaseStartTime(a_iPhase));
  // The week day advances when dawn begins, not at midnight with the date; 6 wraps to 0.
  if (a_iPhase == DAY_PHASE_DAWN) m_iWeekDay = (m_iWeekDay + 1) % 7;
  // Time beyond the old phase's length carries over: dawn left at 40.5 starts the morning at 0.5.
  // A phase left early gives a negative value, which becomes 0.
  m_fTimeInPhase -= DAYPHASE_DURATION[iOldPhase];
  if (m_fTimeInPhase < 0.0f) m_fTimeInPhase = 0.0f;
  if (a_bThrowEvent) ThrowDateChange(1, m_iPhase, iOldPhase, m_iDay, m_iMonth, m_iYear);
}

void AGameTimeManager::SetTime(TUINT8 a_uiHour, TUINT8 a_uiMinute, TUINT8 a_uiSecond, TBOOL a_bKeepPhase, TBOOL a_bThrowEvent)
{
  const TINT32 iOldPhase = m_iPhase;
  const TUINT32 uiSeconds = TUINT32(a_uiHour) * SECONDS_PER_HOUR + TUINT32(a_uiMinute) * 60 + a_uiSecond;
  // 12:00:00 is 43200 seconds, and 43200 / 72 = 600 units.
  JumpDayTime(TFLOAT(uiSeconds) / GAME_TIME_TO_REAL_TIME);
  if (!a_bKeepPhase)
  {
    TFLOAT fEnd = GetDayPhaseStartTime(0);
    for (TINT32 i = 0; i < NUM_DAY_PHASES; i++)
    {
      // fEnd is the end of phase i, and the first end after the time wins. For 600 units the ends
      // are 340 and 690, so the phase is 1, with 600 - 340 = 260 units spent in it.
      fEnd += DAYPHASE_DURATION[i];
      if (fEnd > m_fDayTime || i == NUM_DAY_PHASES - 1)
      {
        m_iPhase = i;
        m_fTimeInPhase = m_fDayTime - GetDayPhaseStartTime(i);
        break;
      }
    }
  }
  if (a_bThrowEvent) ThrowDateChange(1, m_iPhase, iOldPhase, m_iDay, m_iMonth, m_iYear);
}

void AGameTimeManager::UpdateDate()
{
  // One call rolls over one day at most.
  if (!(m_fDayTime > DAY_LENGTH_UNITS)) return;
  // A loaded date past its range rolls over as its last day, month or year
  // would: the counts never step past their largest value.
  m_iDay = m_iDay < 30 ? m_iDay + 1 : 31;
  // The events go out while the date is still rolling. After day 30 of month 12, kind 2 carries
  // day 31, kind 3 day 1 of month 13, and kind 4 day 1 of month 1 in the new year.
  ThrowDateChange(2, m_iPhase, m_iPhase, m_iDay, m_iMonth, m_iYear);
  if (m_iDay > 30)
  {
    m_iMonth = m_iMonth < 12 ? m_iMonth + 1 : 13;
    m_iDay = 1;
    ThrowDateChange(3, m_iPhase, m_iPhase, 1, m_iMonth, m_iYear);
    if (m_iMonth > 12)
    {
      if (m_iYear < 0x7FFFFFFF) m_iYear++;
      m_iMonth = 1;
      ThrowDateChange(4, m_iPhase, m_iPhase, m_iDay, 1, m_iYear);
    }
  }
  // Subtracting keeps the time past midnight. It comes after the events, so listeners still see a
  // time of day above 1200.
  m_fDayTime -= DAY_LENGTH_UNITS;
}

TUINT32 AGameTimeManager::GetClockSeconds() const
{
  TFLOAT fSeconds = GAME_TIME_TO_REAL_TIME * m_fDayTime;
  // Covers the time between passing midnight and the subtraction in UpdateDate.
  if (fSeconds > TFLOAT(SECONDS_PER_DAY)) fSeconds -= TFLOAT(SECONDS_PER_DAY);
  if (!(fSeconds > 0.0f)) return 0;
  // Exactly 86400 is not wrapped above and reads as 23:59:59, which keeps the hour below 24.
  return fSeconds < TFLOAT(SECONDS_PER_DAY) ? TUINT32(fSeconds) : SECONDS_PER_DAY - 1;
}

TFLOAT AGameTimeManager::GetCurrentPhaseTimeLeft() const
{
  // With automatic phases off, the time in the phase can grow past its duration.
  const TFLOAT fLeft = DAYPHASE_DURATION[m_iPhase] - m_fTimeInPhase;
  return fLeft > 0.0f ? fLeft : 0.0f;
}

TFLOAT AGameTimeManager::GetDayPhaseStartTime(TINT32 a_iPhase)
{
  static TFLOAT s_afStarts[NUM_DAY_PHASES];
  static TBOOL s_bMade = TFALSE;
  if (!s_bMade)
  {
    s_afStarts[0] = 300.0f;
    // Each start is the previous start plus the previous duration; the table is built on the first
    // call.
    for (TINT32 i = 1; i < NUM_DAY_PHASES; i++) s_afStarts[i] = s_afStarts[i - 1] + DAYPHASE_DURATION[i - 1];
    s_bMade = TTRUE;
  }
  return a_iPhase >= 0 && a_iPhase < NUM_DAY_PHASES ? s_afStarts[a_iPhase] : 0.0f;
}

TINT32 AGameTimeManager::GetDayPhaseFromName(const TPString8& a_rName)
{
  if (a_rName.IsEmpty()) return -1;
  for (TINT32 i = 0; i < NUM_DAY_PHASES; i++)
    if (strcmp(a_rName.GetString(), s_aszGameTimePhaseNames[i]) == 0) return i;
  return -1;
}

TBOOL AGameTimeManager::IsCurPhase(TPString8 a_strName)
{
  // An unknown or empty name gives -1, which matches no phase.
  return GetDayPhaseFromName(a_strName) == m_iPhase;
}

void AGameTimeManager::PushUpdateState()
{
  m_bSavedStopped = m_bStopped;
  m_bStopped = TTRUE;
}

void AGameTimeManager::PopUpdateState()
{
  m_bSavedStopped = m_bStopped;
  m_bStopped = TFALSE;
}

void AGameTimeManager::ToggleUpdateState()
{
  // Acts only when the two flags differ. A push on a running clock leaves it stopped with a saved
  // false; the first toggle then runs it and the next stops it again.
  if (m_bStopped && !m_bSavedStopped)
  {
    m_bSavedStopped = TTRUE;
    m_bStopped = TFALSE;
  }
  else if (!m_bStopped && m_bSavedStopped)
  {
    m_bSavedStopped = TFALSE;
    m_bStopped = TTRUE;
  }
}

TBOOL AGameTimeManager::OnSerialize(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!TVERIFY(a_pBuffer != TNULL)) return TTRUE;
  // OnDeserialize reads these values in the same order, so a change here needs the same change
  // there. The automatic-phase flag is not part of the record.
  a_pBuffer->WriteString("GameTimeManager");
  a_pBuffer->WriteFloat(m_fTotalTime);
  a_pBuffer->WriteInt32(m_iYear).WriteInt32(m_iMonth).WriteInt32(m_iDay);
  a_pBuffer->WriteFloat(m_fDayTime);
  a_pBuffer->WriteFloat(m_fSecondsFraction);
  a_pBuffer->WriteInt32(m_iPhase).WriteInt32(m_iWeekDay);
  a_pBuffer->WriteBool(m_bStopped);
  a_pBuffer->WriteFloat(m_fTimeInPhase);
  a_pBuffer->WriteBool(m_bSavedStopped);
  return TTRUE;
}

TBOOL AGameTimeManager::OnDeserialize(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!TVERIFY(a_pBuffer != TNULL)) return TTRUE;
  a_pBuffer->ReadTag("GameTimeManager");
  // Everything is read into locals first, so a refused record leaves the clock as it was.
  const TFLOAT fTotalTime = a_pBuffer->ReadFloat();
  const TINT32 iYear = a_pBuffer->ReadInt32();
  const TINT32 iMonth = a_pBuffer->ReadInt32();
  const TINT32 iDay = a_pBuffer->ReadInt32();
  const TFLOAT fDayTime = a_pBuffer->ReadFloat();
  const TFLOAT fSecondsFraction = a_pBuffer->ReadFloat();
  // Read as unsigned, a negative phase becomes a huge number and fails the single upper test
  // below.
  const TUINT32 uiPhase = a_pBuffer->ReadUInt32();
  const TUINT32 uiWeekDay = a_pBuffer->ReadUInt32();
  const TBOOL bStopped = a_pBuffer->ReadBool();
  const TFLOAT fTimeInPhase = a_pBuffer->ReadFloat();
  const TBOOL bSavedStopped = a_pBuffer->ReadBool();
  // The phase indexes the durations and the clock is read from the time of
  // day: a record cut short, with a phase no day has or a time outside the
  // day is not taken.
  if (a_pBuffer->HasOverrun() || uiPhase >= TUINT32(NUM_DAY_PHASES) || !(fDayTime >= 0.0f && fDayTime <= DAY_LENGTH_UNITS)) return TTRUE;
  m_fTotalTime = fTotalTime;
  m_iYear = iYear;
  m_iMonth = iMonth;
  m_iDay = iDay;
  m_fDayTime = fDayTime;
  m_fSecondsFraction = fSecondsFraction;
  m_iPhase = TINT32(uiPhase);
  m_iWeekDay = TINT32(uiWeekDay % 7);
  m_bStopped = bStopped;
  m_fTimeInPhase = fTimeInPhase;
  m_bSavedStopped = bSavedStopped;
  // The time-of-day effects take the restored phase at once.
  m_iNumRestores++;
  return TTRUE;
}

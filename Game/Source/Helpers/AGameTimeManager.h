// The game's time of day: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AHackedQuickSave.h"
#include "Vorlen/TEmitter.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGameTimeManager : public Vorlen::TTask, public Vorlen::TSingleton<AGameTimeManager>
{
  TDECLARE_CLASS(AGameTimeManager, Vorlen::TTask)

public:
  // A change of the date: kind 1 the day phase, 2 the day, 3 the month, 4
  // the year; the new value (for kind 1 the new day phase).
  struct DateChangeEvent
  {
    Vorlen::TINT32 m_iKind;
    Vorlen::TINT32 m_iValue;
  };

  AGameTimeManager() : m_oDateChangeEmitter(this) {}
  ~AGameTimeManager() override = default;

  // Thrown with a DateChangeEvent when the date changes.
  Vorlen::TEmitter<AGameTimeManager, DateChangeEvent>& GetDateChangeEmitter() { return m_oDateChangeEmitter; }

  static constexpr Vorlen::TINT32 NUM_DAY_PHASES = 5;
  static constexpr Vorlen::TINT32 DAY_PHASE_NIGHT = 4;

  // The clock stops (push) and runs again (pop); the previous state is
  // kept. The game pauses (push) and resumes (toggle) it too.
  void PushUpdateState()
  {
    m_iPushedStates++;
    m_bPrevUpdateStopped = m_bUpdateStopped;
    m_bUpdateStopped = TTRUE;
  }
  void PopUpdateState()
  {
    m_iPops++;
    m_bPrevUpdateStopped = m_bUpdateStopped;
    m_bUpdateStopped = TFALSE;
  }
  void ToggleUpdateState() { m_iToggles++; }
  Vorlen::TBOOL IsUpdateStopped() const { return m_bUpdateStopped; }
  Vorlen::TINT32 GetNumPops() const { return m_iPops; }
  Vorlen::TINT32 GetNumPushedStates() const { return m_iPushedStates; }
  Vorlen::TINT32 GetNumToggles() const { return m_iToggles; }
  // Night lights shine: the night phase, or night set by hand.
  Vorlen::TBOOL IsItNight() const { return m_bNight || m_iDayPhase == DAY_PHASE_NIGHT; }
  void SetNight(Vorlen::TBOOL a_bNight) { m_bNight = a_bNight; }
  // Morning and afternoon (phases 1 and 2).
  Vorlen::TBOOL IsDaytime() const { return !IsItNight() && (m_iDayPhase == 1 || m_iDayPhase == 2); }
  // 0 dawn, 1 morning, 2 afternoon, 3 dusk, 4 night (also while night is
  // set by hand).
  Vorlen::TINT32 GetCurrentDayPhase() const { return m_bNight ? DAY_PHASE_NIGHT : m_iDayPhase; }
  void SetCurrentDayPhase(Vorlen::TINT32 a_iPhase) { m_iDayPhase = a_iPhase; }
  // The day of the week, 0 to 6.
  Vorlen::TINT32 GetWeekDay() const { return m_iWeekDay; }
  void SetWeekDay(Vorlen::TINT32 a_iDay) { m_iWeekDay = a_iDay; }
  // Seconds into the game day (a day is 1200).
  Vorlen::TFLOAT GetDayTime() const { return m_fDayTime; }
  void SetDayTime(Vorlen::TFLOAT a_fDayTime) { m_fDayTime = a_fDayTime; }
  // The start of a phase in the day's seconds (300, 340, 690, 1040, 1080
  // unless set); 0 outside 0 to 4.
  static Vorlen::TFLOAT GetDayPhaseStartTime(Vorlen::TINT32 a_iPhase)
  {
    return a_iPhase >= 0 && a_iPhase < NUM_DAY_PHASES ? ms_afDayPhaseStart[a_iPhase] : 0.0f;
  }
  static void SetDayPhaseStartTime(Vorlen::TINT32 a_iPhase, Vorlen::TFLOAT a_fStart)
  {
    if (a_iPhase >= 0 && a_iPhase < NUM_DAY_PHASES) ms_afDayPhaseStart[a_iPhase] = a_fStart;
  }
  static void ResetDayPhaseStartTimes()
  {
    const Vorlen::TFLOAT afStarts[NUM_DAY_PHASES] = {300.0f, 340.0f, 690.0f, 1040.0f, 1080.0f};
    for (Vorlen::TINT32 i = 0; i < NUM_DAY_PHASES; i++) ms_afDayPhaseStart[i] = afStarts[i];
  }
  // Moves to a phase (night is phase 4); with a_bSetTime the day time goes
  // to the phase's start, with a_bThrowEvent the listeners get a kind 1
  // event.
  void ChangePhaseOfDay(Vorlen::TINT32 a_iPhase, Vorlen::TBOOL a_bSetTime, Vorlen::TBOOL a_bThrowEvent)
  {
    m_iDayPhase = a_iPhase;
    m_bNight = a_iPhase == DAY_PHASE_NIGHT;
    m_iNumPhaseChanges++;
    if (a_bSetTime) m_fDayTime = GetDayPhaseStartTime(a_iPhase);
    if (!a_bThrowEvent) return;
    DateChangeEvent oEvent{1, a_iPhase};
    m_oDateChangeEmitter.Throw(&oEvent);
  }
  Vorlen::TINT32 GetNumPhaseChanges() const { return m_iNumPhaseChanges; }
  // The game clock; it stands where it is set.
  Vorlen::TINT32 GetCurrentHour() const { return m_iHour; }
  Vorlen::TINT32 GetCurrentMinute() const { return m_iMinute; }
  Vorlen::TINT32 GetCurrentSecond() const { return m_iSecond; }
  void SetTime(Vorlen::TINT32 a_iHour, Vorlen::TINT32 a_iMinute, Vorlen::TINT32 a_iSecond)
  {
    m_iHour = a_iHour;
    m_iMinute = a_iMinute;
    m_iSecond = a_iSecond;
  }
  void SetTime(Vorlen::TUINT32 a_uiHour, Vorlen::TUINT32 a_uiMinute, Vorlen::TUINT32 a_uiSecond, Vorlen::TBOOL a_bFirst, Vorlen::TBOOL a_bSecond)
  {
    SetTime(Vorlen::TINT32(a_uiHour), Vorlen::TINT32(a_uiMinute), Vorlen::TINT32(a_uiSecond));
  }
  // The date; it stands where it is set.
  Vorlen::TINT32 GetDay() const { return m_iDay; }
  Vorlen::TINT32 GetMonth() const { return m_iMonth; }
  Vorlen::TINT32 GetYear() const { return m_iYear; }
  void SetDate(Vorlen::TINT32 a_iDay, Vorlen::TINT32 a_iMonth, Vorlen::TINT32 a_iYear)
  {
    m_iDay = a_iDay;
    m_iMonth = a_iMonth;
    m_iYear = a_iYear;
  }
  // Game time in seconds since the clock began; it stands where it is set.
  Vorlen::TFLOAT GetTotalTime() const { return m_fTotalTime; }
  void SetTotalTime(Vorlen::TFLOAT a_fSeconds) { m_fTotalTime = a_fSeconds; }
  // The clock at the buffer's cursor: hour, minute, second, day phase.
  void OnSerialize(AHackedQuickSave::Buffer* a_pBuffer);
  void OnDeserialize(AHackedQuickSave::Buffer* a_pBuffer);

private:
  Vorlen::TEmitter<AGameTimeManager, DateChangeEvent> m_oDateChangeEmitter;
  Vorlen::TINT32 m_iPushedStates = 0;
  Vorlen::TINT32 m_iToggles = 0;
  Vorlen::TINT32 m_iPops = 0;
  Vorlen::TBOOL m_bUpdateStopped = TFALSE;
  Vorlen::TBOOL m_bPrevUpdateStopped = TFALSE;
  Vorlen::TBOOL m_bNight = TFALSE;
  Vorlen::TINT32 m_iDayPhase = 1;
  Vorlen::TINT32 m_iNumPhaseChanges = 0;
  Vorlen::TINT32 m_iWeekDay = 0;
  Vorlen::TFLOAT m_fDayTime = 500.0f;
  static inline Vorlen::TFLOAT ms_afDayPhaseStart[NUM_DAY_PHASES] = {300.0f, 340.0f, 690.0f, 1040.0f, 1080.0f};
  Vorlen::TINT32 m_iHour = 12;
  Vorlen::TINT32 m_iMinute = 0;
  Vorlen::TINT32 m_iSecond = 0;
  Vorlen::TFLOAT m_fTotalTime = 0.0f;
  Vorlen::TINT32 m_iDay = 1;
  Vorlen::TINT32 m_iMonth = 1;
  Vorlen::TINT32 m_iYear = 1;
};

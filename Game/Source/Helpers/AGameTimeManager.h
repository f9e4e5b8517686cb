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

  // The game pauses (push) and resumes (toggle) the clock.
  void PushUpdateState()
  {
    m_iPushedStates++;
    m_bPreviousStopped = m_bStopped;
    m_bStopped = TTRUE;
  }
  void ToggleUpdateState() { m_iToggles++; }
  Vorlen::TINT32 GetNumPushedStates() const { return m_iPushedStates; }
  Vorlen::TINT32 GetNumToggles() const { return m_iToggles; }
  // Night lights shine.
  Vorlen::TBOOL IsItNight() const { return m_bNight; }
  void SetNight(Vorlen::TBOOL a_bNight) { m_bNight = a_bNight; }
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

  // The clock's hold: push stops it, pop lets it run; the previous hold is
  // kept.
  void PopUpdateState()
  {
    m_bPreviousStopped = m_bStopped;
    m_bStopped = TFALSE;
  }
  Vorlen::TBOOL IsUpdateStopped() const { return m_bStopped; }
  // The day phase (4 is night) and the phase of day changed to; the two
  // flags are kept.
  Vorlen::TINT32 GetCurrentDayPhase() const { return m_bNight ? 4 : m_iDayPhase; }
  void ChangePhaseOfDay(Vorlen::TINT32 a_iPhase, Vorlen::TBOOL a_bFirst, Vorlen::TBOOL a_bSecond)
  {
    m_iDayPhase = a_iPhase;
    m_bNight = a_iPhase == 4;
    m_iNumPhaseChanges++;
  }
  Vorlen::TINT32 GetNumPhaseChanges() const { return m_iNumPhaseChanges; }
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
  Vorlen::TBOOL m_bNight = TFALSE;
  Vorlen::TINT32 m_iHour = 12;
  Vorlen::TINT32 m_iMinute = 0;
  Vorlen::TINT32 m_iSecond = 0;
  Vorlen::TINT32 m_iDayPhase = 0;
  Vorlen::TINT32 m_iNumPhaseChanges = 0;
  Vorlen::TBOOL m_bStopped = TFALSE;
  Vorlen::TBOOL m_bPreviousStopped = TFALSE;
  Vorlen::TFLOAT m_fTotalTime = 0.0f;
  Vorlen::TINT32 m_iDay = 1;
  Vorlen::TINT32 m_iMonth = 1;
  Vorlen::TINT32 m_iYear = 1;
};

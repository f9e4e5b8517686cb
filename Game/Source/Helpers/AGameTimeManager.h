// The game's time of day: a game-system task.
// Least version: only what its callers need so far.
#pragma once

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
  void PushUpdateState() { m_iPushedStates++; }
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
  // Seconds of play since the game started; it stands where it is set.
  Vorlen::TFLOAT GetTotalTime() const { return m_fTotalTime; }
  void SetTotalTime(Vorlen::TFLOAT a_fSeconds) { m_fTotalTime = a_fSeconds; }
  void SetTime(Vorlen::TINT32 a_iHour, Vorlen::TINT32 a_iMinute, Vorlen::TINT32 a_iSecond)
  {
    m_iHour = a_iHour;
    m_iMinute = a_iMinute;
    m_iSecond = a_iSecond;
  }

private:
  Vorlen::TEmitter<AGameTimeManager, DateChangeEvent> m_oDateChangeEmitter;
  Vorlen::TINT32 m_iPushedStates = 0;
  Vorlen::TFLOAT m_fTotalTime = 0.0f;
  Vorlen::TINT32 m_iToggles = 0;
  Vorlen::TBOOL m_bNight = TFALSE;
  Vorlen::TINT32 m_iHour = 12;
  Vorlen::TINT32 m_iMinute = 0;
  Vorlen::TINT32 m_iSecond = 0;
};

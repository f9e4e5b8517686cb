// Puts the game clock where a test needs it through the clock's own record
// (the quick save's), so that tests drive it only through its operations.
//
//   testsupport::TGameClock oAt;
//   oAt.m_iPhase = 4;
//   oAt.Apply(*pTime);
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AGameTimeManager.h"

namespace testsupport {

struct TGameClock
{
  float m_fTotalTime = 0.0f;
  int m_iYear = 1;
  int m_iMonth = 1;
  int m_iDay = 1;
  float m_fDayTime = 300.0f;
  int m_iPhase = 0;
  int m_iWeekDay = 0;
  bool m_bStopped = true;
  float m_fTimeInPhase = 0.0f;

  // The clock's present values.
  static TGameClock Of(const AGameTimeManager& a_rTime)
  {
    TGameClock oClock;
    oClock.m_fTotalTime = a_rTime.GetTotalTime();
    oClock.m_iYear = a_rTime.GetYear();
    oClock.m_iMonth = a_rTime.GetMonth();
    oClock.m_iDay = a_rTime.GetDay();
    oClock.m_fDayTime = a_rTime.GetDayTime();
    oClock.m_iPhase = a_rTime.GetCurrentDayPhase();
    oClock.m_iWeekDay = a_rTime.GetWeekDay();
    oClock.m_bStopped = a_rTime.IsUpdateStopped();
    oClock.m_fTimeInPhase = a_rTime.GetTimeInPhase();
    return oClock;
  }
  // Only the total game time changes.
  static void SetTotalTime(AGameTimeManager& a_rTime, float a_fTotalTime)
  {
    TGameClock oClock = Of(a_rTime);
    oClock.m_fTotalTime = a_fTotalTime;
    oClock.Apply(a_rTime);
  }

  // Day time and time in phase at the phase's start.
  TGameClock& AtPhase(int a_iPhase)
  {
    m_iPhase = a_iPhase;
    m_fDayTime = AGameTimeManager::GetDayPhaseStartTime(a_iPhase);
    m_fTimeInPhase = 0.0f;
    return *this;
  }

  void Apply(AGameTimeManager& a_rTime) const
  {
    AHackedQuickSave::Buffer oBuffer(256);
    oBuffer.WriteString("GameTimeManager");
    oBuffer.WriteFloat(m_fTotalTime);
    oBuffer.WriteInt32(m_iYear).WriteInt32(m_iMonth).WriteInt32(m_iDay);
    oBuffer.WriteFloat(m_fDayTime);
    oBuffer.WriteFloat(0.0f);
    oBuffer.WriteInt32(m_iPhase).WriteInt32(m_iWeekDay);
    oBuffer.WriteBool(m_bStopped);
    oBuffer.WriteFloat(m_fTimeInPhase);
    oBuffer.WriteBool(m_bStopped);
    oBuffer.SetCursor(0);
    a_rTime.OnDeserialize(&oBuffer);
  }
};

}  // namespace testsupport

// The game's clock and calendar: the time of day in units (1200 a day, 72
// clock seconds each), the five phases of the day, the date (30 days a
// month, 12 months a year), a week day and the total game time. A
// game-system task; every change of phase, day, month or year is thrown to
// the date-change listeners, lowest priority first.
#pragma once

#include "FSM/AFunctionTable.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Vorlen/TEmitter.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGameTimeManager : public Vorlen::TTask, public Vorlen::TSingleton<AGameTimeManager>
{
  TDECLARE_CLASS(AGameTimeManager, Vorlen::TTask)

public:
  // Kind 1 the phase changed, 2 the day, 3 the month, 4 the year; for kinds
  // 2 to 4 both phases are the current one.
  struct DateChangeEvent
  {
    DateChangeEvent(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iNewPhase, Vorlen::TINT32 a_iOldPhase, Vorlen::TINT32 a_iDay,
                    Vorlen::TINT32 a_iMonth, Vorlen::TINT32 a_iYear)
        : m_iKind(a_iKind), m_iNewPhase(a_iNewPhase), m_iOldPhase(a_iOldPhase), m_iDay(a_iDay), m_iMonth(a_iMonth), m_iYear(a_iYear)
    {
    }
    virtual ~DateChangeEvent() = default;

    Vorlen::TINT32 m_iKind;
    Vorlen::TINT32 m_iNewPhase;
    Vorlen::TINT32 m_iOldPhase;
    Vorlen::TINT32 m_iDay;
    Vorlen::TINT32 m_iMonth;
    Vorlen::TINT32 m_iYear;
  };
  typedef Vorlen::TEmitter<AGameTimeManager, DateChangeEvent> t_DateChangeEmitter;

  static const Vorlen::TFLOAT GAME_TIME_TO_REAL_TIME;
  static const Vorlen::TFLOAT REAL_TIME_TO_GAME_TIME;
  static const Vorlen::TUINT32 SECONDS_PER_HOUR;
  static const Vorlen::TUINT32 SECONDS_PER_DAY;
  static const Vorlen::TFLOAT DAY_START_SECONDS;
  static const Vorlen::TFLOAT DAY_LENGTH_UNITS;
  static constexpr Vorlen::TINT32 NUM_DAY_PHASES = 5;
  static const Vorlen::TFLOAT DAYPHASE_DURATION[NUM_DAY_PHASES];
  static constexpr Vorlen::TINT32 DAY_PHASE_DAWN = 0;
  static constexpr Vorlen::TINT32 DAY_PHASE_NIGHT = 4;

  AGameTimeManager();
  ~AGameTimeManager() override;

  Vorlen::TBOOL Reset() override;
  // Advances the clock; false while it is stopped.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }

  // Moves to a phase (0 to 4); with a_bSetTime the time of day goes to the
  // phase's start and the total time moves with it.
  void ChangePhaseOfDay(Vorlen::TINT32 a_iPhase, Vorlen::TBOOL a_bSetTime, Vorlen::TBOOL a_bThrowEvent);
  // Sets the clock; unless a_bKeepPhase the phase follows the time.
  void SetTime(Vorlen::TUINT8 a_uiHour, Vorlen::TUINT8 a_uiMinute, Vorlen::TUINT8 a_uiSecond, Vorlen::TBOOL a_bKeepPhase,
               Vorlen::TBOOL a_bThrowEvent);
  // Rolls the calendar over once the time of day has passed midnight.
  void UpdateDate();

  Vorlen::TFLOAT GetTotalTime() const { return m_fTotalTime; }
  Vorlen::TFLOAT GetDayTime() const { return m_fDayTime; }
  Vorlen::TINT32 GetDay() const { return m_iDay; }
  Vorlen::TINT32 GetMonth() const { return m_iMonth; }
  Vorlen::TINT32 GetYear() const { return m_iYear; }
  Vorlen::TINT32 GetWeekDay() const { return m_iWeekDay; }
  Vorlen::TINT32 GetCurrentDayPhase() const { return m_iPhase; }
  Vorlen::TFLOAT GetTimeInPhase() const { return m_fTimeInPhase; }
  // Counts the clock's restores from a quick save: the time-of-day effects
  // take each restored phase at once.
  Vorlen::TINT32 GetNumRestores() const { return m_iNumRestores; }
  Vorlen::TBOOL IsUpdateStopped() const { return m_bStopped; }
  t_DateChangeEmitter& GetDateChangeEmitter() { return m_oDateChangeEmitter; }

  // Morning and afternoon only.
  Vorlen::TBOOL IsDaytime() const { return m_iPhase == 1 || m_iPhase == 2; }
  Vorlen::TBOOL IsItNight() const { return m_iPhase == DAY_PHASE_NIGHT; }
  Vorlen::TINT32 GetCurrentHour() const { return Vorlen::TINT32(GetClockSeconds() / SECONDS_PER_HOUR); }
  Vorlen::TINT32 GetCurrentMinute() const { return Vorlen::TINT32(GetClockSeconds() % SECONDS_PER_HOUR / 60); }
  Vorlen::TINT32 GetCurrentSecond() const { return Vorlen::TINT32(GetClockSeconds() % 60); }
  // Never below 0.
  Vorlen::TFLOAT GetCurrentPhaseTimeLeft() const;

  // 300, 340, 690, 1040, 1080; 0 outside 0 to 4.
  static Vorlen::TFLOAT GetDayPhaseStartTime(Vorlen::TINT32 a_iPhase);
  // The phase of that pooled name ("dawn" ... "night"), or -1.
  static Vorlen::TINT32 GetDayPhaseFromName(const Vorlen::TPString8& a_rName);
  Vorlen::TBOOL IsCurPhase(Vorlen::TPString8 a_strName);

  // Push stops the clock, pop runs it; both keep the old stopped flag. The
  // root task's pause pushes and resumes with a toggle.
  void PushUpdateState();
  void PopUpdateState();
  void ToggleUpdateState();
  void SetUpdatePhaseOfDay(Vorlen::TBOOL a_bAutomatic) { m_bAutoPhase = a_bAutomatic; }
  Vorlen::TBOOL IsUpdatePhaseOfDay() const { return m_bAutoPhase; }

  // The quick-save record: the "GameTimeManager" tag and eleven values.
  Vorlen::TBOOL OnSerialize(AHackedQuickSave::Buffer* a_pBuffer);
  Vorlen::TBOOL OnDeserialize(AHackedQuickSave::Buffer* a_pBuffer);

private:
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);
  Vorlen::TUINT32 GetClockSeconds() const;
  void ThrowDateChange(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iNewPhase, Vorlen::TINT32 a_iOldPhase, Vorlen::TINT32 a_iDay,
                       Vorlen::TINT32 a_iMonth, Vorlen::TINT32 a_iYear);
  // Moves the time of day and the total time by the same amount.
  void JumpDayTime(Vorlen::TFLOAT a_fDayTime);
  void PrintDebugStats();

  static AFunctionTable ms_oFunctionTable;

  Vorlen::TFLOAT m_fTotalTime;
  Vorlen::TINT32 m_iYear;
  Vorlen::TINT32 m_iMonth;
  Vorlen::TINT32 m_iDay;
  Vorlen::TINT32 m_iWeekDay;
  Vorlen::TINT32 m_iPhase;
  Vorlen::TFLOAT m_fDayTime;
  t_DateChangeEmitter m_oDateChangeEmitter;
  Vorlen::TFLOAT m_fSecondsFraction;
  Vorlen::TBOOL m_bStopped;
  Vorlen::TFLOAT m_fTimeInPhase;
  Vorlen::TBOOL m_bSavedStopped;
  Vorlen::TBOOL m_bAutoPhase;
  Vorlen::TINT32 m_iNumRestores = 0;
  Vorlen::TUINT32 m_uiLastPrintedFrame;
};

// Sets, changes or steadily changes an animal attribute of the units of its
// category and asks their behaviour for a state machine (as a command, a
// suggestion or a schedule); it may hold the interaction while a request is
// refused ("block") or for a time ("wait").
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class ADriveActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ADriveActivity, AInteractionActivity)

public:
  enum Flags : Vorlen::TUINT8
  {
    DRIVE_SET = 0x1,
    DRIVE_CHANGE = 0x2,
    DRIVE_RATE = 0x4,
    DRIVE_COMMAND_FSM = 0x10,
    DRIVE_SUGGEST_FSM = 0x20,
    DRIVE_SCHEDULE_FSM = 0x40,
    DRIVE_BLOCK = 0x80,
  };

  ADriveActivity() : m_iAttribute(-1), m_ui8Flags(0), m_fValue(0.0f), m_fWait(0.0f) {}
  ~ADriveActivity() override = default;

  // Its keys in a fixed order (a later key overrides), then the base keys.
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // Sets or changes the attribute.
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  // The rate, the request; running while blocked or waiting.
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TINT32 GetAttribute() const { return m_iAttribute; }
  Vorlen::TUINT8 GetFlags() const { return m_ui8Flags; }
  Vorlen::TFLOAT GetValue() const { return m_fValue; }

private:
  Vorlen::TINT32 m_iAttribute;
  Vorlen::TUINT8 m_ui8Flags;
  Vorlen::TFLOAT m_fValue;
  Vorlen::TFLOAT m_fWait;
  Vorlen::TPString8 m_FSM;
};

// A drive function for trying drives out: a random value ("action"
// "random", up to "value"), a fixed one ("fixed"), or the value passed
// through; with "nullchance" it gives 0 instead.
#pragma once

#include "Units/Drives/ADriveFunction.h"

class ATestDriveFunction : public ADriveFunction
{
  TDECLARE_CLASS(ATestDriveFunction, ADriveFunction)

public:
  enum Action : Vorlen::TINT32
  {
    ACTION_RANDOM = 0,
    ACTION_FIXED = 1,
    ACTION_NONE = 2,
  };

  ATestDriveFunction() : m_eAction(ACTION_NONE), m_fValue(1.0f), m_fNullChance(0.0f) {}
  ~ATestDriveFunction() override = default;

  // "action", "value", "nullchance"; true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties, Vorlen::TINT32& a_riStateSize) override;
  void Evaluate(AUnit* a_pUnit, Vorlen::TUINT8* a_pState, Vorlen::TFLOAT& a_rfValue) override;

  Vorlen::TINT32 GetAction() const { return m_eAction; }

private:
  Vorlen::TINT32 m_eAction;
  Vorlen::TFLOAT m_fValue;
  Vorlen::TFLOAT m_fNullChance;
};

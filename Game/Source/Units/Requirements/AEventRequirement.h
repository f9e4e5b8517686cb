// Weight 1 when a persistent latch of the interaction manager ("key") has
// the value "keyval" (0 when inverted); the units are not tested.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AEventRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AEventRequirement, AInteractionRequirement)

public:
  static constexpr Vorlen::TINT32 KEY_SIZE = 16;

  AEventRequirement();
  ~AEventRequirement() override = default;

  // A key of 16 or more characters is cut to 15 (logged).
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  const char* GetKey() const { return m_szKey; }
  Vorlen::TINT32 GetKeyValue() const { return m_iKeyValue; }

private:
  char m_szKey[KEY_SIZE];
  Vorlen::TINT32 m_iKeyValue;
};

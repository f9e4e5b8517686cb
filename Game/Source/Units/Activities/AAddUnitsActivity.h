// Brings one more unit into the running interaction: the unit "unitname"
// (the player for "player"), or the first free unit within 7 of
// participant 0. "force" pulls a named unit out of its interaction, "block"
// waits for a busy one.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AAddUnitsActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AAddUnitsActivity, AInteractionActivity)

public:
  enum Flags : Vorlen::TUINT32
  {
    ADDUNITS_BLOCK = 0x1,
    ADDUNITS_FORCE = 0x2,
  };

  AAddUnitsActivity() : m_uiFlags(0) {}
  ~AAddUnitsActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TINT32 AddNamedUnit(AInteractionSequence* a_pSequence);

  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TPString8 m_UnitName;
};

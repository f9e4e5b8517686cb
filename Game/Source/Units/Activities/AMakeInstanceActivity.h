// Acts on the regrowth objects (fruit, crates, milk cans...) lying in front
// of the units of its category: takes them, makes them regrow, and/or
// replaces them with units of the objects' unit types, which join the
// interaction. Keeps no run state.
#pragma once

#include "Helpers/ARegrowthManager.h"
#include "Units/Activities/AInteractionActivity.h"

class AMakeInstanceActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AMakeInstanceActivity, AInteractionActivity)

public:
  enum Mode : Vorlen::TUINT32
  {
    MAKEINSTANCE_MAKE = 0x1,
    MAKEINSTANCE_DESTROY = 0x2,
    MAKEINSTANCE_REGROW = 0x4,
  };

  AMakeInstanceActivity() : m_uiMode(MAKEINSTANCE_MAKE | MAKEINSTANCE_REGROW), m_fMaxRadius(1.7f) {}
  ~AMakeInstanceActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // Finished when the last unit's lookup found an object, else failed.
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TUINT32 GetMode() const { return m_uiMode; }
  const ARegrowthManager::TypeMask& GetTypes() const { return m_oTypes; }
  Vorlen::TFLOAT GetMaxRadius() const { return m_fMaxRadius; }

private:
  // The unit standing for the object, placed and turned as it lay; null
  // when none was made.
  AUnit* MakeUnit(ARegrowthManager* a_pRegrowth, Vorlen::TINT32 a_iType, const ARegrowthManager::GrowthObject& a_rObject);

  Vorlen::TUINT32 m_uiMode;
  ARegrowthManager::TypeMask m_oTypes;
  Vorlen::TFLOAT m_fMaxRadius;
};

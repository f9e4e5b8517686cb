// "mode" "add" of a "value" to the main profile's "energy", "energylimit"
// or "money" ("money" above 0 also shows the barn reward screen and
// finishes once it has gone); "powerup_full_milk" fills the player's
// launcher. Other modes do nothing. The pushed screen is kept in the
// object: one run at a time.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AGameState;
class APlayerSimProfile;

class APlayerSimProfileActivity : public AInteractionActivity
{
  TDECLARE_CLASS(APlayerSimProfileActivity, AInteractionActivity)

public:
  APlayerSimProfileActivity() : m_iMode(1), m_pPushedState(TNULL) { m_Value.m_iValue = 0; }
  ~APlayerSimProfileActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  // The profile's adders by index: "energy" 0 and "energylimit" 1 of the
  // float ones, "money" 0 of the integer ones.
  typedef void (APlayerSimProfile::*t_FloatAdder)(Vorlen::TFLOAT);
  typedef void (APlayerSimProfile::*t_IntAdder)(Vorlen::TINT32);
  static const t_FloatAdder ms_apfnFloatAdders[2];
  static const t_IntAdder ms_apfnIntAdders[1];

private:
  void FillLauncher();

  Vorlen::TINT32 m_iMode;
  union
  {
    Vorlen::TFLOAT m_fValue;
    Vorlen::TINT32 m_iValue;
  } m_Value;
  Vorlen::TPString8 m_Type;
  AGameState* m_pPushedState;
};

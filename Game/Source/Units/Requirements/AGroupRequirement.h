// Other requirements of the manager combined: "and" intersects their masks
// (weights multiply), "or" unites them (the larger weight).
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"
#include "Vorlen/TArray.h"

class AGroupRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AGroupRequirement, AInteractionRequirement)

public:
  enum Mode : Vorlen::TINT32
  {
    MODE_OR = 0,
    MODE_AND = 1,
  };

  AGroupRequirement();
  ~AGroupRequirement() override = default;

  // "boolean" and "requirements" (a list of names or one name; names not
  // loaded yet get placeholders).
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  Vorlen::TINT32 GetMode() const { return m_eMode; }
  const Vorlen::TArray<Vorlen::TINT32>& GetRequirements() const { return m_aRequirements; }

private:
  void AddRequirement(const char* a_szName);

  Vorlen::TArray<Vorlen::TINT32> m_aRequirements;
  Vorlen::TINT32 m_eMode;
};

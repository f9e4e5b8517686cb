// The static data of unit types with alternative whole-body models: the
// names of their animatable-object types ("Models").
#pragma once

#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitStaticData.h"

class AModelSwapComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AModelSwapComponentData, AUnitStaticData)

public:
  AModelSwapComponentData() = default;
  ~AModelSwapComponentData() override = default;

  // "Models": absent or not an array, no models; an empty array fails.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;
  // A new component from the general heap, with its models.
  void CreateComponent(AUnit* a_pUnit) override;

  const AUnitModelStaticData::ModelNameArray& GetModelNames() const { return m_oModelNames; }

private:
  AUnitModelStaticData::ModelNameArray m_oModelNames;
};

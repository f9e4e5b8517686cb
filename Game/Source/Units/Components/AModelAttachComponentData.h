// The static data of unit types with accessory models: the names of the
// animatable-object types of the unit's attachable models ("Models").
#pragma once

#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitStaticData.h"

class AModelAttachComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AModelAttachComponentData, AUnitStaticData)

public:
  AModelAttachComponentData() = default;
  ~AModelAttachComponentData() override = default;

  // "Models": absent or not an array, no models; an empty array fails.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;
  // A new component from the general heap, with its models.
  void CreateComponent(AUnit* a_pUnit) override;

  const AUnitModelStaticData::ModelNameArray& GetModelNames() const { return m_oModelNames; }

  // The names of a "Models" array into the list; false for an empty array.
  static Vorlen::TBOOL ParseModelNames(const PBProperties* a_pProperties, AUnitModelStaticData::ModelNameArray& a_rNames, const char* a_szReader);

private:
  AUnitModelStaticData::ModelNameArray m_oModelNames;
};

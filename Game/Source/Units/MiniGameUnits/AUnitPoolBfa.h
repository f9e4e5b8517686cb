// The barn pool's marker: its model stands at its steer with its own facing.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AAnimatedUnit.h"

class AUnitPoolBfa : public AAnimatedUnit
{
  TDECLARE_CLASS(AUnitPoolBfa, AAnimatedUnit)

public:
  AUnitPoolBfa() = default;
  ~AUnitPoolBfa() override = default;

  // The animated unit's spawn, then flags 0x04 and 0x08.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The model at the steer with the marker's facing, then the components.
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetFacing(const Vorlen::TVector4& a_rFacing) { m_vFacing = a_rFacing; }
  const Vorlen::TVector4& GetFacing() const { return m_vFacing; }

private:
  Vorlen::TVector4 m_vFacing = Vorlen::TVector4(1.0f, 0.0f, 0.0f, 0.0f);
};

// The milk values of a unit type: recharge rate, accuracy, fire delay,
// ammunition, avoid angle, fire speed, gross-out shot and vertical angle;
// unset values are -1.
// Least version: only what its callers need so far.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class AMilkComponent : public AUnitStaticData
{
  TDECLARE_CLASS(AMilkComponent, AUnitStaticData)

public:
  AMilkComponent() = default;
  ~AMilkComponent() override = default;

  // The "milk..." keys (the two angles in degrees, kept in radians); true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;

  Vorlen::TFLOAT m_fRechargeRate = -1.0f;
  Vorlen::TFLOAT m_fFireAccuracy = -1.0f;
  Vorlen::TFLOAT m_fFireDelay = -1.0f;
  Vorlen::TINT32 m_iMaxAmmo = -1;
  Vorlen::TFLOAT m_fAvoidFireAngle = -1.0f;
  Vorlen::TFLOAT m_fFireSpeed = -1.0f;
  Vorlen::TFLOAT m_fGrossOutShot = -1.0f;
  Vorlen::TFLOAT m_fVerticalAngle = -1.0f;
};

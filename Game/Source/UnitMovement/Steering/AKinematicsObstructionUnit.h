// The obstruction of a unit: a circle that follows the unit's steer (or,
// with flag bit 0, its pelvis bone), with the steer's radius, velocity and
// predicted position. Owned by its unit.
#pragma once

#include "UnitMovement/Steering/AKinematicsObstruction.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TRefCounted.h"

class AUnit;
class ASteer;

class AKinematicsObstructionUnit : public AKinematicsObstruction
{
  TDECLARE_CLASS(AKinematicsObstructionUnit, AKinematicsObstruction)

public:
  enum Flag : Vorlen::TUINT8
  {
    // Take the position from the unit's pelvis bone.
    FLAG_FOLLOW_PELVIS = 0x01,
  };

  AKinematicsObstructionUnit() : m_uiFlags(0), m_iShape(SHAPE_CIRCLE), m_iBoneIndex(-1) {}
  explicit AKinematicsObstructionUnit(const Vorlen::TRef<AUnitProxy>& a_rUnit)
      : m_uiFlags(0), m_oUnit(a_rUnit), m_iShape(SHAPE_CIRCLE), m_iBoneIndex(-1)
  {
  }
  ~AKinematicsObstructionUnit() override = default;

  // The steer's position; with the pelvis flag, the bone's world position
  // (held in one matrix shared by all unit obstructions until the next call).
  const Vorlen::TVector4& GetPosition() override;
  Vorlen::TVector4& GetForward(Vorlen::TVector4& a_rOut) override;
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  Vorlen::TFLOAT GetSpeed() override;
  Vorlen::TFLOAT GetRadius() override;
  // (1.0, 0.75) for every unit.
  const Vorlen::TVector2& GetHalfExtents() override { return ms_vHalfExtents; }
  Vorlen::TVector4& GetPredictedPosition(Vorlen::TFLOAT a_fTime, Vorlen::TVector4& a_rOut) override;
  Vorlen::TINT32 GetShape() override { return m_iShape; }
  Vorlen::TINT32 GetKind() override { return KIND_UNIT; }

  // Sets or clears the bits; then the pelvis bone ("C_Pelvis") of the unit's
  // model is looked up while flag bit 0 is set, else forgotten (-1).
  void SetFlags(Vorlen::TUINT8 a_uiMask, Vorlen::TBOOL a_bOn);
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  Vorlen::TINT32 GetBoneIndex() const { return m_iBoneIndex; }
  // The unit followed, null once it is gone.
  AUnit* GetUnit() const;

private:
  ASteer* GetSteer() const;

  Vorlen::TUINT8 m_uiFlags;
  Vorlen::TRef<AUnitProxy> m_oUnit;
  Vorlen::TINT32 m_iShape;
  Vorlen::TINT32 m_iBoneIndex;

  static const Vorlen::TVector2 ms_vHalfExtents;
};

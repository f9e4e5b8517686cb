// A bicycle ridden along a spline at a settable speed and sideways offset,
// its model pitched to the ground between its two wheels. No physics and no
// collision: the spline gives place and heading, the terrain the height.
#pragma once

#include "Math/TMatrix44.h"
#include "UnitMovement/Steering/ASteer.h"

class ASpline;

class AKidBikeSteer : public ASteer
{
  TDECLARE_CLASS(AKidBikeSteer, ASteer)

public:
  // The speed follows its target by this factor of the frame time.
  static constexpr Vorlen::TFLOAT SPEED_FOLLOW = 0.001f;

  AKidBikeSteer();
  ~AKidBikeSteer() override = default;

  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // Along the spline, then the model placed.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition) override;
  // Refits to the ground; the heading stays.
  void SetDirection(const Vorlen::TVector4& a_rDirection) override;
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = m_vBikePosition; }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override { return m_vBikePosition; }
  void GetFacing(Vorlen::TVector4& a_rOut) override { a_rOut = m_vBikeForward; }
  void GetFacingVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetFacingRef() override { return m_vBikeForward; }
  Vorlen::TFLOAT GetSpeed() override { return m_fBikeSpeed; }
  // Speed and target speed.
  void SetSpeed(Vorlen::TFLOAT a_fSpeed) override;
  // Heading along it, speed and target speed its length.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override;
  Vorlen::TFLOAT GetRadius() override { return m_fWheelDistance; }

  virtual void GetTravelVelocity(Vorlen::TVector4& a_rOut);
  virtual Vorlen::TVector4& ComputeTravelVelocity(Vorlen::TVector4& a_rOut);

  // The spline ridden; not owned.
  void SetPath(ASpline* a_pPath) { m_pPath = a_pPath; }
  // Onto the spline at t (clamped to 0..1).
  void SetPathPosition(Vorlen::TFLOAT a_fT);
  Vorlen::TFLOAT GetPathPosition() const { return m_fPathParameter; }
  void SetTargetSpeed(Vorlen::TFLOAT a_fSpeed) { m_fTargetSpeed = a_fSpeed; }
  Vorlen::TFLOAT GetTargetSpeed() const { return m_fTargetSpeed; }
  // Distance to the right of the spline.
  void SetSideOffset(Vorlen::TFLOAT a_fOffset) { m_fSideOffset = a_fOffset; }
  const Vorlen::TMatrix44& GetModelMatrix() const { return m_mModel; }
  const Vorlen::TVector4& GetUp() const { return m_vBikeUp; }
  const Vorlen::TVector4& GetRight() const { return m_vBikeRight; }

private:
  void SetUpWheelBones();
  void FollowPath(Vorlen::TFLOAT a_fDeltaTime);
  void FitBikeToGround(const Vorlen::TVector4& a_rHeading);
  // The ground under (x, z); the point's own y without a terrain.
  static Vorlen::TFLOAT GroundHeight(const Vorlen::TVector4& a_rPoint);

  ASpline* m_pPath;
  Vorlen::TMatrix44 m_mModel;
  Vorlen::TVector4 m_vBikePosition;
  Vorlen::TVector4 m_vBikeForward;
  Vorlen::TVector4 m_vBikeUp;
  Vorlen::TVector4 m_vBikeRight;
  Vorlen::TVector4 m_avWheelGround[2];
  Vorlen::TVector4 m_vFrontWheelLocal;
  Vorlen::TVector4 m_vRearWheelLocal;
  Vorlen::TFLOAT m_fPathParameter;
  Vorlen::TFLOAT m_fWheelDistance;
  Vorlen::TFLOAT m_fBikeSpeed;
  Vorlen::TFLOAT m_fTargetSpeed;
  Vorlen::TFLOAT m_fSideOffset;
};

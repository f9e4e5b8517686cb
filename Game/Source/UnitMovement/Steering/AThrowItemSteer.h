// A thrown item: it flies under gravity, bounces off the terrain (at most
// four times a frame) losing speed by its type's restitutions, spins, slides
// to rest and plays its bounce sounds. It keeps its own place, facing and
// velocity; it has no kinematics object. A thrower starts the flight with
// SetVelocity.
#pragma once

#include "Math/TMatrix44.h"
#include "UnitMovement/Steering/ASteer.h"

class AThrowItemSteer : public ASteer
{
  TDECLARE_CLASS(AThrowItemSteer, ASteer)

public:
  static constexpr Vorlen::TINT32 MAX_BOUNCES_PER_FRAME = 4;
  // Slower than this after a bounce, the item rests.
  static constexpr Vorlen::TFLOAT REST_SPEED = 1.05f;
  // Faster than this a bounce is heard.
  static constexpr Vorlen::TFLOAT LOUD_BOUNCE_SPEED = 3.05f;
  static constexpr Vorlen::TINT32 CUE_BOUNCE = 259;
  static constexpr Vorlen::TINT32 CUE_EGG_REST = 273;

  AThrowItemSteer();
  ~AThrowItemSteer() override = default;

  // The place, facing and velocity of the steer before, the type's bounce
  // values and the model's centre.
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // One frame of flight unless resting; true.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition) override;
  // Horizontal only.
  void SetDirection(const Vorlen::TVector4& a_rDirection) override;
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = m_vPosition; }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override { return m_vPosition; }
  void GetFacing(Vorlen::TVector4& a_rOut) override { a_rOut = m_vFacing; }
  void GetFacingVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetFacingRef() override { return m_vFacing; }
  void GetVelocityPoint(Vorlen::TVector4& a_rOut) override { a_rOut = m_vVelocity; }
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  Vorlen::TFLOAT GetSpeed() override { return m_vVelocity.Magnitude(); }
  Vorlen::TFLOAT GetAestheticSpeed() override { return m_fAestheticSpeed; }
  // The velocity's direction kept; a moving result wakes the item.
  void SetSpeed(Vorlen::TFLOAT a_fSpeed) override;
  // A velocity other than zero wakes the item and spins it.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override;

  // The item's world transform for its model: its place, turned to its
  // flight and spin while it moves, times the inverse of the model's centre.
  virtual Vorlen::TMatrix44& GetModelTransform(Vorlen::TMatrix44& a_rOut);

  // Sets bit a_iLayer (0 to 31) of the collision mask.
  void AddCollisionLayer(Vorlen::TINT32 a_iLayer);
  Vorlen::TUINT32 GetCollisionMask() const { return m_uiCollisionMask; }
  Vorlen::TBOOL IsAtRest() const { return m_bAtRest; }
  Vorlen::TBOOL HasBouncedThisFrame() const { return m_bBouncedThisFrame; }
  // Each update then writes the item's transform into its unit's model,
  // turned with its flight.
  void SetTurnModel(Vorlen::TBOOL a_bOn) { m_bDriveModel = a_bOn; }
  Vorlen::TBOOL IsTurningModel() const { return m_bDriveModel; }
  void SetAestheticSpeedFrozen(Vorlen::TBOOL a_bOn) { m_bAestheticSpeedFrozen = a_bOn; }
  Vorlen::TFLOAT GetSpinRate() const { return m_fSpinRate; }
  Vorlen::TFLOAT GetSpinAngle() const { return m_fSpinAngle; }
  Vorlen::TFLOAT GetRestitution() const { return m_fRestitution; }
  Vorlen::TFLOAT GetTangentialRestitution() const { return m_fTangentialRestitution; }
  Vorlen::TINT32 GetStillFrames() const { return m_iStillFrames; }

private:
  // The restitutions of the unit type's object traits, when it has them.
  void TakeBounceValues();
  // The inverse of the model's "center" bone; identity without one.
  void TakeCentreInverse();
  // The type "egg" is heard coming to rest.
  void PlayRestSound();
  void Rest();

  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vVelocity;
  // The horizontal direction of the velocity.
  Vorlen::TVector4 m_vFacing;
  Vorlen::TFLOAT m_fSpinRate;
  Vorlen::TFLOAT m_fSpinAngle;
  // The share of the velocity into the surface that is reflected.
  Vorlen::TFLOAT m_fRestitution;
  // The share of the velocity along the surface that remains; it damps the
  // spin at each bounce too.
  Vorlen::TFLOAT m_fTangentialRestitution;
  Vorlen::TBOOL m_bAtRest;
  Vorlen::TBOOL m_bBouncedThisFrame;
  Vorlen::TBOOL m_bDriveModel;
  Vorlen::TFLOAT m_fAestheticSpeed;
  Vorlen::TBOOL m_bAestheticSpeedFrozen;
  Vorlen::TMatrix44 m_oCentreInverse;
  // Consecutive updates without movement.
  Vorlen::TINT32 m_iStillFrames;
  Vorlen::TUINT32 m_uiCollisionMask;
};

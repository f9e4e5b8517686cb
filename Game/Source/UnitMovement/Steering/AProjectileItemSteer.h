// A simple ballistic projectile: launched with SetVelocity, it falls under
// gravity and stops at the first terrain hit, or when its flight time is up.
// It keeps its own place and facing; it has no kinematics object.
#pragma once

#include "UnitMovement/Steering/ASteer.h"

class AProjectileItemSteer : public ASteer
{
  TDECLARE_CLASS(AProjectileItemSteer, ASteer)

public:
  enum State : Vorlen::TINT32
  {
    STATE_FLYING = 0,
    STATE_LANDED = 1,
    STATE_NOT_LAUNCHED = 2,
    STATE_TIME_UP = 3,
  };

  // The radius of the sphere that finds the surface's normal where it lands.
  static constexpr Vorlen::TFLOAT SURFACE_PROBE_RADIUS = 0.5f;

  AProjectileItemSteer();
  ~AProjectileItemSteer() override = default;

  // The place, facing and velocity of the steer before.
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  // Only the side is set from the direction: the thrower places the item.
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // One step of the flight while flying; true.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Also forgets the fall gathered so far.
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition) override;
  void SetDirection(const Vorlen::TVector4& a_rDirection) override { m_vFacing = a_rDirection; }
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = m_vPosition; }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override { return m_vPosition; }
  void GetFacing(Vorlen::TVector4& a_rOut) override { a_rOut = m_vFacing; }
  void GetFacingVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetFacingRef() override { return m_vFacing; }
  // Launches from any state.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override;

  Vorlen::TINT32 GetState() const { return m_iState; }
  const Vorlen::TVector4& GetLaunchVelocity() const { return m_vLaunchVelocity; }
  const Vorlen::TVector4& GetFallVelocity() const { return m_vFallVelocity; }
  const Vorlen::TVector4& GetImpactNormal() const { return m_vImpactNormal; }
  const Vorlen::TVector4& GetSide() const { return m_vSide; }
  Vorlen::TFLOAT GetFlightTime() const { return m_fFlightTime; }
  Vorlen::TFLOAT GetMaxFlightTime() const { return m_fMaxFlightTime; }
  void SetMaxFlightTime(Vorlen::TFLOAT a_fSeconds) { m_fMaxFlightTime = a_fSeconds; }
  void SetGravity(Vorlen::TFLOAT a_fGravity) { m_fGravity = a_fGravity; }
  void SetCollisionMask(Vorlen::TUINT32 a_uiMask) { m_uiCollisionMask = a_uiMask; }

  // The normal of the terrain around a point reached along a_rDirection:
  // the sum of the touching faces' normals that face the motion,
  // normalised; up (-Y) when none does.
  static Vorlen::TVector4 FindSurfaceNormal(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rDirection);

private:
  Vorlen::TINT32 m_iState;
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vLaunchVelocity;
  Vorlen::TVector4 m_vFacing;
  Vorlen::TVector4 m_vUp;
  Vorlen::TVector4 m_vSide;
  // The velocity gathered from gravity since the launch.
  Vorlen::TVector4 m_vFallVelocity;
  Vorlen::TVector4 m_vImpactNormal;
  Vorlen::TFLOAT m_fGravity;
  Vorlen::TFLOAT m_fMaxFlightTime;
  Vorlen::TFLOAT m_fFlightTime;
  Vorlen::TUINT32 m_uiCollisionMask;
};

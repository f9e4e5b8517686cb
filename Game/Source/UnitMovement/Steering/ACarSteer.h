// A four-wheeled car moved without the vehicle simulation: a speed along
// its heading, a steering angle that turns it on a circle, gravity along
// slopes, rolling friction, a drift at high speed and sharp steering, the
// wheels following the ground, and sliding collisions against the terrain,
// other cars and a list of obstacles. Two commands drive it, one for the
// pedals and one for the steering wheel; it moves only while active.
#pragma once

#include "Math/TMatrix44.h"
#include "UnitMovement/Steering/ASteer.h"

class ACarSteer : public ASteer
{
  TDECLARE_CLASS(ACarSteer, ASteer)

public:
  enum PedalCommand : Vorlen::TINT32
  {
    PEDAL_COAST = 0,
    PEDAL_ACCELERATE = 1,
    PEDAL_REVERSE = 2,
    PEDAL_BRAKE = 3,
  };
  enum SteerCommand : Vorlen::TINT32
  {
    STEER_NEGATIVE = 0,
    STEER_POSITIVE = 1,
    STEER_STRAIGHT = 2,
  };
  static constexpr Vorlen::TINT32 MAX_OBSTACLES = 8;
  static constexpr Vorlen::TFLOAT MAX_TURN_RADIUS = 300.0f;

  ACarSteer();
  ~ACarSteer() override = default;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // The step, while active.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition) override;
  // Refits to the ground; the heading stays.
  void SetDirection(const Vorlen::TVector4& a_rDirection) override;
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = GetPositionRef(); }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override { return m_vPosition; }
  void GetFacing(Vorlen::TVector4& a_rOut) override;
  void GetFacingVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetFacingRef() override { return m_vForward; }
  void GetVelocityPoint(Vorlen::TVector4& a_rOut) override;
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  Vorlen::TFLOAT GetSpeed() override { return m_fSpeed; }
  Vorlen::TFLOAT GetAestheticSpeed() override { return 0.0f; }
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override { m_vVelocity = a_rVelocity; }
  Vorlen::TFLOAT GetRadius() override { return m_fRadius; }

  virtual void GetBodyMatrix(Vorlen::TMatrix44& a_rOut);
  virtual void PlaceAndFit(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rHeading);
  virtual void SetPedalCommand(Vorlen::TINT32 a_iCommand);
  // Steer towards that side by the amount (degrees), or straight.
  virtual void SetSteerCommand(Vorlen::TINT32 a_iCommand, Vorlen::TFLOAT a_fAmount);
  virtual Vorlen::TFLOAT GetMaxSpeed() { return m_fMaxSpeed; }

  // The car moves only while active (off at creation).
  void SetActive(Vorlen::TBOOL a_bActive) { m_bActive = a_bActive; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  // The units that block the car, each a line across its facing within a
  // radius of its position; at most MAX_OBSTACLES (false when more).
  Vorlen::TBOOL SetObstacles(AUnit* const* a_ppUnits, Vorlen::TINT32 a_iCount, Vorlen::TFLOAT a_fRadius);
  Vorlen::TFLOAT GetSteerAngle() const { return m_fSteerAngle; }
  Vorlen::TFLOAT GetTurnRadius() const { return m_fTurnRadius; }
  Vorlen::TBOOL IsTurning() const { return m_bTurning; }
  Vorlen::TINT32 GetPedalCommand() const { return m_iPedalCommand; }
  Vorlen::TINT32 GetSteerCommand() const { return m_iSteerCommand; }
  Vorlen::TBOOL IsBumped() const { return m_bBumped; }
  void ClearBumped() { m_bBumped = TFALSE; }
  Vorlen::TFLOAT GetWheelbase() const { return m_fWheelbase; }
  const Vorlen::TVector4& GetModelPosition() const { return m_vModelPosition; }
  const Vorlen::TVector4& GetWheelWorld(Vorlen::TINT32 a_iWheel) const { return m_avWheelWorld[a_iWheel]; }
  const Vorlen::TVector4& GetUp() const { return m_vUp; }
  const Vorlen::TVector4& GetRight() const { return m_vRight; }

  // Turned about the vertical axis: +90 degrees takes -x to +z.
  static Vorlen::TVector4 RotateAboutVertical(const Vorlen::TVector4& a_rVector, Vorlen::TFLOAT a_fRadians);

  static AFunctionTable ms_oFunctionTable;

protected:
  void SetUpWheels();
  void Move(Vorlen::TFLOAT a_fDeltaTime);
  void ChangeSpeed(Vorlen::TFLOAT a_fDelta);
  void SetSteerAngle(Vorlen::TFLOAT a_fAngle);
  void FitToGround(const Vorlen::TVector4& a_rHeading);
  // Shorten the remaining distance on a hit, with the hit's normal.
  Vorlen::TBOOL CollideCars(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance,
                            Vorlen::TVector4& a_rNormal);
  Vorlen::TBOOL CollideObstacles(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance,
                                 Vorlen::TVector4& a_rNormal);
  // The ground under the point less the ride, or the point's own y
  // without a terrain.
  static Vorlen::TFLOAT GroundHeight(const Vorlen::TVector4& a_rPoint);

  Vorlen::TFLOAT m_fRollingFriction;
  Vorlen::TFLOAT m_fRideHeight;
  Vorlen::TFLOAT m_fSpeed;
  Vorlen::TFLOAT m_fMaxSpeed;
  Vorlen::TFLOAT m_fMinSpeed;
  Vorlen::TFLOAT m_fAcceleration;
  Vorlen::TFLOAT m_fCoastDeceleration;
  Vorlen::TFLOAT m_fBrakeDeceleration;
  Vorlen::TFLOAT m_fSteerRate;
  Vorlen::TFLOAT m_fSteerReturnFactor;
  Vorlen::TFLOAT m_fSteerAngle;
  Vorlen::TFLOAT m_fMaxSteerAngle;
  Vorlen::TFLOAT m_fSlideAngle;
  Vorlen::TFLOAT m_fDriftFactor;
  Vorlen::TFLOAT m_fDriftSpeed;
  Vorlen::TFLOAT m_fDriftSteerAngle;
  Vorlen::TFLOAT m_fBumpTurnRate;
  Vorlen::TFLOAT m_fBumpSpeedFactor;
  Vorlen::TFLOAT m_fTurnRadius;
  Vorlen::TFLOAT m_fWheelbase;
  Vorlen::TFLOAT m_fRadius;
  Vorlen::TFLOAT m_fGravityFactor;
  Vorlen::TFLOAT m_fGravity;
  Vorlen::TFLOAT m_fSteerRemaining;
  Vorlen::TFLOAT m_fBumpTime;
  Vorlen::TFLOAT m_fBumpTimer;
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vModelPosition;
  Vorlen::TVector4 m_vVelocity;
  Vorlen::TVector4 m_vForward;
  Vorlen::TVector4 m_vMotionDirection;
  Vorlen::TVector4 m_vUp;
  Vorlen::TVector4 m_vRight;
  Vorlen::TVector4 m_vModelOffset;
  Vorlen::TVector4 m_avWheelWorld[4];
  Vorlen::TVector4 m_avWheelLocal[4];
  Vorlen::TVector4 m_vAxleFirst;
  Vorlen::TVector4 m_vAxleSecond;
  Vorlen::TINT32 m_iPedalCommand;
  Vorlen::TINT32 m_iSteerCommand;
  Vorlen::TBOOL m_bTurning;
  // Held through their proxies: a destroyed obstacle drops out.
  Vorlen::TRef<AUnitProxy> m_aoObstacles[MAX_OBSTACLES];
  Vorlen::TINT32 m_iNumObstacles;
  Vorlen::TFLOAT m_fObstacleRadius;
  Vorlen::TMatrix44 m_mBody;
  Vorlen::TBOOL m_bActive;
  Vorlen::TBOOL m_bBumped;
};

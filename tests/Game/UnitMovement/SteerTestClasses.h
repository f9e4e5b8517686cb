// Steer and kinematics classes of the steering tests.
#pragma once

#include <string>
#include <vector>

#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/Steering/ACommonSteer.h"
#include "UnitMovement/Steering/AKinematicsObstruction.h"
#include "UnitMovement/Steering/ASteerKinematics.h"
#include "UnitMovement/Steering/AStationarySteer.h"

// Kinematics that keep what they are told.
class ATestKinematics : public ASteerKinematics
{
  TDECLARE_CLASS(ATestKinematics, ASteerKinematics)

public:
  ATestKinematics();

  const Vorlen::TVector4& GetPosition() override { return m_vPosition; }
  const Vorlen::TVector4& GetFacing() override { return m_vFacing; }
  const Vorlen::TVector4& GetDesiredFacing() override { return m_vDesiredFacing; }
  const Vorlen::TVector4& GetGoalPosition() override { return m_vGoal; }
  Vorlen::TFLOAT GetSpeed() override { return m_fSpeed; }
  Vorlen::TFLOAT GetDesiredSpeed() override { return m_fDesiredSpeed; }
  // No setter writes this value, so a test assigns the field directly.
  Vorlen::TFLOAT GetAestheticSpeed() override { return m_fAestheticSpeed; }
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  Vorlen::TBOOL IsFacingDesired(Vorlen::TFLOAT a_fThreshold) override;
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  void SetFacing(const Vorlen::TVector4& a_rFacing) override;
  void SetDesiredFacing(const Vorlen::TVector4& a_rFacing) override;
  void SetSpeed(Vorlen::TFLOAT a_fSpeed) override;
  void SetDesiredSpeed(Vorlen::TFLOAT a_fSpeed) override;
  Vorlen::TBOOL SeekPoint(const Vorlen::TVector4& a_rTo) override;
  // The unnamed last argument is dropped: neither a field nor the call log shows it.
  Vorlen::TBOOL SeekPointFacing(const Vorlen::TVector4& a_rTo, const Vorlen::TVector4& a_rFacing, Vorlen::TFLOAT) override;
  void StopSeeking() override;
  Vorlen::TBOOL IsSeeking() override { return m_bSeeking; }
  void SetArrivalToleranceSq(Vorlen::TFLOAT a_fToleranceSq) override;
  void SetSlowOnApproach(Vorlen::TBOOL a_bOn) override;

  Vorlen::TVector4 m_vPosition, m_vFacing, m_vDesiredFacing, m_vGoal;
  // The tolerance starts at -1, which no squared distance can be, so a test can tell that it has
  // not been set yet.
  Vorlen::TFLOAT m_fSpeed = 0.0f, m_fDesiredSpeed = 0.0f, m_fAestheticSpeed = 0.0f, m_fToleranceSq = -1.0f;
  Vorlen::TBOOL m_bSeeking = TFALSE, m_bSlowOnApproach = TFALSE;
  // Names of the setter and seek calls in the order they came, without arguments. Getters leave no
  // entry, and nothing in the class empties the list, so a test clears it before the part it wants
  // to check.
  std::vector<std::string> m_oCalls;
};

// A common steer that owns a kinematics object given to it, and counts its
// own movement resuming.
class ATestKinematicSteer : public ACommonSteer
{
  TDECLARE_CLASS(ATestKinematicSteer, ACommonSteer)

public:
  ASteerKinematics* GetKinematics() override { return m_pKinematics; }
  void ResumeOwnMovement() override { m_iResumes++; }
  // Half of the world is valid, which gives tests an easy refusal: x = 0 passes and x = -1 fails,
  // whatever y and z are.
  Vorlen::TBOOL IsValidPosition(const Vorlen::TVector4& a_rPoint) override { return a_rPoint.x >= 0.0f; }
  // Refuses each request, so a caller has to cope without a desired velocity.
  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4&) override { return TFALSE; }
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  AInteriorArea* GetCurrentArea() override { return m_pArea; }

  void SetTraits(ASteerTraits* a_pTraits) { m_pTraits = a_pTraits; }
  Vorlen::TUINT32 GetFlagBits() const { return m_oFlags.GetBits(); }

  // A plain pointer that the steer does not delete. Whoever sets it must clear it before the
  // kinematics go away, as KinematicUnit does.
  ASteerKinematics* m_pKinematics = TNULL;
  // Set by the test. While it is null the steer reports no current area.
  AInteriorArea* m_pArea = TNULL;
  int m_iResumes = 0;
  // What Initialise and TakeOver answer.
  static Vorlen::TBOOL ms_bAccept;
};

// A steer outside the common family, without kinematics.
class ATestBareSteer : public ASteer
{
  TDECLARE_CLASS(ATestBareSteer, ASteer)
};

// Stationary steers registered with a size of exactly the large-slot
// threshold and one byte less.
class ATestLargeSteer : public AStationarySteer
{
  TDECLARE_CLASS(ATestLargeSteer, AStationarySteer)
};

class ATestSmallSteer : public AStationarySteer
{
  TDECLARE_CLASS(ATestSmallSteer, AStationarySteer)
};

// An obstruction placed by hand: a shape and kind, a place, a radius, a
// speed and a forward direction.
class ATestObstruction : public AKinematicsObstruction
{
  TDECLARE_CLASS(ATestObstruction, AKinematicsObstruction)

public:
  const Vorlen::TVector4& GetPosition() override { return m_vPosition; }
  Vorlen::TVector4& GetForward(Vorlen::TVector4& a_rOut) override
  {
    a_rOut = m_vForward;
    return a_rOut;
  }
  Vorlen::TVector4& GetPredictedPosition(Vorlen::TFLOAT, Vorlen::TVector4& a_rOut) override
  {
    // The look-ahead time is ignored, so the obstruction is predicted to stay in place even when
    // m_fSpeed is not zero.
    a_rOut = m_vPosition;
    return a_rOut;
  }
  Vorlen::TFLOAT GetSpeed() override { return m_fSpeed; }
  Vorlen::TFLOAT GetRadius() override { return m_fRadius; }
  const Vorlen::TVector2& GetHalfExtents() override { return m_vHalfExtents; }
  Vorlen::TINT32 GetShape() override { return m_iShape; }
  Vorlen::TINT32 GetKind() override { return m_iKind; }

  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vForward = Vorlen::TVector4(1.0f, 0.0f, 0.0f, 1.0f);
  // Zero suits the default circle, which is described by its radius. A test that picks a shape
  // with sides sets these too.
  Vorlen::TVector2 m_vHalfExtents = Vorlen::TVector2(0.0f, 0.0f);
  Vorlen::TFLOAT m_fSpeed = 0.0f;
  Vorlen::TFLOAT m_fRadius = 0.5f;
  Vorlen::TINT32 m_iShape = SHAPE_CIRCLE;
  Vorlen::TINT32 m_iKind = KIND_UNIT;
};

// A kinematic steer of a spawned unit, given kinematics of its own.
struct KinematicUnit
{
  // The type must name ATestKinematicSteer as its steer, because the cast below is unchecked. The
  // kinematics are tied to the steer first and handed over last, so the steer does not expose them
  // half set up.
  KinematicUnit(unittest::UnitWorld& a_rWorld, const unittest::BlockBuilder& a_rType)
  {
    m_pType = a_rWorld.MakeType(a_rType);
    m_pUnit = a_rWorld.Spawn(m_pType);
    m_pSteer = static_cast<ATestKinematicSteer*>(m_pUnit->GetSteer());
    m_oKinematics.InitialiseFromSteer(m_pSteer);
    m_oKinematics.SetOwnerSteer(m_pSteer);
    m_pSteer->m_pKinematics = &m_oKinematics;
  }
  // The kinematics are a member and die here, while the unit and its steer live on in the world,
  // so the steer must let go of them. This writes through m_pSteer: the world has to outlive this
  // object, and a test that destroys the unit earlier must null m_pSteer first.
  ~KinematicUnit()
  {
    if (m_pSteer) m_pSteer->m_pKinematics = nullptr;
  }

  AUnitType* m_pType;
  AUnit* m_pUnit;
  ATestKinematicSteer* m_pSteer;
  // The steer holds the address of this member, so a KinematicUnit must not be copied or moved
  // after construction.
  ATestKinematics m_oKinematics;
};

// The motion state of a unit that moves by itself: position, facing, speed
// and turn state, integrated each frame against the unit type's steer traits
// and the obstructions around it. This base answers every query with its
// default (the zero point, the +X facing, speed 0, seeks refused); the
// ground-plane and three-dimensional classes do the work. Objects are made in
// the kinematics pool by class.
#pragma once

#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TObject.h"

class ASteer;
class AUnit;
class ASteerTraits;
class AKinematicsObstruction;

// A list of obstructions as the obstruction manager and the networks keep it.
typedef Vorlen::T2Vector<AKinematicsObstruction*, 82> AKinematicsObstructionList;

// The obstruction lists one kinematics update looks at: at most two.
struct AKinematicsObstructionListSet
{
  static constexpr Vorlen::TINT32 MAX_NUM_LISTS = 2;

  Vorlen::TINT32 m_iNumLists = 0;
  const AKinematicsObstructionList* m_apLists[MAX_NUM_LISTS] = {};

  // Appends a list that holds anything; false when the set is full.
  Vorlen::TBOOL Add(const AKinematicsObstructionList* a_pList);
  void Clear();
};

class ASteerKinematics : public Vorlen::TObject, public Vorlen::T2GenericDList::Node
{
  TDECLARE_CLASS(ASteerKinematics, Vorlen::TObject)

public:
  enum UpdateFlag : Vorlen::TINT32
  {
    UPDATE_NO_AVOIDANCE = 0x1,
    UPDATE_NO_OBSTRUCTIONS = 0x2,
    UPDATE_NO_WAITING = 0x4,
  };

  // Mode bits every concrete class shares; each class adds its own above 0x40.
  enum ModeFlag : Vorlen::TUINT32
  {
    MODE_USER = 0x1,
    MODE_FROZEN = 0x2,
    MODE_SEGMENT = 0x4,
    MODE_ARRIVE = 0x10,
    MODE_PUSHED = 0x20,
    MODE_SLOW_ON_APPROACH = 0x40,
  };

  // The longest sub-step, the window below which a remainder is split in
  // halves, and the shortest step taken.
  static constexpr Vorlen::TFLOAT SUB_STEP = 1.0f / 30.0f;
  static constexpr Vorlen::TFLOAT SPLIT_WINDOW = 0.043333333f;
  static constexpr Vorlen::TFLOAT MIN_SUB_STEP = 1e-4f;
  // Within this angle (one degree) a turn stops.
  static constexpr Vorlen::TFLOAT DEAD_ANGLE = 0.017453292f;

  ASteerKinematics() : m_pSteer(TNULL), m_pTraits(TNULL) {}
  ~ASteerKinematics() override = default;

  // Starts without an owning steer: stores the traits.
  virtual Vorlen::TBOOL Initialise(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, ASteerTraits* a_pTraits,
                                   Vorlen::TFLOAT a_fSpeed);
  // Starts from another steer of the same unit: stores it and its traits.
  virtual Vorlen::TBOOL InitialiseFromSteer(ASteer* a_pSourceSteer);
  virtual Vorlen::TFLOAT GetAestheticSpeedRatio() { return 0.0f; }
  virtual Vorlen::TFLOAT GetAestheticSpeed() { return 0.0f; }
  virtual void SetAestheticSpeed(Vorlen::TFLOAT) {}
  virtual void BlendAestheticSpeed(Vorlen::TFLOAT) {}
  virtual const Vorlen::TVector4& GetPosition() { return Vorlen::TVector4::VEC_ZERO; }
  virtual Vorlen::TVector4& GetMoveVelocity(Vorlen::TVector4& a_rOut);
  virtual Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut);
  virtual const Vorlen::TVector4& GetFacing() { return Vorlen::TVector4::VEC_POSX; }
  virtual const Vorlen::TVector4& GetDefaultFacing() { return Vorlen::TVector4::VEC_POSX; }
  virtual Vorlen::TFLOAT GetSpeed() { return 0.0f; }
  virtual Vorlen::TFLOAT GetDesiredSpeed() { return 0.0f; }
  virtual Vorlen::TFLOAT GetTurnRate() { return 0.0f; }
  virtual const Vorlen::TVector4& GetGoalPosition() { return GetPosition(); }
  // Whether desired facing . facing exceeds the threshold.
  virtual Vorlen::TBOOL IsFacingDesired(Vorlen::TFLOAT) { return TTRUE; }
  virtual void SetDesiredFacing(const Vorlen::TVector4&) {}
  virtual const Vorlen::TVector4& GetDesiredFacing() { return Vorlen::TVector4::VEC_ZERO; }
  virtual Vorlen::TFLOAT GetGroundHeight() { return 0.0f; }
  virtual Vorlen::TVector4& PredictPosition(Vorlen::TFLOAT a_fSeconds, Vorlen::TVector4& a_rOut);
  virtual Vorlen::TVector2* GetAvoidancePush() { return TNULL; }
  virtual Vorlen::TFLOAT GetAvoidanceScale() { return 0.0f; }
  virtual void CopyPosition(Vorlen::TVector4& a_rOut) { a_rOut = GetPosition(); }
  virtual void CopyFacing(Vorlen::TVector4& a_rOut) { a_rOut = GetFacing(); }
  virtual void ClearSpeed() {}
  virtual void Update(Vorlen::TFLOAT, AKinematicsObstructionListSet*, AKinematicsObstruction**, Vorlen::TINT32, Vorlen::TINT32) {}
  virtual void ApplyGravity(Vorlen::TFLOAT) {}
  virtual void UpdateTurn(Vorlen::TFLOAT) {}
  virtual void ApplyExternalMove(Vorlen::TFLOAT, const Vorlen::TVector4&, const Vorlen::TVector4&) {}
  // True when arrived.
  virtual Vorlen::TBOOL HeadTowards(const Vorlen::TVector4&) { return TTRUE; }
  virtual Vorlen::TBOOL HeadTowardsWithin(const Vorlen::TVector4&, void*, Vorlen::TFLOAT, Vorlen::TFLOAT) { return TTRUE; }
  virtual Vorlen::TBOOL SetPosition(const Vorlen::TVector4&) { return TTRUE; }
  // Facing and desired facing at once.
  virtual void SetFacing(const Vorlen::TVector4&) {}
  // Speed and desired speed at once.
  virtual void SetSpeed(Vorlen::TFLOAT) {}
  virtual void SetDesiredSpeed(Vorlen::TFLOAT) {}
  virtual void SetDesiredHeading(const Vorlen::TVector4&) {}
  virtual void SetUserFlag(Vorlen::TBOOL) {}
  virtual void SetFrozen(Vorlen::TBOOL) {}
  virtual void ReservedHook1(Vorlen::TINT32) {}
  virtual Vorlen::TFLOAT GetNHolonomicRate();
  virtual Vorlen::TBOOL SeekSegment(const Vorlen::TVector4&, const Vorlen::TVector4&) { return TFALSE; }
  virtual Vorlen::TBOOL SeekPoint(const Vorlen::TVector4&) { return TFALSE; }
  virtual Vorlen::TBOOL SeekPointFacing(const Vorlen::TVector4&, const Vorlen::TVector4&, Vorlen::TFLOAT) { return TFALSE; }
  virtual void StopSeeking() {}
  virtual Vorlen::TBOOL IsSeeking() { return TFALSE; }
  virtual Vorlen::TBOOL WasPushed() { return TFALSE; }
  virtual void SetArrivalToleranceSq(Vorlen::TFLOAT) {}
  virtual void ResetArrivalToleranceSq() {}
  virtual void SetSpacingScale(Vorlen::TFLOAT) {}
  virtual void SetSlowOnApproach(Vorlen::TBOOL) {}
  virtual Vorlen::TFLOAT GetAirTime() { return 0.0f; }
  virtual void SetAirTime(Vorlen::TFLOAT) {}
  virtual void ClearAirTime() {}
  virtual void SetVerticalSpeed(Vorlen::TFLOAT) {}
  virtual Vorlen::TFLOAT GetVerticalSpeed() { return 0.0f; }
  virtual void ReservedHook2(Vorlen::TINT32, Vorlen::TINT32) {}
  // False, outputs untouched.
  virtual Vorlen::TBOOL GetModelTilt(Vorlen::TFLOAT&, Vorlen::TFLOAT&) { return TFALSE; }

  // A steer names itself the owner right after initialising the object.
  void SetOwnerSteer(ASteer* a_pSteer) { m_pSteer = a_pSteer; }
  ASteer* GetOwnerSteer() const { return m_pSteer; }
  const ASteerTraits* GetTraits() const { return m_pTraits; }
  // Speed over "MaxSpeed"; 0 when that is not positive (or without traits).
  Vorlen::TFLOAT GetSpeedFraction();
  // a_fValue times "MaxSpeed"; 0 without traits.
  Vorlen::TFLOAT ScaleByMaxSpeed(Vorlen::TFLOAT a_fValue) const;

  // The set every steer fills around its kinematics update: the network's
  // list of registered units (when given and not empty), then the obstruction
  // manager's list (when not empty).
  static AKinematicsObstructionListSet* FillObstructionLists(const AKinematicsObstructionList* a_pNetworkUnits);
  static void ClearObstructionLists();
  static AKinematicsObstructionListSet& GetObstructionLists() { return ms_oObstructionLists; }

  // Takes the next sub-step from the unsimulated time: whole steps of
  // SUB_STEP, a remainder inside (SUB_STEP, SPLIT_WINDOW) in two halves, a
  // last shorter step; less than MIN_SUB_STEP is dropped. False, with a
  // step of 0, when nothing is left.
  static Vorlen::TBOOL AdvanceSubStep(Vorlen::TFLOAT& a_rfUnsimulated, Vorlen::TFLOAT& a_rfStep);
  // The direction that brings a unit at a_rPoint, facing a_rFacing, onto
  // the segment from a_rStart to a_rEnd and along it (straight at the end
  // with a_bStraightToEnd); the zero point when it is on the line and faces
  // along it. a_rfLateral receives the distance from the line, a_rbPassed
  // whether the point lies at or beyond the end.
  static Vorlen::TVector4 ComputeSegmentHeading(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rEnd, const Vorlen::TVector4& a_rPoint,
                                                const Vorlen::TVector4& a_rFacing, Vorlen::TFLOAT& a_rfLateral, Vorlen::TBOOL& a_rbPassed,
                                                Vorlen::TBOOL a_bStraightToEnd);

protected:
  // The turn rate after a sub-step of a_fStep towards a desired facing
  // a_fAngle radians away (positive: turning the positive way): it grows by
  // "TurningAcc" (or falls by "TurningDec" when it turns the other way) up to
  // the fastest rate that can still stop in time, at most "NHolonomicRate";
  // 0 inside the dead angle.
  Vorlen::TFLOAT StepTurnRate(Vorlen::TFLOAT a_fRate, Vorlen::TFLOAT a_fAngle, Vorlen::TFLOAT a_fStep) const;
  // Whether the obstruction is one of the a_iIgnoreCount entries.
  static Vorlen::TBOOL IsIgnored(const AKinematicsObstruction* a_pObstruction, AKinematicsObstruction** a_ppIgnore, Vorlen::TINT32 a_iIgnoreCount);
  // The unit of the owning steer, or null.
  AUnit* GetOwnerUnit() const;
  // Whether the owning steer's unit is busy in an interaction.
  Vorlen::TBOOL IsOwnerBusy() const;


  ASteer* m_pSteer;
  const ASteerTraits* m_pTraits;

private:
  static AKinematicsObstructionListSet ms_oObstructionLists;
};

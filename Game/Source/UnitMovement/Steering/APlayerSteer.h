// The steer of a player's walking unit: it turns the control components'
// desired velocity into motion of its three-dimensional kinematics (taken
// from the kinematics pool) and keeps a move state.
// Least version: only what its callers need so far.
// The move states only change on request, and the frame only advances the
// kinematics: no collision, grounding, jumps, climbing, carrying or water.
#pragma once

#include "Vorlen/TPString8.h"
#include "UnitMovement/Steering/ACommonSteer.h"

class ASteerKinematics3D;

class APlayerSteer : public ACommonSteer
{
  TDECLARE_CLASS(APlayerSteer, ACommonSteer)

public:
  enum MoveState : Vorlen::TINT32
  {
    STATE_WALKING = 1,
    STATE_STILL = 2,
    STATE_JUMPING = 3,
    STATE_FALLING = 4,
    STATE_CLIMBING = 5,
    STATE_THROW = 6,
  };

  APlayerSteer();
  // The kinematics go back to their pool.
  ~APlayerSteer() override;

  // False without a kinematics object from the pool.
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // The kinematics' step; true.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  ASteerKinematics* GetKinematics() override;
  // Desired speed |v| and, above 0.05, desired facing along v; true.
  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4& a_rVelocity) override;
  // Standing, turning towards d; true.
  Vorlen::TBOOL TurnToDirection(const Vorlen::TVector4& a_rDirection) override;

  // False for the state already held; else the state is taken.
  virtual Vorlen::TBOOL SetMoveState(Vorlen::TINT32 a_iState);
  // False unless the state is the one held; then back to walking.
  virtual Vorlen::TBOOL EndMoveState(Vorlen::TINT32 a_iState);
  Vorlen::TINT32 GetMoveState() const { return m_eState; }
  const Vorlen::TVector4& GetLastSteerDirection() const { return m_vLastSteerDirection; }
  // The steer stands at the named navigation goal of the current network.
  void PlaceAtGoal(const Vorlen::TPString8& a_rGoal, Vorlen::TBOOL a_bFirst, Vorlen::TBOOL a_bSecond) { m_strLastGoal = a_rGoal; }
  const Vorlen::TPString8& GetLastGoal() const { return m_strLastGoal; }

protected:
  ASteerKinematics3D* m_pKinematics;
  Vorlen::TINT32 m_eState;
  Vorlen::TVector4 m_vLastSteerDirection;

private:
  // A kinematics object of the pool (kept when there is one already).
  Vorlen::TBOOL TakeKinematics();

  Vorlen::TPString8 m_strLastGoal;
};

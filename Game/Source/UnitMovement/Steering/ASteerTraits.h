// The steering parameters of a unit type (speeds, accelerations, turn rates,
// radius, arrival tolerance and the speed thresholds of the movement
// animations), read from the type's "ASteerTraits" block. Every steer and
// kinematics object of a unit points at its type's record; a type without
// one uses a shared record of the defaults.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class ASteerTraits : public AUnitStaticData
{
  TDECLARE_CLASS(ASteerTraits, AUnitStaticData)

public:
  ASteerTraits();
  ~ASteerTraits() override = default;

  // Reads the block; missing keys keep the current values, and the logical
  // speeds and aesthetic thresholds are derived from the animated speeds.
  // Always true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;

  // 0.05 for idle, the animated walk, run or sprint speed, 1 otherwise.
  Vorlen::TFLOAT GetAnimatedSpeed(Vorlen::TINT32 a_iSpeedClass) const;
  // The logical idle, walk, run or sprint speed, 1 otherwise.
  Vorlen::TFLOAT GetLogicalSpeed(Vorlen::TINT32 a_iSpeedClass) const;

  // The record of the defaults for unit types without one: made once.
  static ASteerTraits* GetDefault();

  Vorlen::TFLOAT m_fRadius;
  Vorlen::TFLOAT m_fLength;
  Vorlen::TFLOAT m_fNHolonomicRate;
  Vorlen::TFLOAT m_fGoalToleranceSq;
  Vorlen::TFLOAT m_fArrival;
  Vorlen::TFLOAT m_fMaxSpeed;
  Vorlen::TFLOAT m_fMass;
  Vorlen::TFLOAT m_fAcc;
  Vorlen::TFLOAT m_fDec;
  Vorlen::TFLOAT m_fTurningAcc;
  Vorlen::TFLOAT m_fTurningDec;
  Vorlen::TFLOAT m_fMaxForce;
  Vorlen::TFLOAT m_fAnimatedWalkSpeed;
  Vorlen::TFLOAT m_fAnimatedRunSpeed;
  Vorlen::TFLOAT m_fAnimatedSprintSpeed;
  Vorlen::TFLOAT m_fAnimatedClimbSpeed;
  Vorlen::TFLOAT m_fLogicalIdleSpeed;
  Vorlen::TFLOAT m_fLogicalWalkSpeed;
  Vorlen::TFLOAT m_fLogicalRunSpeed;
  Vorlen::TFLOAT m_fLogicalSprintSpeed;
  Vorlen::TFLOAT m_fMaxAesWalkSpeed;
  Vorlen::TFLOAT m_fMaxAesRunSpeed;
  Vorlen::TFLOAT m_fMaxAesRunSpeedRatio;
  Vorlen::TFLOAT m_fMinLogicalClimbSpeed;
  Vorlen::TFLOAT m_fMaxLogicalClimbSpeed;
  Vorlen::TFLOAT m_fSideStepSpeed;
  Vorlen::TFLOAT m_fJumpPower;
  Vorlen::TFLOAT m_fHeavyCarrySpeedFactor;
  Vorlen::TFLOAT m_fCombatMaxSpeed;
  Vorlen::TFLOAT m_fCombatDec;
  Vorlen::TFLOAT m_fCombatAcc;
  Vorlen::TFLOAT m_fCombatTurnAcc;
  Vorlen::TFLOAT m_fCombatAnimRunSpeed;
  Vorlen::TFLOAT m_fCombatJumpHeight;
  Vorlen::TFLOAT m_fBounce;
};

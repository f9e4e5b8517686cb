/*
 * Holds the movement tuning values of a unit: the constructor sets defaults, Parse overlays them
 * from a property block, and two lookups return speeds by class index. Parse depends on its order,
 * because the logical speeds start from the animated ones and the aesthetic limits are derived
 * from them too. Callers without data of their own can use one shared default instance.
 */
#include "UnitMovement/Steering/ASteerTraits.h"

#include "Plugins/PPropertyParser/PBProperties.h"

using namespace Vorlen;

TDEFINE_CLASS(ASteerTraits, AUnitStaticData, 0, 1)

ASteerTraits::ASteerTraits()
    : m_fRadius(0.0f),
      m_fLength(0.0f),
      m_fNHolonomicRate(1.0f),
      m_fGoalToleranceSq(2.0f),
      m_fArrival(10.0f),
      m_fMaxSpeed(5.0f),
      m_fMass(1200.0f),
      m_fAcc(1.0f),
      m_fDec(1.0f),
      m_fTurningAcc(1.0f),
      m_fTurningDec(1.0f),
      m_fMaxForce(500.0f),
      m_fAnimatedWalkSpeed(-1.0f),
      m_fAnimatedRunSpeed(-1.0f),
      m_fAnimatedSprintSpeed(-1.0f),
      m_fAnimatedClimbSpeed(7.7f),
      m_fLogicalIdleSpeed(0.4f),
      m_fLogicalWalkSpeed(1.0f),
      m_fLogicalRunSpeed(1.0f),
      m_fLogicalSprintSpeed(1.0f),
      m_fMaxAesWalkSpeed(-1.0f),
      m_fMaxAesRunSpeed(-1.0f),
      m_fMaxAesRunSpeedRatio(-1.0f),
      m_fMinLogicalClimbSpeed(0.06f),
      m_fMaxLogicalClimbSpeed(4.0f),
      m_fSideStepSpeed(5.588f),
      m_fJumpPower(10.0f),
      m_fHeavyCarrySpeedFactor(0.5f),
      m_fCombatMaxSpeed(6.5f),
      m_fCombatDec(30.0f),
      m_fCombatAcc(15.0f),
      m_fCombatTurnAcc(160.0f),
      m_fCombatAnimRunSpeed(6.5f),
      m_fCombatJumpHeight(1.2f),
      m_fBounce(1.0f)
{
}

TBOOL ASteerTraits::Parse(const PBProperties* a_pProperties)
{
  // A missing block counts as success and leaves the current values as they are.
  if (!a_pProperties) return TTRUE;
  const PBProperties& rBlock = *a_pProperties;

  rBlock.GetOptionalFloat("Radius", m_fRadius);
  rBlock.GetOptionalFloat("Length", m_fLength);
  rBlock.GetOptionalFloat("Mass", m_fMass);
  rBlock.GetOptionalFloat("NHolonomicRate", m_fNHolonomicRate);
  rBlock.GetOptionalFloat("GoalToleranceSq", m_fGoalToleranceSq);
  rBlock.GetOptionalFloat("Arrival", m_fArrival);
  rBlock.GetOptionalFloat("MaxForce", m_fMaxForce);
  rBlock.GetOptionalFloat("MaxSpeed", m_fMaxSpeed);
  rBlock.GetOptionalFloat("Acc", m_fAcc);
  rBlock.GetOptionalFloat("Dec", m_fDec);
  rBlock.GetOptionalFloat("TurningAcc", m_fTurningAcc);
  rBlock.GetOptionalFloat("TurningDec", m_fTurningDec);
  rBlock.GetOptionalFloat("AnimatedWalkSpeed", m_fAnimatedWalkSpeed);
  rBlock.GetOptionalFloat("AnimatedRunSpeed", m_fAnimatedRunSpeed);
  rBlock.GetOptionalFloat("AnimatedSprintSpeed", m_fAnimatedSprintSpeed);
  rBlock.GetOptionalFloat("AnimatedClimbSpeed", m_fAnimatedClimbSpeed);

  // Logical run from the animated walk and logical walk from the animated
  // run; the larger of the two wins below.
  m_fLogicalRunSpeed = m_fAnimatedWalkSpeed;
  // These assignments replace the constructor's 1.0 before the optional keys are read. With
  // animated walk 1.5, animated run 4.0 and no logical keys, walk becomes 4.0 and run starts at
  // 1.5, then is raised to 4.0.
  m_fLogicalWalkSpeed = m_fAnimatedRunSpeed;

  rBlock.GetOptionalFloat("LogicalIdleSpeed", m_fLogicalIdleSpeed);
  rBlock.GetOptionalFloat("LogicalWalkSpeed", m_fLogicalWalkSpeed);
  rBlock.GetOptionalFloat("LogicalRunSpeed", m_fLogicalRunSpeed);
  // Runs after both keys are read, so it also raises an explicit run speed that lies below the
  // walk speed.
  if (m_fLogicalWalkSpeed > m_fLogicalRunSpeed) m_fLogicalRunSpeed = m_fLogicalWalkSpeed;

  rBlock.GetOptionalFloat("LogicalSprintSpeed", m_fLogicalSprintSpeed);
  // Needs the run speed already corrected above; together the two steps keep walk <= run <=
  // sprint.
  if (m_fLogicalRunSpeed > m_fLogicalSprintSpeed) m_fLogicalSprintSpeed = m_fLogicalRunSpeed;

  rBlock.GetOptionalFloat("MinLogicalClimbSpeed", m_fMinLogicalClimbSpeed);
  rBlock.GetOptionalFloat("MaxLogicalClimbSpeed", m_fMaxLogicalClimbSpeed);

  // The limits need real animated speeds, and -1 means none was given. Otherwise their keys are
  // not read and the fields keep their values.
  if (m_fAnimatedWalkSpeed > 0.0f && m_fAnimatedRunSpeed > 0.0f)
  {
    rBlock.GetOptionalFloat("MaxAesWalkSpeed", m_fMaxAesWalkSpeed);
    // A third of the way from walk to run: 2.0 and 5.0 give 2.99. A zero or negative value in the
    // data also selects this.
    if (m_fMaxAesWalkSpeed <= 0.0f) m_fMaxAesWalkSpeed = (m_fAnimatedRunSpeed - m_fAnimatedWalkSpeed) * 0.33f + m_fAnimatedWalkSpeed;
    if (m_fAnimatedSprintSpeed > 0.0f)
    {
      rBlock.GetOptionalFloat("MaxAesRunSpeed", m_fMaxAesRunSpeed);
      if (m_fMaxAesRunSpeed <= 0.0f) m_fMaxAesRunSpeed = m_fAnimatedRunSpeed;
    }
  }

  rBlock.GetOptionalFloat("SideStepSpeed", m_fSideStepSpeed);
  rBlock.GetOptionalFloat("JumpPower", m_fJumpPower);
  rBlock.GetOptionalFloat("HeavyCarrySpeedFactor", m_fHeavyCarrySpeedFactor);
  rBlock.GetOptionalFloat("MaxAesRunSpeedRatio", m_fMaxAesRunSpeedRatio);
  rBlock.GetOptionalFloat("combatacc", m_fCombatAcc);
  rBlock.GetOptionalFloat("combatdec", m_fCombatDec);
  rBlock.GetOptionalFloat("combatmaxspeed", m_fCombatMaxSpeed);
  rBlock.GetOptionalFloat("combatturnacc", m_fCombatTurnAcc);
  rBlock.GetOptionalFloat("combatanimrunspeed", m_fCombatAnimRunSpeed);
  rBlock.GetOptionalFloat("combatjumpheight", m_fCombatJumpHeight);
  rBlock.GetOptionalFloat("bounce", m_fBounce);
  return TTRUE;
}

// Classes 0 to 3 run from idle to sprint. Idle is a constant here, not a field, and any other
// index gives 1.0. The result can be -1 when no animated speed was set, so check it before
// dividing by it.
TFLOAT ASteerTraits::GetAnimatedSpeed(TINT32 a_iSpeedClass) const
{
  switch (a_iSpeedClass)
  {
    case 0: return 0.05f;
    case 1: return m_fAnimatedWalkSpeed;
    case 2: return m_fAnimatedRunSpeed;
    case 3: return m_fAnimatedSprintSpeed;
    default: return 1.0f;
  }
}

// Same indices as GetAnimatedSpeed, but idle comes from the data.
TFLOAT ASteerTraits::GetLogicalSpeed(TINT32 a_iSpeedClass) const
{
  switch (a_iSpeedClass)
  {
    case 0: return m_fLogicalIdleSpeed;
    case 1: return m_fLogicalWalkSpeed;
    case 2: return m_fLogicalRunSpeed;
    case 3: return m_fLogicalSprintSpeed;
    default: return 1.0f;
  }
}

// Built on the first call with the constructor's values and shared by all callers. The pointer is
// not const, so a change through it reaches everyone; it must not be deleted.
ASteerTraits* ASteerTraits::GetDefault()
{
  static ASteerTraits s_oDefault;
  return &s_oDefault;
}

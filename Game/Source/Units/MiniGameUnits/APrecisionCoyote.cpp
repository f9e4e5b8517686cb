/*
 * Ties a coyote's attack command to its flight from a squirt. SetTarget starts the command; the
 * first hit clears it and hands the unit to m_oFlight, which UpdateComponents steps before the
 * base update. A call with no hit resets the flight and starts the command again.
 */
#include "Units/MiniGameUnits/APrecisionCoyote.h"

#include "FSM/AMethodPointerNArgsRT.h"
#include "Units/Drives/AUnitBehaviour.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable APrecisionCoyote::ms_oFunctionTable(&TGetClass(APrecisionCoyote), &ACharacterUnit::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(APrecisionCoyote)
TDEFINE_CLASS_RECORD(APrecisionCoyote, ACharacterUnit, 0, 1)

void APrecisionCoyote::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, APrecisionCoyote>("PlayerAttacked", &APrecisionCoyote::PlayerAttacked));
}

void APrecisionCoyote::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

APrecisionCoyote::APrecisionCoyote() : m_fAttackTimer(ATTACK_TIMER), m_oFlight(this) {}

TBOOL APrecisionCoyote::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!ACharacterUnit::OnSpawn(a_rParams)) return TFALSE;
  AddFlags(STATE_UPDATE_COMPONENTS);
  return TTRUE;
}

void APrecisionCoyote::StartAttackCommand()
{
  if (auto* pBehaviour = GetComponent<AUnitBehaviour>()) pBehaviour->StartCommand(TPString8(ATTACK_COMMAND), TNULL, TTRUE);
}

void APrecisionCoyote::SetTarget(AUnit* a_pTarget)
{
  StartAttackCommand();
  m_oFlight.SetTarget(a_pTarget);
}

void APrecisionCoyote::OnSquirted(TBOOL a_bHit)
{
  if (!a_bHit)
  {
    AddFlags(STATE_MINIGAME_MARK);
    m_fAttackTimer = ATTACK_TIMER;
    m_oFlight.Reset();
    // Reset stops the steer, so the command is started only after it.
    StartAttackCommand();
    return;
  }
  RemoveFlags(STATE_MINIGAME_MARK);
  // IsSquirted still holds the value from before this hit: a second hit during the flight skips
  // the block, and the reset opens it again.
  if (!m_oFlight.IsSquirted())
  {
    // SetState also marks the state entered, so the next Update runs EnterYuk, which sets the
    // running speed to 0.
    m_oFlight.SetState(APrecisionFlight::STATE_YUK);
    if (auto* pBehaviour = GetComponent<AUnitBehaviour>()) pBehaviour->ClearCommand();
    m_oFlight.StartYuk();
    m_oFlight.SetOpacity(1.0f);
  }
  m_oFlight.SetSquirted(TTRUE);
}

void APrecisionCoyote::UpdateComponents(TFLOAT a_fDeltaTime)
{
  m_oFlight.Update(a_fDeltaTime);
  ACharacterUnit::UpdateComponents(a_fDeltaTime);
}

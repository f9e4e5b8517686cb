/*
 * Tests what is running right now: a unit's behaviour machine, its drive and machine state, or the
 * game's state stack. Each Parse stores names from the data and hands the block on to the base,
 * and each Evaluate compares those names with the live objects. Results go out per unit through
 * SetUnitResult; the behaviour requirement also sets the weight of the whole list.
 */
#include "FSM/AFSM.h"
#include "FSM/AFSMInstance.h"
#include "FSM/AFSMState.h"
#include "Services/AStateStackService.h"
#include "Units/Core/AUnit.h"
#include "Units/Drives/ADrive.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Interaction/AInteractionCategoryUnits.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Requirements/ABehaviourRequirement.h"
#include "Units/Requirements/AFSMRequirement.h"
#include "Units/Requirements/AStateRequirement.h"

using namespace Vorlen;

TDEFINE_CLASS(ABehaviourRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AFSMRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AStateRequirement, AInteractionRequirement, 0, 1)

namespace {

// Null stands both for a missing unit and for a unit without the component, so callers need only
// one test.
AUnitBehaviour* ScriptRequirementsBehaviour(const AUnit* a_pUnit)
{
  return a_pUnit ? a_pUnit->GetComponent<AUnitBehaviour>() : TNULL;
}

// A string key's value; other types and absent keys leave the name.
void ScriptRequirementsReadName(const PBProperties* a_pBlock, const char* a_szKey, TPString8& a_rOut)
{
  // A name left empty means different things to the callers: the drive, machine and state tests
  // skip it, while the game state test fails on it.
  const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty(a_szKey) : TNULL;
  if (pValue && pValue->GetType() == PBPropertyValue::Type::String) a_rOut = pValue->GetPString();
}

}  // namespace

// Running machines

ABehaviourRequirement::ABehaviourRequirement() : m_bRunning(TTRUE)
{
  // Assigned in the body because the field belongs to the base, and an initialiser list cannot
  // name an inherited member.
  m_eCategory = 0;
}

TBOOL ABehaviourRequirement::Parse(const PBProperties* a_pBlock)
{
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("script") : TNULL)
    AInteractionData::ReadPString(pValue, m_strScript, "ABehaviourRequirement", "script");
  // Without the key the constructor's true stands, so a block that gives just a script asks for
  // that script to be running.
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("running") : TNULL) m_bRunning = InteractionIsTrue(pValue);
  return AInteractionRequirement::Parse(a_pBlock);
}

void ABehaviourRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  TBOOL bAny = TFALSE;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnitBehaviour* pBehaviour = ScriptRequirementsBehaviour(a_rUnits.m_apUnits[i]);
    AFSM* pMachine = pBehaviour ? pBehaviour->GetFSMInstance().GetCurrentFSM() : TNULL;
    // A unit without a machine fails in both modes. With m_bRunning false and script "a", a unit
    // on "b" passes and one on "a" fails.
    const TBOOL bPasses = pMachine && (pMachine->GetName() == m_strScript) == m_bRunning;
    if (bPasses) bAny = TTRUE;
    SetUnitResult(m_eCategory, i, bPasses);
  }
  const TFLOAT fWeight = bAny ? 1.0f : 0.0f;
  // One passing unit is enough for weight 1. An empty list gives 0, or 1 inverted; the results
  // recorded per unit above are passed on before this inversion.
  m_oMask.m_fWeight = m_bInvert ? 1.0f - fWeight : fWeight;
}

// Drives, machines and states

TBOOL AFSMRequirement::Parse(const PBProperties* a_pBlock)
{
  ScriptRequirementsReadName(a_pBlock, "drive", m_strDrive);
  ScriptRequirementsReadName(a_pBlock, "fsm", m_strFSM);
  ScriptRequirementsReadName(a_pBlock, "fsmstate", m_strFSMState);
  return AInteractionRequirement::Parse(a_pBlock);
}

void AFSMRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnitBehaviour* pBehaviour = ScriptRequirementsBehaviour(a_rUnits.m_apUnits[i]);
    // The three tests form a chain in which an empty name is skipped and a failure ends the rest.
    // With all names empty, having a behaviour is enough. A null behaviour fails here, so the
    // blocks below can use the pointer unchecked.
    TBOOL bPasses = pBehaviour != TNULL;
    if (bPasses && !m_strDrive.IsEmpty())
    {
      ADrive* pDrive = pBehaviour->GetCurrentDrive();
      bPasses = pDrive && pDrive->GetName() == m_strDrive;
    }
    if (bPasses && !m_strFSM.IsEmpty())
    {
      AFSM* pMachine = pBehaviour->GetFSMInstance().GetCurrentFSM();
      bPasses = pMachine && pMachine->GetName() == m_strFSM;
    }
    if (bPasses && !m_strFSMState.IsEmpty())
    {
      AFSMState* pState = pBehaviour->GetFSMInstance().GetCurrentState();
      bPasses = pState && pState->GetName() == m_strFSMState;
    }
    SetUnitResult(m_eCategory, i, bPasses);
  }
}

// Game states

TBOOL AStateRequirement::Parse(const PBProperties* a_pBlock)
{
  ScriptRequirementsReadName(a_pBlock, "state", m_strState);
  return AInteractionRequirement::Parse(a_pBlock);
}

// The verdict depends on the game and not on the units, so it is found once before the loop and
// recorded for each of them.
void AStateRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  // Class names are looked up ignoring case.
  const TBOOL bPasses = !m_strState.IsEmpty() && AStateStackService::Get().FindNamedState(m_strState.GetString(), AStateStackService::NAME_CURRENT_EXACTLY) != TNULL;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++) SetUnitResult(m_eCategory, i, bPasses);
}

/*
 * Decides which state machine a unit runs, from its winning drive or from an outside command,
 * schedule or suggestion. Update evaluates the drives, switches when the winner calls for it and
 * then advances the FSM instance. Commands and schedules start their FSM directly through
 * StartRequest, whereas suggestions are stored and flagged for Update to pick up. Both routes
 * first ask whether the running FSM may be interrupted and otherwise only request its exit.
 * Commands and schedules survive a quick save, and loading starts them again.
 */
#include "Units/Drives/AUnitBehaviour.h"

#include "FSM/AFSM.h"
#include "FSM/AFSMManager.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Drives/ADrive.h"
#include "Units/Drives/ADriveComponent.h"
#include "Units/Drives/ADriveSystem.h"
#include "Units/Population/AAnimalAttributes.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AUnitBehaviour::ms_oFunctionTable(&TGetClass(AUnitBehaviour), &AUnitComponent::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(AUnitBehaviour)
TDEFINE_CLASS_RECORD(AUnitBehaviour, AUnitComponent, 0, 3)

namespace {

// Made in the current string pool at each call: a kept copy would outlive
// a pool that is replaced.
TPString8 SuggestionName()
{
  return TPString8("suggestion");
}

// Made in the current string pool at each call: a kept copy would outlive
// a pool that is replaced.
TPString8 CommandName()
{
  return TPString8("command");
}

// Made in the current string pool at each call: a kept copy would outlive
// a pool that is replaced.
TPString8 ScheduleName()
{
  return TPString8("schedule");
}

}  // namespace

void AUnitBehaviour::InitialiseClass()
{
  // The table must be initialised before a function is added; the name given here is the one under
  // which the method is registered.
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetCurrentFSMInterruptable", &AUnitBehaviour::SetCurrentFSMInterruptable));
}

void AUnitBehaviour::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// FSMRequest

void AUnitBehaviour::FSMRequest::Set(const TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments)
{
  m_strName = a_rName;
  if (!a_pArguments)
  {
    m_pArguments = TNULL;
    return;
  }
  // A request may be set from its own arguments: copy them out first.
  if (a_pArguments == &m_oArguments)
  {
    m_pArguments = &m_oArguments;
    return;
  }
  m_oArguments.SetCapacity(0);
  m_oArguments.SetCapacity(a_pArguments->GetSize());
  for (TINT32 i = 0; i < a_pArguments->GetSize(); i++) m_oArguments.PushBack(*a_pArguments->GetValue(i));
  m_pArguments = &m_oArguments;
}

// A request without arguments and one with an empty list both write a count of 0, which Load turns
// back into null arguments.
void AUnitBehaviour::FSMRequest::Save(AHackedQuickSave::Buffer* a_pBuffer) const
{
  a_pBuffer->WritePString(m_strName);
  const TINT32 iCount = m_pArguments ? m_pArguments->GetSize() : 0;
  a_pBuffer->WriteInt32(iCount);
  for (TINT32 i = 0; i < iCount; i++) a_pBuffer->WriteValue(*m_pArguments->GetValue(i));
}

TBOOL AUnitBehaviour::FSMRequest::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  TPString8 oName;
  a_pBuffer->ReadPString(oName);
  const TINT32 iCount = a_pBuffer->ReadInt32();
  // Every value takes at least its 4-byte code.
  const TUINT32 uiLeft = a_pBuffer->GetSize() - a_pBuffer->GetCursor();
  // Checked before the array is sized, so a damaged count cannot cause a huge allocation: 5 values
  // with 16 bytes left need at least 20 and fail. The sign test precedes the cast, which would
  // turn a negative count into a large one.
  if (a_pBuffer->HasOverflowed() || iCount < 0 || iCount > MAX_SAVED_ARGUMENTS || TUINT32(iCount) * 4 > uiLeft) return TFALSE;
  PProperties::PPropertyValueArray oArguments(iCount);
  for (TINT32 i = 0; i < iCount; i++)
  {
    PPropertyValue oValue;
    a_pBuffer->ReadValue(oValue);
    oArguments.PushBack(oValue);
  }
  if (a_pBuffer->HasOverflowed()) return TFALSE;
  // Set comes last, so a failed load leaves the request as it was.
  Set(oName, iCount > 0 ? &oArguments : TNULL);
  return TTRUE;
}

// AUnitBehaviour

AUnitBehaviour::AUnitBehaviour()
    : m_pData(TNULL), m_pCurrentDrive(TNULL), m_pPreviousDrive(TNULL), m_fReevaluateTimer(FIRST_REEVALUATION), m_uiRequestFlags(0)
{
}

AUnitComponentManager* AUnitBehaviour::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}

AFSM* AUnitBehaviour::FindFSM(const TPString8& a_rName)
{
  AFSMManager* pManager = AFSMManager::GetSingleton();
  return pManager ? pManager->FindFSM(0, a_rName) : TNULL;
}

AAnimalAttributes* AUnitBehaviour::FindAttributes() const
{
  AUnit* pUnit = GetUnit();
  return pUnit ? pUnit->GetComponent<AAnimalAttributes>() : TNULL;
}

ADrive* AUnitBehaviour::EvaluateDrives() const
{
  AUnit* pUnit = GetUnit();
  ADriveComponent* pDrives = pUnit ? pUnit->GetComponent<ADriveComponent>() : TNULL;
  return pDrives ? pDrives->Evaluate() : TNULL;
}

const char* AUnitBehaviour::GetUnitTypeName() const
{
  AUnit* pUnit = GetUnit();
  AUnitType* pType = pUnit ? pUnit->GetUnitType() : TNULL;
  return pType ? pType->GetName().GetCString() : "";
}

void AUnitBehaviour::Update(TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetUnit();
  // During an interaction neither the timer nor the FSM advances, and pending requests wait.
  if (!pUnit || pUnit->IsInteracting()) return;

  if (m_uiRequestFlags & REQUEST_SUGGESTION_PENDING)
  {
    AUnitComponent* pAttributes = pUnit->GetComponentExact(&TGetClass(AAnimalAttributes));
    // Raised before the drives are evaluated, so a drive that reads this attribute can already win
    // in this update.
    if (pAttributes) static_cast<AAnimalAttributes*>(pAttributes)->SetAttribute(AAnimalAttributes::GetAttributeIndex("suggestion"), 1.0f);
  }

  // Evaluated in each update that gets here, not only when the timer runs out, so functions with
  // per-unit state see the values in between.
  ADrive* pWinner = EvaluateDrives();
  m_fReevaluateTimer -= a_fDeltaTime;
  // An idle FSM does not wait for the timer.
  if (m_fReevaluateTimer <= 0.0f || IsFSMIdle())
  {
    m_fReevaluateTimer = REEVALUATION_INTERVAL;
    // An unchanged winner leaves a running FSM alone, unless a new suggestion is pending.
    if (pWinner && (IsFSMIdle() || pWinner != m_pCurrentDrive || (m_uiRequestFlags & REQUEST_SUGGESTION_PENDING))) SwitchToDrive(pWinner);
  }
  ATaggedObjectRef oUnit(ATaggedObjectRef::Tag_Unit, pUnit);
  m_oFSMInstance.Update(oUnit, a_fDeltaTime);
}

// Makes the drive current and starts the FSM that belongs to it. On a refusal the current drive
// and the request flags stay as they are, so a later reevaluation can try again.
TBOOL AUnitBehaviour::SwitchToDrive(ADrive* a_pDrive)
{
  if (!m_oFSMInstance.IsInterruptable())
  {
    m_oFSMInstance.RequestExit();
    return TFALSE;
  }

  TBOOL bFound = TFALSE;
  AFSM* pFSM = TNULL;
  const PProperties::PPropertyValueArray* pArguments = TNULL;
  const TPString8& rName = a_pDrive->GetName();
  // Three drive names are special: their FSM comes from the stored request. For other drives the
  // drive's name is also the FSM's name.
  if (rName == SuggestionName())
  {
    if (m_uiRequestFlags & REQUEST_SUGGESTION_PENDING)
    {
      bFound = TTRUE;
      pFSM = FindFSM(m_oSuggestion.GetName());
      pArguments = m_oSuggestion.GetArguments();
    }
  }
  else if (rName == CommandName())
  {
    if (m_uiRequestFlags & REQUEST_COMMAND_PENDING)
    {
      bFound = TTRUE;
      pFSM = FindFSM(m_oCommand.GetName());
      pArguments = m_oCommand.GetArguments();
    }
  }
  else if (rName == ScheduleName())
  {
    // The schedule is started only on entering its drive; while that drive stays current, an ended
    // schedule FSM is not started again from here.
    if (a_pDrive != m_pCurrentDrive && !m_oSchedule.GetName().IsEmpty())
    {
      bFound = TTRUE;
      pFSM = FindFSM(m_oSchedule.GetName());
      pArguments = m_oSchedule.GetArguments();
    }
  }
  else
  {
    bFound = TTRUE;
    pFSM = FindFSM(rName);
  }

  // Without a usable request the drive still becomes current below, but the FSM instance is left
  // untouched.
  if (bFound)
  {
    if (a_pDrive != m_pCurrentDrive)
      TUtil::Log(TUtil::LogType_Info, "AUnitBehaviour: %s takes drive %s (FSM found: %s)\n", GetUnitTypeName(), rName.GetCString(),
                 pFSM ? "yes" : "no");
    m_oFSMInstance.Start(pFSM, pArguments);
  }
  m_pPreviousDrive = m_pCurrentDrive;
  m_pCurrentDrive = a_pDrive;
  // Both flags are dropped whichever drive was taken, so a pending request does not outlast a
  // successful switch.
  m_uiRequestFlags &= ~TUINT32(REQUEST_SUGGESTION_PENDING | REQUEST_COMMAND_PENDING);
  return TTRUE;
}

// Starts a request at once, without asking the drives. With a_bStore false the name and arguments
// already held in a_rRequest are used, as LoadState does after filling it.
TBOOL AUnitBehaviour::StartRequest(FSMRequest& a_rRequest, const TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments,
                                   const TPString8& a_rKind, TBOOL a_bStore)
{
  if (!m_oFSMInstance.IsInterruptable())
  {
    m_oFSMInstance.RequestExit();
    return TFALSE;
  }
  if (a_bStore) a_rRequest.Set(a_rName, a_pArguments);
  AFSM* pFSM = FindFSM(a_rRequest.GetName());
  TUtil::Log(TUtil::LogType_Info, "AUnitBehaviour: %s starts %s FSM %s (FSM found: %s)\n", GetUnitTypeName(), a_rKind.GetCString(),
             a_rRequest.GetName().GetCString(), pFSM ? "yes" : "no");
  m_oFSMInstance.Start(pFSM, a_rRequest.GetArguments());

  m_pPreviousDrive = m_pCurrentDrive;
  AUnit* pUnit = GetUnit();
  AUnitComponent* pDrives = pUnit ? pUnit->GetComponentExact(&TGetClass(ADriveComponent)) : TNULL;
  ADriveSystem* pSystem = pDrives ? static_cast<ADriveComponent*>(pDrives)->GetDriveSystem() : TNULL;
  // The drive named after the kind becomes current, so when it also wins the next evaluation it
  // does not count as a change and restart the FSM.
  m_pCurrentDrive = pSystem ? pSystem->FindDrive(a_rKind) : TNULL;
  return TTRUE;
}

TBOOL AUnitBehaviour::StartCommand(const TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments, TBOOL a_bStore)
{
  // Set even if the start is refused below, so that drives reading the attribute can favour the
  // command until it is cleared.
  if (AAnimalAttributes* pAttributes = FindAttributes()) pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_COMMAND, 1.0f);
  const TBOOL bStarted = StartRequest(m_oCommand, a_rName, a_pArguments, CommandName(), a_bStore);
  if (!bStarted)
  {
    // StartRequest stores nothing when it refuses, so the command is kept here for SwitchToDrive
    // to start later.
    if (a_bStore) m_oCommand.Set(a_rName, a_pArguments);
    // A waiting command displaces a pending suggestion: both flags are cleared, then only the
    // command's is set.
    m_uiRequestFlags = (m_uiRequestFlags & ~TUINT32(REQUEST_SUGGESTION_PENDING | REQUEST_COMMAND_PENDING)) | REQUEST_COMMAND_PENDING;
  }
  return bStarted;
}

TBOOL AUnitBehaviour::StartSchedule(const TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments, TBOOL a_bStore)
{
  if (AAnimalAttributes* pAttributes = FindAttributes())
  {
    // A command at exactly 1 blocks the schedule, whose attribute then stays unchanged.
    if (pAttributes->GetAttribute(AAnimalAttributes::ATTRIBUTE_COMMAND) == 1.0f) return TFALSE;
    pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_SCHEDULE, 1.0f);
  }
  // Unlike a refused command, a refused schedule is neither stored nor flagged; the caller learns
  // of it from the result.
  return StartRequest(m_oSchedule, a_rName, a_pArguments, ScheduleName(), a_bStore);
}

TBOOL AUnitBehaviour::Suggest(const TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments)
{
  ADrive* pWinner = EvaluateDrives();
  // Accepted only if the suggestion drive would win right now.
  if (!pWinner || pWinner->GetName() != SuggestionName()) return TFALSE;
  // Compared before Set overwrites the old name. Repeating a name updates the arguments without
  // raising the flag, so it does not by itself restart the FSM.
  if (m_oSuggestion.GetName() != a_rName) m_uiRequestFlags |= REQUEST_SUGGESTION_PENDING;
  m_oSuggestion.Set(a_rName, a_pArguments);
  return TTRUE;
}

// Takes a suggestion while some other drive is current, without evaluating the drives. It starts
// no FSM itself; the flag makes Update raise the attribute and reevaluate.
TBOOL AUnitBehaviour::StartSuggestion(const TPString8& a_rName, const PProperties::PPropertyValueArray* a_pArguments, TBOOL)
{
  if (!m_pCurrentDrive || m_pCurrentDrive->GetName() == SuggestionName()) return TFALSE;
  if (m_oSuggestion.GetName() != a_rName) m_uiRequestFlags |= REQUEST_SUGGESTION_PENDING;
  m_oSuggestion.Set(a_rName, a_pArguments);
  return TTRUE;
}

void AUnitBehaviour::ClearCommand()
{
  AAnimalAttributes* pAttributes = FindAttributes();
  if (!pAttributes) return;
  pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_COMMAND, 0.0f);
  // Makes the next update that gets past the interaction check reevaluate at once instead of
  // waiting out the interval.
  m_fReevaluateTimer = 0.0f;
}

void AUnitBehaviour::SetCurrentFSMInterruptable(bool a_bInterruptable)
{
  // Without a current FSM there is nothing to mark, and the call has no effect.
  if (m_oFSMInstance.GetCurrentFSM()) m_oFSMInstance.SetInterruptable(a_bInterruptable);
}

void AUnitBehaviour::SaveState(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return;
  AAnimalAttributes* pAttributes = FindAttributes();
  // Zeros stand in when the unit has no attributes, so the layout stays the same. LoadState reads
  // in this order: two floats, the command, the schedule.
  a_pBuffer->WriteFloat(pAttributes ? pAttributes->GetAttribute(AAnimalAttributes::ATTRIBUTE_COMMAND) : 0.0f);
  a_pBuffer->WriteFloat(pAttributes ? pAttributes->GetAttribute(AAnimalAttributes::ATTRIBUTE_SCHEDULE) : 0.0f);
  m_oCommand.Save(a_pBuffer);
  m_oSchedule.Save(a_pBuffer);
}

void AUnitBehaviour::LoadState(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return;
  const TFLOAT fCommand = a_pBuffer->ReadFloat();
  const TFLOAT fSchedule = a_pBuffer->ReadFloat();
  // Both requests are read before either is taken.
  FSMRequest oCommand, oSchedule;
  if (!oCommand.Load(a_pBuffer) || !oSchedule.Load(a_pBuffer))
  {
    // What follows cannot be found: the record fails.
    TUtil::Log(TUtil::LogType_Warning, "AUnitBehaviour: %s has a damaged saved request\n", GetUnitTypeName());
    a_pBuffer->MarkOverrun();
    return;
  }
  m_oCommand.Set(oCommand.GetName(), oCommand.GetArguments());
  m_oSchedule.Set(oSchedule.GetName(), oSchedule.GetArguments());
  // The stored requests are passed with a_bStore false, so they are not set from themselves. A
  // command that starts ends the load; otherwise the schedule gets its turn, which StartSchedule
  // still refuses while the command attribute is 1.
  if (fCommand == 1.0f && !m_oCommand.GetName().IsEmpty() && StartCommand(m_oCommand.GetName(), m_oCommand.GetArguments(), TFALSE)) return;
  if (fSchedule == 1.0f && !m_oSchedule.GetName().IsEmpty()) StartSchedule(m_oSchedule.GetName(), m_oSchedule.GetArguments(), TFALSE);
}

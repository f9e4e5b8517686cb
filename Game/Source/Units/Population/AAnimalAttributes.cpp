/*
 * Keeps an animal's four attributes in one array and registers their accessors by name. The
 * accessors go through GetAttribute, SetAttribute and ModifyAttribute, which refuse bad indices,
 * and the two writers clip the result to [0, 1]. The constructor and Update write the array
 * directly, so they do their own clipping. The position in the debug cycle is static and so shared
 * by all animals.
 */
#include "Units/Population/AAnimalAttributes.h"

#include "ARandom.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Helpers/AGameTimeManager.h"
#include "Math/TMath.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AAnimalAttributes::ms_oFunctionTable(&TGetClass(AAnimalAttributes), &AUnitComponent::ms_oFunctionTable);
TINT32 AAnimalAttributes::ms_iToggleIndex = 0;

TDEFINE_CLASS_CREATE(AAnimalAttributes)
TDEFINE_CLASS_RECORD(AAnimalAttributes, AUnitComponent, 0, 1)

namespace {

// The order must follow the Attribute enum, because GetAttributeIndex returns the position in this
// list as the attribute's index.
const char* const s_aszAttributeNames[AAnimalAttributes::ATTRIBUTE_NUMOF] = {"happiness", "suggestion", "command", "schedule"};

}  // namespace

void AAnimalAttributes::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GetHappiness", &AAnimalAttributes::GetHappiness));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetHappiness", &AAnimalAttributes::SetHappiness));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("ModifyHappiness", &AAnimalAttributes::ModifyHappiness));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GetSuggestion", &AAnimalAttributes::GetSuggestion));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetSuggestion", &AAnimalAttributes::SetSuggestion));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("ModifySuggestion", &AAnimalAttributes::ModifySuggestion));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GetCommand", &AAnimalAttributes::GetCommand));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetCommand", &AAnimalAttributes::SetCommand));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("ModifyCommand", &AAnimalAttributes::ModifyCommand));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GetSchedule", &AAnimalAttributes::GetSchedule));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetSchedule", &AAnimalAttributes::SetSchedule));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("ModifySchedule", &AAnimalAttributes::ModifySchedule));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("DebugToggle", &AAnimalAttributes::DebugToggle));
}

void AAnimalAttributes::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

AAnimalAttributes::AAnimalAttributes()
{
  ARandom* pRandom = ARandom::GetSingleton();
  // The clip below keeps the range whatever the random source returns.
  TFLOAT fHappiness = pRandom ? pRandom->m_oRandom.GetFloat() : 0.5f;
  TMath::Clip(fHappiness, 0.0f, 1.0f);
  m_afAttributes[ATTRIBUTE_HAPPINESS] = fHappiness;
  m_afAttributes[ATTRIBUTE_SUGGESTION] = 0.0f;
  m_afAttributes[ATTRIBUTE_COMMAND] = 0.0f;
  m_afAttributes[ATTRIBUTE_SCHEDULE] = 0.0f;
}

AUnitComponentManager* AAnimalAttributes::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}

void AAnimalAttributes::Update(TFLOAT a_fDeltaTime)
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // Without a time manager it counts as night, so the faster decay applies.
  const TBOOL bDay = pTime && pTime->IsDaytime();
  TFLOAT& rSuggestion = m_afAttributes[ATTRIBUTE_SUGGESTION];
  // A full suggestion of 1 is gone after 125 units of a_fDeltaTime by day (1 / 0.008) and after 50
  // at night (1 / 0.02).
  rSuggestion -= a_fDeltaTime * (bDay ? SUGGESTION_DECAY_DAY : SUGGESTION_DECAY_NIGHT);
  TMath::Clip(rSuggestion, 0.0f, 1.0f);
}

TINT32 AAnimalAttributes::GetAttributeIndex(const char* a_szName)
{
  // ATTRIBUTE_NUMOF is outside the range the three methods below accept, so an unknown name passed
  // on to them reads 0 and writes nothing.
  if (!a_szName) return ATTRIBUTE_NUMOF;
  for (TINT32 i = 0; i < ATTRIBUTE_NUMOF; i++)
    if (T2String8::CompareNoCase(a_szName, s_aszAttributeNames[i]) == 0) return i;
  return ATTRIBUTE_NUMOF;
}

TFLOAT AAnimalAttributes::GetAttribute(TINT32 a_iIndex) const
{
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < ATTRIBUTE_NUMOF)) return 0.0f;
  return m_afAttributes[a_iIndex];
}

void AAnimalAttributes::SetAttribute(TINT32 a_iIndex, TFLOAT a_fValue)
{
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < ATTRIBUTE_NUMOF)) return;
  m_afAttributes[a_iIndex] = a_fValue;
  TMath::Clip(m_afAttributes[a_iIndex], 0.0f, 1.0f);
}

void AAnimalAttributes::ModifyAttribute(TINT32 a_iIndex, TFLOAT a_fDelta)
{
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < ATTRIBUTE_NUMOF)) return;
  // The sum may leave the range until the clip: 0.8 changed by 0.5 gives 1.3 and is stored as 1.
  m_afAttributes[a_iIndex] += a_fDelta;
  TMath::Clip(m_afAttributes[a_iIndex], 0.0f, 1.0f);
}

void AAnimalAttributes::DebugToggle()
{
  for (TINT32 i = 0; i < ATTRIBUTE_NUMOF; i++)
  {
    // The base setting is happiness 1 and the rest 0; the attribute at the toggle index is then
    // inverted. Index 0 gives all zeros, index 2 happiness and command.
    TFLOAT fValue = i == 0 ? 1.0f : 0.0f;
    if (i == ms_iToggleIndex) fValue = 1.0f - fValue;
    SetAttribute(i, fValue);
  }
  ms_iToggleIndex++;
  // Index 1, suggestion, is left out, so the index runs 0, 2, 3, 0. Calls on different animals
  // advance the same index.
  if (ms_iToggleIndex == 1) ms_iToggleIndex = 2;
  if (ms_iToggleIndex >= 4) ms_iToggleIndex = 0;
}

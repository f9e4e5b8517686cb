/*
 * Plays and fades sounds, changes the markers over units, and provides a small timed activity and
 * a requirement for tests. Parse picks the action from the data block and Update carries it out on
 * a unit found through the sequence or by name. Most actions finish in one call; the streamed
 * voice-over and the test activity return RESULT_RUNNING and measure their wait by the activity
 * time in the sequence's cursor. The sound handle lives in the activity object, while the test
 * activity keeps its vector in the sequence's data block.
 */
#include <cstring>

#include "Services/AHudService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Activities/AIconActivity.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Activities/ASoundActivity.h"
#include "Units/Activities/ATestActivity.h"
#include "Units/Requirements/ATestRequirement.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Interaction/AWorldPositionActivityMessage.h"
#include "Math/TVector3.h"

using namespace Vorlen;

TDEFINE_CLASS(ASoundActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AIconActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(ATestActivity, AInteractionActivity, 0, 1)

namespace {

// Without a unit or a steer the result is the world origin with w at 1, so a positional sound
// still gets a usable point.
TVector4 SoundActivitiesPosition(AUnit* a_pUnit)
{
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (a_pUnit && a_pUnit->GetSteer()) a_pUnit->GetSteer()->GetPosition(vPosition);
  return vPosition;
}

}  // namespace

// The test requirement's storage is zero-filled before it is made.
::Vorlen::TObject* ATestRequirement::CreateTObject()
{
  void* pMem = ::Vorlen::TClassAllocate<ATestRequirement>();
  return pMem ? CreateTObjectInPlace(pMem) : TNULL;
}
::Vorlen::TObject* ATestRequirement::CreateTObjectInPlace(void* a_pMem)
{
  // The fill must come before the constructor: afterwards it would wipe the members just set and
  // the object's virtual table pointer.
  memset(a_pMem, 0, sizeof(ATestRequirement));
  return new (a_pMem) ATestRequirement();
}
TDEFINE_CLASS_NOINIT(ATestRequirement)
TDEFINE_CLASS_RECORD(ATestRequirement, AInteractionRequirement, 0, 1)

// Sound

TBOOL ASoundActivity::Parse(const PBProperties* a_pBlock)
{
  static const char* const s_aKeys[NUM_ACTIONS] = {"sfx", "sfx3d", "stop", "fadeout", "fadein", "fadestop", "streamedvo3d"};
  TBOOL bFound = TFALSE;
  // The outer loop runs over the keys, so their order in s_aKeys decides, not the order in the
  // block. A block with "stop" first and "sfx" second becomes an "sfx" activity.
  for (TINT32 i = 0; i < NUM_ACTIONS && !bFound && a_pBlock; i++)
    for (const PBProperties::PBProperty* pProperty = a_pBlock->Begin(); pProperty != a_pBlock->End() && !bFound; pProperty++)
    {
      if (strcmp(AInteractionData::GetName(*pProperty), s_aKeys[i]) != 0) continue;
      bFound = TTRUE;
      m_eAction = i;
      const PBPropertyValue* pValue = pProperty->GetValue();
      // A key with no value still selects the action but leaves the cue at -1, and Update then
      // does nothing.
      if (pValue) m_iCue = TINT32(pValue->GetPayload());
    }
  if (!bFound) return TFALSE;
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 ASoundActivity::Update(AInteractionSequence* a_pSequence)
{
  // This applies to the stop and fade actions too: they also need a cue number from the block,
  // though they work on the handle.
  if (m_iCue == -1) return RESULT_FINISHED;
  ASoundService& rSound = ASoundService::Get();
  switch (m_eAction)
  {
    case ACTION_SFX: m_iHandle = rSound.PlayCue(m_iCue); break;
    case ACTION_SFX3D:
    {
      AUnit* pUnit = TNULL;
      // Category 8 stands for participant 0 here and is not looked up as a category. No handle is
      // kept for this action.
      if (a_pSequence) pUnit = m_eCategory == 8 ? a_pSequence->GetParticipantUnit(0) : a_pSequence->GetCategoryUnit(m_eCategory);
      rSound.PlayCueAtPosition(m_iCue, SoundActivitiesPosition(pUnit));
      break;
    }
    case ACTION_STOP: rSound.StopCue(m_iHandle); m_iHandle = -1; break;
    case ACTION_FADEOUT: rSound.FadeOutCue(m_iHandle, 3.0f, TFALSE, 3.0f); break;
    case ACTION_FADEIN: rSound.FadeCue(m_iHandle, 3.0f, 1.0f, 3.0f); break;
    case ACTION_FADESTOP:
      rSound.FadeOutCue(m_iHandle, 3.0f, TTRUE, 3.0f);
      m_iHandle = -1;
      break;
    case ACTION_STREAMEDVO3D: return UpdateStreamedVO(a_pSequence);
    default: break;
  }
  return RESULT_FINISHED;
}

// Starts the line, then returns RESULT_RUNNING until the service reports it queued; at that point
// it is placed at participant 0 and the activity ends. The wait is bounded: at an activity time of
// 4.9 it goes on, at 5.0 it gives up.
TINT32 ASoundActivity::UpdateStreamedVO(AInteractionSequence* a_pSequence)
{
  ASoundService& rSound = ASoundService::Get();
  if (m_iHandle != -1 && rSound.IsStreamedVOQueued(m_iHandle))
  {
    rSound.SetStreamedVOPosition(m_iHandle, SoundActivitiesPosition(a_pSequence ? a_pSequence->GetParticipantUnit(0) : TNULL));
    return RESULT_FINISHED;
  }
  // A line that never gets queued does not hold the interaction for ever.
  if (a_pSequence && a_pSequence->GetCursor().m_fActivityTime >= VO_QUEUE_TIMEOUT) return RESULT_FINISHED;
  // A valid handle is not requested twice. If the service returned -1, the next update tries
  // again.
  if (m_iHandle == -1) m_iHandle = rSound.PlayStreamedVO(m_iCue);
  return RESULT_RUNNING;
}

// Icons

TBOOL AIconActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = TNULL;
    if (strcmp(szName, "action") == 0 && AInteractionData::ReadString(pProperty->GetValue(), szText, "AIconActivity", szName))
    {
      // Flags add up when the key is repeated; an unknown word adds none.
      if (strcmp(szText, "exclamationremove") == 0) m_ui8Flags |= FLAG_EXCLAMATION_REMOVE;
      else if (strcmp(szText, "exclamationadd") == 0) m_ui8Flags |= FLAG_EXCLAMATION_ADD;
      else if (strcmp(szText, "questionremove") == 0) m_ui8Flags |= FLAG_QUESTION_REMOVE;
      else if (strcmp(szText, "questionadd") == 0) m_ui8Flags |= FLAG_QUESTION_ADD;
    }
    else if (strcmp(szName, "unitname") == 0 && AInteractionData::ReadPString(pProperty->GetValue(), m_UnitName, "AIconActivity", szName))
      m_ui8Flags |= FLAG_BY_NAME;
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AIconActivity::Update(AInteractionSequence* a_pSequence)
{
  AUnit* pUnit = TNULL;
  // Once a name was given, it alone decides. When the lookup fails there is no fallback to the
  // category.
  if (m_ui8Flags & FLAG_BY_NAME)
    pUnit = AUnitNameManager::GetSingleton() ? AUnitNameManager::GetSingleton()->FindUnit(m_UnitName) : TNULL;
  else if (a_pSequence)
    pUnit = a_pSequence->GetCategoryUnit(m_eCategory);
  AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton();
  if (!pUnit || (m_ui8Flags & FLAG_EXCLAMATION_ADD) || !pPopulation) return RESULT_FINISHED;
  // One branch runs at most, in this order: a block with both "exclamationremove" and
  // "questionadd" just removes the marker.
  if (m_ui8Flags & FLAG_EXCLAMATION_REMOVE)
    pPopulation->RemoveMarker(pUnit);
  else if (m_ui8Flags & FLAG_QUESTION_ADD)
    pPopulation->SetMarker(pUnit, 2, TFALSE);
  else if (m_ui8Flags & FLAG_QUESTION_REMOVE)
  {
    pPopulation->RemoveMarker(pUnit);
    AHudService& rHud = AHudService::Get();
    TRef<AUnitProxy> pProxy;
    // The map icon is taken off as well, but only when the HUD has a minimap to hold it.
    if (rHud.HasMiniMap()) rHud.RemoveMapIcon(pUnit->GetProxyRef(pProxy));
  }
  return RESULT_FINISHED;
}

// Test activity

TBOOL ATestActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
    if (strcmp(AInteractionData::GetName(*pProperty), "time") == 0) AInteractionData::ReadNumber(pProperty->GetValue(), m_fTime, "ATestActivity", "time");
  const TBOOL bResult = AInteractionActivity::Parse(a_pBlock);
  // Reserves room for one vector behind what the base Parse counted, so the base must run first.
  // If it leaves the size at 16, the vector starts at 16 and the size grows by one TVector3.
  m_iDataOffset = m_iDataSize;
  m_iDataSize += TINT32(sizeof(TVector3));
  return bResult;
}

TINT32 ATestActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return RESULT_FINISHED;
  AInteractionActivityCursor& rCursor = a_pSequence->GetCursor();
  char* pData = static_cast<char*>(a_pSequence->GetActivityData());
  // The pointer stays null unless the whole vector fits in the sequence's block. The timing below
  // works without it.
  TVector3* pVector = pData && m_iDataOffset >= 0 && m_iDataOffset + TINT32(sizeof(TVector3)) <= a_pSequence->GetActivityDataSize()
                          ? reinterpret_cast<TVector3*>(pData + m_iDataOffset)
                          : TNULL;
  // Bit 0x1 of the cursor's flags marks the first update. That call zeroes the vector and attaches
  // the message, and each later one adds 1 to x, so x is 2 after three updates.
  if (!(rCursor.m_uiFlags & 0x1))
  {
    rCursor.m_uiFlags |= 0x1;
    if (pVector) *pVector = TVector3(0.0f, 0.0f, 0.0f);
    a_pSequence->AttachMessage(&TGetClass(AWorldPositionActivityMessage), TPString8("testposition"));
  }
  else if (pVector)
    *pVector = TVector3(pVector->x + 1.0f, pVector->y, pVector->z);
  // With a time of 2.0 it runs while the activity time is below 2.0 and finishes at 2.0 exactly.
  return m_fTime > rCursor.m_fActivityTime ? RESULT_RUNNING : RESULT_FINISHED;
}

/*
 * Stores event pointers and a small value for each in two parallel arrays, where entries 0 to 9
 * form the first list and 10 to 19 the second. The private helpers take the start index of a list,
 * so adding, finding, saving and loading share one implementation for both. Removal clears an
 * entry in place, so a list can have gaps and the scans run over its whole range. Loading looks
 * the events up in the event manager, and they are never deleted here.
 */
#include "Units/Interaction/AUnitGameEventComponent.h"

#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Interaction/AInteractionEvent.h"
#include "Units/Interaction/AInteractionEventManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitGameEventComponent, AUnitComponent, 2, 0)

namespace {

constexpr const char* kUnitGameEventComponentSaveTag = "UnitGameEventComponent";

}  // namespace

AUnitGameEventComponent::AUnitGameEventComponent()
{
  for (TINT32 i = 0; i < NUM_EVENTS; i++)
  {
    m_apEvents[i] = TNULL;
    m_aiEventValues[i] = 0;
  }
}

AUnitComponentManager* AUnitGameEventComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}

TINT32 AUnitGameEventComponent::Find(TINT32 a_iFirst, const AInteractionEvent* a_pEvent) const
{
  // A null event is refused because empty entries are null too and would match it.
  if (!a_pEvent) return -1;
  for (TINT32 i = a_iFirst; i < a_iFirst + LIST_SIZE; i++)
    if (m_apEvents[i] == a_pEvent) return i;
  return -1;
}

TBOOL AUnitGameEventComponent::Insert(TINT32 a_iFirst, AInteractionEvent* a_pEvent, TINT8 a_iValue)
{
  // The duplicate check covers this list only, so the same event can stand in both lists with
  // different values.
  if (!a_pEvent || Find(a_iFirst, a_pEvent) >= 0) return TFALSE;
  TINT32 iSlot = -1;
  for (TINT32 i = a_iFirst; i < a_iFirst + LIST_SIZE && iSlot < 0; i++)
    if (!m_apEvents[i]) iSlot = i;
  if (iSlot < 0)
  {
    // Full: the event of the highest forget rank goes (the first of equals).
    iSlot = a_iFirst;
    // No entry is null at this point, so each can be asked for its rank. Ranks 1, 5, 3, 5 pick the
    // second entry. The newcomer's own rank is not compared: it gets in even when it ranks
    // highest.
    for (TINT32 i = a_iFirst + 1; i < a_iFirst + LIST_SIZE; i++)
      if (m_apEvents[i]->GetForgetRank() > m_apEvents[iSlot]->GetForgetRank()) iSlot = i;
  }
  m_apEvents[iSlot] = a_pEvent;
  m_aiEventValues[iSlot] = a_iValue;
  return TTRUE;
}

TBOOL AUnitGameEventComponent::AddEvent(AInteractionEvent* a_pEvent, TINT8 a_iValue)
{
  return Insert(0, a_pEvent, a_iValue);
}

TBOOL AUnitGameEventComponent::AddEventToSecondList(AInteractionEvent* a_pEvent, TINT8 a_iValue)
{
  return Insert(LIST_SIZE, a_pEvent, a_iValue);
}

TBOOL AUnitGameEventComponent::HasEvent(const AInteractionEvent* a_pEvent) const
{
  return Find(0, a_pEvent) >= 0 || Find(LIST_SIZE, a_pEvent) >= 0;
}

TBOOL AUnitGameEventComponent::HasEventInSecondList(const AInteractionEvent* a_pEvent) const
{
  return Find(LIST_SIZE, a_pEvent) >= 0;
}

TINT8 AUnitGameEventComponent::GetEventValue(const AInteractionEvent* a_pEvent) const
{
  const TINT32 iFirst = Find(0, a_pEvent);
  // A negative value here defers to the second list: -1 here and 3 there give 3, -1 in both gives
  // 0.
  if (iFirst >= 0 && m_aiEventValues[iFirst] >= 0) return m_aiEventValues[iFirst];
  const TINT32 iSecond = Find(LIST_SIZE, a_pEvent);
  if (iSecond < 0 || m_aiEventValues[iSecond] < 0) return 0;
  return m_aiEventValues[iSecond];
}

void AUnitGameEventComponent::RemoveEvent(const AInteractionEvent* a_pEvent)
{
  // One call clears one entry. An event held in both lists keeps its second entry, which HasEvent
  // and GetEventValue then find.
  TINT32 i = Find(0, a_pEvent);
  if (i < 0) i = Find(LIST_SIZE, a_pEvent);
  if (i < 0) return;
  m_apEvents[i] = TNULL;
  m_aiEventValues[i] = 0;
}

TINT32 AUnitGameEventComponent::GetSecondListCount() const
{
  TINT32 iCount = 0;
  for (TINT32 i = LIST_SIZE; i < NUM_EVENTS; i++) iCount += m_apEvents[i] != TNULL;
  return iCount;
}

AInteractionEvent* AUnitGameEventComponent::FindEventOfClass(const TClass* a_pClass) const
{
  for (TINT32 i = 0; i < NUM_EVENTS; i++)
    if (m_apEvents[i] && m_apEvents[i]->GetClass() == a_pClass) return m_apEvents[i];
  return TNULL;
}

TINT32 AUnitGameEventComponent::FirstOccupied(TINT32 a_iFirst) const
{
  for (TINT32 i = a_iFirst; i < a_iFirst + LIST_SIZE; i++)
    if (m_apEvents[i]) return i;
  return -1;
}

TBOOL AUnitGameEventComponent::HasEventWithFlags(TUINT16 a_uiMask, TBOOL a_bAll)
{
  auto fnMatches = [&](TINT32 a_iIndex) {
    const TUINT16 uiFlags = m_apEvents[a_iIndex]->GetCategories();
    // With mask 0x6, flags of 0x2 pass the any test and fail the all test. A zero mask passes the
    // all test and fails the any test whatever the flags.
    return a_bAll ? (uiFlags & a_uiMask) == a_uiMask : (uiFlags & a_uiMask) != 0;
  };
  const TINT32 iFirst = FirstOccupied(0);
  if (iFirst >= 0 && fnMatches(iFirst)) return TTRUE;
  const TINT32 iSecond = FirstOccupied(LIST_SIZE);
  return iSecond >= 0 && fnMatches(iSecond);
}

TBOOL AUnitGameEventComponent::HasEventWithAllFlags(TUINT16 a_uiMask)
{
  return HasEventWithFlags(a_uiMask, TTRUE);
}

TBOOL AUnitGameEventComponent::HasEventWithAnyFlag(TUINT16 a_uiMask)
{
  return HasEventWithFlags(a_uiMask, TFALSE);
}

void AUnitGameEventComponent::SaveList(AHackedQuickSave::Buffer* a_pBuffer, TINT32 a_iFirst) const
{
  TINT32 iCount = 0;
  // The count must equal the number of pairs written below, so both loops skip the null entries.
  // Gaps are lost: events at 0 and 3 load back at 0 and 1.
  for (TINT32 i = a_iFirst; i < a_iFirst + LIST_SIZE; i++) iCount += m_apEvents[i] != TNULL;
  a_pBuffer->WriteInt32(iCount);
  for (TINT32 i = a_iFirst; i < a_iFirst + LIST_SIZE; i++)
  {
    if (!m_apEvents[i]) continue;
    a_pBuffer->WriteInt32(m_apEvents[i]->GetId());
    a_pBuffer->WriteUInt8(TUINT8(m_aiEventValues[i]));
  }
}

void AUnitGameEventComponent::LoadList(AHackedQuickSave::Buffer* a_pBuffer, TINT32 a_iFirst)
{
  AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton();
  TINT32 iCount = a_pBuffer->ReadInt32();
  if (iCount < 0) iCount = 0;
  for (TINT32 i = 0; i < iCount; i++)
  {
    const TINT32 iId = a_pBuffer->ReadInt32();
    const TINT8 iValue = TINT8(a_pBuffer->ReadUInt8());
    // Nothing more to read once the record has run out.
    if (a_pBuffer->HasOverflowed()) return;
    // Past the tenth: read and dropped.
    if (i >= LIST_SIZE) continue;
    m_apEvents[a_iFirst + i] = pEvents ? pEvents->FindEventById(iId) : TNULL;
    m_aiEventValues[a_iFirst + i] = iValue;
  }
}

void AUnitGameEventComponent::SaveState(AHackedQuickSave::Buffer* a_pBuffer)
{
  a_pBuffer->WriteString(kUnitGameEventComponentSaveTag);
  SaveList(a_pBuffer, 0);
  SaveList(a_pBuffer, LIST_SIZE);
}

void AUnitGameEventComponent::LoadState(AHackedQuickSave::Buffer* a_pBuffer)
{
  // Cleared first because LoadList writes only the entries it reads: a shorter save, or one that
  // runs out, would leave old events behind.
  for (TINT32 i = 0; i < NUM_EVENTS; i++)
  {
    m_apEvents[i] = TNULL;
    m_aiEventValues[i] = 0;
  }
  // A tag that does not match is read past all the same.
  char szTag[32];
  a_pBuffer->ReadString(szTag, sizeof(szTag));
  // The order must match SaveState, as nothing in the data tells the lists apart.
  LoadList(a_pBuffer, 0);
  LoadList(a_pBuffer, LIST_SIZE);
}

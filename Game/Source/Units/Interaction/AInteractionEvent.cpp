/*
 * Holds what the kinds of interaction event share: age, fading strength, saving, and the spread of
 * knowledge among units. An event keeps no list of who knows it; that lives in each unit's event
 * component, so forgetting and counting walk the manager's whole unit list. Inform puts the event
 * into a unit's short-term or long-term list, Update ages it, and ForgetUnlessRemembered or Reset
 * takes it out of the stores again.
 */
#include "Units/Interaction/AInteractionEvent.h"

#include <strings.h>

#include "FSM/AMethodPointerNArgsRT.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AUnitGameEventComponent.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AInteractionEvent::ms_oFunctionTable(&TGetClass(AInteractionEvent), TNULL);

TDEFINE_CLASS_NOCREATE(AInteractionEvent)
TDEFINE_CLASS_RECORD(AInteractionEvent, TObject, 0, 1)

void AInteractionEvent::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
  // GetSpreadFraction is virtual, so a script call through this pointer reaches the override of
  // the event's own kind; the base answers 0.
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GetGlobalKnowledgeOfEvent", &AInteractionEvent::GetSpreadFraction));
}

void AInteractionEvent::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

namespace {

// The order must match the Category bits, because GetCategoryBit turns the index into the bit:
// "food" at index 6 gives 1 << 6 = 0x0040, CATEGORY_FOOD. The 16 names fill the 16 bits, so one
// more would not fit.
const char* const s_apInteractionEventCategoryNames[] = {"custom", "general", "unhappy", "happy",   "love",  "hate", "food",  "friends",
                                                         "enemies", "crime", "money",   "fun",     "fear",  "gift", "quest", "player"};

AUnitGameEventComponent* InteractionEventStore(const AUnit* a_pUnit)
{
  return a_pUnit ? a_pUnit->GetComponent<AUnitGameEventComponent>() : TNULL;
}

}  // namespace

AInteractionEvent::AInteractionEvent()
    : m_uiCategories(CATEGORY_GENERAL), m_uiForgetRank(255), m_eFalloff(FALLOFF_LINEAR), m_fDuration(DEFAULT_DURATION), m_fStrength(1.0f),
      m_fAge(0.0f), m_iId(0)
{
}

TUINT16 AInteractionEvent::GetCategoryBit(const char* a_szName)
{
  if (!a_szName) return 0;
  for (TUINT32 i = 0; i < sizeof(s_apInteractionEventCategoryNames) / sizeof(s_apInteractionEventCategoryNames[0]); i++)
    if (strcasecmp(a_szName, s_apInteractionEventCategoryNames[i]) == 0) return TUINT16(1u << i);
  return 0;
}

TPString8 AInteractionEvent::GetUnitTypeName(const AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->GetUnitType() ? a_pUnit->GetUnitType()->GetName() : TPString8();
}

TPString8 AInteractionEvent::FindUnitTypeName(const char* a_szName)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitType* pType = pUnits && a_szName && a_szName[0] ? pUnits->FindUnitType(a_szName) : TNULL;
  return pType ? pType->GetName() : TPString8();
}

TBOOL AInteractionEvent::IsWitnessable(const AUnit* a_pUnit)
{
  return a_pUnit && !a_pUnit->IsMarkedForDeletion();
}

void AInteractionEvent::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  // Load reads the same fields in the same order and widths; a change here has to be made there
  // too.
  a_pBuffer->WriteUInt16(m_uiCategories);
  a_pBuffer->WriteUInt8(m_uiForgetRank);
  a_pBuffer->WriteFloat(m_fDuration);
  a_pBuffer->WriteFloat(m_fStrength);
  a_pBuffer->WriteUInt8(m_eFalloff);
  a_pBuffer->WriteFloat(m_fAge);
  a_pBuffer->WriteInt32(m_iId);
}

void AInteractionEvent::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  m_uiCategories = a_pBuffer->ReadUInt16();
  m_uiForgetRank = a_pBuffer->ReadUInt8();
  m_fDuration = a_pBuffer->ReadFloat();
  m_fStrength = a_pBuffer->ReadFloat();
  m_eFalloff = a_pBuffer->ReadUInt8();
  m_fAge = a_pBuffer->ReadFloat();
  m_iId = a_pBuffer->ReadInt32();
}

TBOOL AInteractionEvent::Update(TFLOAT a_fDeltaTime)
{
  m_fAge += a_fDeltaTime;
  // At exactly its duration the event still counts as alive, though GetCurrentStrength already
  // gives 0 then.
  return m_fAge <= m_fDuration;
}

void AInteractionEvent::ForgetByAll()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return;
  AUnitManager::UnitList& rList = pUnits->GetUnitList();
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next())
    if (AUnitGameEventComponent* pStore = InteractionEventStore(pUnit)) pStore->RemoveEvent(this);
}

void AInteractionEvent::Reset()
{
  // Stores identify an event by its address. A unit that still held it would seem to know whatever
  // this pooled object is used for next. Duration, falloff, categories and rank are not reset
  // here.
  ForgetByAll();
  m_fStrength = 1.0f;
  m_fAge = 0.0f;
  m_iId = 0;
}

TBOOL AInteractionEvent::ForgetUnlessRemembered()
{
  TBOOL bForgotten = TTRUE;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return bForgotten;
  AUnitManager::UnitList& rList = pUnits->GetUnitList();
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next())
  {
    AUnitGameEventComponent* pStore = InteractionEventStore(pUnit);
    if (!pStore) continue;
    // The second list is the long-term one. The loop goes on after finding a unit that remembers,
    // so that the remaining units still drop their short-term knowledge.
    if (pStore->HasEventInSecondList(this))
      bForgotten = TFALSE;
    else
      pStore->RemoveEvent(this);
  }
  return bForgotten;
}

TBOOL AInteractionEvent::Inform(AUnit* a_pUnit, TINT32 a_iMutationLevel)
{
  AUnitGameEventComponent* pStore = InteractionEventStore(a_pUnit);
  if (!pStore) return TFALSE;
  // Tested before anything is added, so a second telling neither duplicates the event nor changes
  // the level the unit first heard.
  if (pStore->HasEvent(this)) return TTRUE;
  // The kind decides which list is used; the base remembers for nobody. The level is narrowed to a
  // signed byte, so it has to stay within -128 to 127.
  if (IsRememberedBy(a_pUnit)) return pStore->AddEventToSecondList(this, TINT8(a_iMutationLevel));
  return pStore->AddEvent(this, TINT8(a_iMutationLevel));
}

TFLOAT AInteractionEvent::GetKnownFraction() const
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return 0.0f;
  AUnitManager::UnitList& rList = pUnits->GetUnitList();
  TINT32 iUnits = 0;
  TINT32 iKnowing = 0;
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next())
  {
    // Counted before the tests below, so units without a store or marked for deletion still
    // enlarge the divisor: 3 knowing units out of 10, one of them marked, give 2 / 10 = 0.2.
    iUnits++;
    if (pUnit->IsMarkedForDeletion()) continue;
    if (AUnitGameEventComponent* pStore = InteractionEventStore(pUnit))
      if (pStore->HasEvent(this)) iKnowing++;
  }
  return iUnits > 0 ? TFLOAT(iKnowing) / TFLOAT(iUnits) : 0.0f;
}

TBOOL AInteractionEvent::IsKnownBy(AUnit* a_pUnit) const
{
  AUnitGameEventComponent* pStore = InteractionEventStore(a_pUnit);
  return pStore && pStore->HasEvent(this);
}

TFLOAT AInteractionEvent::GetCurrentStrength() const
{
  // This also keeps a zero duration away from the division below.
  if (!(m_fDuration > m_fAge)) return 0.0f;
  if (m_eFalloff == FALLOFF_NONE) return m_fStrength;
  // The share of life left. At age 15 of 60 with strength 1 it is 0.75: linear gives 0.75,
  // quadratic 0.5625, and inverse quadratic 1 - 0.25 * 0.25 = 0.9375, which fades slowly at first.
  // An unknown falloff value ends up as linear.
  const TFLOAT a = 1.0f - m_fAge / m_fDuration;
  if (m_eFalloff == FALLOFF_QUADRATIC) return a * a * m_fStrength;
  if (m_eFalloff == FALLOFF_INVERSE_QUADRATIC) return (1.0f - (1.0f - a) * (1.0f - a)) * m_fStrength;
  return a * m_fStrength;
}

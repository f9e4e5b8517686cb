/*
 * Implements five kinds of interaction event and the spread counter that four of them carry; the
 * quest event has none. A kind sets its categories and rank on construction, takes the common
 * timing in Setup, and in Reset clears its own data before the base's. Witness filters units with
 * IsWitnessable and hands those that pass to Inform. Save writes a kind's own fields first and the
 * base's last, and Load must read them in exactly that order, since the fields carry no names in
 * the buffer.
 */
#include "Quests/AQuest.h"
#include "Quests/AQuestManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionCoyoteEvent.h"
#include "Units/Interaction/AInteractionEventSpread.h"
#include "Units/Interaction/AInteractionFearEvent.h"
#include "Units/Interaction/AInteractionGiftEvent.h"
#include "Units/Interaction/AInteractionPlayerInsultEvent.h"
#include "Units/Interaction/AInteractionQuestEvent.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

// Being registered below AInteractionEvent is what lets the event manager find these kinds by
// name. The class names also go into the quick save, so a renamed kind is no longer found when an
// older save is loaded.
TDEFINE_CLASS(AInteractionCoyoteEvent, AInteractionEvent, 0, 1)
TDEFINE_CLASS(AInteractionFearEvent, AInteractionEvent, 0, 1)
TDEFINE_CLASS(AInteractionGiftEvent, AInteractionEvent, 0, 1)
TDEFINE_CLASS(AInteractionPlayerInsultEvent, AInteractionEvent, 0, 1)
TDEFINE_CLASS(AInteractionQuestEvent, AInteractionEvent, 0, 1)

namespace {

constexpr TFLOAT kInteractionEventsLifetime = 480.0f;
constexpr TUINT32 kInteractionEventsNameSize = 256;

// The kinds' common timing.
void InteractionEventsSetup(AInteractionEvent& a_rEvent)
{
  a_rEvent.SetDuration(kInteractionEventsLifetime);
  a_rEvent.SetFalloff(AInteractionEvent::FALLOFF_INVERSE_QUADRATIC);
}

// A saved unit type name, kept only when that type is registered.
TPString8 InteractionEventsReadTypeName(AHackedQuickSave::Buffer* a_pBuffer)
{
  // The whole string is consumed even when its type is unknown, so the fields after it are still
  // read from the right place.
  char szName[kInteractionEventsNameSize];
  a_pBuffer->ReadString(szName, sizeof(szName));
  return AInteractionEvent::FindUnitTypeName(szName);
}

}  // namespace

// The timer restarts at the full period instead of carrying the overshoot: with 0.01 s left, a
// frame of 0.05 s takes it to -0.04, the units are counted once and it goes back to 15. A very
// long frame therefore causes one recount, not several. After a Reset the fraction stays 0 until
// the first period has run out.
void AInteractionEventSpread::Update(const AInteractionEvent& a_rEvent, TFLOAT a_fDeltaTime)
{
  m_fRecountTimer -= a_fDeltaTime;
  if (m_fRecountTimer > 0.0f) return;
  m_fKnownFraction = a_rEvent.GetKnownFraction();
  m_fRecountTimer = RECOUNT_PERIOD;
}

// Coyotes

AInteractionCoyoteEvent::AInteractionCoyoteEvent()
{
  m_uiCategories = CATEGORY_FOOD;
  m_uiForgetRank = 118;
}

TBOOL AInteractionCoyoteEvent::Setup(TINT32)
{
  InteractionEventsSetup(*this);
  return TTRUE;
}

// The spread only keeps its figure up to date. The base's result is what the event manager acts
// on: false means that the event has expired.
TBOOL AInteractionCoyoteEvent::Update(TFLOAT a_fDeltaTime)
{
  m_oSpread.Update(*this, a_fDeltaTime);
  return AInteractionEvent::Update(a_fDeltaTime);
}

void AInteractionCoyoteEvent::Reset()
{
  m_oSpread.Reset();
  for (Attacker& rAttacker : m_aAttackers) rAttacker = Attacker();
  AInteractionEvent::Reset();
}

const TWCHAR* AInteractionCoyoteEvent::GetRumourText(AUnit* a_pSpeaker)
{
  static const TWCHAR* const s_apLines[] = {u"Those Coyotes definately aint vegans!", u"I hope Tovin can defend us from the Coyotes!",
                                            u"The Coyotes are coming!"};
  const TINT32 iId = a_pSpeaker ? a_pSpeaker->GetId() : 0;
  // The line depends on the speaker's id, so the same unit repeats the same rumour: id 7 gives 7 %
  // 3 = 1, the second line. The unsigned cast keeps a negative id from giving a negative index.
  // Without a speaker the first line is used.
  return s_apLines[TUINT32(iId) % 3u];
}

void AInteractionCoyoteEvent::Witness(AUnit* a_pUnit)
{
  if (IsWitnessable(a_pUnit)) AddAttacker(a_pUnit);
}

// Takes the first empty slot, and informs the unit even when no slot is left.
void AInteractionCoyoteEvent::AddAttacker(AUnit* a_pUnit)
{
  for (Attacker& rAttacker : m_aAttackers)
  {
    // A slot counts as taken while its unit resolves, or while it still holds a unit name, which
    // covers a named unit that cannot be resolved at present.
    if (rAttacker.m_oUnit.Resolve() || !rAttacker.m_oUnit.m_oUnitName.IsEmpty()) continue;
    rAttacker.m_oUnit = AUnitReference();
    if (a_pUnit) a_pUnit->GetProxyRef(rAttacker.m_oUnit.m_oProxy);
    rAttacker.m_iValue = 0;
    break;
  }
  Inform(a_pUnit, 0);
}

void AInteractionCoyoteEvent::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  m_oSpread.Save(a_pBuffer);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // Every slot is written, empty ones included, so Load can read a fixed number of records without
  // a count.
  for (Attacker& rAttacker : m_aAttackers)
  {
    if (pUnits)
      pUnits->SaveUnitReference(a_pBuffer, rAttacker.m_oUnit);
    else
    {
      // Two empty strings take the place of the unit reference, matching the two that Load skips
      // when it has no unit manager.
      a_pBuffer->WritePString(TPString8());
      a_pBuffer->WritePString(TPString8());
    }
    a_pBuffer->WriteInt32(rAttacker.m_iValue);
  }
  AInteractionEvent::Save(a_pBuffer);
}

void AInteractionCoyoteEvent::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  m_oSpread.Load(a_pBuffer);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (Attacker& rAttacker : m_aAttackers)
  {
    // Cleared first, so that nothing of an earlier attacker is left in the slot when the reference
    // is not read.
    rAttacker.m_oUnit = AUnitReference();
    if (pUnits)
      pUnits->LoadUnitReference(a_pBuffer, rAttacker.m_oUnit);
    else
    {
      TPString8 oSkipped;
      a_pBuffer->ReadPString(oSkipped);
      a_pBuffer->ReadPString(oSkipped);
    }
    rAttacker.m_iValue = a_pBuffer->ReadInt32();
  }
  AInteractionEvent::Load(a_pBuffer);
}

// Fear

AInteractionFearEvent::AInteractionFearEvent() : m_pUnitType(TNULL)
{
  m_uiCategories = CATEGORY_UNHAPPY | CATEGORY_FEAR;
  m_uiForgetRank = 0;
}

TBOOL AInteractionFearEvent::Setup(TINT32)
{
  InteractionEventsSetup(*this);
  return TTRUE;
}

TBOOL AInteractionFearEvent::Update(TFLOAT a_fDeltaTime)
{
  m_oSpread.Update(*this, a_fDeltaTime);
  return AInteractionEvent::Update(a_fDeltaTime);
}

void AInteractionFearEvent::Reset()
{
  m_oSpread.Reset();
  m_pUnitType = TNULL;
  AInteractionEvent::Reset();
}

void AInteractionFearEvent::Witness(AUnit* a_pUnit)
{
  if (IsWitnessable(a_pUnit)) Inform(a_pUnit, 0);
}

// The unit type is saved by name, because a pointer means nothing in a later run; an empty name
// stands for no type. Here the type comes before the spread, whereas the coyote, gift and insult
// events start with the spread.
void AInteractionFearEvent::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  a_pBuffer->WriteString(m_pUnitType ? m_pUnitType->GetName().GetString() : "");
  m_oSpread.Save(a_pBuffer);
  AInteractionEvent::Save(a_pBuffer);
}

void AInteractionFearEvent::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  char szName[kInteractionEventsNameSize];
  a_pBuffer->ReadString(szName, sizeof(szName));
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // An empty name, or a missing unit manager, leaves the event without a type.
  m_pUnitType = pUnits && szName[0] ? pUnits->FindUnitType(szName) : TNULL;
  m_oSpread.Load(a_pBuffer);
  AInteractionEvent::Load(a_pBuffer);
}

// Gifts

AInteractionGiftEvent::AInteractionGiftEvent() : m_iCount(0)
{
  m_uiCategories = CATEGORY_HAPPY | CATEGORY_GIFT;
  m_uiForgetRank = 118;
}

TBOOL AInteractionGiftEvent::Setup(TINT32)
{
  InteractionEventsSetup(*this);
  return TTRUE;
}

TBOOL AInteractionGiftEvent::Update(TFLOAT a_fDeltaTime)
{
  m_oSpread.Update(*this, a_fDeltaTime);
  return AInteractionEvent::Update(a_fDeltaTime);
}

void AInteractionGiftEvent::Reset()
{
  m_oSpread.Reset();
  m_strGiver = TPString8();
  m_strReceiver = TPString8();
  m_iCount = 0;
  AInteractionEvent::Reset();
}

void AInteractionGiftEvent::Witness(AUnit* a_pUnit)
{
  if (IsWitnessable(a_pUnit)) Inform(a_pUnit, 0);
}

// The type name is stored even if IsWitnessable then turns the unit down. In that case the gift
// still names its giver, but the unit is not informed.
void AInteractionGiftEvent::SetGiver(AUnit* a_pUnit)
{
  m_strGiver = GetUnitTypeName(a_pUnit);
  Witness(a_pUnit);
}

void AInteractionGiftEvent::SetReceiver(AUnit* a_pUnit)
{
  m_strReceiver = GetUnitTypeName(a_pUnit);
  Witness(a_pUnit);
}

void AInteractionGiftEvent::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  m_oSpread.Save(a_pBuffer);
  a_pBuffer->WritePString(m_strGift);
  a_pBuffer->WriteInt32(m_iCount);
  a_pBuffer->WriteString(m_strGiver.GetString());
  a_pBuffer->WriteString(m_strReceiver.GetString());
  AInteractionEvent::Save(a_pBuffer);
}

void AInteractionGiftEvent::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  m_oSpread.Load(a_pBuffer);
  a_pBuffer->ReadPString(m_strGift);
  m_iCount = a_pBuffer->ReadInt32();
  // Giver and receiver go through the registered types, so a name that is no longer registered is
  // not restored. The gift's name is read back as it was saved.
  m_strGiver = InteractionEventsReadTypeName(a_pBuffer);
  m_strReceiver = InteractionEventsReadTypeName(a_pBuffer);
  AInteractionEvent::Load(a_pBuffer);
}

// Insults

AInteractionPlayerInsultEvent::AInteractionPlayerInsultEvent() : m_fInsultTime(0.0f)
{
  m_uiCategories = CATEGORY_HATE | CATEGORY_PLAYER;
  m_uiForgetRank = 0;
}

TFLOAT AInteractionPlayerInsultEvent::GetNow()
{
  return g_oSystemManager.GetTimer().GetCurrentSeconds();
}

TBOOL AInteractionPlayerInsultEvent::Setup(TINT32)
{
  InteractionEventsSetup(*this);
  return TTRUE;
}

TBOOL AInteractionPlayerInsultEvent::Update(TFLOAT a_fDeltaTime)
{
  m_oSpread.Update(*this, a_fDeltaTime);
  return AInteractionEvent::Update(a_fDeltaTime);
}

// Getting an id is the sign of activation, so the time of the insult is taken here. ActivateEvent
// calls Reset before SetId; the other way round, the time would be set back to 0.
void AInteractionPlayerInsultEvent::SetId(TINT32 a_iId)
{
  AInteractionEvent::SetId(a_iId);
  m_fInsultTime = GetNow();
}

void AInteractionPlayerInsultEvent::Reset()
{
  m_oSpread.Reset();
  m_fInsultTime = 0.0f;
  AInteractionEvent::Reset();
}

const TWCHAR* AInteractionPlayerInsultEvent::GetRumourText(AUnit*)
{
  return u"You insulted me!";
}

void AInteractionPlayerInsultEvent::Witness(AUnit* a_pUnit)
{
  if (IsWitnessable(a_pUnit)) Inform(a_pUnit, 0);
}

TBOOL AInteractionPlayerInsultEvent::IsRecent() const
{
  // The limit is inclusive: an insult exactly RECENT_SECONDS old is still recent.
  return GetNow() - m_fInsultTime <= RECENT_SECONDS;
}

void AInteractionPlayerInsultEvent::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  m_oSpread.Save(a_pBuffer);
  a_pBuffer->WriteFloat(m_fInsultTime);
  AInteractionEvent::Save(a_pBuffer);
}

void AInteractionPlayerInsultEvent::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  m_oSpread.Load(a_pBuffer);
  m_fInsultTime = a_pBuffer->ReadFloat();
  AInteractionEvent::Load(a_pBuffer);
}

// Quests

AInteractionQuestEvent::AInteractionQuestEvent() : m_pQuest(TNULL), m_bSatisfied(TFALSE), m_bThanked(TFALSE)
{
  m_uiCategories = CATEGORY_QUEST;
  m_uiForgetRank = 10;
}

TBOOL AInteractionQuestEvent::Setup(TINT32)
{
  InteractionEventsSetup(*this);
  return TTRUE;
}

void AInteractionQuestEvent::Reset()
{
  m_pQuest = TNULL;
  m_bSatisfied = TFALSE;
  m_bThanked = TFALSE;
  m_strUnitName = TPString8();
  AInteractionEvent::Reset();
}

// The latest witness wins: each accepted unit replaces the type name stored by the one before.
void AInteractionQuestEvent::Witness(AUnit* a_pUnit)
{
  if (!IsWitnessable(a_pUnit)) return;
  m_strUnitName = GetUnitTypeName(a_pUnit);
  Inform(a_pUnit, 0);
}

// Works on a local copy, so the caller's reference is left alone whatever Resolve does. A unit
// that resolves becomes a witness and is informed. If there is none but the unit type is known,
// only the type's name is stored and nobody is informed.
void AInteractionQuestEvent::Attach(const AUnitReference& a_rReference)
{
  AUnitReference oReference;
  oReference.m_oProxy = a_rReference.m_oProxy;
  oReference.m_pUnitType = a_rReference.m_pUnitType;
  oReference.m_oUnitName = a_rReference.m_oUnitName;
  if (AUnit* pUnit = oReference.Resolve())
    Witness(pUnit);
  else if (oReference.m_pUnitType)
    m_strUnitName = oReference.m_pUnitType->GetName();
}

// The quest is saved as its index in the quest manager, or -1 for none, so the order of the quests
// must be the same when the save is loaded.
void AInteractionQuestEvent::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  a_pBuffer->WriteInt32(pQuests && m_pQuest ? pQuests->FindQuestIndex(m_pQuest->GetName()) : -1);
  a_pBuffer->WriteBool(m_bSatisfied);
  a_pBuffer->WriteBool(m_bThanked);
  a_pBuffer->WriteString(m_strUnitName.GetString());
  AInteractionEvent::Save(a_pBuffer);
}

void AInteractionQuestEvent::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  const TINT32 iQuest = a_pBuffer->ReadInt32();
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // With 12 quests, 0 to 11 are accepted; -1, 12 or a missing quest manager leave the event
  // without a quest.
  m_pQuest = pQuests && iQuest >= 0 && iQuest < pQuests->GetNumQuests() ? pQuests->GetQuest(iQuest) : TNULL;
  m_bSatisfied = a_pBuffer->ReadBool();
  m_bThanked = a_pBuffer->ReadBool();
  m_strUnitName = InteractionEventsReadTypeName(a_pBuffer);
  AInteractionEvent::Load(a_pBuffer);
}

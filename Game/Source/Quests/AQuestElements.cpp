// The four kinds of quest element.
#include <cfloat>
#include <new>

#include "Helpers/ABikeManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Quests/ADummyQuestElement.h"
#include "Quests/AGameEventQuestElement.h"
#include "Quests/AGiftQuestElement.h"
#include "Quests/ALocateQuestElement.h"
#include "Services/AGameMode.h"
#include "Services/AMiniGameService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionGiftEvent.h"
#include "Units/Interaction/AUnitGameEventComponent.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// AQuest::ReadElements looks a kind up as "a" + key + "questelement" below AQuestElement, so the
// key "gift" asks for AGiftQuestElement. A new kind needs a class that follows this name pattern
// and a definition like these.
TDEFINE_CLASS(ADummyQuestElement, AQuestElement, 0, 1)
TDEFINE_CLASS(AGameEventQuestElement, AQuestElement, 0, 1)
TDEFINE_CLASS(AGiftQuestElement, AQuestElement, 0, 1)
TDEFINE_CLASS(ALocateQuestElement, AQuestElement, 0, 1)

namespace {

// Walks a block's keys: a key whose first character is a lower-case letter
// is given to the callback, with the index of the candidate it names and
// its value, when its first character equals the candidate's and the whole
// name matches without regard to case; other keys are skipped.
template <typename F>
void ForEachKey(const PBProperties* a_pProperties, const char* const* a_ppKeys, TINT32 a_iNumKeys, F a_fnOnKey)
{
  // A null block counts as one without keys, so a step listed without a block keeps its defaults.
  for (TUINT32 i = 0; a_pProperties && i < a_pProperties->GetPropertyCount(); i++)
  {
    const PBProperties::PBProperty& rProperty = (*a_pProperties)[i];
    const char* szName = rProperty.GetName() ? rProperty.GetName()->GetString() : TNULL;
    const PBPropertyValue* pValue = rProperty.GetValue();
    if (!szName || !pValue || szName[0] < 'a' || szName[0] > 'z') continue;
    for (TINT32 k = 0; k < a_iNumKeys; k++)
      if (szName[0] == a_ppKeys[k][0] && T2String8::CompareNoCase(szName, a_ppKeys[k]) == 0)
      {
        // The callback gets the index into the caller's key table, so the cases in each callback
        // must follow that table's order. A key that occurs twice calls it twice, and for plain
        // assignments the later value wins.
        a_fnOnKey(k, pValue);
        break;
      }
  }
}

AUnit* QuestElementsPlayerUnit()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
}

TBOOL UnitPosition(AUnit* a_pUnit, TVector4& a_rOut)
{
  // A unit without a steer has no position to give; a_rOut is then left untouched, so callers must
  // test the result before they use it.
  if (!a_pUnit || !a_pUnit->GetSteer()) return TFALSE;
  a_pUnit->GetSteer()->GetPosition(a_rOut);
  return TTRUE;
}

TFLOAT QuestElementsDistanceSq(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT fX = a_rA.x - a_rB.x;
  const TFLOAT fY = a_rA.y - a_rB.y;
  const TFLOAT fZ = a_rA.z - a_rB.z;
  // Left squared to save a square root; it is compared with a squared radius. The w components
  // take no part.
  return fX * fX + fY * fY + fZ * fZ;
}

void StoreUnit(AUnitReference* a_pReference, AUnit* a_pUnit)
{
  // All three fields are cleared first, so a null unit leaves an empty reference and nothing of an
  // earlier unit remains.
  a_pReference->m_oProxy = TNULL;
  a_pReference->m_pUnitType = TNULL;
  a_pReference->m_oUnitName = TPString8();
  if (!a_pUnit) return;
  a_pUnit->GetProxyRef(a_pReference->m_oProxy);
  a_pReference->m_pUnitType = a_pUnit->GetUnitType();
  // The name is looked up by unit id, so a name given to a unit must be registered before the unit
  // is stored here.
  if (AUnitNameManager* pNames = AUnitNameManager::GetSingleton()) a_pReference->m_oUnitName = pNames->GetUnitName(a_pUnit->GetId());
}

}  // namespace

// ---------------------------------------------------------------------------

TBOOL ADummyQuestElement::GetDescription(const TWCHAR** a_ppText)
{
  return Describe(a_ppText, "Dummy quest element.");
}

// ---------------------------------------------------------------------------

AGameEventQuestElement::AGameEventQuestElement() : m_iNumPlayers(0), m_iWinPlayer(-1), m_iEndState(-1), m_iVariant(0), m_iOutcomeOffset(-1) {}

TBOOL AGameEventQuestElement::ReadProperties(const PBProperties* a_pProperties, TINT32* a_piDataSize)
{
  static const char* const s_aszKeys[] = {"endstate", "minigame", "players", "variant", "winplayer"};
  // Held back until the walk is over, because "winplayer" may stand before "players" in the block.
  TPString8 oWinPlayer;
  ForEachKey(a_pProperties, s_aszKeys, 5, [&](TINT32 a_iKey, const PBPropertyValue* a_pValue) {
    switch (a_iKey)
    {
      case 0:
      {
        const TPString8 oState = StringOf(a_pValue);
        const char* szState = oState.GetCString();
        // The comparison is case-sensitive; a text other than these three gives -1.
        m_iEndState = T2String8::Compare(szState, "win") == 0 ? 0 : T2String8::Compare(szState, "lose") == 0 ? 1 : T2String8::Compare(szState, "draw") == 0 ? 2 : -1;
        break;
      }
      case 1: m_strMiniGame = StringOf(a_pValue); break;
      case 2:
      {
        const PBPropertyValueArray* pArray = a_pValue->GetArray();
        // Starting from 0 makes a second "players" key replace the first list instead of adding to
        // it.
        m_iNumPlayers = 0;
        // The element holds four players; more names are left out.
        for (TUINT32 i = 0; pArray && i < pArray->GetSize() && m_iNumPlayers < MAX_PLAYERS; i++)
          m_astrPlayers[m_iNumPlayers++] = StringOf(pArray->GetValue(i));
        if (pArray && pArray->GetSize() > TUINT32(MAX_PLAYERS))
          TUtil::Log(TUtil::LogType_Warning, "Quest element: %u players, the first %d are kept\n", pArray->GetSize(), MAX_PLAYERS);
        break;
      }
      case 3: m_iVariant = a_pValue->GetInteger(); break;
      default: oWinPlayer = StringOf(a_pValue); break;
    }
  });
  // Turns the name into an index into the player list. With the players "player" and "cow", the
  // name "cow" gives 1; a name that is not in the list, or no name, leaves -1.
  m_iWinPlayer = -1;
  for (TINT32 i = 0; i < m_iNumPlayers && !oWinPlayer.IsEmpty(); i++)
    if (m_astrPlayers[i] == oWinPlayer)
    {
      m_iWinPlayer = i;
      break;
    }
  // The outcome goes ahead of the base slice. In an empty buffer it takes bytes 0 to 3, the base
  // slice starts at 8 and the size ends at 28. The base reader gets the same block again and picks
  // out its own keys.
  m_iOutcomeOffset = ReserveSlice(a_piDataSize, TINT32(sizeof(TINT32)));
  return AQuestElement::ReadProperties(a_pProperties, a_piDataSize);
}

TBOOL AGameEventQuestElement::InitInstanceData(TUINT8* a_pData)
{
  *Outcome(a_pData) = OUTCOME_RUNNING;
  return AQuestElement::InitInstanceData(a_pData);
}

TBOOL AGameEventQuestElement::GetDescription(const TWCHAR** a_ppText)
{
  return Describe(a_ppText, "GameEventQuestElement: %s", m_strMiniGame.GetCString());
}

void AGameEventQuestElement::SaveInstanceData(AHackedQuickSave::Buffer* a_pBuffer, TUINT8* a_pData)
{
  // The outcome is written ahead of the base fields, and LoadInstanceData must read it in that
  // place.
  a_pBuffer->WriteInt32(*Outcome(a_pData));
  AQuestElement::SaveInstanceData(a_pBuffer, a_pData);
}

void AGameEventQuestElement::LoadInstanceData(AHackedQuickSave::Buffer* a_pBuffer, TUINT8* a_pData)
{
  *Outcome(a_pData) = a_pBuffer->ReadInt32();
  AQuestElement::LoadInstanceData(a_pBuffer, a_pData);
}

void AGameEventQuestElement::OnMiniGameStart(TUINT8*, const TPString8& a_rName)
{
  // The name is compared without regard to case. An empty name on either side matches nothing, so
  // a step without a mini-game leaves the player set alone.
  if (a_rName.IsEmpty() || m_strMiniGame.IsEmpty() || T2String8::CompareNoCase(a_rName.GetCString(), m_strMiniGame.GetCString()) != 0) return;
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(1) : TNULL;
  if (pSet)
  {
    pSet->Reset();
    // One place is left for the human, so three names add two AI players. With no names the bound
    // is -1 and none are added.
    for (TINT32 i = 0; i < m_iNumPlayers - 1; i++) pSet->AddAIPlayer();
    pSet->FinishUpAddingAIs();
    TINT32 iAI = 0;
    const TPString8 oPlayer("player");
    // Slots are named in list order, and iAI counts only the entries that are not "player". For
    // "cow", "player", "pig" the first AI slot becomes "cow", the human slot "player" and the
    // second AI slot "pig". An entry for which no slot comes back is skipped.
    for (TINT32 i = 0; i < m_iNumPlayers; i++)
    {
      APlayerSlot* pSlot = TNULL;
      if (m_astrPlayers[i] == oPlayer)
      {
        pSlot = pSet->AddHumanPlayer(AGameMode::GetMainController(), 0);
      }
      else
        pSlot = pSet->GetAIPlayerSlot(iAI++);
      if (pSlot) pSlot->m_strName = m_astrPlayers[i];
    }
  }
  // The file counts variants from 1 and the game mode from 0, so 3 selects 2. Zero, the default,
  // or a negative number leaves the current variant alone.
  if (m_iVariant > 0) AGameMode::SetMiniGameVariant(m_iVariant - 1);
}

void AGameEventQuestElement::OnMiniGameResult(TUINT8* a_pData, AMiniGameResult* a_pResult)
{
  if (!a_pResult || m_strMiniGame.IsEmpty()) return;
  // A result with a mini-game index takes its name from the service; without an index, or when the
  // service has no name for it, the name stored in the result is used.
  const char* szName = a_pResult->m_iMiniGame >= 0 ? AMiniGameService::Get().GetMiniGameName(a_pResult->m_iMiniGame) : TNULL;
  // One byte longer than the field, which leaves room for the terminator even when the name fills
  // the field.
  char szStored[sizeof(a_pResult->m_szName) + 1];
  if (!szName)
  {
    // The stored name need not end inside its field.
    for (size_t i = 0; i < sizeof(a_pResult->m_szName); i++) szStored[i] = a_pResult->m_szName[i];
    szStored[sizeof(a_pResult->m_szName)] = '\0';
    szName = szStored;
  }
  if (T2String8::CompareNoCase(szName, m_strMiniGame.GetCString()) != 0) return;
  if (!a_pResult->IsWon())
  {
    *Outcome(a_pData) = OUTCOME_LOST;
    // The final flag makes FinishSequence go to STATE_FAILED after the fail sequence; without it
    // the step would return to running.
    GetBaseSlice(a_pData)->m_uiFinal = 1;
  }
  else
    *Outcome(a_pData) = OUTCOME_WON;
}

// ---------------------------------------------------------------------------

AGiftQuestElement::AGiftQuestElement() : m_iAmount(0), m_iReferenceOffset(-1) {}

TBOOL AGiftQuestElement::ReadProperties(const PBProperties* a_pProperties, TINT32* a_piDataSize)
{
  // The two receiver keys share their first letter, so the comparison of the whole name is what
  // tells them apart.
  static const char* const s_aszKeys[] = {"amount", "gifttype", "receivertype", "receivername"};
  ForEachKey(a_pProperties, s_aszKeys, 4, [&](TINT32 a_iKey, const PBPropertyValue* a_pValue) {
    switch (a_iKey)
    {
      case 0: m_iAmount = a_pValue->GetInteger(); break;
      case 1: m_strGiftType = StringOf(a_pValue); break;
      case 2: m_strReceiverType = StringOf(a_pValue); break;
      default: m_strReceiverName = StringOf(a_pValue); break;
    }
  });
  m_iReferenceOffset = ReserveSlice(a_piDataSize, TINT32(sizeof(AUnitReference)));
  return AQuestElement::ReadProperties(a_pProperties, a_piDataSize);
}

TBOOL AGiftQuestElement::InitInstanceData(TUINT8* a_pData)
{
  // The slice is raw bytes, so the reference must be constructed in place before use;
  // ReleaseInstanceData ends its life. The slice must not already hold a live reference, since its
  // destructor would not run.
  AUnitReference* pReceiver = new (a_pData + m_iReferenceOffset) AUnitReference;
  AUnit* pUnit = TNULL;
  // A receiver name takes precedence, and the type is used for the search only without one. If no
  // unit is found, the reference is stored empty.
  if (m_strReceiverName.IsEmpty())
  {
    if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnit = pUnits->FindUnitOfType(m_strReceiverType);
  }
  else if (AUnitNameManager* pNames = AUnitNameManager::GetSingleton())
    pUnit = pNames->FindUnit(m_strReceiverName);
  StoreUnit(pReceiver, pUnit);
  return AQuestElement::InitInstanceData(a_pData);
}

void AGiftQuestElement::ReleaseInstanceData(TUINT8* a_pData)
{
  // The base slice holds plain numbers only, so this destructor is all there is to release.
  Receiver(a_pData)->~AUnitReference();
}

TBOOL AGiftQuestElement::GetDescription(const TWCHAR** a_ppText)
{
  return Describe(a_ppText, "Give %s %d %s", m_strReceiverType.GetCString(), m_iAmount, m_strGiftType.GetCString());
}

void AGiftQuestElement::SaveInstanceData(AHackedQuickSave::Buffer* a_pBuffer, TUINT8* a_pData)
{
  // Without a unit manager no reference is written, and loading skips it under the same test. The
  // manager must be present in both cases or in neither, or the base fields would be read from the
  // wrong place.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->SaveUnitReference(a_pBuffer, *Receiver(a_pData));
  AQuestElement::SaveInstanceData(a_pBuffer, a_pData);
}

void AGiftQuestElement::LoadInstanceData(AHackedQuickSave::Buffer* a_pBuffer, TUINT8* a_pData)
{
  // Loading builds the reference itself, so it takes the place of InitInstanceData; a slice that
  // already holds a reference has to be released first.
  AUnitReference* pReceiver = new (a_pData + m_iReferenceOffset) AUnitReference;
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->LoadUnitReference(a_pBuffer, *pReceiver);
  AQuestElement::LoadInstanceData(a_pBuffer, a_pData);
}

TINT32 AGiftQuestElement::CheckProgress(TUINT8* a_pData)
{
  AUnit* pPlayer = QuestElementsPlayerUnit();
  // The check works on the unit stored in the slice and does not search again by type or name;
  // while it does not resolve, the step stays running.
  AUnit* pReceiver = Receiver(a_pData)->Resolve();
  if (!pPlayer || !pReceiver || !pPlayer->GetUnitType() || !pReceiver->GetUnitType()) return PROGRESS_RUNNING;
  AUnitGameEventComponent* pEvents = static_cast<AUnitGameEventComponent*>(pReceiver->GetComponentExact(&TGetClass(AUnitGameEventComponent)));
  if (!pEvents) return PROGRESS_RUNNING;
  const TPString8& rReceiverType = pReceiver->GetUnitType()->GetName();
  const TPString8& rPlayerType = pPlayer->GetUnitType()->GetName();
  for (TINT32 i = 0; i < AUnitGameEventComponent::NUM_EVENTS; i++)
  {
    AInteractionEvent* pEvent = pEvents->GetEvent(i);
    // The exact class is compared, so an event of a derived class is passed over; the cast below
    // relies on this test.
    if (!pEvent || pEvent->GetClass() != &TGetClass(AInteractionGiftEvent)) continue;
    AInteractionGiftEvent* pGift = static_cast<AInteractionGiftEvent*>(pEvent);
    // Giver and receiver are matched by unit type, not by individual unit. The count is a minimum:
    // with an amount of 3, an event with 2 is skipped and one with 5 completes the step.
    if (pGift->GetReceiver() != rReceiverType || pGift->GetGiver() != rPlayerType || pGift->GetGift() != m_strGiftType ||
        pGift->GetCount() < m_iAmount)
      continue;
    if (AInventoryComponent* pInventory = pReceiver->GetComponent<AInventoryComponent>())
      pInventory->RemoveItems(m_strGiftType, pInventory->GetCountOfType(m_strGiftType), TTRUE);
    return PROGRESS_COMPLETE;
  }
  return PROGRESS_RUNNING;
}

// ---------------------------------------------------------------------------

ALocateQuestElement::ALocateQuestElement() : m_fRadiusSq(0.0f), m_bSpawn(TFALSE), m_iMode(MODE_GOAL), m_iReferenceOffset(-1) {}

TBOOL ALocateQuestElement::ReadProperties(const PBProperties* a_pProperties, TINT32* a_piDataSize)
{
  TFLOAT fRadius = 0.0f;
  // The presence of "unittype" alone picks the mode, and each mode reads its own keys: "goal" and
  // "network" are ignored in unit mode, "unitname" and "location" in goal mode.
  if (const PBPropertyValue* pType = a_pProperties ? a_pProperties->GetProperty("unittype") : TNULL)
  {
    m_iMode = MODE_UNIT;
    m_strUnitType = StringOf(pType);
    static const char* const s_aszKeys[] = {"location", "radius", "unitname"};
    ForEachKey(a_pProperties, s_aszKeys, 3, [&](TINT32 a_iKey, const PBPropertyValue* a_pValue) {
      switch (a_iKey)
      {
        case 0: m_strLocation = StringOf(a_pValue); break;
        case 1: fRadius = a_pValue->GetFloat(); break;
        default: m_strUnitName = StringOf(a_pValue); break;
      }
    });
    // Any key starting with 's' sets the spawn flag ("startseq" too).
    for (TUINT32 i = 0; i < a_pProperties->GetPropertyCount(); i++)
    {
      const PBProperties::PBProperty& rProperty = (*a_pProperties)[i];
      const char* szName = rProperty.GetName() ? rProperty.GetName()->GetString() : TNULL;
      if (szName && szName[0] == 's' && rProperty.GetValue()) m_bSpawn = rProperty.GetValue()->GetPayload() != 0;
    }
  }
  else
  {
    m_iMode = MODE_GOAL;
    static const char* const s_aszKeys[] = {"goal", "network", "radius"};
    ForEachKey(a_pProperties, s_aszKeys, 3, [&](TINT32 a_iKey, const PBPropertyValue* a_pValue) {
      switch (a_iKey)
      {
        case 0: m_strGoal = StringOf(a_pValue); break;
        case 1: m_strNetwork = StringOf(a_pValue); break;
        default: fRadius = a_pValue->GetFloat(); break;
      }
    });
  }
  // CheckProgress compares squares, so the radius is squared once here: 5 is kept as 25. Without a
  // radius it is 0, and since the test there is strict, the step cannot complete.
  m_fRadiusSq = fRadius * fRadius;
  // Reserved in goal mode too, because saving, loading and releasing handle the reference without
  // looking at the mode.
  m_iReferenceOffset = ReserveSlice(a_piDataSize, TINT32(sizeof(AUnitReference)));
  return AQuestElement::ReadProperties(a_pProperties, a_piDataSize);
}

TBOOL ALocateQuestElement::InitInstanceData(TUINT8* a_pData)
{
  new (a_pData + m_iReferenceOffset) AUnitReference;
  // The unit is looked up, or spawned, when the run starts. The result is not needed here:
  // ResolveUnit stores a unit it finds, and CheckProgress tries again if there is none yet.
  if (m_iMode == MODE_UNIT) ResolveUnit(a_pData);
  return AQuestElement::InitInstanceData(a_pData);
}

void ALocateQuestElement::ReleaseInstanceData(TUINT8* a_pData)
{
  Located(a_pData)->~AUnitReference();
}

TBOOL ALocateQuestElement::GetDescription(const TWCHAR** a_ppText)
{
  return Describe(a_ppText, "Locate %s", m_strUnitType.GetCString());
}

void ALocateQuestElement::SaveInstanceData(AHackedQuickSave::Buffer* a_pBuffer, TUINT8* a_pData)
{
  // The tag comes ahead of the reference so that loading can notice when the buffer is not at this
  // element's data.
  a_pBuffer->WriteString("LocateQuestElem");
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->SaveUnitReference(a_pBuffer, *Located(a_pData));
  AQuestElement::SaveInstanceData(a_pBuffer, a_pData);
}

void ALocateQuestElement::LoadInstanceData(AHackedQuickSave::Buffer* a_pBuffer, TUINT8* a_pData)
{
  // A mismatch is only logged; the reads below go on from wherever the buffer then stands.
  if (!a_pBuffer->ReadTag("LocateQuestElem")) TUtil::Log(TUtil::LogType_Warning, "Quest save: locate element tag mismatch\n");
  AUnitReference* pLocated = new (a_pData + m_iReferenceOffset) AUnitReference;
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->LoadUnitReference(a_pBuffer, *pLocated);
  AQuestElement::LoadInstanceData(a_pBuffer, a_pData);
}

AUnit* ALocateQuestElement::ResolveUnit(TUINT8* a_pData)
{
  AUnitReference* pLocated = Located(a_pData);
  // A reference that still resolves ends the call here, which keeps the repeated calls from
  // CheckProgress from spawning a unit each time. Once it no longer resolves, the search or spawn
  // below runs again.
  if (AUnit* pUnit = pLocated->Resolve()) return pUnit;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  AUnit* pUnit = TNULL;
  if (m_bSpawn)
  {
    if (pUnits) pUnit = pUnits->SpawnUnitByNameAt(m_strUnitType, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f));
    // The name is registered before StoreUnit runs, because StoreUnit asks the name manager for it
    // and keeps it in the reference.
    if (pUnit && pNames && !m_strUnitName.IsEmpty()) pNames->SetUnitName(m_strUnitName, pUnit->GetId());
  }
  else if (m_strUnitName.IsEmpty())
  {
    if (pUnits) pUnit = pUnits->FindUnitOfType(m_strUnitType);
  }
  else if (pNames)
    pUnit = pNames->FindUnit(m_strUnitName);
  // When nothing is found the reference stays as it was, and the caller gets null.
  if (pUnit) StoreUnit(pLocated, pUnit);
  return pUnit;
}

TINT32 ALocateQuestElement::CheckProgress(TUINT8* a_pData)
{
  // Not while the secondary launcher is out (two empty launchers count as
  // the same).
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pHuman = pPlayers ? pPlayers->GetPlayer(0) : TNULL;
  if (pHuman && pHuman->IsA(&TGetClass(AUnitPlayer)))
  {
    const AUnitPlayer* pUnitPlayer = static_cast<const AUnitPlayer*>(pHuman);
    // The tests from here on only hold completion back: they report running and never a failure,
    // so the step can complete on a later update.
    if (pUnitPlayer->GetActiveLauncher() == pUnitPlayer->GetSecondaryLauncher()) return PROGRESS_RUNNING;
  }
  AUnit* pPlayer = QuestElementsPlayerUnit();
  if (!pPlayer) return PROGRESS_RUNNING;
  // Not while riding.
  if (pPlayer->GetSteer() && pPlayer->GetSteer()->IsA(&TGetClass(ABikeSteer))) return PROGRESS_RUNNING;
  if (ABikeManager::GetSingleton() && ABikeManager::GetSingleton()->IsActive()) return PROGRESS_RUNNING;
  TVector4 vPlayer;
  if (!UnitPosition(pPlayer, vPlayer)) return PROGRESS_RUNNING;
  // This value stays when the unit or its position is missing, so the final comparison reports
  // running for an ordinary radius.
  TFLOAT fDistanceSq = FLT_MAX;
  if (m_iMode == MODE_UNIT)
  {
    TVector4 vTarget;
    // ResolveUnit may spawn or look up the unit at this point; a null result is handled by
    // UnitPosition.
    if (UnitPosition(ResolveUnit(a_pData), vTarget)) fDistanceSq = QuestElementsDistanceSq(vPlayer, vTarget);
  }
  else
  {
    AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
    // The network is found by the name in the quest file, while the element's locator uses the
    // manager's current network for its marker.
    AInteriorNetwork* pNetwork = pNetworks ? pNetworks->FindNetwork(m_strNetwork) : TNULL;
    AInteriorGoal* pGoal = pNetwork ? pNetwork->FindExistingGoal(m_strGoal.GetCString()) : TNULL;
    if (!pGoal) return PROGRESS_RUNNING;
    TVector4 vGoal;
    pGoal->GetPosition(vGoal);
    fDistanceSq = QuestElementsDistanceSq(vPlayer, vGoal);
  }
  // Both sides are squared. With a radius of 5, a distance of 4 compares 16 with 25 and completes,
  // while a distance of exactly 5 is still running.
  return fDistanceSq < m_fRadiusSq ? PROGRESS_COMPLETE : PROGRESS_RUNNING;
}

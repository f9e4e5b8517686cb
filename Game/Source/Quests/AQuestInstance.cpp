/*
 * Runs one accepted quest from its start sequence through its elements to completion or failure,
 * and saves and restores that progress. Init or Load binds the instance to a quest index and
 * allocates one zeroed block where the quest's elements keep their data for this run. Update,
 * called from the manager's OnUpdate, steps the elements and clears their bits in m_uiPending,
 * while the interaction listener moves the state on when a sequence ends. The manager then reads
 * the state and releases the instance. Release finds the elements by quest index, so it must run
 * before the index changes.
 */
#include "Quests/AQuestInstance.h"

#include <cstring>

#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AGameEventQuestElement.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestElement.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameMode.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionManagerEvent.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Core/TMemory.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AQuestInstance, TObject, 0, 1)

namespace {

AInteractionSequence* StartAnywhere(const TPString8& a_rName)
{
  AInteractionManager* pInteractions = AInteractionManager::GetSingleton();
  return pInteractions ? pInteractions->AssignInteractionToAnyUnit(a_rName) : TNULL;
}

APlayerControlComponent* PlayerControl()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  return pPlayer ? pPlayer->GetComponent<APlayerControlComponent>() : TNULL;
}

// The cows' quest holds the player still while its closing sequences play
// (the cheats hear of it).
const char* const SLEEPY_COWS = "Sleepy Cows";

void LockPlayerForCows(TBOOL a_bLock)
{
  if (APlayerControlComponent* pControl = PlayerControl())
  {
    pControl->SetMovementEnabled(!a_bLock);
    pControl->SetActionLocked(a_bLock);
  }
  AQuestManager::NotifyStory(a_bLock ? AQuestManager::STORY_PLAYER_HELD : AQuestManager::STORY_PLAYER_RELEASED);
}

}  // namespace

AQuestInstance::AQuestInstance()
    : m_iQuestIndex(-1), m_iSerial(-1), m_iState(STATE_NEW), m_fElapsed(0.0f), m_uiPending(0), m_pData(TNULL), m_pEndSequence(TNULL),
      m_pStartSequence(TNULL)
{
}

AQuestInstance::~AQuestInstance()
{
  Release();
  m_oGiver = AUnitReference();
}

// Looked up by index on every call; the quest itself belongs to the manager. An index of -1, an
// unknown index or a missing manager gives null, which is why the element loops test pQuest.
AQuest* AQuestInstance::GetQuest() const
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  return pQuests ? pQuests->GetQuest(m_iQuestIndex) : TNULL;
}

void AQuestInstance::Connect()
{
  if (!m_oListener.IsConnected()) m_oListener.Connect(this, &AQuestInstance::OnSequenceEventCallback);
}

// Overwrites m_pData without freeing it, so both callers run Release first. m_iQuestIndex must be
// set already, as the size comes from the quest.
void AQuestInstance::AllocateData()
{
  AQuest* pQuest = GetQuest();
  // A size of 0 still gives a one-byte block, so a null m_pData means that nothing is allocated,
  // not that the quest keeps no data.
  const TINT32 iSize = pQuest ? pQuest->GetInstanceDataSize() : 0;
  // Slices hold unit references: keep them aligned for any member.
  m_pData = static_cast<TUINT8*>(TMemalign(TUINT32(iSize > 0 ? iSize : 1), 16));
  if (m_pData) memset(m_pData, 0, size_t(iSize > 0 ? iSize : 1));
}

void AQuestInstance::Init(TINT32 a_iQuestIndex, TINT32 a_iSerial, AUnit* a_pGiver)
{
  // Must stay first: with the new index already set, another quest's elements would be asked to
  // release the old block.
  Release();
  m_iState = STATE_NEW;
  m_fElapsed = 0.0f;
  m_iQuestIndex = a_iQuestIndex;
  m_iSerial = a_iSerial;
  m_oGiver = AUnitReference();
  if (a_pGiver)
  {
    a_pGiver->GetProxyRef(m_oGiver.m_oProxy);
    m_oGiver.m_pUnitType = a_pGiver->GetUnitType();
    if (AUnitNameManager* pNames = AUnitNameManager::GetSingleton()) m_oGiver.m_oUnitName = pNames->GetUnitName(a_pGiver->GetId());
  }
  AllocateData();
  m_uiPending = 0;
  AQuest* pQuest = GetQuest();
  // Bit i stands for element i, so three elements give 1 | 2 | 4 = 7. A set bit means that the
  // element still has to finish.
  for (TINT32 i = 0; pQuest && i < pQuest->GetNumElements(); i++)
  {
    m_uiPending |= TUINT16(1u << i);
    pQuest->GetElement(i)->InitInstanceData(m_pData);
    pQuest->GetElement(i)->GetLocator().AddMarker();
  }
  m_pEndSequence = TNULL;
  m_pStartSequence = TNULL;
  Connect();
}

// While a start sequence or a blocking end sequence plays, this returns before the elements are
// reached; the sequence's end event or EndSequences has to move the state on.
TBOOL AQuestInstance::Update(TFLOAT a_fDeltaTime)
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!AGameMode::IsGameStateLibraryLoaded() && !(pQuests && pQuests->IsTimerPaused())) m_fElapsed += a_fDeltaTime;
  AQuest* pQuest = GetQuest();
  if (!pQuest || !m_pData) return TTRUE;

  if (m_iState == STATE_NEW)
  {
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    if (pProfiles) pProfiles->GetMainProfile()->ReleaseItem(pQuest->GetGiver());
    if (!pQuest->GetStartSequence().IsEmpty())
    {
      // If no sequence could be started the state stays STATE_NEW, so the next call tries again.
      // The elements below are updated in the meantime.
      if (AInteractionSequence* pSequence = StartAnywhere(pQuest->GetStartSequence()))
      {
        m_pStartSequence = pSequence;
        m_iState = STATE_START_SEQUENCE;
      }
    }
    else
      m_iState = STATE_RUNNING;
  }
  else if (m_iState == STATE_START_SEQUENCE || m_iState == STATE_END_SEQUENCE)
    return TTRUE;

  // Stays true if each element looked at is done or failed. The state is read before the element's
  // own Update, so a change made in this pass counts from the next call. Elements behind a pending
  // blocking one are not looked at: once that one has failed, the quest fails without waiting for
  // them.
  TBOOL bAllFinal = TTRUE;
  for (TINT32 i = 0; i < pQuest->GetNumElements(); i++)
  {
    AQuestElement* pElement = pQuest->GetElement(i);
    const TINT32 iSliceState = pElement->GetBaseSlice(m_pData)->m_iState;
    if (bAllFinal && iSliceState != AQuestElement::STATE_DONE && iSliceState != AQuestElement::STATE_FAILED) bAllFinal = TFALSE;
    if (!(m_uiPending & (1u << i))) continue;
    // A finished element loses its bit and is skipped from then on. With mask 7, finishing element
    // 0 leaves 6; if element 1 blocks and is unfinished, element 2 is not updated.
    if (pElement->Update(m_pData, a_fDeltaTime))
      m_uiPending &= TUINT16(~(1u << i));
    else if (pElement->IsBlocking())
      break;
  }

  if (m_uiPending != 0)
  {
    if (bAllFinal) m_iState = STATE_FAILED;
    return TTRUE;
  }
  if (m_iState == STATE_COMPLETE) return TTRUE;
  if (pQuest->GetEndSequence().IsEmpty())
  {
    m_iState = STATE_COMPLETE;
    return TTRUE;
  }
  // With no sequence started the state is unchanged, and a later call tries again. A sequence that
  // does not block completes the quest at once, so the instance may be released while it still
  // plays.
  if (AInteractionSequence* pSequence = StartAnywhere(pQuest->GetEndSequence()))
  {
    m_pEndSequence = pSequence;
    m_iState = pQuest->GetEndSequenceBlocks() ? STATE_END_SEQUENCE : STATE_COMPLETE;
  }
  return TTRUE;
}

// Only sets a flag in the element's slice. The pending mask and the quest's state change later, in
// Update.
void AQuestInstance::SetElementResult(TINT32 a_iElement, TINT32 a_iResult, TBOOL a_bRespectBlocking)
{
  AQuest* pQuest = GetQuest();
  if (!pQuest || !m_pData || a_iElement < 0 || a_iElement >= pQuest->GetNumElements()) return;
  // Looks back for a blocking element that is still pending. If element 0 is one, a result for
  // element 2 is dropped, while a result for element 0 itself goes through.
  if (a_bRespectBlocking && a_iElement > 0 && pQuest->GetNumElements() > 1)
    for (TINT32 i = a_iElement - 1; i >= 0; i--)
      if (pQuest->GetElement(i)->IsBlocking() && (m_uiPending & (1u << i))) return;
  AQuestElement::BaseSlice* pSlice = pQuest->GetElement(a_iElement)->GetBaseSlice(m_pData);
  if (a_iResult == RESULT_FAILED)
    pSlice->m_uiFailed = 1;
  else if (a_iResult == RESULT_FAILED_FOR_GOOD)
    pSlice->m_uiFinal = 1;
  else if (a_iResult == RESULT_COMPLETE && !pSlice->m_uiComplete)
  {
    // The press that completed the step must not open the inventory too.
    if (APlayerControlComponent* pControl = PlayerControl()) pControl->SetInventoryDelay(1.0f);
    // Set once: the test above keeps a repeated call from renewing the inventory delay.
    pSlice->m_uiComplete = 1;
  }
}

// Blocking is ignored here, or a pending blocking element would keep the result from the ones
// after it.
void AQuestInstance::SetAllElementsResult(TINT32 a_iResult)
{
  AQuest* pQuest = GetQuest();
  for (TINT32 i = 0; pQuest && i < pQuest->GetNumElements(); i++) SetElementResult(i, a_iResult, TFALSE);
}

TBOOL AQuestInstance::IsElementComplete(TINT32 a_iElement) const
{
  return a_iElement >= 0 && a_iElement < 16 && !(m_uiPending & (1u << a_iElement));
}

void AQuestInstance::RemoveMarkers()
{
  AQuest* pQuest = GetQuest();
  for (TINT32 i = 0; pQuest && i < pQuest->GetNumElements(); i++) pQuest->GetElement(i)->GetLocator().RemoveMarker();
}

void AQuestInstance::OnMiniGameStart(const TPString8& a_rName)
{
  AQuest* pQuest = GetQuest();
  for (TINT32 i = 0; pQuest && m_pData && i < pQuest->GetNumElements(); i++)
    if ((m_uiPending & (1u << i)) && pQuest->GetElement(i)->IsA(&TGetClass(AGameEventQuestElement)))
      static_cast<AGameEventQuestElement*>(pQuest->GetElement(i))->OnMiniGameStart(m_pData, a_rName);
}

void AQuestInstance::OnMiniGameResult(AMiniGameResult* a_pResult)
{
  AQuest* pQuest = GetQuest();
  for (TINT32 i = 0; pQuest && m_pData && i < pQuest->GetNumElements(); i++)
    if ((m_uiPending & (1u << i)) && pQuest->GetElement(i)->IsA(&TGetClass(AGameEventQuestElement)))
      static_cast<AGameEventQuestElement*>(pQuest->GetElement(i))->OnMiniGameResult(m_pData, a_pResult);
}

TBOOL AQuestInstance::OnSequenceEventCallback(void* a_pReceiver, AInteractionManagerEvent* a_pEvent)
{
  if (a_pReceiver && a_pEvent) static_cast<AQuestInstance*>(a_pReceiver)->OnSequenceEvent(*a_pEvent);
  return TTRUE;
}

// While the quest's own start or end sequence plays, only the end of that very sequence counts and
// the elements hear nothing. In the other states an ended sequence goes by its id to each element
// that awaits it.
void AQuestInstance::OnSequenceEvent(const AInteractionManagerEvent& a_rEvent)
{
  const TUINT32 uiFlags = a_rEvent.GetCode();
  AInteractionSequence* pSequence = a_rEvent.GetSequence();
  if (!pSequence || !(uiFlags & AInteractionManagerEvent::BIT_SEQUENCE)) return;
  AQuest* pQuest = GetQuest();
  if (uiFlags & AInteractionManagerEvent::BIT_ENDED)
  {
    if (m_iState == STATE_END_SEQUENCE)
    {
      if (pSequence == m_pEndSequence) FinishEndSequence();
      return;
    }
    if (m_iState == STATE_START_SEQUENCE)
    {
      if (pSequence == m_pStartSequence)
      {
        m_pStartSequence = TNULL;
        m_iState = STATE_RUNNING;
      }
      return;
    }
    const TINT32 iId = pSequence->GetId();
    for (TINT32 i = 0; pQuest && m_pData && i < pQuest->GetNumElements(); i++)
    {
      const AQuestElement* pElement = pQuest->GetElement(i);
      if (pElement->GetAwaitedSequence(m_pData) == iId) pElement->FinishSequence(m_pData);
    }
  }
  else if ((uiFlags & AInteractionManagerEvent::BIT_STARTED) && m_iState != STATE_END_SEQUENCE && m_iState != STATE_START_SEQUENCE && pQuest && m_pData &&
           pQuest->GetName() == TPString8(SLEEPY_COWS))
  {
    const TINT32 iId = pSequence->GetId();
    for (TINT32 i = 0; i < pQuest->GetNumElements(); i++)
    {
      const AQuestElement::BaseSlice* pSlice = pQuest->GetElement(i)->GetBaseSlice(m_pData);
      if (pSlice->m_iState != AQuestElement::STATE_END_SEQUENCE || pSlice->m_iEndSequence != iId) continue;
      // The lock comes with the third step's closing sequence.
      TINT32 iCount = 0;
      // Counts the steps that are finished or in their closing sequence, this one included. Two
      // cleared bits and this step make 2 + 1 = 3, and the player is held; the first and second
      // steps only reach 1 and 2.
      for (TINT32 j = 0; j < pQuest->GetNumElements(); j++)
        if (!(m_uiPending & (1u << j)) || pQuest->GetElement(j)->GetBaseSlice(m_pData)->m_iState == AQuestElement::STATE_END_SEQUENCE) iCount++;
      if (iCount == 3) LockPlayerForCows(TTRUE);
    }
  }
}

// The order of the writes is the record's format and must match Load. The elements' data carries
// no size here, so it can only be read back with the same quest definition.
TBOOL AQuestInstance::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  a_pBuffer->WriteInt32(m_iState);
  a_pBuffer->WriteInt32(m_iQuestIndex);
  a_pBuffer->WriteInt32(m_iSerial);
  a_pBuffer->WriteFloat(m_fElapsed);
  a_pBuffer->WriteUInt16(m_uiPending);
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->SaveUnitReference(a_pBuffer, m_oGiver);
  AQuest* pQuest = GetQuest();
  for (TINT32 i = 0; pQuest && m_pData && i < pQuest->GetNumElements(); i++) pQuest->GetElement(i)->SaveInstanceData(a_pBuffer, m_pData);
  return TTRUE;
}

TBOOL AQuestInstance::Load(AHackedQuickSave::Buffer* a_pBuffer, TBOOL a_bSpawnUnits)
{
  Release();
  m_iState = a_pBuffer->ReadInt32();
  m_iQuestIndex = a_pBuffer->ReadInt32();
  m_iSerial = a_pBuffer->ReadInt32();
  m_fElapsed = a_pBuffer->ReadFloat();
  m_uiPending = a_pBuffer->ReadUInt16();
  AQuest* pQuest = GetQuest();
  // The mask may not name elements the quest lacks: with three elements, mask 8 gives 8 >> 3 = 1
  // and the record is refused. From 16 elements on, all bits of the mask can be in use. The state
  // test relies on STATE_START_SEQUENCE being the highest value of the enum.
  if (!pQuest || m_iState < STATE_NEW || m_iState > STATE_START_SEQUENCE || (pQuest->GetNumElements() < 16 && (m_uiPending >> pQuest->GetNumElements()) != 0))
  {
    TUtil::Log(TUtil::LogType_Warning, "Quest save: instance of quest %d in state %d does not fit the quest list\n", m_iQuestIndex, m_iState);
    m_iQuestIndex = -1;
    return TFALSE;
  }
  if (a_bSpawnUnits)
    if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton()) pPopulation->SpawnQuestUnits(pQuest->GetName());
  m_oGiver = AUnitReference();
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->LoadUnitReference(a_pBuffer, m_oGiver);
  AllocateData();
  for (TINT32 i = 0; m_pData && i < pQuest->GetNumElements(); i++) pQuest->GetElement(i)->LoadInstanceData(a_pBuffer, m_pData);
  // Saved while sequences played: they are gone, so the quest and its
  // steps go on as if they had finished.
  EndSequences();
  // EndSequences may just have completed the quest, and a complete quest has no sequence left to
  // wait for.
  if (m_iState != STATE_COMPLETE) Connect();
  return TTRUE;
}

// The listener goes because no further sequence matters. This is also the one place that lets the
// player go after LockPlayerForCows has held him.
void AQuestInstance::FinishEndSequence()
{
  m_oListener.Disconnect();
  m_pEndSequence = TNULL;
  m_iState = STATE_COMPLETE;
  AQuest* pQuest = GetQuest();
  if (pQuest && pQuest->GetName() == TPString8(SLEEPY_COWS)) LockPlayerForCows(TFALSE);
}

// A start sequence turns into a running quest, an end sequence into a complete one. Then each
// element, pending or not, is told to finish, without the match by id that OnSequenceEvent makes.
void AQuestInstance::EndSequences()
{
  m_pStartSequence = TNULL;
  if (m_iState == STATE_START_SEQUENCE) m_iState = STATE_RUNNING;
  if (m_iState == STATE_END_SEQUENCE) FinishEndSequence();
  m_pEndSequence = TNULL;
  AQuest* pQuest = GetQuest();
  for (TINT32 i = 0; pQuest && m_pData && i < pQuest->GetNumElements(); i++) pQuest->GetElement(i)->FinishSequence(m_pData);
}

void AQuestInstance::ReleaseElements()
{
  if (!m_pData) return;
  AQuest* pQuest = GetQuest();
  for (TINT32 i = 0; pQuest && i < pQuest->GetNumElements(); i++) pQuest->GetElement(i)->ReleaseInstanceData(m_pData);
}

// May be called repeatedly, since a null m_pData skips both the elements and the free. Quest
// index, serial, state and giver keep their values.
void AQuestInstance::Release()
{
  ReleaseElements();
  if (m_pData) TFree(m_pData);
  m_pData = TNULL;
  m_oListener.Disconnect();
}

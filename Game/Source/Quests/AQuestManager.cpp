/*
 * Loads the quests and the story's tier table, keeps the act and tier the story has reached, and
 * drives the assigned quest on each update. A quest's index in m_aQuests is its identity: tier
 * records, instances and saves hold it, so the list must not be reordered after loading.
 * AssignQuest hands out the one m_oInstance, OnUpdate steps it, and RemoveQuest settles its tier
 * record and gives the instance back. In a tier record, slot s and bit s of the completed mask
 * belong together. Load reads a whole record before it changes the story.
 */
#include "Quests/AQuestManager.h"

#include <cstdio>
#include <cstring>

#include "GUI/AGUI2TextBox.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/AWeatherManager.h"
#include "Mod/AModEvents.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Quests/AGameEventQuestElement.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestElement.h"
#include "Services/AGameLoaderService.h"
#include "Services/AGameMode.h"
#include "Services/AHudService.h"
#include "Services/ALoadScreenService.h"
#include "Services/AReplayService.h"
#include "Services/ASoundService.h"
#include "T2Locale/T2Locale.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionManagerEvent.h"
#include "Units/Interaction/AInteractionQuestEvent.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Population/ANPCBehaviourManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/T2String8.h"
#include "File/TKVZ.h"
#include "Vorlen/TUtil.h"
#include "GUI/T2GUIFontManager.h"

#include <cstring>

using namespace Vorlen;

TDEFINE_CLASS(AQuestManager, TTask, 0, 1)

TFLOAT AQuestManager::ms_fLateTimer = 0.0f;
TINT32 AQuestManager::ms_iLateTextIndex = 0;
TBOOL AQuestManager::ms_bSleepFlag = TFALSE;
TBOOL AQuestManager::ms_bSavedLauncherSwitch = TFALSE;
TBOOL AQuestManager::ms_bSavedLauncherInput = TFALSE;
TBOOL AQuestManager::ms_bClockWasStopped = TFALSE;
TFLOAT AQuestManager::ms_fBannerDelay = 0.5f;

namespace {

// Absolute tiers that start a story sequence, and the sequence's row.
const TINT32 s_aiStoryTiers[][2] = {{12, 1}, {17, 2}, {34, 3}, {35, 4}, {37, 5}, {46, 6}, {50, 8}, {52, 9}};

const TWCHAR* LocaleText(TINT32 a_iId)
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  return pLocale && a_iId >= 0 && a_iId < pLocale->GetNumStrings() ? pLocale->GetString(a_iId) : TNULL;
}

APlayerSimProfile* QuestManagerMainProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

// Without a time manager it counts as day.
TBOOL IsNight()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  return pTime && pTime->IsItNight();
}

void QuestManagerUpdateLoadScreen()
{
  ALoadScreenService::Get().UpdateLoadScreen();
}

// A quest file's base name may name no folder and leave none.
TBOOL IsSafeQuestFileName(const char* a_szName)
{
  if (!a_szName || !a_szName[0]) return TFALSE;
  if (strchr(a_szName, '/') || strchr(a_szName, '\\') || strchr(a_szName, ':') || strstr(a_szName, "..")) return TFALSE;
  // At most 63 characters. LoadQuests then needs 12 + 63 + 4 + 1 = 80 bytes for folder, name,
  // extension and terminator, which fits its 128-byte path buffer.
  return strlen(a_szName) < 64;
}

}  // namespace

AQuestManager::AQuestManager()
    : m_bInstanceUsed(TFALSE), m_aQuests(8, 32), m_iNextSerial(1), m_iTier(1), m_iAct(1), m_iNumTiers(0), m_iQuestMusicCue(-1), m_iRainCue(-1),
      m_bEnabled(TTRUE), m_bTimerPaused(TFALSE), m_bMissionMusicPlaying(TFALSE), m_uiOfferedQuests(0), m_pBanner(TNULL), m_bGameComplete(TFALSE),
      m_bTimeLeftShown(TFALSE), m_fTimeLeftTotal(0.0f), m_fTimeLeft(0.0f), m_fTimeAllowed(-1.0f), m_iBannerState(BANNER_NONE),
      m_bStartBannerShown(TFALSE), m_bDayQuestFailed(TFALSE), m_bFailedQuestHadGameEvent(TFALSE), m_fBannerTime(0.0f),
      m_bCompleteMusicPending(TFALSE), m_bFailedMusicPending(TFALSE)
{
  memset(m_aTiers, 0, sizeof(m_aTiers));
  memset(m_auiTiersInAct, 0, sizeof(m_auiTiersInAct));
}

AQuestManager::~AQuestManager()
{
  if (m_pBanner)
  {
    m_pBanner->RemoveSelf();
    delete m_pBanner;
    m_pBanner = TNULL;
  }
  ClearAssignedQuests();
  // The instance's element data needs the quests: release it first.
  m_oInstance.Release();
  for (TINT32 i = 0; i < m_aQuests.Size(); i++) m_aQuests[i]->Delete();
  m_aQuests.Clear();
  m_oDateChangeListener.Disconnect();
  m_oSequenceListener.Disconnect();
}

// ---------------------------------------------------------------------------
// Loading

TBOOL AQuestManager::Create()
{
  {
    TKVZ oList;
    // Without the quest list the task does not start. A missing quest file or tier table is
    // tolerated and only leaves its quests or tiers out.
    if (oList.Load(TString8("Data/QuestLst.kvz"), 0) != TKVZ::LOAD_OK) return TFALSE;
    QuestManagerUpdateLoadScreen();
    const PBProperties* pMain = PBProperties::GetMainFromKVZ(oList);
    oList.DeleteSymbolTable();
    const PBPropertyValue* pFiles = pMain ? pMain->GetProperty("files") : TNULL;
    const PBPropertyValueArray* pArray = pFiles && pFiles->GetType() == PBPropertyValue::Type::Array ? pFiles->GetArray() : TNULL;
    for (TUINT32 i = 0; pArray && i < pArray->GetSize(); i++)
    {
      const PBPropertyValue* pName = pArray->GetValue(i);
      if (!pName || pName->GetType() != PBPropertyValue::Type::String) continue;
      LoadQuests(pName->GetString());
      QuestManagerUpdateLoadScreen();
    }
    // The names read above belong to oList, so it is closed only after the loop.
    oList.Close();
  }
  // Must follow the quest files: tiers name their quests, and the names are looked up in
  // m_aQuests.
  LoadTierData();

  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton())
    m_oDateChangeListener.Connect(pTime->GetDateChangeEmitter(), this, &AQuestManager::OnDateChangeCallback, 0);
  if (!m_oSequenceListener.IsConnected()) m_oSequenceListener.Connect(this, &AQuestManager::OnSequenceEventCallback);

  // A second Create takes the existing box off the screen and uses it again.
  if (m_pBanner) m_pBanner->RemoveSelf();
  else m_pBanner = new AGUI2TextBox;
  m_pBanner->Create(T2GUIFontManager::FindFont("Rekord26"), 50.0f);
  m_pBanner->SetAttachment(T2GUIATTACHMENT(4), T2GUIATTACHMENT(4));
  AHudService::Get().AddToScreen(*m_pBanner);
  m_pBanner->SetAlpha(0.0f);
  m_iBannerState = BANNER_NONE;
  m_bStartBannerShown = TFALSE;
  return TTask::Create();
}

// Each accepted quest takes the next index in m_aQuests, so the order of the files and of the
// blocks in them decides the numbers that saves refer to. A quest that cannot read its block uses
// up no index.
void AQuestManager::LoadQuests(const char* a_szName)
{
  if (!IsSafeQuestFileName(a_szName))
  {
    TUtil::Log(TUtil::LogType_Warning, "Quest list: the quest file name \"%.64s\" is refused\n", a_szName ? a_szName : "");
    return;
  }
  char szPath[128];
  snprintf(szPath, sizeof(szPath), "Data/Quests/%s.kvz", a_szName);
  TKVZ oFile;
  if (oFile.Load(TString8(szPath), 0) != TKVZ::LOAD_OK) return;
  const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile);
  for (TUINT32 i = 0; pMain && i < pMain->GetPropertyCount(); i++)
  {
    QuestManagerUpdateLoadScreen();
    const PBProperties::PBProperty& rProperty = (*pMain)[i];
    const char* szName = rProperty.GetName() ? rProperty.GetName()->GetString() : TNULL;
    const PBPropertyValue* pValue = rProperty.GetValue();
    // Only properties whose name begins with q are quests; others are passed over without a
    // message.
    if (!szName || szName[0] != 'q' || !pValue) continue;
    if (m_aQuests.Size() >= 255)
    {
      // Tier records keep quest indices in a byte.
      TUtil::Log(TUtil::LogType_Warning, "Quest list: more than 255 quests, \"%s\" is ignored\n", szName);
      continue;
    }
    AQuest* pQuest = new AQuest;
    const PBProperties* pBlock = pValue->GetType() == PBPropertyValue::Type::Properties ? pValue->GetProperties() : TNULL;
    if (pBlock && pQuest->ReadProperties(pBlock))
      m_aQuests.Push(pQuest);
    else
      pQuest->Delete();
  }
}

// Makes two passes over the entries. The first finds each act's highest tier, because a tier's
// absolute position depends on the sizes of the acts before it; the second can then put the quests
// into their records. Without the file the tier counts stay as they are.
void AQuestManager::LoadTierData()
{
  TKVZ oFile;
  if (oFile.Load(TString8("Data/Quests/tier_data.kvz"), 0) != TKVZ::LOAD_OK) return;
  const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile);
  if (!pMain) return;

  struct Entry
  {
    TINT32 m_iAct;
    TINT32 m_iTier;
    const PBPropertyValue* m_pQuest;
  };
  // Shared by both passes so that they accept the same entries. After a false result a_rOut may
  // hold an act or tier out of range, so it must not be used as an index.
  auto ReadEntry = [](const PBProperties::PBProperty& a_rProperty, Entry& a_rOut) -> TBOOL {
    const char* szName = a_rProperty.GetName() ? a_rProperty.GetName()->GetString() : TNULL;
    const PBPropertyValue* pValue = a_rProperty.GetValue();
    if (!szName || szName[0] != 't' || !pValue || pValue->GetType() != PBPropertyValue::Type::Properties) return TFALSE;
    const PBProperties* pBlock = pValue->GetProperties();
    a_rOut = Entry{0, 0, pBlock ? pBlock->GetProperty("quest") : TNULL};
    if (!pBlock || !pBlock->GetOptionalInt("act", a_rOut.m_iAct) || !pBlock->GetOptionalInt("tier", a_rOut.m_iTier)) return TFALSE;
    if (a_rOut.m_iAct < 1 || a_rOut.m_iAct > NUM_TIER_ACTS || a_rOut.m_iTier < 1 || a_rOut.m_iTier > MAX_NUM_TIERS)
    {
      TUtil::Log(TUtil::LogType_Warning, "Tier data: act %d tier %d is outside the story, ignored\n", a_rOut.m_iAct, a_rOut.m_iTier);
      return TFALSE;
    }
    return TTRUE;
  };

  for (TUINT32 i = 0; i < pMain->GetPropertyCount(); i++)
  {
    QuestManagerUpdateLoadScreen();
    Entry oEntry;
    if (!ReadEntry((*pMain)[i], oEntry)) continue;
    // An act's size is its highest tier number, not its number of entries: entries for tiers 1 and
    // 3 give 3. Tier 2 is then an empty record, which OnUpdate passes over.
    if (m_auiTiersInAct[oEntry.m_iAct - 1] < oEntry.m_iTier) m_auiTiersInAct[oEntry.m_iAct - 1] = TUINT8(oEntry.m_iTier);
  }
  // At most 60 tiers: the last acts give up what lies beyond.
  TINT32 iTotal = m_auiTiersInAct[0] + m_auiTiersInAct[1] + m_auiTiersInAct[2];
  if (iTotal > MAX_NUM_TIERS)
  {
    TUtil::Log(TUtil::LogType_Warning, "Tier data: %d tiers, only %d are kept\n", iTotal, MAX_NUM_TIERS);
    // Cuts from the last act backwards until the sum fits. Acts of 20, 25 and 30 tiers make 75, so
    // iCut is 15, the last act keeps 15 and the total is 60. An act smaller than the excess drops
    // to 0 and the one before it gives the rest.
    for (TINT32 iAct = NUM_TIER_ACTS - 1; iAct >= 0 && iTotal > MAX_NUM_TIERS; iAct--)
    {
      const TINT32 iCut = iTotal - MAX_NUM_TIERS < m_auiTiersInAct[iAct] ? iTotal - MAX_NUM_TIERS : m_auiTiersInAct[iAct];
      m_auiTiersInAct[iAct] = TUINT8(m_auiTiersInAct[iAct] - iCut);
      iTotal -= iCut;
    }
  }
  m_iNumTiers = iTotal;

  for (TUINT32 i = 0; i < pMain->GetPropertyCount(); i++)
  {
    QuestManagerUpdateLoadScreen();
    Entry oEntry;
    // ReadEntry has to be tested first: only its true result makes act - 1 a valid index. Tiers
    // that were cut above are skipped here.
    if (!ReadEntry((*pMain)[i], oEntry) || oEntry.m_iTier > m_auiTiersInAct[oEntry.m_iAct - 1]) continue;
    QuestTier* pRecord = GetQuestTier(GetAbsQuestTier(oEntry.m_iAct, oEntry.m_iTier));
    if (!pRecord || !oEntry.m_pQuest || oEntry.m_pQuest->GetType() != PBPropertyValue::Type::String) continue;
    const TPString8 oName = oEntry.m_pQuest->GetPString();
    for (TINT32 q = 0; q < m_aQuests.Size(); q++)
    {
      // The first quest with the name gets the slot. A name that no quest has is dropped without a
      // message.
      if (m_aQuests[q]->GetName() != oName) continue;
      if (pRecord->m_uiCount >= MAX_NUM_TIER_QUESTS)
        TUtil::Log(TUtil::LogType_Warning, "Tier data: act %d tier %d has more than %d quests, \"%s\" is ignored\n", oEntry.m_iAct, oEntry.m_iTier,
                   MAX_NUM_TIER_QUESTS, oName.GetCString());
      else
        pRecord->m_auiQuests[pRecord->m_uiCount++] = TUINT8(q);
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Tiers

TINT32 AQuestManager::GetNumTiersInAct(TINT32 a_iActIndex) const
{
  return a_iActIndex >= 0 && a_iActIndex < NUM_TIER_ACTS ? m_auiTiersInAct[a_iActIndex] : 0;
}

// Clamps the size to what the other acts leave of MAX_NUM_TIERS: with 45 of 60 tiers elsewhere, a
// request for 20 gives 15, and a negative one gives 0. The absolute numbers of later acts' tiers
// shift with the size.
void AQuestManager::SetNumTiersInAct(TINT32 a_iActIndex, TINT32 a_iNumTiers)
{
  if (a_iActIndex < 0 || a_iActIndex >= NUM_TIER_ACTS) return;
  const TINT32 iOthers = m_iNumTiers - m_auiTiersInAct[a_iActIndex];
  TINT32 iCount = a_iNumTiers > 0 ? a_iNumTiers : 0;
  if (iOthers + iCount > MAX_NUM_TIERS) iCount = MAX_NUM_TIERS - iOthers;
  m_auiTiersInAct[a_iActIndex] = TUINT8(iCount);
  m_iNumTiers = iOthers + iCount;
}

// Absolute tiers count from 1 through all acts, so the sizes of the acts before a_iAct are added.
// With acts of 12 and 20 tiers, act 3 tier 2 is 2 + 12 + 20 = 34. Whether the act really has that
// tier is not checked.
TINT32 AQuestManager::GetAbsQuestTier(TINT32 a_iAct, TINT32 a_iTier) const
{
  TINT32 iTier = a_iTier;
  for (TINT32 i = 0; i <= a_iAct - 2 && i < NUM_TIER_ACTS; i++) iTier += m_auiTiersInAct[i];
  return iTier;
}

// Takes an absolute tier, counted from 1. A number in range that the story does not use gives an
// empty record, not null.
AQuestManager::QuestTier* AQuestManager::GetQuestTier(TINT32 a_iAbsTier)
{
  return a_iAbsTier >= 1 && a_iAbsTier <= MAX_NUM_TIERS ? &m_aTiers[a_iAbsTier - 1] : TNULL;
}

// Walks the records in order and counts act and tier along with them. The outputs are written only
// on a match, so a caller that reads them regardless has to preset them.
AQuestManager::QuestTier* AQuestManager::FindQuestTier(TINT32 a_iQuestIndex, TINT32* a_piAct, TINT32* a_piTier)
{
  TINT32 iAct = 1;
  TINT32 iTier = 0;
  for (TINT32 k = 0; k < m_iNumTiers && k < MAX_NUM_TIERS; k++)
  {
    iTier++;
    // A loop and not a single test, because an act can have no tiers. With sizes 2, 0 and 3 the
    // third record makes iTier 3, moves to act 2 tier 1, finds size 0 and lands on act 3 tier 1.
    while (iAct <= NUM_TIER_ACTS && iTier > m_auiTiersInAct[iAct - 1])
    {
      iAct++;
      iTier = 1;
    }
    QuestTier& rRecord = m_aTiers[k];
    for (TINT32 s = 0; s < rRecord.m_uiCount && s < MAX_NUM_TIER_QUESTS; s++)
      if (rRecord.m_auiQuests[s] == a_iQuestIndex)
      {
        if (a_piAct) *a_piAct = iAct;
        if (a_piTier) *a_piTier = iTier;
        return &rRecord;
      }
  }
  return TNULL;
}

// Ignores case and then searches by index; the first quest with the name decides.
AQuestManager::QuestTier* AQuestManager::FindQuestTier(const char* a_szQuestName, TINT32* a_piAct, TINT32* a_piTier)
{
  for (TINT32 i = 0; a_szQuestName && i < m_aQuests.Size(); i++)
    if (T2String8::CompareNoCase(m_aQuests[i]->GetName().GetCString(), a_szQuestName) == 0) return FindQuestTier(i, a_piAct, a_piTier);
  return TNULL;
}

AQuestManager::QuestTier* AQuestManager::FindQuestTier(AQuestInstance* a_pInstance, TINT32* a_piAct, TINT32* a_piTier)
{
  return a_pInstance ? FindQuestTier(a_pInstance->GetQuestIndex(), a_piAct, a_piTier) : TNULL;
}

void AQuestManager::StoreAct()
{
  if (ASimPersistData* pPersist = ASimPersistData::GetSingleton()) pPersist->SetAct(m_iAct);
}

void AQuestManager::RequestScriptedSequence(TINT32 a_iRow)
{
  AGameLoaderService::Get().RequestScriptedSequence(a_iRow);
}

// Moves the story to an act and tier. The old tier's offers are withdrawn before m_iAct and
// m_iTier change; the population, the stored act and the new offers follow once they have.
void AQuestManager::SetQuestTier(TINT32 a_iAct, TINT32 a_iTier, TBOOL a_bRespawn)
{
  if (APlayerProgress* pProgress = APlayerProgress::GetSingleton()) pProgress->UnlockQuestTierFlags(a_iAct, a_iTier);
  // Reaching NUM_ACTS ends the game. m_iAct and m_iTier are left for the caller to set, and
  // m_bGameComplete keeps the final sequence from being requested twice.
  if (a_iAct >= NUM_ACTS)
  {
    if (!m_bGameComplete)
    {
      RequestScriptedSequence(10);
      m_bGameComplete = TTRUE;
    }
    return;
  }
  RemoveTierQuestOffers(GetCurAbsQuestTier());
  const TINT32 iAbs = GetAbsQuestTier(a_iAct, a_iTier);
  m_iTier = a_iTier;
  m_iAct = a_iAct;
  if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton()) pPopulation->SetQuestTier(iAbs, a_bRespawn, 0);
  StoreAct();
  NotifyStory(STORY_TIER_CHANGED);
  // At night only quests whose flags contain the bit 2 are offered; by day the mask 0 turns the
  // filter off.
  OfferTierQuests(iAbs, IsNight() ? 2 : 0);
  for (const TINT32* pStory : s_aiStoryTiers)
    if (pStory[0] == iAbs)
    {
      RequestScriptedSequence(pStory[1]);
      break;
    }
}

// Goes one tier at a time, so each tier on the way passes through SetQuestTier. At tier 12 of a
// 12-tier act 1, iTier becomes 13, which is past the act, so the story goes on at act 2 tier 1.
void AQuestManager::AdvanceQuestTier(TINT32 a_iCount)
{
  for (; a_iCount > 0 && !m_bGameComplete; a_iCount--)
  {
    // Past the tier acts, m_auiTiersInAct has no size to compare with.
    if (m_iAct > NUM_TIER_ACTS) return;
    RemoveTierQuestOffers(GetCurAbsQuestTier());
    TINT32 iAct = m_iAct;
    TINT32 iTier = m_iTier + 1;
    if (iTier > m_auiTiersInAct[iAct - 1])
    {
      iTier = 1;
      iAct++;
      m_iAct = iAct;
      StoreAct();
    }
    SetQuestTier(iAct, iTier, TFALSE);
    if (m_bGameComplete)
    {
      // Past the last tier: the story rests at act 4, tier 1.
      m_iAct = NUM_ACTS;
      m_iTier = 1;
    }
  }
}

// ---------------------------------------------------------------------------
// Quests

AQuest* AQuestManager::GetQuest(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_aQuests.Size() ? m_aQuests[a_iIndex] : TNULL;
}

TINT32 AQuestManager::FindQuestIndex(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_aQuests.Size(); i++)
    if (m_aQuests[i]->GetName() == a_rName) return i;
  return -1;
}

// There is a single instance, so no second quest can start until ReturnInstance has cleared the
// flag. Whoever takes it must give it back when a later step fails, as LoadAssignedQuests does.
AQuestInstance* AQuestManager::TakeInstance()
{
  if (!TVERIFY(!m_bInstanceUsed)) return TNULL;
  m_bInstanceUsed = TTRUE;
  return &m_oInstance;
}

// Clears only the flag; the element data must have been freed by the instance's Release before.
void AQuestManager::ReturnInstance(AQuestInstance* a_pInstance)
{
  if (a_pInstance == &m_oInstance) m_bInstanceUsed = TFALSE;
}

void AQuestManager::HideReplayMarkers()
{
  AReplayService::Get().HideReplayMarkers();
}

// Null when the name is unknown, the list is full or the instance is taken. Here the instance is
// only bound to its quest; its start sequence or first step comes with the next OnUpdate.
AQuestInstance* AQuestManager::AssignQuest(AUnit* a_pGiver, TPString8 a_oName)
{
  const TINT32 iIndex = FindQuestIndex(a_oName);
  if (iIndex < 0)
  {
    HideReplayMarkers();
    return TNULL;
  }
  TASSERT(m_aAssigned.Size() < MAX_NUM_ASSIGNED_QUESTS);
  if (m_aAssigned.IsFull()) return TNULL;
  AQuestInstance* pInstance = TakeInstance();
  if (!pInstance) return TNULL;
  pInstance->Init(iIndex, m_iNextSerial++, a_pGiver);
  m_aAssigned.PushBack(pInstance);
  if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton()) pPopulation->ResetExclamationView(TFALSE);
  AQuest* pQuest = m_aQuests[iIndex];
  TBOOL bGameEvent = TFALSE;
  // A quest with a pending game event element leaves the banner state as it is; other quests reset
  // it.
  for (TINT32 i = 0; i < pQuest->GetNumElements(); i++)
    if ((pInstance->GetPendingMask() & (1u << i)) && pQuest->GetElement(i)->IsA(&TGetClass(AGameEventQuestElement))) bGameEvent = TTRUE;
  if (!bGameEvent)
  {
    m_iBannerState = 0;
    m_bStartBannerShown = TFALSE;
  }
  HideReplayMarkers();
  return pInstance;
}

// The quest leaves the list before the tier moves, because OfferTierQuests skips quests that
// FindAssignedQuest still finds. The instance is released and returned last, after its giver and
// quest index have been used.
void AQuestManager::RemoveQuest(AQuestInstance* a_pInstance, TBOOL a_bCompleted, TBOOL a_bUpdateTier)
{
  if (!a_pInstance) return;
  const TINT32 iOldAct = m_iAct;
  const TINT32 iOldTier = m_iTier;
  a_pInstance->RemoveMarkers();
  HideTimeLeft();
  if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton()) pPopulation->ResetExclamationView(TTRUE);
  m_aAssigned.FindAndErase(a_pInstance);
  AQuest* pQuest = a_pInstance->GetQuest();

  if (a_bCompleted)
    if (AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton())
      if (AInteractionQuestEvent* pEvent = pEvents->CreateEvent<AInteractionQuestEvent>())
      {
        pEvent->SetQuest(pQuest);
        pEvent->SetSatisfied(TTRUE);
        // The giver may not resolve to a unit; the event then gets the stored reference instead.
        if (AUnit* pGiver = a_pInstance->GetGiverUnit())
          pEvent->Witness(pGiver);
        else
          pEvent->Attach(a_pInstance->GetGiver());
      }

  TINT32 iAct = 0;
  TINT32 iTier = 0;
  QuestTier* pRecord = FindQuestTier(a_pInstance, &iAct, &iTier);
  // A quest of no tier leaves the story where it is.
  if (a_bUpdateTier && pRecord)
  {
    // The story is first put on the quest's own tier, which can differ from the current one, so
    // that AdvanceQuestTier goes on from there. This is done for a failed quest too.
    m_iAct = iAct;
    m_iTier = iTier;
    StoreAct();
    if (a_bCompleted && pQuest)
      if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton())
        pPopulation->ClearQuestTier(GetAbsQuestTier(m_iAct, m_iTier), pQuest->GetName().GetCString(), 0);
  }
  if (a_bCompleted && pRecord)
  {
    TBOOL bAll = TTRUE;
    // Sets the bit of each slot that holds this quest and checks that no other is open. With three
    // slots and the binary mask 101, finishing slot 1 gives 111 and the tier is done. Without
    // a_bUpdateTier the bit is still set, but the story stays.
    for (TINT32 s = 0; s < pRecord->m_uiCount && s < MAX_NUM_TIER_QUESTS; s++)
    {
      if (pRecord->m_auiQuests[s] == a_pInstance->GetQuestIndex()) pRecord->m_uiCompleted |= TUINT8(1u << s);
      if (!(pRecord->m_uiCompleted & (1u << s))) bAll = TFALSE;
    }
    if (bAll && a_bUpdateTier) AdvanceQuestTier(1);
  }
  // Either number growing is enough: from act 1 tier 12 to act 2 tier 1 the tier falls but the act
  // rises, so the event fires.
  if (a_bUpdateTier && (iOldAct < m_iAct || iOldTier < m_iTier))
  {
    ModEvent::AQuestManager::CountersRaised oEvent{iOldAct, iOldTier, m_iAct, m_iTier};
    AModEvents::Fire(oEvent);
  }
  a_pInstance->Release();
  ReturnInstance(a_pInstance);
  HideReplayMarkers();
}

// Does not remove the quest itself. It marks the elements of the first assigned quest as failed
// for good; OnUpdate removes the instance later, once Update has given it a final state.
void AQuestManager::AbandonQuest()
{
  if (m_aAssigned.Size() == 0) return;
  AQuestInstance* pInstance = m_aAssigned[0];
  AQuest* pQuest = pInstance->GetQuest();
  if (pQuest)
    if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton())
      pPopulation->ClearQuestTier(GetCurAbsQuestTier(), pQuest->GetName().GetCString(), 0);
  for (TINT32 i = 0; i < m_aAssigned.Size(); i++) m_aAssigned[i]->RemoveMarkers();
  if (QuestTier* pRecord = GetCurrentQuestTier())
    for (TINT32 s = 0; s < pRecord->m_uiCount && s < MAX_NUM_TIER_QUESTS; s++)
      if (pRecord->m_auiQuests[s] == pInstance->GetQuestIndex())
      {
        // Bit s is slot s of the current tier. IsQuestUnavailable turns the quest down while the
        // bit is set.
        m_uiOfferedQuests |= TUINT8(1u << s);
        break;
      }
  pInstance->SetAllElementsResult(AQuestInstance::RESULT_FAILED_FOR_GOOD);
  // A step waiting for a sequence would hold the quest for ever.
  pInstance->EndSequences();
}

// Counts the quests as completed. RemoveQuest erases the entry, so i stays put; it may also
// advance the story, and the entries that follow are then compared with the new tier.
TINT32 AQuestManager::RemoveQuestsOfCurrentTier()
{
  TINT32 iRemoved = 0;
  for (TINT32 i = 0; i < m_aAssigned.Size();)
  {
    TINT32 iAct = 0;
    TINT32 iTier = 0;
    if (FindQuestTier(m_aAssigned[i], &iAct, &iTier) && iAct == m_iAct && iTier == m_iTier)
    {
      RemoveQuest(m_aAssigned[i], TTRUE, TTRUE);
      iRemoved++;
      continue;
    }
    i++;
  }
  return iRemoved;
}

AQuestInstance* AQuestManager::GetAssignedQuest(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_aAssigned.Size() ? m_aAssigned[a_iIndex] : TNULL;
}

// a_iN counts matches from 1: 1 gives the first assigned quest of that name, 2 the second.
AQuestInstance* AQuestManager::FindAssignedQuest(const TPString8& a_rName, TINT32 a_iN) const
{
  TINT32 iFound = 0;
  for (TINT32 i = 0; i < m_aAssigned.Size(); i++)
  {
    AQuest* pQuest = m_aAssigned[i]->GetQuest();
    if (pQuest && pQuest->GetName() == a_rName && ++iFound == a_iN) return m_aAssigned[i];
  }
  return TNULL;
}

// The first slot that holds the quest decides, whatever its tier. A quest outside the tier table
// has no bit, so the answer for it is false even after it was finished.
TBOOL AQuestManager::IsQuestComplete(const TPString8& a_rName, TINT32) const
{
  for (TINT32 t = 0; t < MAX_NUM_TIERS; t++)
  {
    const QuestTier& rRecord = m_aTiers[t];
    for (TINT32 s = 0; s < rRecord.m_uiCount && s < MAX_NUM_TIER_QUESTS; s++)
    {
      AQuest* pQuest = GetQuest(rRecord.m_auiQuests[s]);
      if (pQuest && pQuest->GetName() == a_rName) return (rRecord.m_uiCompleted & (1u << s)) != 0;
    }
  }
  return TFALSE;
}

// The completed and offered bits are looked at only in the current tier, so a quest of another
// tier is judged by the time of day alone.
TBOOL AQuestManager::IsQuestUnavailable(AQuest* a_pQuest)
{
  if (!a_pQuest) return TTRUE;
  if (QuestTier* pRecord = GetCurrentQuestTier())
    for (TINT32 s = 0; s < pRecord->m_uiCount && s < MAX_NUM_TIER_QUESTS; s++)
      if (GetQuest(pRecord->m_auiQuests[s]) == a_pQuest)
      {
        if ((pRecord->m_uiCompleted | m_uiOfferedQuests) & (1u << s)) return TTRUE;
        break;
      }
  const TUINT8 uiTime = a_pQuest->GetFlags() & (AQuest::FLAG_DAY | AQuest::FLAG_NIGHT);
  // Both flags mean any time of day. With neither, uiTime is 0, both tests below fail and the
  // quest is available as well.
  if (uiTime == (AQuest::FLAG_DAY | AQuest::FLAG_NIGHT)) return TFALSE;
  const TBOOL bNight = IsNight();
  return (uiTime == AQuest::FLAG_DAY && bNight) || (uiTime == AQuest::FLAG_NIGHT && !bNight);
}

void AQuestManager::AddElementMarkers()
{
  for (TINT32 i = 0; i < m_aAssigned.Size(); i++)
    if (AQuest* pQuest = m_aAssigned[i]->GetQuest())
      for (TINT32 e = 0; e < pQuest->GetNumElements(); e++) pQuest->GetElement(e)->GetLocator().AddMarker();
}

TBOOL AQuestManager::OnMiniGameStart(const TPString8& a_rName)
{
  for (TINT32 i = 0; i < m_aAssigned.Size(); i++) m_aAssigned[i]->OnMiniGameStart(a_rName);
  return TTRUE;
}

TBOOL AQuestManager::OnMiniGameResult(AMiniGameResult* a_pResult)
{
  for (TINT32 i = 0; i < m_aAssigned.Size(); i++) m_aAssigned[i]->OnMiniGameResult(a_pResult);
  return TTRUE;
}

// Skips quests that are completed, already assigned or lack a bit of a_uiMask. With mask 2, flags
// 3 pass because 3 & 2 is 2, while flags 1 give 0 and do not. Mask 0 accepts any flags.
void AQuestManager::OfferTierQuests(TINT32 a_iAbsTier, TUINT8 a_uiMask)
{
  QuestTier* pRecord = GetQuestTier(a_iAbsTier);
  APlayerSimProfile* pProfile = QuestManagerMainProfile();
  if (!pRecord || !pProfile) return;
  for (TINT32 s = 0; s < pRecord->m_uiCount && s < MAX_NUM_TIER_QUESTS; s++)
  {
    AQuest* pQuest = GetQuest(pRecord->m_auiQuests[s]);
    if (!pQuest || (pRecord->m_uiCompleted & (1u << s)) || FindAssignedQuest(pQuest->GetName(), 1)) continue;
    if (a_uiMask != 0 && (a_uiMask & pQuest->GetFlags()) != a_uiMask) continue;
    pProfile->AddPendingItem(pQuest->GetOfferText(), pQuest->GetGiver(), pQuest->GetOfferTextId());
  }
}

// Makes the same tests as OfferTierQuests except for the mask, so it reaches offers made by day
// and by night.
void AQuestManager::RemoveTierQuestOffers(TINT32 a_iAbsTier)
{
  QuestTier* pRecord = GetQuestTier(a_iAbsTier);
  APlayerSimProfile* pProfile = QuestManagerMainProfile();
  if (!pRecord || !pProfile) return;
  for (TINT32 s = 0; s < pRecord->m_uiCount && s < MAX_NUM_TIER_QUESTS; s++)
  {
    AQuest* pQuest = GetQuest(pRecord->m_auiQuests[s]);
    if (!pQuest || (pRecord->m_uiCompleted & (1u << s)) || FindAssignedQuest(pQuest->GetName(), 1)) continue;
    pProfile->ReleaseItem(pQuest->GetGiver());
  }
}

// Also wipes the completed masks of all tiers, so it suits a restart or shutdown, not the dropping
// of a single quest.
void AQuestManager::ClearAssignedQuests()
{
  for (TINT32 i = 0; i < m_aAssigned.Size(); i++)
  {
    m_aAssigned[i]->Release();
    ReturnInstance(m_aAssigned[i]);
  }
  m_aAssigned.Clear();
  for (QuestTier& rRecord : m_aTiers)
    if (rRecord.m_uiCount > 0) rRecord.m_uiCompleted = 0;
}

// ---------------------------------------------------------------------------
// Task

TBOOL AQuestManager::Reset()
{
  // The story goes back to its first tier, while the loaded quests and the tier table stay.
  m_iTier = 1;
  m_iAct = 1;
  m_iNextSerial = 1;
  ClearAssignedQuests();
  if (APlayerSimProfile* pProfile = QuestManagerMainProfile()) pProfile->ReleaseAllItems();
  m_uiOfferedQuests = 0;
  m_bGameComplete = TFALSE;
  m_bTimerPaused = TFALSE;
  m_bMissionMusicPlaying = TFALSE;
  m_bTimeLeftShown = TFALSE;
  m_bCompleteMusicPending = TFALSE;
  m_bFailedMusicPending = TFALSE;
  m_iQuestMusicCue = -1;
  // The cue is stopped only if the main game is not loaded and the cue is still in use; its number
  // is forgotten in either case.
  if (m_iRainCue != -1)
  {
    ASoundService& rSound = ASoundService::Get();
    if (!AGameMode::IsMainGameLoaded() && rSound.IsCueUsed(m_iRainCue)) rSound.StopCue(m_iRainCue);
    m_iRainCue = -1;
  }
  return TTRUE;
}

void AQuestManager::OnActivate()
{
  if (m_pBanner) m_pBanner->Show();
}

void AQuestManager::OnDeactivate()
{
  if (m_pBanner) m_pBanner->Hide();
}

TBOOL AQuestManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (!m_bEnabled) return TTRUE;
  UpdateBanner(a_fDeltaTime);
  UpdateResultMusicEnd();
  // Without a tier table there is no story to move on (an empty table would
  // otherwise run through every act at once and end the game).
  if (QuestTier* pRecord = GetCurrentQuestTier())
    if (pRecord->m_uiCount == 0 && m_iNumTiers > 0) AdvanceQuestTier(1);

  TBOOL bCompleted = TFALSE;
  // Collects the quests still running after this pass. The assigned list holds no more than
  // MAX_NUM_ASSIGNED_QUESTS, so the array has room.
  TINT32 aiRunning[MAX_NUM_ASSIGNED_QUESTS] = {};
  TINT32 iNumRunning = 0;
  for (TINT32 i = 0; i < m_aAssigned.Size();)
  {
    AQuestInstance* pInstance = m_aAssigned[i];
    pInstance->Update(a_fDeltaTime);
    AQuest* pQuest = pInstance->GetQuest();
    if (pInstance->GetState() == AQuestInstance::STATE_COMPLETE)
    {
      // RemoveQuest erases entry i and the next one moves into its place, so i must not grow here.
      RemoveQuest(pInstance, TTRUE, TTRUE);
      bCompleted = TTRUE;
      PlayQuestCompleteMusic();
      m_iBannerState = 4;
      continue;
    }
    if (pInstance->GetState() == AQuestInstance::STATE_FAILED)
    {
      TBOOL bGameEvent = TFALSE;
      for (TINT32 e = 0; pQuest && e < pQuest->GetNumElements(); e++)
        if (pQuest->GetElement(e)->GetClass() == &TGetClass(AGameEventQuestElement)) bGameEvent = TTRUE;
      // A failed game event quest leaves its own offer text as a used item; other quests leave the
      // general failure text.
      if (APlayerSimProfile* pProfile = QuestManagerMainProfile())
      {
        if (bGameEvent && pQuest)
          pProfile->AddUsedItem(pQuest->GetOfferText(), pQuest->GetGiver(), pQuest->GetOfferTextId(), TFALSE);
        else
        {
          static const TWCHAR* s_wszFailed = LocaleText(QUEST_FAILED_TEXT);
          pProfile->AddUsedItem(s_wszFailed, pQuest ? pQuest->GetGiver() : TPString8(), QUEST_FAILED_TEXT, TTRUE);
        }
      }
      if (pQuest)
      {
        m_bDayQuestFailed = (pQuest->GetFlags() & AQuest::FLAG_DAY) != 0;
        m_bFailedQuestHadGameEvent = bGameEvent;
        m_iBannerState = 8;
      }
      RemoveQuest(pInstance, TFALSE, TTRUE);
      PlayQuestFailedMusic();
      continue;
    }
    aiRunning[iNumRunning++] = pInstance->GetQuestIndex();
    i++;
  }
  UpdateLateQuests(a_fDeltaTime, aiRunning, iNumRunning);
  UpdateTimeLeft();
  // Done once after the loop, when the list and the tier have settled.
  if (bCompleted)
  {
    if (ANPCBehaviourManager* pNPCs = ANPCBehaviourManager::GetSingleton()) pNPCs->RequestReschedule();
    HideReplayMarkers();
  }
  UpdateResultMusicStart();
  return TTRUE;
}

// ---------------------------------------------------------------------------
// Saving

TBOOL AQuestManager::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  // The order of the writes is the format that Load reads back; a field added here needs its
  // counterpart at the same place there.
  a_pBuffer->WriteString("QuestManager");
  a_pBuffer->WriteInt32(m_iNextSerial);
  a_pBuffer->WriteInt32(m_aAssigned.Size());
  for (TINT32 i = 0; i < m_aAssigned.Size(); i++) m_aAssigned[i]->Save(a_pBuffer);
  a_pBuffer->WriteInt32(m_iTier);
  a_pBuffer->WriteInt32(m_iAct);
  a_pBuffer->WriteInt32(m_iNumTiers);
  a_pBuffer->WriteBool(m_bGameComplete);
  // Saving changes the running game too: a banner state below 4 is dropped and the start banner is
  // marked as shown.
  if (m_iBannerState < 4)
  {
    m_iBannerState = BANNER_NONE;
    m_bStartBannerShown = TTRUE;
  }
  a_pBuffer->WriteInt32(m_iBannerState);
  a_pBuffer->WriteBool(m_bStartBannerShown);
  SaveCompletedQuests(a_pBuffer);
  return TTRUE;
}

void AQuestManager::SaveCompletedQuests(AHackedQuickSave::Buffer* a_pBuffer)
{
  for (TINT32 t = 0; t < m_iNumTiers && t < MAX_NUM_TIERS; t++) a_pBuffer->WriteUInt8(m_aTiers[t].m_uiCompleted);
}

// Writes to the caller's array and not to m_aTiers, so that Load can still refuse the record.
void AQuestManager::LoadCompletedQuests(AHackedQuickSave::Buffer* a_pBuffer, TINT32 a_iNumTiers, TUINT8* a_puiOut)
{
  for (TINT32 t = 0; t < a_iNumTiers && t < MAX_NUM_TIERS; t++) a_puiOut[t] = a_pBuffer->ReadUInt8();
}

TBOOL AQuestManager::LoadAssignedQuests(AHackedQuickSave::Buffer* a_pBuffer, T2Vector<AQuestInstance*, 1>& a_rList, TBOOL a_bSpawnUnits)
{
  const TINT32 iCount = a_pBuffer->ReadInt32();
  if (iCount < 0 || iCount > MAX_NUM_ASSIGNED_QUESTS - a_rList.Size())
  {
    TUtil::Log(TUtil::LogType_Warning, "Quest save: %d assigned quests do not fit\n", iCount);
    return TFALSE;
  }
  for (TINT32 i = 0; i < iCount; i++)
  {
    AQuestInstance* pInstance = TakeInstance();
    if (!pInstance) return TFALSE;
    // A failed Load leaves its instance released, so only the flag needs clearing. Instances that
    // loaded before it stay in a_rList for the caller to release.
    if (!pInstance->Load(a_pBuffer, a_bSpawnUnits))
    {
      ReturnInstance(pInstance);
      return TFALSE;
    }
    a_rList.PushBack(pInstance);
  }
  return TTRUE;
}

// The instance has to be free beforehand: while a quest is assigned, TakeInstance gives null and a
// record with a quest is refused. On failure the act, tier and completed masks keep their values.
TBOOL AQuestManager::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  // Everything is read and checked before any of it is applied.
  if (!a_pBuffer->ReadTag("QuestManager")) TUtil::Log(TUtil::LogType_Warning, "Quest save: the record's tag does not match\n");
  const TINT32 iNextSerial = a_pBuffer->ReadInt32();
  T2Vector<AQuestInstance*, MAX_NUM_ASSIGNED_QUESTS> aLoaded;
  TBOOL bFits = LoadAssignedQuests(a_pBuffer, aLoaded, TFALSE);
  // Once the quests did not fit, the read position means nothing any more, so the remaining fields
  // take defaults instead of being read.
  const TINT32 iTier = bFits ? a_pBuffer->ReadInt32() : 0;
  const TINT32 iAct = bFits ? a_pBuffer->ReadInt32() : 0;
  const TINT32 iNumTiers = bFits ? a_pBuffer->ReadInt32() : 0;
  const TBOOL bGameComplete = bFits && a_pBuffer->ReadBool();
  const TINT32 iBannerState = bFits ? a_pBuffer->ReadInt32() : BANNER_NONE;
  const TBOOL bStartBannerShown = bFits && a_pBuffer->ReadBool();
  // The absolute test leaves out the resting place after the last tier: in a story of 60 tiers,
  // act 4 tier 1 would be 60 + 1 = 61, and a finished game could not be loaded.
  if (bFits && (iAct < 1 || iAct > NUM_ACTS || iTier < 1 || iTier > MAX_NUM_TIERS || iNumTiers < 0 || iNumTiers > MAX_NUM_TIERS ||
                (iAct <= NUM_TIER_ACTS && GetAbsQuestTier(iAct, iTier) > MAX_NUM_TIERS)))
  {
    TUtil::Log(TUtil::LogType_Warning, "Quest save: act %d tier %d of %d tiers is outside the story\n", iAct, iTier, iNumTiers);
    bFits = TFALSE;
  }
  // The completed masks and the cheat activator's latches are laid out by
  // the story's tiers: a save of another story does not fit.
  if (bFits && iNumTiers != m_iNumTiers)
  {
    TUtil::Log(TUtil::LogType_Warning, "Quest save: %d tiers, the story has %d\n", iNumTiers, m_iNumTiers);
    bFits = TFALSE;
  }
  TUINT8 auiCompleted[MAX_NUM_TIERS] = {};
  if (bFits) LoadCompletedQuests(a_pBuffer, iNumTiers, auiCompleted);
  // Asked after the last read, so that it covers all the fields above.
  if (bFits && a_pBuffer->HasOverrun())
  {
    TUtil::Log(TUtil::LogType_Warning, "Quest save: the record is cut short\n");
    bFits = TFALSE;
  }
  if (!bFits)
  {
    // Without this the single instance would stay in use and no quest could be assigned.
    for (TINT32 i = 0; i < aLoaded.Size(); i++)
    {
      aLoaded[i]->Release();
      ReturnInstance(aLoaded[i]);
    }
    return TFALSE;
  }

  // No check follows, so the story changes as a whole. m_iNumTiers needs no assignment, as the
  // record's count was found equal to it.
  m_iNextSerial = iNextSerial;
  for (TINT32 i = 0; i < aLoaded.Size(); i++) m_aAssigned.PushBack(aLoaded[i]);
  m_iTier = iTier;
  m_iAct = iAct;
  m_bGameComplete = bGameComplete;
  m_iBannerState = iBannerState;
  m_bStartBannerShown = bStartBannerShown;
  for (TINT32 t = 0; t < iNumTiers; t++) m_aTiers[t].m_uiCompleted = auiCompleted[t];
  NotifyStory(STORY_TIER_LOADED);
  return TTRUE;
}

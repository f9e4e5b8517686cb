// The story of the farm game: every quest, ordered into acts and tiers by
// the tier table; the quests of the current tier are offered on the phone,
// the one accepted runs as a quest instance, and a tier advances when all
// its quests are complete. Also the quests' daily time windows, late
// reminders, banner and result music.
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AGameTimeManager.h"
#include "MiniGame/AMiniGameResult.h"
#include "Quests/AQuestInstance.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TEmitter.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TGlobalEvent.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class ASimHudSet;
class AGUI2TextBox;
class AInteractionManagerEvent;
class AQuest;
class AUnit;

class AQuestManager : public Vorlen::TTask, public Vorlen::TSingleton<AQuestManager>
{
  TDECLARE_CLASS(AQuestManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_ASSIGNED_QUESTS = 1;
  static constexpr Vorlen::TINT32 MAX_NUM_TIERS = 60;
  static constexpr Vorlen::TINT32 MAX_NUM_TIER_QUESTS = 3;
  static constexpr Vorlen::TINT32 NUM_ACTS = 4;
  static constexpr Vorlen::TINT32 NUM_TIER_ACTS = 3;
  static constexpr Vorlen::TINT32 NUM_LATE_TEXTS = 10;
  static constexpr Vorlen::TINT32 FIRST_LATE_TEXT = 3209;
  static constexpr Vorlen::TINT32 QUEST_FAILED_TEXT = 235;
  static constexpr Vorlen::TINT32 BANNER_NONE = 14;
  static constexpr Vorlen::TFLOAT DAY_LENGTH = 1200.0f;

  struct QuestTier
  {
    Vorlen::TUINT8 m_auiQuests[MAX_NUM_TIER_QUESTS];
    Vorlen::TUINT8 m_uiCompleted;
    Vorlen::TUINT8 m_uiCount;
  };

  AQuestManager();
  ~AQuestManager() override;

  // Loads the quest list, the quests and the tier table; false when the
  // quest list does not load.
  Vorlen::TBOOL Create() override;
  // A new story: act 1, tier 1, nothing assigned or completed.
  Vorlen::TBOOL Reset() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnActivate() override;
  void OnDeactivate() override;
  virtual Vorlen::TBOOL Save(AHackedQuickSave::Buffer* a_pBuffer);
  // Counts and indices that do not fit the quest data are refused with a
  // warning; the result is then false.
  virtual Vorlen::TBOOL Load(AHackedQuickSave::Buffer* a_pBuffer);

  // Tiers.
  Vorlen::TINT32 GetAbsQuestTier(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier) const;
  // From 0 (act 1); 0 outside the acts.
  Vorlen::TINT32 GetNumTiersInAct(Vorlen::TINT32 a_iActIndex) const;
  Vorlen::TINT32 GetCurAbsQuestTier() const { return GetAbsQuestTier(m_iAct, m_iTier); }
  QuestTier* GetCurrentQuestTier() { return GetQuestTier(GetCurAbsQuestTier()); }
  // Null outside the table.
  QuestTier* GetQuestTier(Vorlen::TINT32 a_iAbsTier);
  Vorlen::TINT32 GetAct() const { return m_iAct; }
  Vorlen::TINT32 GetTier() const { return m_iTier; }
  Vorlen::TINT32 GetNumTiers() const { return m_iNumTiers; }
  QuestTier* FindQuestTier(Vorlen::TINT32 a_iQuestIndex, Vorlen::TINT32* a_piAct, Vorlen::TINT32* a_piTier);
  QuestTier* FindQuestTier(const char* a_szQuestName, Vorlen::TINT32* a_piAct, Vorlen::TINT32* a_piTier);
  QuestTier* FindQuestTier(AQuestInstance* a_pInstance, Vorlen::TINT32* a_piAct, Vorlen::TINT32* a_piTier);
  void SetQuestTier(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier, Vorlen::TBOOL a_bRespawn = TFALSE);
  void AdvanceQuestTier(Vorlen::TINT32 a_iCount);
  // Tier counts set by hand (development and tests); the total follows.
  void SetNumTiersInAct(Vorlen::TINT32 a_iActIndex, Vorlen::TINT32 a_iNumTiers);

  // Quests.
  Vorlen::TINT32 GetNumQuests() const { return m_aQuests.Size(); }
  // Null outside the list.
  AQuest* GetQuest(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TINT32 FindQuestIndex(const Vorlen::TPString8& a_rName) const;
  AQuestInstance* AssignQuest(AUnit* a_pGiver, Vorlen::TPString8 a_oName);
  void RemoveQuest(AQuestInstance* a_pInstance, Vorlen::TBOOL a_bCompleted, Vorlen::TBOOL a_bUpdateTier);
  void AbandonQuest();
  // Every assigned quest of the current act and tier is completed and
  // removed (the loader does this for a hero's save at act 3, tier 16); the
  // number removed.
  Vorlen::TINT32 RemoveQuestsOfCurrentTier();
  Vorlen::TINT32 GetNumAssignedQuests() const { return m_aAssigned.Size(); }
  AQuestInstance* GetAssignedQuest(Vorlen::TINT32 a_iIndex) const;
  // The n-th (from 1) assigned instance of the quest.
  AQuestInstance* FindAssignedQuest(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iN) const;
  Vorlen::TBOOL IsQuestComplete(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iUnused) const;
  Vorlen::TBOOL IsQuestComplete(const char* a_szName) const { return a_szName && IsQuestComplete(Vorlen::TPString8(a_szName), 1); }
  Vorlen::TBOOL IsQuestUnavailable(AQuest* a_pQuest);
  void AddElementMarkers();
  Vorlen::TBOOL OnMiniGameStart(const Vorlen::TPString8& a_rName);
  Vorlen::TBOOL OnMiniGameResult(AMiniGameResult* a_pResult);

  // Flags and values.
  Vorlen::TBOOL IsGameComplete() const { return m_bGameComplete; }
  // As a load restores it.
  void SetGameComplete(Vorlen::TBOOL a_bComplete) { m_bGameComplete = a_bComplete; }
  Vorlen::TBOOL IsTimerPaused() const { return m_bTimerPaused; }
  Vorlen::TBOOL IsMissionMusicPlaying() const { return m_bMissionMusicPlaying; }
  Vorlen::TINT32 GetQuestMusicCue() const { return m_iQuestMusicCue; }
  Vorlen::TUINT8 GetOfferedQuests() const { return m_uiOfferedQuests; }
  void SetOfferedQuests(Vorlen::TUINT8 a_uiMask) { m_uiOfferedQuests = a_uiMask; }
  void SetEnabled(Vorlen::TBOOL a_bEnabled) { m_bEnabled = a_bEnabled; }
  static const char* GetBarnDetailingQuest() { return "Alwyn (Night) Barn Detailing"; }
  static const char* GetFlowersForTovinQuest() { return "Linnea Flowers For Tovin"; }
  static const char* GetRoundUpChicksQuest() { return "Lorcan Round Up Chicks"; }
  static const char* GetCoyoteTippingQuest() { return "Leofric Coyote Tipping"; }

  // Banner, time left and music.
  Vorlen::TBOOL IsBannerShown() const { return m_iBannerState != BANNER_NONE; }
  void SetBannerState(Vorlen::TINT32 a_iState);
  Vorlen::TINT32 GetBannerState() const { return m_iBannerState; }
  Vorlen::TBOOL IsStartBannerShown() const { return m_bStartBannerShown; }
  AGUI2TextBox* GetBanner() const { return m_pBanner; }
  void HideTimeLeft();
  void PlayQuestCompleteMusic() { PlayResultMusic(TTRUE); }
  void PlayQuestFailedMusic() { PlayResultMusic(TFALSE); }
  static void SetSavedLauncherInput(Vorlen::TBOOL a_bOn);
  // The assigned quest's allowance from the last late-quest check (not
  // above 0: no deadline), and the time-left clock: shown, total and left.
  Vorlen::TFLOAT GetTimeAllowed() const { return m_fTimeAllowed; }
  Vorlen::TBOOL IsTimeLeftShown() const { return m_bTimeLeftShown; }
  Vorlen::TFLOAT GetTimeLeftTotal() const { return m_fTimeLeftTotal; }
  Vorlen::TFLOAT GetTimeLeft() const { return m_fTimeLeft; }
  // The play state's HUD set that shows the time left; null when none does.
  ASimHudSet* GetTimeLeftHud() const { return m_pTimeLeftHud; }
  // The late texts' turn (0 to 9) and the late timer, kept for the program.
  static Vorlen::TINT32 GetLateTextIndex() { return ms_iLateTextIndex; }
  static void ResetLateMessages()
  {
    ms_iLateTextIndex = 0;
    ms_fLateTimer = 0.0f;
    ms_bSleepFlag = TFALSE;
  }
  // The banner's alpha at time t of a fade in, hold and fade out.
  static Vorlen::TFLOAT GetBannerFade(Vorlen::TFLOAT a_fTime, Vorlen::TFLOAT a_fIn, Vorlen::TFLOAT a_fHold, Vorlen::TFLOAT a_fOut);

  // The cheats follow the story: while a listener is set (the cheat
  // activator sets one while it exists) it hears that the quest tier
  // changed (or came back with a load), and that a quest holds the player
  // still or lets them go.
  enum StoryNotice : Vorlen::TINT32
  {
    STORY_TIER_CHANGED,
    STORY_TIER_LOADED,
    STORY_PLAYER_HELD,
    STORY_PLAYER_RELEASED,
  };
  typedef void (*t_StoryListener)(StoryNotice a_eNotice);
  static void SetStoryListener(t_StoryListener a_fnListener) { ms_fnStoryListener = a_fnListener; }
  static void NotifyStory(StoryNotice a_eNotice)
  {
    if (ms_fnStoryListener) ms_fnStoryListener(a_eNotice);
  }

  Vorlen::TBOOL OnDateChange(AGameTimeManager::DateChangeEvent* a_pEvent);
  static Vorlen::TBOOL OnDateChangeCallback(AQuestManager* a_pManager, AGameTimeManager* a_pTime, AGameTimeManager::DateChangeEvent* a_pEvent);
  void OnSequenceEvent(const AInteractionManagerEvent& a_rEvent);
  static Vorlen::TBOOL OnSequenceEventCallback(void* a_pManager, AInteractionManagerEvent* a_pEvent);

private:
  void LoadQuests(const char* a_szName);
  void LoadTierData();
  void ClearAssignedQuests();
  Vorlen::TBOOL LoadAssignedQuests(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::T2Vector<AQuestInstance*, 1>& a_rList, Vorlen::TBOOL a_bSpawnUnits);
  void SaveCompletedQuests(AHackedQuickSave::Buffer* a_pBuffer);
  // The masks of the first tiers, into a_puiOut.
  void LoadCompletedQuests(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TINT32 a_iNumTiers, Vorlen::TUINT8* a_puiOut);
  void OfferTierQuests(Vorlen::TINT32 a_iAbsTier, Vorlen::TUINT8 a_uiMask);
  void RemoveTierQuestOffers(Vorlen::TINT32 a_iAbsTier);
  static void HideReplayMarkers();
  AQuestInstance* TakeInstance();
  void ReturnInstance(AQuestInstance* a_pInstance);
  void StoreAct();
  void RequestScriptedSequence(Vorlen::TINT32 a_iRow);

  void UpdateBanner(Vorlen::TFLOAT a_fDeltaTime);
  void SetBannerFade(Vorlen::TFLOAT a_fTime, Vorlen::TFLOAT a_fIn, Vorlen::TFLOAT a_fHold, Vorlen::TFLOAT a_fOut);
  void SetBannerText(Vorlen::TINT32 a_iTextId);
  void PlayResultMusic(Vorlen::TBOOL a_bComplete);
  void UpdateResultMusicEnd();
  void UpdateResultMusicStart();
  static Vorlen::TBOOL IsRootTaskPaused();
  void UpdateLateQuests(Vorlen::TFLOAT a_fDeltaTime, const Vorlen::TINT32* a_piRunning, Vorlen::TINT32 a_iNumRunning);
  void UpdateTimeLeft();
  void ShowTimeLeftOnHud();

  AQuestInstance m_oInstance;
  Vorlen::TBOOL m_bInstanceUsed;
  Vorlen::TArray<AQuest*> m_aQuests;
  Vorlen::T2Vector<AQuestInstance*, MAX_NUM_ASSIGNED_QUESTS> m_aAssigned;
  Vorlen::TINT32 m_iNextSerial;
  QuestTier m_aTiers[MAX_NUM_TIERS];
  Vorlen::TUINT8 m_auiTiersInAct[NUM_TIER_ACTS];
  Vorlen::TINT32 m_iTier;
  Vorlen::TINT32 m_iAct;
  Vorlen::TINT32 m_iNumTiers;
  Vorlen::TINT32 m_iQuestMusicCue;
  Vorlen::TINT32 m_iRainCue;
  Vorlen::TBOOL m_bEnabled;
  Vorlen::TListener<AQuestManager, AGameTimeManager, AGameTimeManager::DateChangeEvent> m_oDateChangeListener;
  Vorlen::TGlobalListener<AInteractionManagerEvent> m_oSequenceListener;
  Vorlen::TBOOL m_bTimerPaused;
  Vorlen::TBOOL m_bMissionMusicPlaying;
  Vorlen::TUINT8 m_uiOfferedQuests;
  AGUI2TextBox* m_pBanner;
  Vorlen::TBOOL m_bGameComplete;
  Vorlen::TBOOL m_bTimeLeftShown;
  Vorlen::TFLOAT m_fTimeLeftTotal;
  Vorlen::TFLOAT m_fTimeLeft;
  ASimHudSet* m_pTimeLeftHud = TNULL;
  Vorlen::TFLOAT m_fTimeAllowed;
  Vorlen::TINT32 m_iBannerState;
  Vorlen::TBOOL m_bStartBannerShown;
  Vorlen::TBOOL m_bDayQuestFailed;
  Vorlen::TBOOL m_bFailedQuestHadGameEvent;
  Vorlen::TFLOAT m_fBannerTime;
  Vorlen::TBOOL m_bCompleteMusicPending;
  Vorlen::TBOOL m_bFailedMusicPending;

  static Vorlen::TFLOAT ms_fLateTimer;
  static Vorlen::TINT32 ms_iLateTextIndex;
  static Vorlen::TBOOL ms_bSleepFlag;
  static Vorlen::TBOOL ms_bSavedLauncherSwitch;
  static Vorlen::TBOOL ms_bSavedLauncherInput;
  static Vorlen::TBOOL ms_bClockWasStopped;
  static Vorlen::TFLOAT ms_fBannerDelay;
  static inline t_StoryListener ms_fnStoryListener = TNULL;
};

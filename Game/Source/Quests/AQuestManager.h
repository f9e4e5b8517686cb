// The quests: a game-system task that knows the story's act and tier and how
// many tiers each act has.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TPString8.h"
#include "GameInterface/AHackedQuickSave.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AQuestManager : public Vorlen::TTask, public Vorlen::TSingleton<AQuestManager>
{
  TDECLARE_CLASS(AQuestManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 NUM_ACTS = 3;
  static constexpr Vorlen::TINT32 MAX_QUESTS_PER_TIER = 3;
  static constexpr Vorlen::TINT32 MAX_TIERS = 64;
  static constexpr Vorlen::TINT32 MAX_COMPLETE_QUESTS = 64;

  // One tier of the story: its quests (title and giver's unit name) and
  // the mask of those offered so far.
  struct QuestTier
  {
    Vorlen::TINT32 m_iNumQuests = 0;
    Vorlen::TUINT32 m_uiOfferedMask = 0;
    const char* m_aszQuests[MAX_QUESTS_PER_TIER] = {};
    const char* m_aszGivers[MAX_QUESTS_PER_TIER] = {};
  };

  AQuestManager();
  ~AQuestManager() override = default;

  Vorlen::TINT32 GetAct() const { return m_iAct; }
  // While paused, quest time does not run (scripted sequences).
  Vorlen::TBOOL IsTimerPaused() const { return m_bTimerPaused; }
  void SetTimerPaused(Vorlen::TBOOL a_bPaused) { m_bTimerPaused = a_bPaused; }
  // No quest can be assigned yet.
  Vorlen::TINT32 GetNumAssignedQuests() const { return 0; }
  // No quest is read yet: none is found, assigned or part of a tier.
  class AQuest* FindAssignedQuest(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iMode) const { return TNULL; }
  Vorlen::TBOOL FindQuestTier(const Vorlen::TPString8& a_rName, Vorlen::TINT32* a_piAct, Vorlen::TINT32* a_piTier) const { return TFALSE; }
  // The quests of the current tier.
  Vorlen::TINT32 GetNumQuestsInCurrentTier() const { return 0; }
  class AQuest* GetQuest(Vorlen::TINT32 a_iIndex) const { return TNULL; }
  Vorlen::TBOOL IsQuestUnavailable(class AQuest* a_pQuest) const { return TFALSE; }
  Vorlen::TINT32 GetTier() const { return m_iTier; }
  // The tiers of an act (from 0); 0 outside the acts.
  Vorlen::TINT32 GetNumTiersInAct(Vorlen::TINT32 a_iAct) const;
  Vorlen::TINT32 GetNumTiers() const;
  // The tier counted from the story's start: tier plus the tiers of all
  // earlier acts (act from 1).
  Vorlen::TINT32 GetAbsQuestTier(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier) const;
  // The act and tier the story is at; the cheat activator is told.
  void SetQuestTier(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier);
  // The tier counts come with the quest data.
  void SetNumTiersInAct(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iNumTiers);

  // The quests' record: nothing yet; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }
  // The story's tier with its extra value.
  void SetQuestTier(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier, Vorlen::TINT32 a_iValue) { SetQuestTier(a_iAct, a_iTier); }
  // No quest is complete or assigned yet; removing the assigned quests of
  // the current tier finds none.
  Vorlen::TBOOL IsQuestComplete(const char* a_szName) const { return IsQuestComplete(a_szName, 0); }
  // The quest of that title is among the completed ones.
  Vorlen::TBOOL IsQuestComplete(const char* a_szName, Vorlen::TINT32) const;
  // Marks the quest completed (the title is kept, not copied).
  void SetQuestComplete(const char* a_szName);
  // The tier record of an absolute tier (from 1), or null; the records come
  // with the quest data.
  QuestTier* GetQuestTier(Vorlen::TINT32 a_iAbsTier);
  Vorlen::TINT32 RemoveQuestsOfCurrentTier() { return 0; }

private:
  Vorlen::TINT32 m_iAct;
  Vorlen::TINT32 m_iTier;
  Vorlen::TINT32 m_aiNumTiersInAct[NUM_ACTS];
  Vorlen::TBOOL m_bTimerPaused = TFALSE;
  QuestTier m_aTiers[MAX_TIERS];
  const char* m_aszComplete[MAX_COMPLETE_QUESTS] = {};
  Vorlen::TINT32 m_iNumComplete = 0;
};

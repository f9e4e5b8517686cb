// The quests: a game-system task that knows the story's act and tier and how
// many tiers each act has.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AQuestManager : public Vorlen::TTask, public Vorlen::TSingleton<AQuestManager>
{
  TDECLARE_CLASS(AQuestManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 NUM_ACTS = 3;

  AQuestManager();
  ~AQuestManager() override = default;

  Vorlen::TINT32 GetAct() const { return m_iAct; }
  // No quest can be assigned yet.
  Vorlen::TINT32 GetNumAssignedQuests() const { return 0; }
  Vorlen::TINT32 GetTier() const { return m_iTier; }
  // The story is finished.
  Vorlen::TBOOL IsGameComplete() const { return m_bGameComplete; }
  void SetGameComplete(Vorlen::TBOOL a_bComplete) { m_bGameComplete = a_bComplete; }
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

private:
  Vorlen::TINT32 m_iAct;
  Vorlen::TINT32 m_iTier;
  Vorlen::TINT32 m_aiNumTiersInAct[NUM_ACTS];
  Vorlen::TBOOL m_bGameComplete = TFALSE;
};

// A quest's end: the quest, whether it was satisfied and whether its giver
// has thanked the player, and the type name of the unit told. Remembered
// long-term, and kept after it expires.
#pragma once

#include "Units/Interaction/AInteractionEvent.h"
#include "Vorlen/TPString8.h"

class AQuest;

class AInteractionQuestEvent : public AInteractionEvent
{
  TDECLARE_CLASS(AInteractionQuestEvent, AInteractionEvent)

public:
  // Category "quest", rank 10.
  AInteractionQuestEvent();
  ~AInteractionQuestEvent() override = default;

  void Save(AHackedQuickSave::Buffer* a_pBuffer) override;
  void Load(AHackedQuickSave::Buffer* a_pBuffer) override;
  // 480 s, inverse quadratic.
  Vorlen::TBOOL Setup(Vorlen::TINT32 a_iParameter) override;
  void Reset() override;
  // The unit it resolves to witnesses it; else the name of the unit type it
  // names is kept.
  void Attach(const AUnitReference& a_rReference) override;
  // The unit's type name is kept, then the unit is told.
  void Witness(AUnit* a_pUnit) override;
  Vorlen::TBOOL IsRememberedBy(AUnit*) override { return TTRUE; }
  Vorlen::TBOOL PersistsAfterExpiry() override { return TTRUE; }

  AQuest* GetQuest() const { return m_pQuest; }
  void SetQuest(AQuest* a_pQuest) { m_pQuest = a_pQuest; }
  Vorlen::TBOOL IsSatisfied() const { return m_bSatisfied; }
  void SetSatisfied(Vorlen::TBOOL a_bSatisfied) { m_bSatisfied = a_bSatisfied; }
  Vorlen::TBOOL IsThanked() const { return m_bThanked; }
  void SetThanked(Vorlen::TBOOL a_bThanked) { m_bThanked = a_bThanked; }
  const Vorlen::TPString8& GetUnitName() const { return m_strUnitName; }

private:
  AQuest* m_pQuest;
  Vorlen::TBOOL m_bSatisfied;
  Vorlen::TBOOL m_bThanked;
  Vorlen::TPString8 m_strUnitName;
};

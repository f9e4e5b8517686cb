// A quest's end told to the unit that gave it: the quest, whether it was
// completed, and the unit (or the reference by which it is found again).
// Least version: only what its callers need so far.
#pragma once

#include "Units/AInteractionEvent.h"
#include "Units/AUnitReference.h"

class AQuest;
class AUnit;

class AInteractionQuestEvent : public AInteractionEvent
{
  TDECLARE_CLASS(AInteractionQuestEvent, AInteractionEvent)

public:
  AInteractionQuestEvent() = default;
  ~AInteractionQuestEvent() override = default;

  void SetQuest(AQuest* a_pQuest) { m_pQuest = a_pQuest; }
  void SetCompleted(Vorlen::TBOOL a_bCompleted) { m_bCompleted = a_bCompleted; }
  void SetUnit(AUnit* a_pUnit);
  void SetUnit(const AUnitReference& a_rReference);

  AQuest* GetQuest() const { return m_pQuest; }
  Vorlen::TBOOL IsCompleted() const { return m_bCompleted; }
  // The unit, or the unit its reference finds; null without.
  AUnit* GetUnit();
  const AUnitReference& GetUnitReference() const { return m_oUnit; }

private:
  AQuest* m_pQuest = TNULL;
  Vorlen::TBOOL m_bCompleted = TFALSE;
  AUnitReference m_oUnit;
};

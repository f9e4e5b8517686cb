// An interaction event that carries a quest and is raised on the quest
// giver's unit.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class AUnit;

class AInteractionQuestEvent
{
public:
  AInteractionQuestEvent() = default;

  void SetQuest(const char* a_szQuest) { m_szQuest = a_szQuest; }
  const char* GetQuest() const { return m_szQuest; }
  void SetCompleted(Vorlen::TBOOL a_bCompleted) { m_bCompleted = a_bCompleted; }
  Vorlen::TBOOL IsCompleted() const { return m_bCompleted; }
  void SetUnit(AUnit* a_pUnit) { m_pUnit = a_pUnit; }
  AUnit* GetUnit() const { return m_pUnit; }
  // Raised on its unit; only marked yet. A raised event is in use.
  void Raise() { m_bRaised = TTRUE; }
  Vorlen::TBOOL IsRaised() const { return m_bRaised; }

private:
  const char* m_szQuest = TNULL;
  Vorlen::TBOOL m_bCompleted = TFALSE;
  AUnit* m_pUnit = TNULL;
  Vorlen::TBOOL m_bRaised = TFALSE;
};

// An interaction's dependence on a quest: an element's state, the quest
// events kept by the event manager (per unit, or whether one exists), whether
// the quest was given, or which units gave the assigned quests. The first
// mode set decides.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AInteractionQuestEvent;

class AQuestRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AQuestRequirement, AInteractionRequirement)

public:
  enum Flags : Vorlen::TUINT16
  {
    FLAG_SATISFIED = 0x0001,
    FLAG_NOT_SATISFIED = 0x0002,
    FLAG_THANKED = 0x0004,
    FLAG_NOT_THANKED = 0x0008,
    FLAG_EVENT = 0x0010,
    FLAG_MUST_EXIST = 0x0020,
    FLAG_EXISTS = 0x0040,
    FLAG_GIVEN_MODE = 0x0080,
    FLAG_GIVEN = 0x0100,
    FLAG_NOT_GIVEN = 0x0200,
    FLAG_STRENGTH = 0x0400,
    FLAG_ELEMENT = 0x0800,
    FLAG_GIVEN_BY_UNIT = 0x1000,
  };

  AQuestRequirement() : m_iQuestElement(-1), m_uiFlags(0), m_fInterestWeight(-1.0f) {}
  ~AQuestRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  Vorlen::TUINT16 GetFlags() const { return m_uiFlags; }

private:
  // Every unit in every role.
  void SetAllUnits(const AInteractionUnitList& a_rUnits, Vorlen::TBOOL a_bPasses);
  // The satisfied and thanked tests the flags ask for.
  Vorlen::TBOOL MatchesFlags(const AInteractionQuestEvent* a_pEvent) const;
  Vorlen::TBOOL IsElementDone() const;
  Vorlen::TBOOL IsGiven() const;

  Vorlen::TPString8 m_QuestName;
  Vorlen::TINT32 m_iQuestElement;
  Vorlen::TUINT16 m_uiFlags;
  Vorlen::TFLOAT m_fInterestWeight;
};

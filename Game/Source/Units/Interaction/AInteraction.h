// One interaction as the designers wrote it: the latches that must hold
// before it may start and those it sets, the requirements units must meet
// in their roles, the activities they then play (indices into the
// manager's tables), its trigger and follow-up trigger, its chance, its
// priority with optional modifiers, and how many units take part. Loaded
// once from an "i" block of the interaction file and never changed after,
// apart from the effective priority and the current maximum of
// participants.
#pragma once

#include "Units/Interaction/AInteractionCondition.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"

class AInteractionActivity;
class AInteractionUnitList;
class AInteractionUnitMask;
class AInteractionSequence;
class PBProperties;
class PBPropertyValueArray;

// Priority modifiers: added for a friend, for a unit that is neither, for a
// not-friend; the category of the unit whose flags are tested; the range of
// a random addition.
struct AInteractionPriorityMods
{
  Vorlen::TINT16 m_aiMods[3];
  Vorlen::TINT16 m_iCategory;
  Vorlen::TINT16 m_iChanceMin;
  Vorlen::TINT16 m_iChanceMax;
};

class AInteraction
{
public:
  enum Flag : Vorlen::TUINT32
  {
    INTERACTION_INTERRUPTIBLE = 0x1,
    INTERACTION_STOP_ANIMATIONS = 0x4,
    INTERACTION_OVERRIDEABLE = 0x8,
    INTERACTION_HAS_OVERRIDE_ACTIVITY = 0x10,
    INTERACTION_DIALOGUE_NEXT = 0x20,
    INTERACTION_PRIORITY_MODIFIED = 0x40,
    INTERACTION_PRIORITY_CATEGORY_MOD = 0x80,
    INTERACTION_PRIORITY_CHANCE_MOD = 0x100,
    INTERACTION_PAUSE_PLAYER_STEERING = 0x200,
    INTERACTION_SWAP_PRIMARY = 0x400,
    INTERACTION_MISSION_CONVERSATION = 0x1000,
    INTERACTION_MISSION_OBJECTIVE = 0x2000,
  };

  enum MinUnitFailBehaviour : Vorlen::TINT8
  {
    MINUNITFAIL_CONTINUE = 0,
    MINUNITFAIL_FINISH = 1,
    MINUNITFAIL_ASSERT = 2,
  };

  static constexpr Vorlen::TINT32 MAX_REQUIREMENTS = 7;
  // Participant counts are kept in 8 bits.
  static constexpr Vorlen::TINT32 MAX_UNITS = 127;

  AInteraction();
  // Frees the priority modifiers.
  virtual ~AInteraction();

  AInteraction(const AInteraction&) = delete;
  AInteraction& operator=(const AInteraction&) = delete;

  // The keys of an interaction block, with the interaction manager's tables
  // (the activity set loaded first); the activity numbers are counted from
  // a_uiActivityBase. Always true: what cannot be used is left out with a
  // log.
  Vorlen::TBOOL Parse(const Vorlen::TPString8& a_rFileName, const PBProperties* a_pBlock, Vorlen::TUINT16 a_uiActivityBase);

  const Vorlen::TPString8& GetName() const { return m_Name; }
  void SetName(const Vorlen::TPString8& a_rName) { m_Name = a_rName; }
  const Vorlen::TPString8& GetInteractionSet() const { return m_InteractionSet; }
  const Vorlen::TPString8& GetTrigger() const { return m_Trigger; }
  const Vorlen::TPString8& GetEndTrigger() const { return m_EndTrigger; }
  const Vorlen::TArray<AInteractionCondition>& GetPreconditions() const { return m_aPreconditions; }
  const Vorlen::TArray<AInteractionCondition>& GetPostconditions() const { return m_aPostconditions; }
  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  Vorlen::TBOOL IsInterruptible() const { return (m_uiFlags & INTERACTION_INTERRUPTIBLE) != 0; }
  Vorlen::TBOOL StopsAnimations() const { return (m_uiFlags & INTERACTION_STOP_ANIMATIONS) != 0; }
  Vorlen::TFLOAT GetChance() const { return m_fChance; }
  Vorlen::TINT32 GetPriority() const { return m_iPriority; }
  Vorlen::TINT32 GetEffectivePriority() const { return m_iEffectivePriority; }
  Vorlen::TINT8 GetMinUnits() const { return m_iMinUnits; }
  Vorlen::TINT8 GetMaxUnits() const { return m_iMaxUnits; }
  Vorlen::TINT8 GetMinUnitFailBehaviour() const { return m_eMinUnitFailBehaviour; }
  Vorlen::TINT8 GetDisplayOrder() const { return m_iDisplayOrder; }
  Vorlen::TINT32 GetHudText() const { return m_iHudText; }
  const AInteractionPriorityMods* GetPriorityMods() const { return m_pPriorityMods; }
  Vorlen::TINT32 GetNumRequirements() const { return m_iNumRequirements; }
  Vorlen::TINT32 GetRequirementIndex(Vorlen::TINT32 a_iIndex) const { return m_aRequirements[a_iIndex]; }
  Vorlen::TINT32 GetNumActivities() const { return m_aActivities.Size(); }
  Vorlen::TINT32 GetActivityIndex(Vorlen::TINT32 a_iIndex) const { return m_aActivities[a_iIndex]; }
  // Entry i of the activities in the manager's table; null past the end.
  AInteractionActivity* GetActivity(Vorlen::TINT32 a_iIndex) const;

  // The current maximum of participants back to the loaded one.
  void ResetMaxUnits();
  // One participant more allowed until the next reset.
  void IncrementMaxUnits() { m_iMaxUnits++; }
  // Every precondition holds against the 128 latch value bits.
  Vorlen::TBOOL CheckPreconditions(const Vorlen::TUINT32* a_puiLatchWords) const;
  // The interaction's weight for the units into the mask (set up by the
  // caller with InitForList): chance, requirements, the minimum of units,
  // the effective priority, and units kept for their forced interactions.
  void EvaluateRequirements(const AInteractionUnitList& a_rUnits, AInteractionUnitMask& a_rMask);
  // EvaluateRequirements, then the units of the current maximum of slots;
  // the number of slots filled.
  Vorlen::TINT32 AssignParticipants(Vorlen::TINT32* a_piOutUnitIndices, const AInteractionUnitList& a_rUnits, AInteractionUnitMask& a_rMask);
  void ComputeEffectivePriority(const AInteractionUnitList& a_rUnits, const Vorlen::TINT32* a_piUnitIndices, Vorlen::TINT32 a_iSlots);
  void NotifyRequirementsStart(const AInteractionUnitList& a_rUnits, AInteractionSequence* a_pSequence);
  void NotifyRequirementsEnd(AInteractionSequence* a_pSequence);
  // The text of the first activity that offers one (asked to remember it).
  const Vorlen::TWCHAR* GetOfferText();

  // The conditions of the names (each through the manager's ParseCondition;
  // a refused name is left out). True.
  static Vorlen::TBOOL ParseConditions(Vorlen::TArray<AInteractionCondition>& a_rOut, const PBPropertyValueArray* a_pNames);
  // One activity per property of the block, made by the manager; those that
  // fail are left out. True.
  static Vorlen::TBOOL CreateActivities(Vorlen::TArray<AInteractionActivity*>& a_rOut, const PBProperties* a_pBlock);
  // Every int of every property's array, plus the base, that names an
  // activity of the table; other numbers are left out with a log. True.
  static Vorlen::TBOOL ParseActivityIndices(const Vorlen::TArray<AInteractionActivity*>& a_rTable, const PBProperties* a_pBlock,
                                            Vorlen::TUINT16 a_uiBase, Vorlen::TArray<Vorlen::TUINT16>& a_rOut);
  // The string id of a LocaleString under the key; false (output unchanged)
  // otherwise.
  static Vorlen::TBOOL GetOptionalLocaleString(const PBProperties* a_pBlock, Vorlen::TINT32& a_rOut, const char* a_szKey);

private:
  void ParseNumUnits(const PBProperties* a_pBlock);
  void ParseRequirements(const PBProperties* a_pBlock);
  void ParsePriority(const PBProperties* a_pBlock);
  void ParsePriorityMods(const PBProperties* a_pBlock);
  void ParseFlags(const PBProperties* a_pBlock);
  void ParseOverride(const PBProperties* a_pBlock);
  AInteractionPriorityMods* GetOrCreatePriorityMods();
  void SetFlag(Vorlen::TUINT32 a_uiFlag, Vorlen::TBOOL a_bSet);

  Vorlen::TPString8 m_Name;
  Vorlen::TPString8 m_InteractionSet;
  Vorlen::TArray<AInteractionCondition> m_aPreconditions;
  Vorlen::TArray<AInteractionCondition> m_aPostconditions;
  Vorlen::TPString8 m_Trigger;
  Vorlen::TPString8 m_EndTrigger;
  Vorlen::TFLOAT m_fChance;
  Vorlen::TINT32 m_iPriority;
  Vorlen::TINT32 m_iEffectivePriority;
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TArray<Vorlen::TUINT16> m_aActivities;
  Vorlen::TUINT16 m_aRequirements[MAX_REQUIREMENTS];
  Vorlen::TINT8 m_eMinUnitFailBehaviour;
  Vorlen::TINT8 m_iMinUnits;
  Vorlen::TINT8 m_iMaxUnits;
  Vorlen::TINT8 m_iMaxUnitsLoaded;
  Vorlen::TINT8 m_iDisplayOrder;
  Vorlen::TINT8 m_iNumRequirements;
  Vorlen::TINT32 m_iHudText;
  AInteractionPriorityMods* m_pPriorityMods;
};

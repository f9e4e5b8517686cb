// The component that holds an animal's four attributes, each in [0, 1]:
// happiness, suggestion, command and schedule. The drives read them; the
// unit behaviour raises the last three while a request of that kind is
// pending. A suggestion fades with time (faster at night).
#pragma once

#include "Units/Components/AUnitComponent.h"

class AAnimalAttributes : public AUnitComponent
{
  TDECLARE_CLASS(AAnimalAttributes, AUnitComponent)

public:
  enum Attribute : Vorlen::TINT32
  {
    ATTRIBUTE_HAPPINESS = 0,
    ATTRIBUTE_SUGGESTION = 1,
    ATTRIBUTE_COMMAND = 2,
    ATTRIBUTE_SCHEDULE = 3,
    ATTRIBUTE_NUMOF = 4,
  };

  // Seconds of decay per unit of suggestion: by day, at night.
  static constexpr Vorlen::TFLOAT SUGGESTION_DECAY_DAY = 0.008f;
  static constexpr Vorlen::TFLOAT SUGGESTION_DECAY_NIGHT = 0.02f;

  // Happiness from the game's random source (0.5 without one); the others 0.
  AAnimalAttributes();
  ~AAnimalAttributes() override = default;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The general component manager.
  AUnitComponentManager* GetManager() override;
  // The suggestion decays.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // 0 to 3 for "happiness", "suggestion", "command", "schedule" (any case),
  // else ATTRIBUTE_NUMOF (no attribute).
  static Vorlen::TINT32 GetAttributeIndex(const char* a_szName);
  // Indices outside 0 to 3 are refused (0.0, nothing written).
  Vorlen::TFLOAT GetAttribute(Vorlen::TINT32 a_iIndex) const;
  void SetAttribute(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fValue);
  void ModifyAttribute(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fDelta);

  Vorlen::TFLOAT GetHappiness() { return GetAttribute(ATTRIBUTE_HAPPINESS); }
  void SetHappiness(Vorlen::TFLOAT a_fValue) { SetAttribute(ATTRIBUTE_HAPPINESS, a_fValue); }
  void ModifyHappiness(Vorlen::TFLOAT a_fDelta) { ModifyAttribute(ATTRIBUTE_HAPPINESS, a_fDelta); }
  Vorlen::TFLOAT GetSuggestion() { return GetAttribute(ATTRIBUTE_SUGGESTION); }
  void SetSuggestion(Vorlen::TFLOAT a_fValue) { SetAttribute(ATTRIBUTE_SUGGESTION, a_fValue); }
  void ModifySuggestion(Vorlen::TFLOAT a_fDelta) { ModifyAttribute(ATTRIBUTE_SUGGESTION, a_fDelta); }
  Vorlen::TFLOAT GetCommand() { return GetAttribute(ATTRIBUTE_COMMAND); }
  void SetCommand(Vorlen::TFLOAT a_fValue) { SetAttribute(ATTRIBUTE_COMMAND, a_fValue); }
  void ModifyCommand(Vorlen::TFLOAT a_fDelta) { ModifyAttribute(ATTRIBUTE_COMMAND, a_fDelta); }
  Vorlen::TFLOAT GetSchedule() { return GetAttribute(ATTRIBUTE_SCHEDULE); }
  void SetSchedule(Vorlen::TFLOAT a_fValue) { SetAttribute(ATTRIBUTE_SCHEDULE, a_fValue); }
  void ModifySchedule(Vorlen::TFLOAT a_fDelta) { ModifyAttribute(ATTRIBUTE_SCHEDULE, a_fDelta); }
  // Steps every unit's attributes through a fixed cycle of test settings:
  // all 0; happiness and command 1; happiness and schedule 1; again.
  void DebugToggle();

  static Vorlen::TINT32 GetDebugToggleIndex() { return ms_iToggleIndex; }
  static void SetDebugToggleIndex(Vorlen::TINT32 a_iIndex) { ms_iToggleIndex = a_iIndex; }

  static AFunctionTable ms_oFunctionTable;

private:
  Vorlen::TFLOAT m_afAttributes[ATTRIBUTE_NUMOF];

  static Vorlen::TINT32 ms_iToggleIndex;
};

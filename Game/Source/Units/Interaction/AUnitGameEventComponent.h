// A character's memory of interaction events: two lists of ten, each event
// with a small value. The interaction system records the events the
// character learns of (the second list for the events whose class asks for
// it) and asks what it knows. A full list forgets the event of the highest
// forget rank. Saved with the unit by event id.
#pragma once

#include "Units/Components/AUnitComponent.h"

class AInteractionEvent;

class AUnitGameEventComponent : public AUnitComponent
{
  TDECLARE_CLASS(AUnitGameEventComponent, AUnitComponent)

public:
  static constexpr Vorlen::TINT32 LIST_SIZE = 10;
  static constexpr Vorlen::TINT32 NUM_EVENTS = 2 * LIST_SIZE;

  AUnitGameEventComponent();
  ~AUnitGameEventComponent() override = default;

  // The general component manager.
  AUnitComponentManager* GetManager() override;
  // The tag "UnitGameEventComponent", then per list the count and the
  // (id, value) pairs.
  void SaveState(AHackedQuickSave::Buffer* a_pBuffer) override;
  // Empties both lists and reads them back; ids that name no event load as
  // empty entries, entries past ten are read and dropped, a negative count
  // reads none.
  void LoadState(AHackedQuickSave::Buffer* a_pBuffer) override;

  // False when the event is in the list already (its value stays).
  Vorlen::TBOOL AddEvent(AInteractionEvent* a_pEvent, Vorlen::TINT8 a_iValue);
  Vorlen::TBOOL AddEventToSecondList(AInteractionEvent* a_pEvent, Vorlen::TINT8 a_iValue);
  Vorlen::TBOOL HasEvent(const AInteractionEvent* a_pEvent) const;
  Vorlen::TBOOL HasEventInSecondList(const AInteractionEvent* a_pEvent) const;
  // The first list's value when 0 or more, else the second list's (0 when
  // negative or absent).
  Vorlen::TINT8 GetEventValue(const AInteractionEvent* a_pEvent) const;
  // The first list's entry, else the second list's.
  void RemoveEvent(const AInteractionEvent* a_pEvent);
  Vorlen::TINT32 GetSecondListCount() const;
  AInteractionEvent* FindEventOfClass(const Vorlen::TClass* a_pClass) const;
  // Only the first occupied entry of each list is asked.
  Vorlen::TBOOL HasEventWithAllFlags(Vorlen::TUINT16 a_uiMask);
  Vorlen::TBOOL HasEventWithAnyFlag(Vorlen::TUINT16 a_uiMask);

  AInteractionEvent* GetEvent(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < NUM_EVENTS ? m_apEvents[a_iIndex] : TNULL; }
  Vorlen::TINT8 GetValue(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < NUM_EVENTS ? m_aiEventValues[a_iIndex] : 0; }

private:
  Vorlen::TBOOL Insert(Vorlen::TINT32 a_iFirst, AInteractionEvent* a_pEvent, Vorlen::TINT8 a_iValue);
  Vorlen::TINT32 Find(Vorlen::TINT32 a_iFirst, const AInteractionEvent* a_pEvent) const;
  Vorlen::TINT32 FirstOccupied(Vorlen::TINT32 a_iFirst) const;
  Vorlen::TBOOL HasEventWithFlags(Vorlen::TUINT16 a_uiMask, Vorlen::TBOOL a_bAll);
  void SaveList(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TINT32 a_iFirst) const;
  void LoadList(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TINT32 a_iFirst);

  AInteractionEvent* m_apEvents[NUM_EVENTS];
  Vorlen::TINT8 m_aiEventValues[NUM_EVENTS];
};

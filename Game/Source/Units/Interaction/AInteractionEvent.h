// An interaction event: something that happened which units may come to
// know of (coyotes attacking, a fright, a gift, an insult, a quest's end).
// Events are pooled by the event manager and live for a duration; units keep
// the events they know in their AUnitGameEventComponent (short-term, or
// long-term for the kinds that are remembered) with a mutation level.
#pragma once

#include "FSM/AFunctionTable.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TQList.h"

class AUnit;
class AUnitReference;

class AInteractionEvent : public Vorlen::TObject, public Vorlen::TQList<AInteractionEvent>::TNode
{
  TDECLARE_CLASS(AInteractionEvent, Vorlen::TObject)

public:
  enum Falloff : Vorlen::TUINT8
  {
    FALLOFF_LINEAR = 0,
    FALLOFF_QUADRATIC = 1,
    FALLOFF_INVERSE_QUADRATIC = 2,
    FALLOFF_NONE = 3,
  };

  // Category bits, in bit order.
  enum Category : Vorlen::TUINT16
  {
    CATEGORY_CUSTOM = 0x0001,
    CATEGORY_GENERAL = 0x0002,
    CATEGORY_UNHAPPY = 0x0004,
    CATEGORY_HAPPY = 0x0008,
    CATEGORY_LOVE = 0x0010,
    CATEGORY_HATE = 0x0020,
    CATEGORY_FOOD = 0x0040,
    CATEGORY_FRIENDS = 0x0080,
    CATEGORY_ENEMIES = 0x0100,
    CATEGORY_CRIME = 0x0200,
    CATEGORY_MONEY = 0x0400,
    CATEGORY_FUN = 0x0800,
    CATEGORY_FEAR = 0x1000,
    CATEGORY_GIFT = 0x2000,
    CATEGORY_QUEST = 0x4000,
    CATEGORY_PLAYER = 0x8000,
  };

  static constexpr Vorlen::TFLOAT DEFAULT_DURATION = 60.0f;

  // Category "general", rank 255, linear falloff, 60 s, strength 1.
  AInteractionEvent();
  ~AInteractionEvent() override = default;

  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }
  // The kind's fields, then the base fields.
  virtual void Save(AHackedQuickSave::Buffer* a_pBuffer);
  virtual void Load(AHackedQuickSave::Buffer* a_pBuffer);
  // The line the speaker says about it; null when it has none.
  virtual const Vorlen::TWCHAR* GetRumourText(AUnit* a_pSpeaker) { return TNULL; }
  // Kinds set their duration and falloff; true.
  virtual Vorlen::TBOOL Setup(Vorlen::TINT32 a_iParameter) { return TTRUE; }
  // Ages it; true while it has not outlived its duration.
  virtual Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);
  virtual void SetId(Vorlen::TINT32 a_iId) { m_iId = a_iId; }
  // Every unit forgets it; strength 1, age 0, id 0 (kinds clear their own
  // fields first).
  virtual void Reset();
  // Units that hold it only short-term forget it; false when some unit
  // remembers it (long-term).
  virtual Vorlen::TBOOL ForgetUnlessRemembered();
  virtual void Attach(const AUnitReference& a_rReference) {}
  // The unit comes to know of it in the kind's way; nothing in the base.
  virtual void Witness(AUnit* a_pUnit) {}
  virtual Vorlen::TUINT16 GetCategories() { return m_uiCategories; }
  virtual Vorlen::TFLOAT GetSpreadFraction() { return 0.0f; }
  // Into the unit's store (long-term when remembered), with the level; true
  // when the unit knows it afterwards. A unit that knows it already keeps
  // its level.
  virtual Vorlen::TBOOL Inform(AUnit* a_pUnit, Vorlen::TINT32 a_iMutationLevel);
  virtual Vorlen::TBOOL IsRememberedBy(AUnit* a_pUnit) { return TFALSE; }
  virtual Vorlen::TBOOL PersistsAfterExpiry() { return TFALSE; }
  virtual Vorlen::TINT32 GetMaxMutationLevel() { return 0; }

  // Units (not marked for deletion) whose store holds it over all units; 0
  // without units.
  Vorlen::TFLOAT GetKnownFraction() const;
  Vorlen::TBOOL IsKnownBy(AUnit* a_pUnit) const;
  // The strength faded by age; 0 once expired.
  Vorlen::TFLOAT GetCurrentStrength() const;

  // The bit of a category name (any case); 0 for another name.
  static Vorlen::TUINT16 GetCategoryBit(const char* a_szName);
  // A unit's type name, or the empty name.
  static Vorlen::TPString8 GetUnitTypeName(const AUnit* a_pUnit);
  // The name of a registered unit type, or the empty name.
  static Vorlen::TPString8 FindUnitTypeName(const char* a_szName);
  // Witness and Inform ignore these.
  static Vorlen::TBOOL IsWitnessable(const AUnit* a_pUnit);

  Vorlen::TINT32 GetId() const { return m_iId; }
  Vorlen::TUINT8 GetForgetRank() const { return m_uiForgetRank; }
  Vorlen::TUINT8 GetFalloff() const { return m_eFalloff; }
  Vorlen::TFLOAT GetDuration() const { return m_fDuration; }
  Vorlen::TFLOAT GetStrength() const { return m_fStrength; }
  Vorlen::TFLOAT GetAge() const { return m_fAge; }
  void SetDuration(Vorlen::TFLOAT a_fDuration) { m_fDuration = a_fDuration; }
  void SetStrength(Vorlen::TFLOAT a_fStrength) { m_fStrength = a_fStrength; }
  void SetAge(Vorlen::TFLOAT a_fAge) { m_fAge = a_fAge; }
  void SetFalloff(Vorlen::TUINT8 a_eFalloff) { m_eFalloff = a_eFalloff; }

  static AFunctionTable ms_oFunctionTable;

protected:
  // Every unit with a store forgets it.
  void ForgetByAll();

  Vorlen::TUINT16 m_uiCategories;
  Vorlen::TUINT8 m_uiForgetRank;
  Vorlen::TUINT8 m_eFalloff;
  Vorlen::TFLOAT m_fDuration;
  Vorlen::TFLOAT m_fStrength;
  Vorlen::TFLOAT m_fAge;
  Vorlen::TINT32 m_iId;

};

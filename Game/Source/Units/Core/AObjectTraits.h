// The static data of a unit type that can be picked up, carried, stored,
// used, thrown or broken: its weight class, how it sits in the hand and in
// the inventory display, how it bounces, how many can be carried, and the
// triggers that turn a handling into an interaction. Code that handles an
// object asks the object's unit type for it; it creates no component.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AUnitStaticData.h"
#include "Vorlen/TPString8.h"

class PBProperties;
class PBPropertyValue;

class AObjectTraits : public AUnitStaticData
{
  TDECLARE_CLASS(AObjectTraits, AUnitStaticData)

public:
  enum Flag : Vorlen::TUINT8
  {
    FLAG_HEAVY = 0x1,
    FLAG_DETECTOR = 0x2,
    FLAG_AUTO_PICKUP = 0x4,
    FLAG_OBSTRUCTION = 0x8,
  };

  // Turns a handling of an object into the interaction named after the
  // event, for the object and the unit that handles it.
  class Trigger
  {
  public:
    Trigger() = default;
    virtual ~Trigger() = default;
    Trigger(const Trigger&) = delete;
    Trigger& operator=(const Trigger&) = delete;

    // Reads the trigger's own block; true.
    virtual Vorlen::TBOOL Load(const PBProperties* a_pProperties);
    // True when an interaction was assigned.
    virtual Vorlen::TBOOL Fire(AUnit* a_pHandler, AUnit* a_pObject) = 0;

  protected:
    // Nothing when the object cannot take an interaction now; otherwise the
    // interaction of the event's name for the object and the handler, in
    // that order.
    static Vorlen::TBOOL FireEvent(AUnit* a_pHandler, AUnit* a_pObject, const char* a_szEvent);
  };

  class ThrowTrigger : public Trigger
  {
  public:
    static constexpr const char* EVENT = "ObjectThrow";

    Vorlen::TBOOL Load(const PBProperties* a_pProperties) override;
    // The object's model first takes the hold scale of its type's traits.
    Vorlen::TBOOL Fire(AUnit* a_pHandler, AUnit* a_pObject) override;

    Vorlen::TFLOAT m_fStrength = 20.0f;
    Vorlen::TFLOAT m_fUpDirection = 0.0f;
    Vorlen::TFLOAT m_fBaseThrowSpeed = 15.0f;
    Vorlen::TBOOL m_bCanSpin = TTRUE;
    Vorlen::TBOOL m_bDestroy = TTRUE;
  };

  class UseTrigger : public Trigger
  {
  public:
    static constexpr const char* EVENT = "ObjectUse";
    static constexpr Vorlen::TUINT32 FLAG_DROP = 0x1;

    Vorlen::TBOOL Load(const PBProperties* a_pProperties) override;
    Vorlen::TBOOL Fire(AUnit* a_pHandler, AUnit* a_pObject) override { return FireEvent(a_pHandler, a_pObject, EVENT); }
    Vorlen::TBOOL IsDrop() const { return (m_uiFlags & FLAG_DROP) != 0; }

    Vorlen::TUINT32 m_uiFlags = 0;
  };

  class AreaTrigger : public Trigger
  {
  public:
    static constexpr const char* EVENT = "ObjectAreaUse";

    Vorlen::TBOOL Load(const PBProperties* a_pProperties) override;
    Vorlen::TBOOL Fire(AUnit* a_pHandler, AUnit* a_pObject) override { return FireEvent(a_pHandler, a_pObject, EVENT); }

    Vorlen::TPString8 m_strAreaName;
  };

  class EquipTrigger : public Trigger
  {
  public:
    static constexpr const char* EVENT = "ObjectEquip";
    static constexpr const char* UNEQUIP_EVENT = "ObjectUnEquip";

    Vorlen::TBOOL Fire(AUnit* a_pHandler, AUnit* a_pObject) override { return FireEvent(a_pHandler, a_pObject, EVENT); }
    Vorlen::TBOOL FireUnEquip(AUnit* a_pHandler, AUnit* a_pObject) { return FireEvent(a_pHandler, a_pObject, UNEQUIP_EVENT); }
  };

  class BreakTrigger : public Trigger
  {
  public:
    static constexpr const char* EVENT = "ObjectBreak";
    static constexpr Vorlen::TUINT32 FLAG_BREAK_WHEN_THROWN = 0x1;

    Vorlen::TBOOL Load(const PBProperties* a_pProperties) override;
    Vorlen::TBOOL Fire(AUnit* a_pHandler, AUnit* a_pObject) override { return FireEvent(a_pHandler, a_pObject, EVENT); }
    Vorlen::TBOOL BreakWhenThrown() const { return (m_uiFlags & FLAG_BREAK_WHEN_THROWN) != 0; }

    Vorlen::TUINT32 m_uiFlags = FLAG_BREAK_WHEN_THROWN;
  };

  AObjectTraits();
  // Deletes the triggers it has.
  ~AObjectTraits() override;

  // Reads the flags, the triggers and the values; a missing key keeps the
  // default and a malformed vector is ignored. Always true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;

  Vorlen::TBOOL IsHeavy() const { return (m_uiFlags & FLAG_HEAVY) != 0; }
  Vorlen::TBOOL IsDetector() const { return (m_uiFlags & FLAG_DETECTOR) != 0; }
  Vorlen::TBOOL IsAutoPickup() const { return (m_uiFlags & FLAG_AUTO_PICKUP) != 0; }
  Vorlen::TBOOL IsObstruction() const { return (m_uiFlags & FLAG_OBSTRUCTION) != 0; }
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }

  ThrowTrigger* GetThrowTrigger() const { return m_pThrowTrigger; }
  UseTrigger* GetUseTrigger() const { return m_pUseTrigger; }
  AreaTrigger* GetAreaTrigger() const { return m_pAreaTrigger; }
  EquipTrigger* GetEquipTrigger() const { return m_pEquipTrigger; }
  BreakTrigger* GetBreakTrigger() const { return m_pBreakTrigger; }

  const Vorlen::TVector4& GetHoldRotate() const { return m_vHoldRotate; }
  const Vorlen::TVector4& GetHoldOffset() const { return m_vHoldOffset; }
  const Vorlen::TVector4& GetItemOffset() const { return m_vItemOffset; }
  const Vorlen::TVector4& GetItemFacing() const { return m_vItemFacing; }
  const Vorlen::TVector4& GetItemOffsetHud() const { return m_vItemOffsetHud; }
  const Vorlen::TPString8& GetInventoryForUse() const { return m_strInventoryForUse; }
  const Vorlen::TPString8& GetInventoryForStore() const { return m_strInventoryForStore; }
  Vorlen::TFLOAT GetHoldScale() const { return m_fHoldScale; }
  Vorlen::TFLOAT GetItemScale() const { return m_fItemScale; }
  Vorlen::TFLOAT GetRestitution() const { return m_fRestitution; }
  Vorlen::TFLOAT GetTangentialRestitution() const { return m_fTangentialRestitution; }
  Vorlen::TINT32 GetMaxCarry() const { return m_iMaxCarry; }

  // The vector of the value: an array of 3 or 4 floats (w 1.0 for three).
  // False, with the vector unchanged, for any other value.
  static Vorlen::TBOOL ReadVector(const PBPropertyValue* a_pValue, Vorlen::TVector4& a_rOut);

private:
  // The trigger of the key when its value is a block, else null.
  template <typename T>
  static T* ReadTrigger(const PBProperties& a_rBlock, const char* a_szKey);
  void DeleteTriggers();

  Vorlen::TUINT8 m_uiFlags;
  ThrowTrigger* m_pThrowTrigger;
  UseTrigger* m_pUseTrigger;
  AreaTrigger* m_pAreaTrigger;
  EquipTrigger* m_pEquipTrigger;
  BreakTrigger* m_pBreakTrigger;
  Vorlen::TVector4 m_vHoldRotate;
  Vorlen::TVector4 m_vHoldOffset;
  Vorlen::TVector4 m_vItemOffset;
  Vorlen::TVector4 m_vItemFacing;
  Vorlen::TVector4 m_vItemOffsetHud;
  Vorlen::TPString8 m_strInventoryForUse;
  Vorlen::TPString8 m_strInventoryForStore;
  Vorlen::TFLOAT m_fHoldScale;
  Vorlen::TFLOAT m_fItemScale;
  Vorlen::TFLOAT m_fRestitution;
  Vorlen::TFLOAT m_fTangentialRestitution;
  Vorlen::TINT32 m_iMaxCarry;
};

// A character unit that the player can pick up and carry: it embeds the
// carry helper of a character.
#pragma once

#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Core/ACharacterUnit.h"

class ACharacterUnitCarrable : public ACharacterUnit
{
  TDECLARE_CLASS(ACharacterUnitCarrable, ACharacterUnit)

public:
  // The carry helper of a character.
  class ACarryableCharacterHelper : public ACarryableUnitHelper
  {
  public:
    explicit ACarryableCharacterHelper(AUnit* a_pCarried) : ACarryableUnitHelper(a_pCarried) {}
    ~ACarryableCharacterHelper() override = default;

    // The carrier lets the character go, upright, at once: no animation
    // test and no un-equip event. True.
    Vorlen::TBOOL PutAway() override;
  };

  ACharacterUnitCarrable() : m_oCarryHelper(this) {}
  ~ACharacterUnitCarrable() override = default;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  ACarryableUnitHelper* GetCarryableHelper() override { return &m_oCarryHelper; }
  // The decoration copies go before the character's object, then the
  // character's despawn.
  void OnDespawn() override;

  static AFunctionTable ms_oFunctionTable;

private:
  ACarryableCharacterHelper m_oCarryHelper;
};

// One of eight named world conditions ("type"): the barn-explore radios,
// the player in the barn, the apple-pie recipe, the kitchen, the super
// squirt, the champion and the hero. An unknown name is never satisfied.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ASpecialEventRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ASpecialEventRequirement, AInteractionRequirement)

public:
  enum Type : Vorlen::TINT32
  {
    TYPE_NONE = 0,
    TYPE_RADIO_GROUNDFLOOR_ON = 2,
    TYPE_RADIO_BASEMENT_ON = 3,
    TYPE_PLAYER_IN_BARN = 4,
    TYPE_GOT_APPLE_PIE_ROCK = 5,
    TYPE_CAN_ENTER_KITCHEN = 6,
    TYPE_SUPER_SQUIRT_AVAILABLE = 7,
    TYPE_PLAYER_IS_CHAMPION = 8,
    TYPE_PLAYER_IS_HERO = 9,
  };

  ASpecialEventRequirement() : m_eType(TYPE_NONE) {}
  ~ASpecialEventRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  Vorlen::TBOOL IsSatisfied() const;
  static Vorlen::TBOOL CanEnterKitchen();
  static Vorlen::TBOOL IsSuperSquirtAvailable();

private:
  Vorlen::TINT32 m_eType;
};

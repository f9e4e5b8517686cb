// The milk projectile of free roaming (pool type 0): it widens as it flies,
// and its hit drives the game's reactions: the squirted unit counts in the
// player's statistics and the launcher's hit event is thrown; a player gets
// wet, a magic-bean stalk grows a stage and counts as found, a character
// that squirts back does so when facing its attacker, and every other
// character that can interact takes "trigger_onmilkhit".
#pragma once

#include "Units/Projectiles/AMilkProjectile.h"

class ASimMilkProjectile : public AMilkProjectile
{
  TDECLARE_CLASS(ASimMilkProjectile, AMilkProjectile)

public:
  // The squirting-back character's facing must point at the owner closer
  // than this (the dot product of its facing and the direction to it).
  static constexpr Vorlen::TFLOAT SQUIRT_BACK_FACING = -0.707f;
  static constexpr Vorlen::TFLOAT SQUIRT_BACK_HEIGHT = -0.8f;

  // What a squirted character that can interact does.
  enum Reaction
  {
    REACTION_NONE,
    REACTION_SQUIRT_BACK,
    REACTION_TRIGGER,
  };
  struct ReactionFacts
  {
    // The character's type name.
    const char* szType;
    // "Sleepy Cows" is assigned; the bike manager is active.
    Vorlen::TBOOL bSleepyCows;
    Vorlen::TBOOL bBikeActive;
    // The character is an animated unit and the squirting owner a player.
    Vorlen::TBOOL bAnimated;
    Vorlen::TBOOL bOwnerIsPlayer;
    // The character's facing (its model's second axis) dotted with the
    // horizontal direction from it to the owner.
    Vorlen::TFLOAT fFacing;
  };
  // "rennick", "brodie" and "tobyn" squirt back (when animated, squirted by
  // a player and facing it), unless "Sleepy Cows" is assigned; every other
  // character takes "trigger_onmilkhit"; nothing at all happens while
  // "Sleepy Cows" is assigned and the bike is out.
  static Reaction ChooseReaction(const ReactionFacts& a_rFacts);

  ASimMilkProjectile() = default;
  ~ASimMilkProjectile() override = default;

  // The reactions, then the milk projectile's hit.
  void OnHit() override;
  // Age x 0.58 + 0.5.
  Vorlen::TFLOAT GetRadius() const override { return m_fAge * 0.58f + 0.5f; }

private:
  // The reaction of a character that can interact.
  static void ReactCharacter(AUnit* a_pHit, AUnit* a_pOwner);
  // The character's facing dotted with the direction to the owner; 0
  // without a model or steers.
  static Vorlen::TFLOAT FacingToward(AUnit* a_pHit, AUnit* a_pOwner);
};

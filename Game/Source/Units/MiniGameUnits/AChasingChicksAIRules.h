// The chasing-chicks computer player's sums, apart from its unit: the mood
// that follows the score and the milk, the stuck check, how it rates a chick
// to chase, and the step along its path.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

struct AChasingChicksAISettings;

class AChasingChicksAIRules
{
public:
  enum Mood : Vorlen::TINT32
  {
    MOOD_NEUTRAL = 0,
    MOOD_TRAILING = 1,
    MOOD_LEADING = 2,
    MOOD_LOW_ON_MILK = 3,
  };
  // A stuck AI presses "Jump" at every check; past this many it gives up.
  static constexpr Vorlen::TINT32 STUCK_GIVE_UP = 3;
  static constexpr Vorlen::TFLOAT STUCK_CHECK_INTERVAL = 0.5f;

  // The mood after this frame: d is the trail pressure minus the lead
  // pressure, the ammunition against its capacity.
  static Vorlen::TINT32 NextMood(Vorlen::TINT32 a_iMood, Vorlen::TFLOAT a_fPressure, Vorlen::TFLOAT a_fAmmo, Vorlen::TFLOAT a_fCapacity);
  // A pressure's decay toward 0 over the frame.
  static Vorlen::TFLOAT DecayPressure(Vorlen::TFLOAT a_fPressure, Vorlen::TFLOAT a_fDeltaTime);
  // What the frame adds to the lead pressure (the leader, by its margin over
  // the runner-up) or the trail pressure (the others, by the leader's margin
  // over them); twice as fast near the end (lead) or the start (trail).
  static Vorlen::TFLOAT LeadPressureGain(const AChasingChicksAISettings& a_rSettings, Vorlen::TINT32 a_iMargin, Vorlen::TFLOAT a_fTimeLeft,
                                         Vorlen::TFLOAT a_fDeltaTime);
  static Vorlen::TFLOAT TrailPressureGain(const AChasingChicksAISettings& a_rSettings, Vorlen::TINT32 a_iMargin, Vorlen::TFLOAT a_fElapsed,
                                          Vorlen::TFLOAT a_fDeltaTime);

  // The share of the steer's speed the AI must make good; 0 for movement
  // states that are not walking or running.
  static Vorlen::TFLOAT StuckSpeedFactor(Vorlen::TINT32 a_iMoveState);
  // Too slow over the elapsed time for the steer's speed and movement state.
  static Vorlen::TBOOL IsTooSlow(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rLastPosition, Vorlen::TFLOAT a_fElapsed,
                                 Vorlen::TFLOAT a_fSteerSpeed, Vorlen::TINT32 a_iMoveState);

  // Chicks wandering or fleeing may be chased; carried, thrown, airborne,
  // landed, scored and respawning ones may not.
  static Vorlen::TBOOL IsChaseable(Vorlen::TINT32 a_iChickState);
  // Lower is better: the squared distance, worse for each other computer
  // player that claims the chick, spread by a random in [0, 1).
  static Vorlen::TFLOAT ChickScore(Vorlen::TFLOAT a_fDistanceSq, Vorlen::TINT32 a_iClaims, Vorlen::TFLOAT a_fRandom);

  struct PathStep
  {
    Vorlen::TBOOL bAdvance;   // within 0.5 of the target: take the next point
    Vorlen::TFLOAT fInputX;
    Vorlen::TFLOAT fInputZ;
  };
  // The movement input toward the target (flat, unit length); a slow step
  // halves it in the last unit before the half unit of arrival.
  static PathStep StepToward(const Vorlen::TVector4& a_rTarget, const Vorlen::TVector4& a_rPosition, Vorlen::TBOOL a_bSlow);
};

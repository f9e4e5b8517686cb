// The veggie-patch units' sums, apart from the units: a vegetable's kind
// and the weight its carrier feels, where a dropped vegetable flies, which
// free plot a regrowing one takes, when a thief is scared and how steeply
// it shoots a tomato.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AVeggiePatchRules
{
public:
  // 0 none, 1 carrot, 2 melon, 3 cabbage, 4 pumpkin.
  static constexpr Vorlen::TINT32 NUM_KINDS = 5;
  // Squared distance from the player below which a thief runs scared.
  static constexpr Vorlen::TFLOAT SCARE_DISTANCE_SQ = 16.0f;
  static constexpr Vorlen::TFLOAT TOMATO_SPEED = 20.0f;
  // Gravity over the speed squared, 9.8 / 20².
  static constexpr Vorlen::TFLOAT TOMATO_RANGE_FACTOR = 0.0245f;
  static constexpr Vorlen::TFLOAT TOSS_RISE = -3.0f;

  // The kind of the unit type's name; 0 for any other name.
  static Vorlen::TINT32 KindFromTypeName(const char* a_szName);
  // The factor of a carrier's speed; 1 for a kind outside the table.
  static Vorlen::TFLOAT CarriedSpeedFactor(Vorlen::TINT32 a_iKind);
  // The flight of a vegetable dropped at the position, back toward the
  // middle of the patch; the randoms are in [0, 1).
  static Vorlen::TVector4 TossVelocity(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fRandomX, Vorlen::TFLOAT a_fRandomZ);
  // The last empty plot of the list (the flags say which hold a vegetable);
  // -1 when every plot is taken: the vegetable waits and tries again.
  static Vorlen::TINT32 FindFreePlot(const Vorlen::TBOOL* a_pbOccupied, Vorlen::TINT32 a_iCount);
  static Vorlen::TBOOL IsScared(const Vorlen::TVector4& a_rThief, const Vorlen::TVector4& a_rPlayer);
  // A loot carrier's map icon at the blink phase (seconds): its opacity
  // swings 0 to 1 and its size 0.5 to 1.5, once a second.
  static void IconPulse(Vorlen::TFLOAT a_fPhase, Vorlen::TFLOAT& a_rfAlpha, Vorlen::TFLOAT& a_rfScale);
  // The elevation (radians) of a tomato shot at a target the distance away;
  // beyond the slingshot's range it is the steepest, 45 degrees.
  static Vorlen::TFLOAT TomatoElevation(Vorlen::TFLOAT a_fDistance);
  // The rate of a thief's walk (band 1) or run (band 2) loop at its top
  // speed, over the reference speeds of walk, run, carrying run and scared
  // run; the carrying loops go by the carrying run. 1 for a reference that
  // is not positive.
  static Vorlen::TFLOAT LoopRate(Vorlen::TINT32 a_iBand, Vorlen::TBOOL a_bCarrying, Vorlen::TFLOAT a_fTopSpeed, const Vorlen::TFLOAT* a_pfReferences);

  // Seconds a thief that finds every gate closed waits before it tries again.
  static constexpr Vorlen::TFLOAT GATE_RETRY_TIME = 3.0f;
  // The gate a thief heads for: of the gates whose closed count is 0, the
  // one whose point is nearest (a later one only when strictly nearer).
  // With every gate closed a leaving thief gets none (-1); an entering one
  // the gate of the random index (taken modulo the count).
  static Vorlen::TINT32 ChooseGate(const Vorlen::TVector4* a_pPoints, const Vorlen::TINT32* a_piClosedCounts, Vorlen::TINT32 a_iCount,
                                   const Vorlen::TVector4& a_rThief, Vorlen::TBOOL a_bLeaving, Vorlen::TINT32 a_iRandom);
};

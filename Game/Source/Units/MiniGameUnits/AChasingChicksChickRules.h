// The chasing-chicks chick's sums, apart from its unit: how it flees, the
// pull of the pen on a thrown chick, the throw camera's follow values, the
// score of a chick in the pen, when it shows on the mini-map, where it
// reappears and which loop it plays at what pace.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AChasingChicksGame;

class AChasingChicksChickRules
{
public:
  // Squared distance from a player that alerts a chick (8 units).
  static constexpr Vorlen::TFLOAT ALERT_VALUE = 64.0f;
  static constexpr Vorlen::TFLOAT FLEE_SPEED = 3.0f;
  static constexpr Vorlen::TFLOAT PEN_PULL = 100.0f;
  static constexpr Vorlen::TFLOAT RESPAWN_FAR = 30.0f;

  // The flat velocity away from the chaser: 3 units/s, half that between 1.5
  // and 3 units, and straight at it nearer than 1.5. Zero when they coincide.
  static Vorlen::TVector4 FleeVelocity(const Vorlen::TVector4& a_rChick, const Vorlen::TVector4& a_rChaser);
  // Within 1 unit of the pen centre.
  static Vorlen::TBOOL IsInPen(const Vorlen::TVector4& a_rPen, const Vorlen::TVector4& a_rChick);
  // Within 2 units, moving toward the pen with a clear line to it: the
  // velocity gains 100 units/s² toward the centre. True when it was pulled.
  static Vorlen::TBOOL PullTowardPen(const Vorlen::TVector4& a_rPen, const Vorlen::TVector4& a_rChick, Vorlen::TBOOL a_bLineClear,
                                     Vorlen::TFLOAT a_fDeltaTime, Vorlen::TVector4& a_rVelocity);

  struct CameraFollow
  {
    Vorlen::TBOOL bAngle;
    Vorlen::TFLOAT fAngle;     // degrees, both follow angles
    Vorlen::TBOOL bDistance;
    Vorlen::TFLOAT fDistance;
  };
  // What the human's throw camera follows for a chick flying at the velocity.
  static CameraFollow ThrowCameraFollow(const Vorlen::TVector4& a_rVelocity);

  // The slot's score gains the value, and every kind of that value counts
  // the chick. A slot outside the players changes nothing.
  static void ScoreChick(AChasingChicksGame& a_rGame, Vorlen::TINT32 a_iSlot, Vorlen::TINT32 a_iValue);
  // The icon shows while the chick allows it and the human's hands are free.
  static Vorlen::TBOOL IsShownOnMap(Vorlen::TBOOL a_bOnMap, Vorlen::TINT32 a_iHumanState);

  // A point far from the human, or not ahead of where the human faces.
  static Vorlen::TBOOL IsRespawnPointOpen(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rPlayer, const Vorlen::TVector4& a_rFacing);
  // From the start upward, then from 0 below it, the first open point; else 0.
  static Vorlen::TINT32 ChooseRespawnPoint(const Vorlen::TVector4* a_pPoints, Vorlen::TINT32 a_iCount, Vorlen::TINT32 a_iStart,
                                           const Vorlen::TVector4& a_rPlayer, const Vorlen::TVector4& a_rFacing);

  // How a loop is paced: at its own rate, or at the steer's speed over the
  // walk or run speed it was made for.
  enum Pace : Vorlen::TINT32
  {
    PACE_OWN = 0,
    PACE_WALK = 1,
    PACE_RUN = 2,
  };
  struct Loop
  {
    const char* szName;  // null for none
    Pace ePace;
  };
  // The loop of the chick state and the steer's movement state.
  static Loop LoopForState(Vorlen::TINT32 a_iState, Vorlen::TINT32 a_iMoveState);
  // The playback rate of a paced loop: the steer's speed over the speed the
  // loop was made for; 1 for loops at their own pace or without that speed.
  static Vorlen::TFLOAT LoopRate(Pace a_ePace, Vorlen::TFLOAT a_fSpeed, Vorlen::TFLOAT a_fWalkSpeed, Vorlen::TFLOAT a_fRunSpeed);
};

// A unit moved like a loose ball on the terrain: at rest until given a
// velocity, then flying under gravity, bouncing and rolling down slopes. It
// simulates in steps of at least 1/230 s gathered from the frames (a frame
// longer than 1/30 s in several), and keeps its own place, facing and
// velocity; it has no kinematics object.
//
// Untuned it keeps 0.35 of the speed into a surface, falls at 9.8 and rolls
// without friction; a game may tune the bounce, the friction, the fall and
// the landing sound.
#pragma once

#include "UnitMovement/Steering/ASteer.h"

class ABallSteer : public ASteer
{
  TDECLARE_CLASS(ABallSteer, ASteer)

public:
  enum State : Vorlen::TINT32
  {
    STATE_RESTING = 0,
    STATE_ROLLING = 1,
    STATE_FLYING = 2,
  };

  static constexpr Vorlen::TFLOAT RESTITUTION = 0.35f;
  static constexpr Vorlen::TFLOAT GRAVITY = 9.8f;
  // The landing cue on the frictionless surface type; others play the
  // bounce cue.
  static constexpr Vorlen::TINT32 CUE_SMOOTH_LANDING = 121;
  static constexpr Vorlen::TINT32 SMOOTH_SURFACE = 14;
  // Placing the ball with careful placement pushes it out this many times.
  static constexpr Vorlen::TINT32 CAREFUL_PUSHES = 5;
  // Below this speed a ball with rolling friction comes to rest.
  static constexpr Vorlen::TFLOAT REST_SPEED = 0.01f;
  static constexpr Vorlen::TFLOAT MIN_STEP = 0.004347826f;
  // Time gathered past this is simulated in equal steps no longer than it:
  // a slow frame's whole fall taken in one step would bounce a ball off
  // level ground again and again, never to roll.
  static constexpr Vorlen::TFLOAT MAX_STEP = 1.0f / 30.0f;
  // The terrain the ball meets.
  static constexpr Vorlen::TUINT32 TERRAIN_MASK = 0x88003;
  // The passes of flying and rolling one step may take.
  static constexpr Vorlen::TINT32 MAX_PASSES = 16;

  ABallSteer();
  ~ABallSteer() override = default;

  // Resting where the steer before stood, moving as it moved.
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // Gathers the frame's time and simulates it once a step is due; true.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Placed out of the terrain, at rest.
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition) override;
  void SetDirection(const Vorlen::TVector4& a_rDirection) override { m_vFacing = a_rDirection; }
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = m_vPosition; }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override { return m_vPosition; }
  void GetFacing(Vorlen::TVector4& a_rOut) override { a_rOut = m_vFacing; }
  void GetFacingVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetFacingRef() override { return m_vFacing; }
  void GetVelocityPoint(Vorlen::TVector4& a_rOut) override;
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  Vorlen::TFLOAT GetSpeed() override { return m_fSpeed; }
  // Flying with that velocity.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override;

  // The share of the speed into a surface a bounce keeps.
  void SetRestitution(Vorlen::TFLOAT a_fRestitution) { m_fRestitution = a_fRestitution; }
  // Above 0: the share of the speed along a surface a bounce keeps.
  void SetImpactFriction(Vorlen::TFLOAT a_fFriction) { m_fImpactFriction = a_fFriction; }
  // Bouncing ends when this exceeds the rebound speed over the speed.
  void SetRollThreshold(Vorlen::TFLOAT a_fThreshold) { m_fRollThreshold = a_fThreshold; }
  // Above 0: a rolling ball slows by this share of its gravity and rests
  // below REST_SPEED.
  void SetRollingFriction(Vorlen::TFLOAT a_fFriction) { m_fRollingFriction = a_fFriction; }
  void SetGravity(Vorlen::TFLOAT a_fGravity) { m_fGravity = a_fGravity; }
  // The cue of a hard landing on most surfaces; -1: none.
  void SetBounceCue(Vorlen::TINT32 a_iCue) { m_iBounceCue = a_iCue; }
  // A flight's first landing hard enough is heard.
  void SetImpactSounds(Vorlen::TBOOL a_bOn) { m_bImpactSounds = a_bOn; }
  // Placing the ball pushes it out of the terrain up to CAREFUL_PUSHES times.
  void SetCarefulPlacement(Vorlen::TBOOL a_bOn) { m_bCarefulPlacement = a_bOn; }

  Vorlen::TFLOAT GetRestitution() const { return m_fRestitution; }
  Vorlen::TFLOAT GetImpactFriction() const { return m_fImpactFriction; }
  Vorlen::TFLOAT GetRollThreshold() const { return m_fRollThreshold; }
  Vorlen::TFLOAT GetRollingFriction() const { return m_fRollingFriction; }
  Vorlen::TFLOAT GetGravity() const { return m_fGravity; }
  Vorlen::TINT32 GetBounceCue() const { return m_iBounceCue; }
  Vorlen::TBOOL HasImpactSounds() const { return m_bImpactSounds; }
  Vorlen::TBOOL HasCarefulPlacement() const { return m_bCarefulPlacement; }

  Vorlen::TINT32 GetState() const { return m_iState; }
  const Vorlen::TVector4& GetDirection() const { return m_vDirection; }
  const Vorlen::TVector4& GetContactNormal() const { return m_vContactNormal; }
  Vorlen::TFLOAT GetStepTime() const { return m_fStepTime; }

private:
  Vorlen::TFLOAT GetBallRadius() const;
  // Direction and speed from a velocity; a zero velocity keeps the direction.
  void SetMotion(const Vorlen::TVector4& a_rVelocity);
  // Pushes the ball out of the terrain, when the terrain is loaded.
  void Settle();
  // Sweeps the ball along a_rDirection over at most a_rfDistance; true on a
  // hit, with the distance shortened and the surface's normal.
  Vorlen::TBOOL Sweep(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rNormal) const;
  void Step(Vorlen::TFLOAT a_fTime);
  void Fly(Vorlen::TFLOAT a_fTime);
  void Roll(Vorlen::TFLOAT a_fTime);
  // The bounce's velocity from the velocity at a hit; a_rvInto gets the
  // part into the surface, zeroed when the ball does not bounce off.
  Vorlen::TVector4 Bounce(const Vorlen::TVector4& a_rNormal, Vorlen::TVector4& a_rvInto);
  // The landing's cue, once a flight, when the impact is hard enough.
  void PlayImpact(const Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fImpactSpeed);

  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vDirection;
  Vorlen::TVector4 m_vFacing;
  // The normal of the surface it last landed on.
  Vorlen::TVector4 m_vContactNormal;
  Vorlen::TFLOAT m_fSpeed;
  // Time gathered towards the next step.
  Vorlen::TFLOAT m_fStepTime;
  Vorlen::TINT32 m_iState;
  // Passes left in the current step.
  Vorlen::TINT32 m_iPassesLeft;
  Vorlen::TFLOAT m_fRestitution;
  Vorlen::TFLOAT m_fImpactFriction;
  Vorlen::TFLOAT m_fRollThreshold;
  Vorlen::TFLOAT m_fRollingFriction;
  Vorlen::TFLOAT m_fGravity;
  Vorlen::TINT32 m_iBounceCue;
  Vorlen::TBOOL m_bImpactSounds;
  Vorlen::TBOOL m_bCarefulPlacement;
  // This flight's landing has been heard.
  Vorlen::TBOOL m_bImpactHeard;
};

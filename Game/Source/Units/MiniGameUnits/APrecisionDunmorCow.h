// The precision squirt's wandering cow: it walks its route of waypoints,
// idling four seconds at each; a squirt makes it sick for sixteen seconds
// after the last hit. Its second launcher fires precision milk.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AUnitPlayer.h"

class AInteriorSteer;

class APrecisionDunmorCow : public AUnitPlayer
{
  TDECLARE_CLASS(APrecisionDunmorCow, AUnitPlayer)

public:
  enum STATE : Vorlen::TINT32
  {
    STATE_WALK = 0,
    STATE_IDLE = 1,
    STATE_SICK = 2,
  };

  static constexpr Vorlen::TINT32 MAX_WAYPOINTS = 5;
  static constexpr Vorlen::TINT32 MILK_PROJECTILE_TYPE = 7;
  static constexpr Vorlen::TINT32 MILK_LAUNCHER = 1;
  static constexpr Vorlen::TFLOAT WALK_SPEED_FACTOR = 1.5f;
  static constexpr Vorlen::TINT32 WALK_STEER_MODE = 2;
  static constexpr Vorlen::TFLOAT IDLE_TIME = 4.0f;
  static constexpr Vorlen::TFLOAT SICK_TIME = 16.0f;

  APrecisionDunmorCow();
  ~APrecisionDunmorCow() override = default;

  // Flag 0x200, the player unit's spawn, launcher 1 set to precision milk
  // with its targeting suspended, hashed, flag 0x04.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  void OnDespawn() override { AUnitPlayer::OnDespawn(); }
  // Launcher 1, the state's step, the model at the steer, the base update.
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetTarget(AUnit* a_pTarget);
  // Hit: sick, the sick time restarting at every hit. Not hit: the flag only.
  void OnSquirted(Vorlen::TBOOL a_bHit);
  void SetHitPlayer(Vorlen::TBOOL a_bHit) { m_bHitPlayer = a_bHit; }
  void SetState(STATE a_eState);
  // Appends a waypoint to the route; false, and nothing kept, once five
  // are held.
  Vorlen::TBOOL AddWaypoint(const Vorlen::TVector4& a_rPoint);
  void SetRoute(Vorlen::TINT32 a_iRoute) { m_iRoute = a_iRoute; }

  STATE GetState() const { return m_eState; }
  Vorlen::TBOOL IsSquirted() const { return m_bSquirted; }
  Vorlen::TBOOL HasHitPlayer() const { return m_bHitPlayer; }
  AUnit* GetTarget() const { return m_pTarget; }
  Vorlen::TINT32 GetWaypoint() const { return m_iWaypoint; }
  Vorlen::TINT32 GetNumWaypoints() const { return m_iNumWaypoints; }
  const Vorlen::TVector4& GetWaypointAt(Vorlen::TINT32 a_iIndex) const { return m_avWaypoints[a_iIndex]; }
  Vorlen::TINT32 GetRoute() const { return m_iRoute; }
  Vorlen::TFLOAT GetIdleTime() const { return m_fIdleTime; }
  Vorlen::TFLOAT GetYukTime() const { return m_fYukTime; }

  // The idle animation for a frame time: "idle_lp" when its whole seconds
  // are odd, else "yawn".
  static const char* IdleAnimationFor(Vorlen::TFLOAT a_fDeltaTime);

private:
  void UpdateWalk();
  void UpdateIdle(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSick(Vorlen::TFLOAT a_fDeltaTime);
  void EnterWalk();
  AInteriorSteer* CacheSteer();
  void StopAnimations();
  void QueueAnimation(const char* a_szName);
  Vorlen::TBOOL IsAnimationPlaying(const char* a_szName) const;
  Vorlen::TBOOL IsAnimationStopped(const char* a_szName) const;

  Vorlen::TFLOAT m_fIdleTime;
  Vorlen::TFLOAT m_fYukTime;
  Vorlen::TBOOL m_bSquirted;
  Vorlen::TBOOL m_bStateEntered;
  Vorlen::TBOOL m_bHitPlayer;
  AUnit* m_pTarget;
  AInteriorSteer* m_pSteer;
  Vorlen::TINT32 m_iWaypoint;
  STATE m_eState;
  Vorlen::TINT32 m_iYukStep;
  Vorlen::TINT32 m_iNumWaypoints;
  Vorlen::TVector4 m_avWaypoints[MAX_WAYPOINTS];
  Vorlen::TINT32 m_iRoute;
};

// A bee swarm of the honey game: it patrols its closed path over the
// ground, pauses at its pollen point, and when player 0 walks into its
// field of view raises the alarm or attacks: it chases the player over the
// game's network, stings within 2 and gives up beyond 20. Hits make it
// disperse for a while. Its looping cue follows it and changes with its
// state; an alert swarm is faster and pitched up.
#pragma once

#include "Math/TVector4.h"
#include "Render/TModelInstance.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Vorlen/TPString8.h"

class ABeeSwarmGame;
class ACollisionObject;
class ACollisionObjectMesh;
class AInteriorNetwork;
class AModelInstance;
class ASpline;

class ABeeSwarm : public AAnimatedUnit
{
  TDECLARE_CLASS(ABeeSwarm, AAnimatedUnit)

public:
  enum STATE : Vorlen::TINT32
  {
    STATE_IDLE = 0,
    STATE_PATROL = 1,
    STATE_RETURN = 2,
    STATE_GOTOPOLLEN = 3,
    STATE_DELIVER = 4,
    STATE_DELIVERED = 5,
    STATE_POLLINATE = 6,
    STATE_ATTACK = 7,
    STATE_WAIT = 8,
    STATE_STING = 9,
    STATE_DISPERSE = 10,
    STATE_DISPERSE_SHORT = 11,
    STATE_ALARM = 12,
  };

  static constexpr Vorlen::TINT32 CUE_CALM = 280;
  static constexpr Vorlen::TINT32 CUE_ALARM = 281;
  static constexpr Vorlen::TINT32 CUE_STING = 283;
  static constexpr Vorlen::TINT32 CUE_AGITATED = 291;
  static constexpr Vorlen::TFLOAT ALERT_PITCH = 1.25f;
  static constexpr Vorlen::TFLOAT FADE_TIME = 0.5f;
  // One lap in 20 s when alert, else in 45 s.
  static constexpr Vorlen::TFLOAT ALERT_LAP_RATE = 0.05f;
  static constexpr Vorlen::TFLOAT LAP_RATE = 0.022222223f;
  static constexpr Vorlen::TFLOAT POLLEN_TIME = 5.0f;
  static constexpr Vorlen::TFLOAT POLLEN_COOLDOWN = 2.0f;
  static constexpr Vorlen::TFLOAT PATH_SEARCH = 100.0f;
  static constexpr Vorlen::TFLOAT STING_RANGE_SQ = 4.0f;
  static constexpr Vorlen::TFLOAT GIVE_UP_RANGE_SQ = 400.0f;
  // A player this near in x and z is attacked at once, else the alarm.
  static constexpr Vorlen::TFLOAT ATTACK_RANGE_SQ = 25.0f;
  static constexpr Vorlen::TFLOAT DISPERSE_TIME = 4.0f;
  static constexpr Vorlen::TFLOAT DISPERSE_SHORT_TIME = 2.0f;
  static constexpr Vorlen::TFLOAT ALARM_TIME = 2.0f;
  static constexpr Vorlen::TFLOAT RETARGET_TIME = 0.2f;

  ABeeSwarm();
  // The field of view goes.
  ~ABeeSwarm() override;

  // Hashed (0x40), then the animated unit's spawn.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  Vorlen::TClass* GetSteerClass() override;
  // The cue follows, flag 0x200 but while dispersing, the state's step, the
  // field of view, then the movement.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fDeltaTime) override;

  // The game that spawned it (null: none), its network, path and icons.
  // Always true.
  Vorlen::TBOOL Initialise(ABeeSwarmGame* a_pGame, AInteriorNetwork* a_pNetwork, ASpline* a_pPath, Vorlen::TINT32 a_iMapIcon,
                           Vorlen::TINT32 a_iRangeIcon);
  // Idle at the start of its path.
  void Reset();
  // Leaves the state (stopping when it changes), the entry actions, then
  // the looping cue and the animation follow.
  void SetState(STATE a_eState);
  // Alert: the model draws through RenderAlert (a red pulse); calm: its
  // own render method again.
  void SetAlert(Vorlen::TBOOL a_bAlert);
  // Draws the model with the saved method under a light and ambient colour
  // pulsing from white to red once a second; both are restored.
  static void RenderAlert(Vorlen::TModelInstance* a_pInstance, void* a_pSwarm);
  // The pulse's colour at a scheduler time: 1 - 0.2 s, 1 - 0.8 s,
  // 1 - 0.8 s, 1 with s = (sin(2 pi t) + 1) / 2.
  static Vorlen::TVector4 AlertColour(Vorlen::TFLOAT a_fTime);
  // The pollen stop: the path's parameter nearest the point, -1 for none.
  void SetPollenPoint(const Vorlen::TVector4& a_rPoint);
  void PauseSound(Vorlen::TBOOL a_bPause);
  // Player 0 is inside the field of view.
  Vorlen::TBOOL CanSeePlayer() const;
  // A unit's collision body; null for no unit.
  static ACollisionObject* GetBody(AUnit* a_pUnit);

  STATE GetState() const { return m_eState; }
  Vorlen::TBOOL IsAlert() const { return m_bAlert; }
  Vorlen::TINT32 GetMapIcon() const { return m_iMapIcon; }
  Vorlen::TINT32 GetRangeIcon() const { return m_iRangeIcon; }
  Vorlen::TFLOAT GetIdleTime() const { return m_fIdleTime; }
  void SetIdleTime(Vorlen::TFLOAT a_fTime) { m_fIdleTime = a_fTime; }
  Vorlen::TINT32 GetDeliveries() const { return m_iDeliveries; }
  void SetDeliveries(Vorlen::TINT32 a_iCount) { m_iDeliveries = a_iCount; }
  void SetIgnorePlayer(Vorlen::TBOOL a_bIgnore) { m_bIgnorePlayer = a_bIgnore; }
  Vorlen::TFLOAT GetPathParam() const { return m_fPathParam; }
  Vorlen::TFLOAT GetPollenParam() const { return m_fPollenParam; }
  const Vorlen::TVector4& GetReturnPoint() const { return m_vReturnPoint; }
  Vorlen::TINT32 GetLoopCue() const { return m_iLoopCue; }
  Vorlen::TINT32 GetCueHandle() const { return m_iCueHandle; }
  const Vorlen::TPString8& GetAnimation() const { return m_strAnimation; }
  Vorlen::TFLOAT GetPitch() const { return m_fPitch; }
  Vorlen::TFLOAT GetStateTime() const { return m_fStateTime; }

  // On detection while not alert: attack a player within 5 in x and z of
  // the swarm, else raise the alarm. An alert swarm attacks.
  static STATE ChooseOnDetection(Vorlen::TBOOL a_bAlert, const Vorlen::TVector4& a_rSwarm, const Vorlen::TVector4& a_rPlayer);

private:
  // Entry actions (ABeeSwarmStates.cpp); they set the working cue and name.
  void EnterState(Vorlen::TINT32& a_riCue, Vorlen::TPString8& a_rName);
  void EnterPatrol(Vorlen::TINT32& a_riCue, Vorlen::TPString8& a_rName);
  void EnterReturn(Vorlen::TINT32& a_riCue, Vorlen::TPString8& a_rName);
  void EnterAttack(Vorlen::TINT32& a_riCue, Vorlen::TPString8& a_rName);
  void SwitchCue(Vorlen::TINT32 a_iCue);
  void SwitchAnimation(const Vorlen::TPString8& a_rName);
  void UpdateState(Vorlen::TFLOAT a_fDeltaTime);
  void UpdatePatrol(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateAttack(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSting(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateDisperse(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateAlarm(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSound();
  // The player may be chased: a honey game is current, the player is not
  // ignored, hidden or beaten, and in view.
  Vorlen::TBOOL CanChasePlayer() const;
  // Plans a path to the player's place; false when it lies in no area.
  Vorlen::TBOOL SeekPlayer();
  Vorlen::TBOOL GetPlayerPosition(Vorlen::TVector4& a_rOut) const;
  void PlaceOnPath(Vorlen::TFLOAT a_fParam, Vorlen::TFLOAT a_fGroundBlend);
  void SetSpeedFactor(Vorlen::TFLOAT a_fFactor);
  void Agitated(Vorlen::TINT32& a_riCue);
  void Fades(Vorlen::TFLOAT a_fTime);
  Vorlen::TBOOL IsPlaying(const char* a_szName) const;
  // Its game while that is active, else null.
  ABeeSwarmGame* GetGame() const;
  // The engine instance of the swarm's model, or null.
  Vorlen::TModelInstance* GetEngineInstance() const;

  STATE m_eState;
  Vorlen::TINT32 m_iLoopCue;
  Vorlen::TINT32 m_iCueHandle;
  Vorlen::TFLOAT m_fPollenTimer;
  Vorlen::TFLOAT m_fWaitTimer;
  Vorlen::TVector4 m_vTarget;
  Vorlen::TINT32 m_iDeliveries;
  Vorlen::TPString8 m_strAnimation;
  Vorlen::TFLOAT m_fStateTime;
  Vorlen::TBOOL m_bIgnorePlayer;
  Vorlen::TVector4 m_vReturnPoint;
  ASpline* m_pPath;
  ABeeSwarmGame* m_pGame = TNULL;
  Vorlen::TFLOAT m_fPathParam;
  AInteriorNetwork* m_pNetwork;
  Vorlen::TFLOAT m_fStingTimer;
  Vorlen::TFLOAT m_fPollenParam;
  Vorlen::TFLOAT m_fPollenCooldown;
  Vorlen::TINT32 m_iMapIcon;
  Vorlen::TINT32 m_iRangeIcon;
  Vorlen::TBOOL m_bAlert;
  Vorlen::TModelInstance::t_CustomRenderMethod m_pfnSavedRenderMethod;
  void* m_pSavedRenderUserData;
  Vorlen::TFLOAT m_fDisperseTime;
  Vorlen::TFLOAT m_fIdleTime;
  AModelInstance* m_pFOVModel;
  ACollisionObjectMesh* m_pFOVCollision;
  Vorlen::TFLOAT m_fFadeInTime;
  Vorlen::TFLOAT m_fFadeOutTime;
  Vorlen::TFLOAT m_fPitch;
  Vorlen::TFLOAT m_fCurrentPitch;
  Vorlen::TFLOAT m_fWobbleTime;
};

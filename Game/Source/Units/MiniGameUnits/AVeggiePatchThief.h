// The raccoon that raids the veggie patch. It shows up outside the fence,
// walks to a gate, waits or climbs it open, passes in, digs up a planted
// vegetable, carries it back out through a gate and is gone with it. A
// player within 4 units scares it; milk and thrown things knock it out (it
// drops what it carries); the player can pick it up and throw it. In
// sniper waves it climbs a perch and shoots tomatoes at the player. The
// game hands it the patch record; everything it knows of the level is
// there.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AAnimatedUnit.h"

class AAnimatableObject;
class AInteriorNetwork;
class AParticleEffect;
class AVeggiePatchData;
class AVeggiePatchVeggie;
struct AVeggiePatchGate;

class AVeggiePatchThief : public AAnimatedUnit
{
  TDECLARE_CLASS(AVeggiePatchThief, AAnimatedUnit)

public:
  enum STATE : Vorlen::TINT32
  {
    STATE_ENTER = 0,
    STATE_SEEK_VEGGIE = 1,
    STATE_CARRY_OFF = 2,
    STATE_CARRY_WAIT = 3,
    STATE_PICKUP = 4,
    STATE_INACTIVE = 5,
    STATE_KNOCKED_OUT = 6,
    STATE_SCARED = 7,
    STATE_FLEE = 8,
    STATE_FLEE_WAIT = 9,
    STATE_APPROACH_GATE = 10,
    STATE_WAIT_AT_GATE = 11,
    STATE_CLIMB_GATE = 12,
    STATE_GET_ON = 13,
    STATE_SLINGSHOT_DRAW = 14,
    STATE_SLINGSHOT_FIRE = 15,
    STATE_GET_OFF = 16,
    STATE_HELD = 17,
    STATE_THROWN = 18,
    STATE_PASS_IN = 19,
    STATE_PASS_OUT_CARRYING = 20,
    STATE_PASS_OUT_FLEEING = 21,
  };
  static constexpr Vorlen::TFLOAT CARRY_WAIT_TIME = 3.0f;
  static constexpr Vorlen::TFLOAT FLEE_WAIT_TIME = 1.5f;
  static constexpr Vorlen::TFLOAT ENTER_WAIT_TIME = 0.5f;
  static constexpr Vorlen::TINT32 CUE_SPLASH = 448;
  // How far from the tomato units are looked for on its way.
  static constexpr Vorlen::TFLOAT TOMATO_UNIT_REACH = 10.0f;
  static constexpr const char* SLINGSHOT_TYPE = "veggie_slingshot";

  // Switched on from the start: the unit manager moves its steer.
  AVeggiePatchThief() { SetStateFlag(STATE_MOVEMENT, TTRUE); }
  ~AVeggiePatchThief() override = default;

  // The animated spawn, the slingshot (hidden), the tomato, the head bone
  // and the effect types.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The slingshot, the tomato and the stars go.
  void OnDespawn() override;
  // The unit manager's call while the unit is switched on (flag 0x08): its
  // own update, then its steer's.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fDeltaTime) override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TClass* GetSteerClass() override;

  void SetPatch(AVeggiePatchData* a_pPatch) { m_pPatch = a_pPatch; }
  // False (state kept) when the entry refuses.
  Vorlen::TBOOL SetState(Vorlen::TINT32 a_iState);
  // The pickup's actions: 0 takes the vegetable, 8 lets it go.
  void OnAction(Vorlen::TINT32 a_iAction);
  // Stopped from outside: the errand of the state again.
  void StopSteering();
  void SetThrowVelocity(const Vorlen::TVector4& a_rVelocity) { m_vThrowVelocity = a_rVelocity; }

  Vorlen::TINT32 GetState() const { return m_eState; }
  AVeggiePatchVeggie* GetVeggie() const { return m_pVeggie; }
  AVeggiePatchGate* GetGate() const { return m_pGate; }
  Vorlen::TFLOAT GetTimer() const { return m_fTimer; }
  Vorlen::TFLOAT GetTopSpeed() const { return m_fTopSpeed; }
  const Vorlen::TVector4& GetTomatoVelocity() const { return m_vTomatoVelocity; }
  Vorlen::TBOOL IsCarryingVeggie() const;
  AUnit* GetPlayerUnit() const;
  AAnimatableObject* GetSlingshot() const { return m_pSlingshot; }
  // Its mini-map icon, added hidden on first use (-1 without a patch).
  Vorlen::TINT32 GetMapIcon();
  Vorlen::TBOOL IsSlingshotShown() const { return m_bSlingshotShown; }

private:
  // Entries (AVeggiePatchThiefStates.cpp).
  void SetLoopRate(const char* a_szName, Vorlen::TFLOAT a_fRate);
  void SetMoving(Vorlen::TBOOL a_bMoving);
  void EnterEnter();
  Vorlen::TBOOL EnterSeekVeggie();
  // These two may enter a waiting state (or getting off) instead: the
  // state to store.
  Vorlen::TBOOL EnterCarryOff(Vorlen::TINT32& a_riState);
  void EnterWait(Vorlen::TFLOAT a_fTime, Vorlen::TFLOAT a_fSpeed);
  void EnterInactive(Vorlen::TINT32 a_iFrom);
  Vorlen::TBOOL EnterKnockedOut(Vorlen::TINT32 a_iFrom);
  void EnterScared();
  Vorlen::TBOOL EnterFlee(Vorlen::TINT32 a_iFrom, Vorlen::TINT32& a_riState);
  Vorlen::TBOOL EnterApproachGate();
  void EnterHeld();
  Vorlen::TBOOL EnterPass(Vorlen::TBOOL a_bInward);
  void LaunchTomato();
  void DropVeggie();
  void ReleaseTomato();
  // The slingshot model (AVeggiePatchThiefSlingshot.cpp).
  void CreateSlingshot();
  void DestroySlingshot();
  void DrawSlingshot();
  void FireSlingshot();
  void HideSlingshot();
  // Both slingshot and tomato detached and hidden.
  void ReleaseSlingshot();
  AAnimatableObject* GetTomatoObject() const;

  // Per frame (AVeggiePatchThief.cpp).
  void RunState(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateCarryOff();
  // Getting on a perch, the slingshot, getting off.
  void UpdatePerch(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateKnockedOut(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateScared(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateGateStates(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateThrown(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateTomato(Vorlen::TFLOAT a_fDeltaTime);
  void SplashTomato(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rNormal);
  void UpdateLocomotion();
  // The icon follows; it pulses while loot is carried.
  void UpdateMapIcon();
  // Shown at full opacity and size, or hidden (only once it exists).
  void ShowIcon(Vorlen::TBOOL a_bShown);

  // The nearest gate whose closed count is 0, by its inside (leaving) or
  // outside point; with none, null for a leaving thief and a random gate
  // for an entering one.
  AVeggiePatchGate* ChooseGate(Vorlen::TBOOL a_bLeaving, Vorlen::TVector4& a_rPoint);
  Vorlen::TBOOL IsOnNetwork(const AInteriorNetwork* a_pNetwork) const;
  Vorlen::TBOOL PlanTo(const Vorlen::TVector4& a_rPoint);
  Vorlen::TBOOL IsPathComplete() const;
  void SetTopSpeed(Vorlen::TFLOAT a_fSpeed);
  Vorlen::TFLOAT CarriedFactor() const;
  void Stop();
  void Relocate();
  Vorlen::TBOOL IsPlaying(const char* a_szName) const;
  void Queue(const char* a_szName);
  void RemoveStars(Vorlen::TBOOL a_bAtOnce);

  AVeggiePatchData* m_pPatch = TNULL;
  Vorlen::TINT32 m_eState = STATE_INACTIVE;
  Vorlen::TINT32 m_iSpeedBand = 0;
  Vorlen::TINT32 m_iMapIcon = -1;
  AVeggiePatchVeggie* m_pVeggie = TNULL;
  AVeggiePatchGate* m_pGate = TNULL;
  AUnit* m_pTarget = TNULL;
  AUnit* m_pTomato = TNULL;
  AAnimatableObject* m_pSlingshot = TNULL;
  Vorlen::TBOOL m_bSlingshotShown = TFALSE;
  Vorlen::TBOOL m_bTomatoIdle = TTRUE;
  Vorlen::TVector4 m_vTomatoVelocity = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TFLOAT m_fTimer = 0.0f;
  Vorlen::TVector4 m_vThrowVelocity = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TINT32 m_iHeadBone = -1;
  Vorlen::TINT32 m_iStarsEffectType = -1;
  AParticleEffect* m_pStarsEffect = TNULL;
  Vorlen::TINT32 m_iSplashEffectType = -1;
  // The top speed last set (the steer's desired speed).
  Vorlen::TFLOAT m_fTopSpeed = 0.0f;
};

// A thief of the coop-defender game: a raccoon (eggs), a coyote (hens; it
// also charges and bites the player) or the evil form (hens; never
// frightened). It spawns at "thiefspawn1", walks to loot in the yard or
// into the coop, carries it home and is gone with it. Seen by the player
// it takes fright; milk makes it reel (dropping what it carries), and
// after its last hit it runs home. The game hands it its record and the
// coop's network and drives spawning, grabbing and throwing.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Vorlen/TPString8.h"

class AChickenCoopDefenderGameBlock;
class AInteriorNetwork;
class AParticleEffect;
struct AChickenCoopDefenderThiefData;

class AChickenCoopDefenderThief : public AAnimatedUnit
{
  TDECLARE_CLASS(AChickenCoopDefenderThief, AAnimatedUnit)

public:
  enum ThiefKind : Vorlen::TINT32
  {
    KIND_RACCOON = 0,
    KIND_COYOTE = 1,
    KIND_EVIL = 2,
  };
  enum ThiefState : Vorlen::TINT32
  {
    STATE_SPAWN = 0,
    STATE_SEEK_LOOT = 1,
    STATE_APPROACH_LOOT = 2,
    STATE_PICK_UP = 3,
    STATE_GO_TO_COOP = 4,
    STATE_IN_COOP = 5,
    STATE_CARRY_HOME = 6,
    STATE_RUN_HOME = 7,
    STATE_INACTIVE = 8,
    STATE_HIT = 9,
    STATE_HIT_WHILE_CARRYING = 10,
    STATE_HELD = 11,
    STATE_THROWN = 12,
    STATE_FLEE = 13,
    STATE_CHARGE = 14,
    STATE_ATTACK = 15,
  };
  enum ThiefMoveAnim : Vorlen::TINT32
  {
    MOVE_NONE = 0,
    MOVE_IDLE = 1,
    MOVE_WALK = 2,
    MOVE_RUN = 3,
    MOVE_SCARED = 4,
  };
  static constexpr Vorlen::TFLOAT ALARM_FRIGHT = 7.0f;
  static constexpr Vorlen::TINT32 CUE_IN_COOP = 535;

  AChickenCoopDefenderThief() = default;
  ~AChickenCoopDefenderThief() override = default;

  // The animated spawn, a blob shadow, the kind from the type's name (and
  // the raccoon's head bone and stars effect).
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  void OnDespawn() override;
  // The unit manager's call while the unit is switched on (flag 0x08): its
  // own update, then its steer's; parked (in the coop or inactive) it
  // reports no movement, so the world leaves it far off.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fDeltaTime) override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // The record, and the carry names of its kind.
  void Init(AChickenCoopDefenderGameBlock* a_pGame);
  void SetNetwork(AInteriorNetwork* a_pNetwork) { m_pNetwork = a_pNetwork; }
  // False (nothing changed) when the state refuses to be entered.
  Vorlen::TBOOL SetState(Vorlen::TINT32 a_iState);
  void OnMilkHit();
  // An action of its animations (kind 0 only): the pickup's grab, the
  // coyote's bite.
  void OnAction(Vorlen::TINT32 a_iKind);
  void PickTarget();
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) { m_vVelocity = a_rVelocity; }

  Vorlen::TINT32 GetState() const { return m_eState; }
  Vorlen::TINT32 GetKind() const { return m_eKind; }
  Vorlen::TINT32 GetHitsLeft() const { return m_iHitsLeft; }
  Vorlen::TFLOAT GetTimer() const { return m_fTimer; }
  Vorlen::TFLOAT GetAlarm() const { return m_fAlarm; }
  void SetAlarm(Vorlen::TFLOAT a_fAlarm) { m_fAlarm = a_fAlarm; }
  AUnit* GetCarried() const { return m_pCarried; }
  AUnit* GetTarget() const { return m_pTarget; }
  Vorlen::TINT32 GetMoveAnim() const { return m_eMoveAnim; }
  AParticleEffect* GetStarsEffect() const { return m_pStarsEffect; }
  Vorlen::TFLOAT GetSoundTimer() const { return m_fSoundTimer; }

private:
  // The entries that may refuse (AChickenCoopDefenderThiefStates.cpp).
  Vorlen::TBOOL EnterSeekLoot();
  Vorlen::TBOOL EnterCarryHome(Vorlen::TINT32 a_iFrom);
  Vorlen::TBOOL EnterRunHome(Vorlen::TINT32 a_iFrom);
  void EnterInactive(Vorlen::TINT32 a_iFrom);
  Vorlen::TBOOL EnterHit();
  Vorlen::TBOOL EnterHitWhileCarrying();
  void EnterSpawn();
  void EnterInCoop();
  void LeaveCoop();
  void LoseLoot();

  Vorlen::TBOOL ActsThisFrame(Vorlen::TFLOAT a_fDeltaTime);
  // The player side (AChickenCoopDefenderThiefPlayer.cpp): the coyote bites
  // a walking player in front of it within reach while the hurt timer is
  // out, a carried hen drops, the player is knocked down; with no life left
  // it howls; the evil form's cue plays now and then and follows it.
  Vorlen::TBOOL CanBitePlayer() const;
  void BitePlayer();
  void DropHeldHen(AUnit* a_pPlayer);
  Vorlen::TBOOL UpdateHowl(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateAmbientCue(Vorlen::TFLOAT a_fDeltaTime);
  void RunState(Vorlen::TFLOAT a_fDeltaTime);
  // The alarm check of the updates; true when it frightened the thief.
  Vorlen::TBOOL CheckAlarm();
  Vorlen::TBOOL IsTargetAvailable() const;
  void UpdateSeekLoot();
  void UpdateApproach();
  void UpdateAttack();
  void UpdateHit();
  void UpdateFlee();
  void UpdateThrown(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateAlarm(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSpeedForArea();
  void UpdateMoveAnimation();
  void SetMoveAnim(Vorlen::TINT32 a_iMode);
  void SetMaxSpeed(Vorlen::TFLOAT a_fSpeed);
  void Stop();
  // Stands the thief still while it does not act, its errand kept (a stop
  // would end the steer's path).
  void Freeze(Vorlen::TBOOL a_bFrozen);
  void ShowIcon(Vorlen::TBOOL a_bShown);
  // The icon follows the thief every frame; its alpha and scale.
  void PlaceIcon();
  void SetIconLook(Vorlen::TFLOAT a_fAlpha, Vorlen::TFLOAT a_fScale);
  void PulseIcon();
  void SetAnimationSet(const char* a_szSet);
  // Starts the loop unless it plays; whether it was started.
  Vorlen::TBOOL StartLoop(const char* a_szName);
  void SetLoopRate(const char* a_szName, Vorlen::TFLOAT a_fSpeed, Vorlen::TFLOAT a_fReference);
  // A carried hen hangs still: its loops stop and it idles at rate 0.
  void StillCarriedHen();
  void StopStars();
  Vorlen::TBOOL WarpToGoal(const char* a_szGoal);
  Vorlen::TBOOL SeekGoal(const char* a_szGoal);
  Vorlen::TBOOL HasArrived() const;
  Vorlen::TBOOL IsPlaying(const char* a_szName) const;
  void Queue(const char* a_szName);
  void Attach(AUnit* a_pLoot);
  void Detach(AUnit* a_pLoot);
  const AChickenCoopDefenderThiefData* GetData() const;

  Vorlen::TINT32 m_eKind = KIND_RACCOON;
  Vorlen::TFLOAT m_fTimer = 0.0f;
  Vorlen::TINT32 m_eState = STATE_INACTIVE;
  Vorlen::TINT32 m_eMoveAnim = MOVE_IDLE;
  AInteriorNetwork* m_pNetwork = TNULL;
  AChickenCoopDefenderGameBlock* m_pGameData = TNULL;
  Vorlen::TVector4 m_vHidePosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  AUnit* m_pCarried = TNULL;
  AUnit* m_pTarget = TNULL;
  Vorlen::TFLOAT m_fAlarm = 0.0f;
  Vorlen::TFLOAT m_fSoundTimer = 0.0f;
  Vorlen::TINT32 m_iSoundCue = -1;
  Vorlen::TINT32 m_iHitsLeft = -1;
  Vorlen::TINT32 m_iMapIcon = -1;
  Vorlen::TBOOL m_bIconShown = TFALSE;
  Vorlen::TFLOAT m_fIconScale = 1.0f;
  Vorlen::TPString8 m_strCarryName1;
  Vorlen::TPString8 m_strCarryName2;
  Vorlen::TVector4 m_vVelocity = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TINT32 m_iHeadBone = -1;
  Vorlen::TINT32 m_iStarsEffectType = -1;
  AParticleEffect* m_pStarsEffect = TNULL;
};

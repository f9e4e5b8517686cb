// The chick of the chasing-chicks game: it wanders on the game's network,
// flees from players that come near, is carried by a player, flies when
// thrown (pulled into the pen near it), scores for its thrower in the pen
// and comes back at a respawn point. Dropped or landed off the network, it
// hops back in from a "jump_start" goal. The game hands it its record and
// network at spawn; without a record it only wanders.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AAnimatedUnit.h"

class AChasingChicksGame;
class AInteriorNetwork;
class AParticleEffect;

class AChasingChicksChick : public AAnimatedUnit
{
  TDECLARE_CLASS(AChasingChicksChick, AAnimatedUnit)

public:
  enum State : Vorlen::TINT32
  {
    STATE_WANDER = 0,
    STATE_FLEE = 1,
    STATE_CARRIED = 2,
    STATE_THROWN = 3,
    STATE_AIRBORNE = 4,
    STATE_LANDED = 5,
    STATE_SCORED = 6,
    STATE_RESPAWN = 7,
  };
  static constexpr Vorlen::TINT32 CUE_ALERT = 325;
  static constexpr Vorlen::TINT32 CUE_POCKET = 326;
  static constexpr Vorlen::TINT32 CUE_THROW = 327;
  static constexpr Vorlen::TINT32 CUE_SQUAWK = 336;
  static constexpr Vorlen::TINT32 CUE_PEN_PLEASED = 346;
  static constexpr Vorlen::TFLOAT THINK_INTERVAL = 0.1f;
  static constexpr Vorlen::TFLOAT FLEE_GIVE_UP = 5.0f;
  static constexpr Vorlen::TFLOAT PEN_PAUSE = 1.0f;
  static constexpr Vorlen::TUINT32 MAP_COLOUR = 0xFFFFC800;

  AChasingChicksChick() = default;
  ~AChasingChicksChick() override = default;

  // The animated unit's spawn, a blob shadow, the tail bone and the effect
  // types. False when the spawn fails.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The record is forgotten and the trail removed at once.
  void OnDespawn() override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetGameRecord(AChasingChicksGame* a_pGame) { m_pGameData = a_pGame; }
  void SetNetwork(AInteriorNetwork* a_pNetwork) { m_pNetwork = a_pNetwork; }

  // Enters the state (what each does on entry below); true.
  Vorlen::TBOOL SetState(Vorlen::TINT32 a_iState);
  // The player of the slot grabs it.
  Vorlen::TBOOL PickUp(Vorlen::TINT32 a_iSlot);
  // A hop back into the network from the area's "jump_start" goal; false
  // when the area has none.
  Vorlen::TBOOL JumpFromArea(Vorlen::TINT32 a_iArea);

  void StartTrail();
  // The trail runs out; RemoveTrail ends it at once.
  void StopTrail();
  void RemoveTrail();

  Vorlen::TINT32 GetState() const { return m_eState; }
  Vorlen::TINT32 GetPlayerSlot() const { return m_iPlayerSlot; }
  void SetPlayerSlot(Vorlen::TINT32 a_iSlot) { m_iPlayerSlot = a_iSlot; }
  Vorlen::TINT32 GetValue() const { return m_iValue; }
  void SetValue(Vorlen::TINT32 a_iValue) { m_iValue = a_iValue; }
  Vorlen::TBOOL IsOnMap() const { return m_bOnMap; }
  Vorlen::TFLOAT GetTimer() const { return m_fTimer; }
  Vorlen::TFLOAT GetFleeTime() const { return m_fFleeTime; }
  AParticleEffect* GetTrail() const { return m_pTrail; }
  // The network area its interior steer stands in; -1 on another steer.
  Vorlen::TINT32 GetSteerArea() const;
  AChasingChicksGame* GetGameRecord() const { return m_pGameData; }

private:
  void EnterWander();
  void EnterCarried();
  void EnterThrown();
  // False when it hopped instead (state 4).
  Vorlen::TBOOL EnterLanded();
  // False when the human's camera pauses on it in the pen (state 6).
  Vorlen::TBOOL EnterScored();
  void EnterRespawn();

  void UpdateWander();
  void UpdateFlee(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateThrown(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateScored();
  void UpdateAnimation();
  void UpdateMapIcon();

  // The human threw it and the throw camera follows it.
  Vorlen::TBOOL IsHumanThrowCamera() const;
  void ResetCameraAfterThrow();
  // Hops when its area has a "jump_start" goal.
  Vorlen::TBOOL TryJump();
  // The nearest player within the alert distance: its slot, -1 for none.
  Vorlen::TINT32 FindAlertingPlayer() const;
  void PlayCue(Vorlen::TINT32 a_iCue);
  void PlayEffectUp(Vorlen::TINT32 a_iType);
  void PlayLoop(const char* a_szName);
  void PleasePenCharacter();

  Vorlen::TFLOAT m_fTimer = 0.0f;
  Vorlen::TFLOAT m_fFleeTime = 0.0f;
  AInteriorNetwork* m_pNetwork = TNULL;
  Vorlen::TINT32 m_eState = STATE_WANDER;
  Vorlen::TFLOAT m_fThinkTimer = 0.0f;
  Vorlen::TINT32 m_iPlayerSlot = -1;
  AChasingChicksGame* m_pGameData = TNULL;
  AParticleEffect* m_pTrail = TNULL;
  // A stopped trail whose particles are dying out.
  AParticleEffect* m_pFadingTrail = TNULL;
  Vorlen::TINT32 m_iValue = 0;
  Vorlen::TINT32 m_iMapIcon = -1;
  Vorlen::TBOOL m_bOnMap = TFALSE;
  Vorlen::TINT32 m_iFlightCue = -1;
  Vorlen::TINT32 m_iTailBone = -1;
  Vorlen::TINT32 m_iThrowEffect = -1;
  Vorlen::TINT32 m_iPickupEffect = -1;
  Vorlen::TINT32 m_iPocketEffect = -1;
};

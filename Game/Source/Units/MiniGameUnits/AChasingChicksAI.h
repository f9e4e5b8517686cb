// The computer player of chasing chicks. It plays by the human's rules: it
// walks by writing movement input into its control component, presses
// "Jump" and "Shoot", fires its aimed launcher and asks its slot to act
// (a carrier on a throw spot then throws). A small state machine (chase a
// chick, chase a player, carry a chick to a spot and aim, fetch milk),
// steered by a mood that follows the score and the milk, chooses what it
// does; it walks paths planned on the game's network. The game hands it
// its record and slot and the network after the spawn.
#pragma once

#include "Math/TVector4.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkAgent.h"
#include "Units/Core/AUnitPlayer.h"

class AChasingChicksChick;
class AChasingChicksGame;
class AControlComponent;
class AHotSpotMarker;
class AInteriorNetwork;
struct AChasingChicksAISettings;
class AMilkBottle;
struct AChasingChicksPlayerRecord;

class AChasingChicksAI : public AUnitPlayer
{
  TDECLARE_CLASS(AChasingChicksAI, AUnitPlayer)

public:
  enum State : Vorlen::TINT32
  {
    STATE_IDLE = 0,
    STATE_CHASE_CHICK = 1,
    STATE_CLOSE_ON_CHICK = 2,
    STATE_CHASE_PLAYER = 3,
    STATE_CLOSE_ON_PLAYER = 4,
    STATE_GO_TO_SPOT = 5,
    STATE_AIM = 6,
    STATE_FETCH_MILK = 8,
  };
  static constexpr Vorlen::TFLOAT DECISION_INTERVAL = 0.1f;
  static constexpr Vorlen::TFLOAT MILK_REACH = 2.0f;
  static constexpr Vorlen::TFLOAT MILK_SEARCH = 500.0f;
  static constexpr Vorlen::TFLOAT CHICK_SEARCH = 40.0f;
  static constexpr Vorlen::TINT32 MAX_CHICKS_SEEN = 420;
  static constexpr Vorlen::TUINT32 MAP_COLOUR = 0xFFFF0500;
  // A path that ends short of the spot still throws within this share of
  // the spot's catch radius (clear of its edge).
  static constexpr Vorlen::TFLOAT SHORT_CATCH = 0.8f;

  AChasingChicksAI();
  ~AChasingChicksAI() override;

  // The player's spawn (its launchers), the control component, no target
  // arrow on the aimed launcher and the taunt of its character.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  void OnDespawn() override;
  // Its decisions, then the player's movement: animated units get no update
  // pass of their own.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetGameRecord(AChasingChicksGame* a_pGame, AChasingChicksPlayerRecord* a_pSlot)
  {
    m_pGameData = a_pGame;
    m_pPlayerSlot = a_pSlot;
  }
  // Leaves the old network, joins this one where it stands; idle.
  void SetNetwork(AInteriorNetwork* a_pNetwork);
  // Its milk hit a player's unit: the human hears its taunt (once while it
  // plays), and the chick any victim drops becomes its target.
  void OnSquirtHit(AUnit* a_pHitUnit);

  // Planning for the state; whether it was entered.
  Vorlen::TBOOL SetState(Vorlen::TINT32 a_iState);
  void UpdateMood(Vorlen::TFLOAT a_fDeltaTime);
  void CheckStuck(Vorlen::TFLOAT a_fElapsed);
  // The best chick to chase within 40 units; a_rfRadius becomes its distance.
  AChasingChicksChick* FindChick(Vorlen::TFLOAT& a_rfRadius);
  // The player to chase whose weight is below a_rfRadius; it becomes the
  // distance of the winner. Null (radius unchanged) for none.
  AUnit* FindPlayer(Vorlen::TFLOAT& a_rfRadius);
  // The spot by the settings' choice. One he gave up yields: a random
  // choice gives none (the next try draws again), a fixed one the nearest
  // other in play; when every spot in play is given up, the nearest of them.
  AHotSpotMarker* PickThrowSpot();

  Vorlen::TINT32 GetState() const { return m_eState; }
  Vorlen::TINT32 GetMood() const { return m_eMood; }
  void SetMood(Vorlen::TINT32 a_iMood) { m_eMood = a_iMood; }
  Vorlen::TINT32 GetStuckCount() const { return m_iStuckCount; }
  AChasingChicksChick* GetTargetChick() const { return m_pTargetChick; }
  void SetTargetChick(AChasingChicksChick* a_pChick) { m_pTargetChick = a_pChick; }
  AUnit* GetTargetPlayer() const { return m_pTargetPlayer; }
  AHotSpotMarker* GetThrowSpot() const { return m_pThrowSpot; }
  const Vorlen::TVector4& GetTarget() const { return m_vTarget; }
  Vorlen::TFLOAT GetLeadPressure() const { return m_fLeadPressure; }
  Vorlen::TFLOAT GetTrailPressure() const { return m_fTrailPressure; }
  void SetPressures(Vorlen::TFLOAT a_fLead, Vorlen::TFLOAT a_fTrail)
  {
    m_fLeadPressure = a_fLead;
    m_fTrailPressure = a_fTrail;
  }
  Vorlen::TINT32 GetTauntCue() const { return m_iTauntCue; }
  AControlComponent* GetControl() const { return m_pControl; }
  AInteriorNetworkAgent& GetNavigation() { return m_oNavigation; }

private:
  // The per-state handlers (AChasingChicksAIStates.cpp).
  void RunState(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateIdle(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL DecideIdle();
  Vorlen::TBOOL DecideNeutral();
  void UpdateChaseChick(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateCloseOnChick(Vorlen::TFLOAT a_fDeltaTime);
  // The tick steps of states 1 and 2; true when the handler ends.
  Vorlen::TBOOL ReconsiderChick(Vorlen::TFLOAT a_fPlayerRadius);
  // The own slot holds a chick: grabbed (switch to 2) or carried (enter 5).
  Vorlen::TBOOL TakeOwnChick();
  Vorlen::TBOOL IsTargetChickLost() const;
  // The area the target chick's steer stands in; for an airborne chick the
  // floor area under it.
  Vorlen::TINT32 FindTargetChickArea() const;
  void UpdateChasePlayer();
  void UpdateCloseOnPlayer();
  // The mood checks of states 3 and 4; true when the handler ends.
  Vorlen::TBOOL CheckPlayerTarget();
  void ShootAimed(const Vorlen::TVector4& a_rTarget);
  void UpdateGoToSpot();
  void UpdateAim();
  // His spot is still one to throw from: in play and free.
  Vorlen::TBOOL IsThrowSpotInPlay() const;
  // He stands at the end of his path (its last area, within half a unit
  // of its point, taken afresh by a step).
  Vorlen::TBOOL IsAtPathEnd() const;
  // A plan to the spot failed or its path ended out of his reach: the
  // second time for the same spot before he aims, he gives it up.
  void NoteShortSpot(AHotSpotMarker* a_pSpot);
  Vorlen::TBOOL IsSpotGivenUp(const AHotSpotMarker* a_pSpot) const;
  // The spot in play nearest to him in XZ (of those he has not given up).
  AHotSpotMarker* FindNearestSpotInPlay(Vorlen::TBOOL a_bSkipGivenUp) const;
  void UpdateFetchMilk();
  Vorlen::TBOOL PlanIdle();
  Vorlen::TBOOL PlanPath(const Vorlen::TVector4& a_rPoint);

  // Walks toward the path's point (slowed near points for states 5 and 8);
  // true when a path of states 0, 1 and 3 is finished.
  Vorlen::TBOOL WalkPath(Vorlen::TBOOL a_bSlow);
  Vorlen::TBOOL IsPathFinished() const;
  void SwitchState(Vorlen::TINT32 a_iState);
  void ClearPath();
  void TakePathTarget();
  // The control component, made to take the written direction.
  void FindControl();
  void SetMoveInput(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ);
  void PressCommand(Vorlen::TINT32 a_iCommand);
  Vorlen::TBOOL IsTick();
  void UpdateMapIcon();
  void RefillMilk();

  Vorlen::TVector4 GetPosition() const;
  Vorlen::TVector4 GetFacing() const;
  const AChasingChicksAISettings* GetSettings() const;
  Vorlen::TINT32 GetSlotIndex() const;
  AChasingChicksPlayerRecord* FindSlotOf(const AUnit* a_pUnit) const;
  Vorlen::TBOOL IsFrozen() const;
  Vorlen::TFLOAT GetAmmo() const;
  Vorlen::TFLOAT GetCapacity() const;

  Vorlen::TINT32 m_eState = STATE_IDLE;
  Vorlen::TINT32 m_eMood = 0;
  AChasingChicksGame* m_pGameData = TNULL;
  AChasingChicksPlayerRecord* m_pPlayerSlot = TNULL;
  AInteriorNetwork* m_pNetwork = TNULL;
  AInteriorNetworkAgent m_oNavigation;
  Vorlen::TVector4 m_vTarget = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TVector4 m_vLastPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TINT32 m_iStuckCount = 0;
  Vorlen::TFLOAT m_fStuckCheckTimer = 0.0f;
  Vorlen::TFLOAT m_fStuckCheckTime = 0.0f;
  AChasingChicksChick* m_pTargetChick = TNULL;
  AUnit* m_pTargetPlayer = TNULL;
  AHotSpotMarker* m_pThrowSpot = TNULL;
  // The spot whose plan failed or ended short since he last aimed, and the
  // spots given up (the oldest replaced when full).
  static constexpr Vorlen::TINT32 MAX_GIVEN_UP = 8;
  AHotSpotMarker* m_pShortSpot = TNULL;
  AHotSpotMarker* m_apGivenUp[MAX_GIVEN_UP] = {};
  Vorlen::TINT32 m_iNextGivenUp = 0;
  AMilkBottle* m_pMilkPickup = TNULL;
  Vorlen::TFLOAT m_fShootCooldown = 0.0f;
  Vorlen::TFLOAT m_fLeadPressure = 0.0f;
  Vorlen::TFLOAT m_fTrailPressure = 0.0f;
  Vorlen::TFLOAT m_fDecisionTimer = 0.0f;
  AControlComponent* m_pControl = TNULL;
  Vorlen::TINT32 m_iMapIcon = -1;
  Vorlen::TINT32 m_iTauntCue = -1;
  Vorlen::TINT32 m_iTauntCueHandle = -1;
};

// A hen of the coop-defender game: hidden in the coop until a thief
// carries it off; dropped in the yard it runs about and away from thieves;
// thrown by the player it is pulled into a coop goal near one and scores,
// or lands and runs about again. The game hands it its record and the
// coop's network.
#pragma once

#include "Units/Core/AAnimatedUnit.h"

class AChickenCoopDefenderGameBlock;
class AInteriorNetwork;

class AChickenCoopDefenderHen : public AAnimatedUnit
{
  TDECLARE_CLASS(AChickenCoopDefenderHen, AAnimatedUnit)

public:
  enum HenState : Vorlen::TINT32
  {
    STATE_CARRIED = 0,
    STATE_WANDER = 1,
    STATE_FLEE = 2,
    STATE_IN_COOP = 3,
    STATE_THROWN = 5,
    STATE_LANDED = 6,
    STATE_DELIVERED = 7,
  };
  static constexpr Vorlen::TINT32 CUE_RUN = 534;
  static constexpr Vorlen::TINT32 CUE_THROWN = 532;
  static constexpr Vorlen::TINT32 CUE_DELIVERED = 533;
  static constexpr Vorlen::TFLOAT THIEF_NEAR = 20.0f;
  static constexpr Vorlen::TFLOAT FLEE_SPEED = 3.0f;
  static constexpr Vorlen::TFLOAT FLEE_MEMORY = 5.0f;

  AChickenCoopDefenderHen() = default;
  ~AChickenCoopDefenderHen() override { m_pGameData = TNULL; }

  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The unit manager's call while the unit is switched on (flag 0x08): its
  // own update, then its steer's.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fDeltaTime) override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  Vorlen::TBOOL SetState(Vorlen::TINT32 a_iState);
  void SetMapIconVisible(Vorlen::TBOOL a_bVisible);
  Vorlen::TBOOL IsCameraTarget() const;

  void SetGameData(AChickenCoopDefenderGameBlock* a_pGame) { m_pGameData = a_pGame; }
  AChickenCoopDefenderGameBlock* GetGameData() const { return m_pGameData; }
  void SetNetwork(AInteriorNetwork* a_pNetwork) { m_pNetwork = a_pNetwork; }
  void SetValue(Vorlen::TINT32 a_iValue) { m_iValue = a_iValue; }
  Vorlen::TINT32 GetState() const { return m_eState; }
  Vorlen::TINT32 GetValue() const { return m_iValue; }
  Vorlen::TFLOAT GetTimer() const { return m_fTimer; }
  AUnit* GetNearestThief() const { return m_pNearestThief; }

private:
  void EnterInCoop(Vorlen::TINT32 a_iFrom);
  void EnterLanded(Vorlen::TINT32 a_iFrom);
  // False when the camera keeps looking at it in the nest (state 7).
  Vorlen::TBOOL EnterDelivered();
  void UpdateFlee(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateThrown(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateAnimation();
  Vorlen::TBOOL IsFrozenByPhase() const;
  void LoopAtSpeed(const char* a_szName, Vorlen::TFLOAT a_fReference);
  void FindNearestThief(Vorlen::TFLOAT a_fRadius);

  AInteriorNetwork* m_pNetwork = TNULL;
  Vorlen::TINT32 m_eState = STATE_IN_COOP;
  AChickenCoopDefenderGameBlock* m_pGameData = TNULL;
  Vorlen::TFLOAT m_fTimer = 0.0f;
  Vorlen::TINT32 m_iMapIcon = -1;
  AUnit* m_pNearestThief = TNULL;
  Vorlen::TINT32 m_iValue = 0;
  Vorlen::TINT32 m_iPocketEffect = -1;
  Vorlen::TBOOL m_bMapIconShown = TFALSE;
};

// An egg of the coop-defender game: resting in the coop, carried off by a
// thief, popped out of a hit one, resting as loot in the yard, and thrown
// back by the player: within 1 of the nest it is delivered and scores; it
// bounces off walls at full speed and stops dead on floors.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AAnimatedUnit.h"

class AChickenCoopDefenderGameBlock;

class AChickenCoopDefenderEgg : public AAnimatedUnit
{
  TDECLARE_CLASS(AChickenCoopDefenderEgg, AAnimatedUnit)

public:
  enum EggState : Vorlen::TINT32
  {
    STATE_RESTING = 0,
    STATE_THROWN = 1,
    STATE_POPPED = 2,
  };
  static constexpr Vorlen::TUINT32 TERRAIN_MASK = 0x80000;
  static constexpr Vorlen::TFLOAT POP_RISE = -3.0f;

  AChickenCoopDefenderEgg() = default;
  ~AChickenCoopDefenderEgg() override = default;

  // The unit manager's call while the unit is switched on (flag 0x08): its
  // own update, then its steer's.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fDeltaTime) override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // The player's throw at that velocity.
  void Launch(const Vorlen::TVector4& a_rVelocity);
  // Knocked out of a thief at the place: a hop of 3 up, 2 to 3 sideways.
  void Pop(const Vorlen::TVector4& a_rPosition);
  void SetMapIconVisible(Vorlen::TBOOL a_bVisible);
  void MoveFromCarried(Vorlen::TINT32 a_iList);
  Vorlen::TBOOL IsCameraTarget() const;

  void SetGameData(AChickenCoopDefenderGameBlock* a_pGame) { m_pGameData = a_pGame; }
  void SetValue(Vorlen::TINT32 a_iValue) { m_iValue = a_iValue; }
  Vorlen::TINT32 GetState() const { return m_eState; }
  const Vorlen::TVector4& GetVelocity() const { return m_vVelocity; }

private:
  // Within 1 of the nest: delivered (true).
  Vorlen::TBOOL TryDeliver();
  void Fly(Vorlen::TFLOAT a_fDeltaTime);

  AChickenCoopDefenderGameBlock* m_pGameData = TNULL;
  Vorlen::TINT32 m_iMapIcon = -1;
  Vorlen::TINT32 m_eState = STATE_RESTING;
  Vorlen::TVector4 m_vVelocity = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TINT32 m_iValue = 0;
  Vorlen::TFLOAT m_fTimer = 0.0f;
};

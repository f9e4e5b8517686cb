// The controller of the player's cow in the milk-squirting mini-games: in
// milking mode it runs in eight directions relative to where it faces,
// rolls aside on request and squirts; otherwise it is a character
// controller.
#pragma once

#include "Animation/ACharacterAnimController.h"
#include "Math/TVector4.h"
#include "Vorlen/TPString8.h"

class AAlienSteer;

class AAlienAnimController : public ACharacterAnimController
{
  TDECLARE_CLASS(AAlienAnimController, ACharacterAnimController)

public:
  static constexpr Vorlen::TINT32 NUM_DIRECTIONS = 8;
  // The running animation of each direction sector, from straight ahead
  // ("milk_run_n") clockwise in eighths of a turn.
  static const char* const ms_apszDirectionAnimations[NUM_DIRECTIONS];

  AAlienAnimController() : m_bRolling(0), m_bWasActive(0), m_bMilkMode(1) {}

  void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Leaving milking mode asks for "idle_lp" and ends a roll under way.
  void SetMilkMode(Vorlen::TBOOL a_bMilkMode);
  Vorlen::TBOOL IsMilkMode() const { return m_bMilkMode != 0; }
  Vorlen::TBOOL IsRolling() const { return m_bRolling != 0; }

  // The eighth of a turn (0 to 7) nearest to the angle from the facing to
  // the direction, measured round by the sign of their cross product's Y.
  static Vorlen::TINT32 GetDirectionSector(const Vorlen::TVector4& a_rFacing, const Vorlen::TVector4& a_rDirection);

private:
  AAlienSteer* GetAlienSteer() const;
  // Asks for "idle_lp" unless it plays.
  void RequestIdle();
  // The roll ends: the first running base animation back at speed 1 and the
  // steer's dodge ended.
  void EndRoll(AAlienSteer* a_pSteer);

  Vorlen::TPString8 m_pRollAnimation;
  Vorlen::TUINT8 m_bRolling;
  Vorlen::TUINT8 m_bWasActive;
  Vorlen::TUINT8 m_bMilkMode;
};

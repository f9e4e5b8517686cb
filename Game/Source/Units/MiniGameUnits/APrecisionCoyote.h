// The precision squirt's coyote: it stalks the player by its behaviour's
// command; a squirt makes it say "yuk", run to the escape point farthest
// from the player and fade away until the game resets it.
#pragma once

#include "Units/Core/ACharacterUnit.h"
#include "Units/MiniGameUnits/APrecisionFlight.h"

class APrecisionCoyote : public ACharacterUnit
{
  TDECLARE_CLASS(APrecisionCoyote, ACharacterUnit)

public:
  using STATE = APrecisionFlight::STATE;

  static constexpr const char* ATTACK_COMMAND = "sharpcoyoteattack";
  static constexpr Vorlen::TFLOAT ATTACK_TIMER = 2.0f;

  APrecisionCoyote();
  ~APrecisionCoyote() override = default;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The character's spawn, then flag 0x04.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The flight's step, then the character's update.
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetNetwork(AInteriorNetwork* a_pNetwork) { m_oFlight.SetNetwork(a_pNetwork); }
  // Keeps the player, starts the attack command and caches the steer.
  void SetTarget(AUnit* a_pTarget);
  // Hit: "yuk" and the flight (once until reset). Not hit: the reset.
  void OnSquirted(Vorlen::TBOOL a_bHit);
  void SetState(STATE a_eState) { m_oFlight.SetState(a_eState); }
  // The script native "PlayerAttacked".
  void PlayerAttacked() { m_fAttackTimer = 0.0f; }

  STATE GetState() const { return m_oFlight.GetState(); }
  Vorlen::TBOOL IsSquirted() const { return m_oFlight.IsSquirted(); }
  Vorlen::TFLOAT GetFlightOpacity() const { return m_oFlight.GetOpacity(); }
  Vorlen::TFLOAT GetAttackTimer() const { return m_fAttackTimer; }
  void SetStartPosition(const Vorlen::TVector4& a_rPosition) { m_oFlight.SetStartPosition(a_rPosition); }
  APrecisionFlight& GetFlight() { return m_oFlight; }

  static AFunctionTable ms_oFunctionTable;

private:
  void StartAttackCommand();

  Vorlen::TFLOAT m_fAttackTimer;
  APrecisionFlight m_oFlight;
};

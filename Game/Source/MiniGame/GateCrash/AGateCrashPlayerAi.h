// Gate crash's computer players. Once a frame each plans, for the gate
// coming at its post, a jump (when a random number reaches its threshold,
// or always while the gate turns forward at its always-jump speed) or a
// kick, with a trigger angle drawn around the ideal moment, and presses
// jump or kick when the gate's remaining angle falls below the trigger.
// It sets the same input flags a human's commands set.
#pragma once

#include "MiniGame/AMinigamePlayerAi.h"
#include "MiniGame/GateCrash/AGateCrashGame.h"

class AGateCrashWorld;

class AGateCrashPlayerAi : public AMinigamePlayerAi
{
  TDECLARE_CLASS(AGateCrashPlayerAi, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_ENTRIES = 4;
  static constexpr Vorlen::TINT32 NO_PLAYER = -99;
  static constexpr Vorlen::TFLOAT JUMP_RISE_TIME = 0.2449f;

  struct Entry
  {
    Vorlen::TINT32 m_iPlayer = NO_PLAYER;
    Vorlen::TFLOAT m_fTrigger = 0.0f;
    Vorlen::TFLOAT m_fJumpThreshold = 0.5f;
    Vorlen::TFLOAT m_fKickSpread = 0.15f;
    Vorlen::TFLOAT m_fJumpSpread = 0.15f;
    Vorlen::TFLOAT m_fAlwaysJumpSpeed = 0.0f;
    Vorlen::TUINT8 m_uiMode = 0;  // 0 jump, 1 kick
  };

  AGateCrashPlayerAi() = default;
  ~AGateCrashPlayerAi() override = default;

  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  void Init(Vorlen::TINT32 a_iFirstPlayer, Vorlen::TINT32 a_iCount) override;

  // The game's record it plays on, and the scene it reads the jump's
  // lead time from (may be null: no lead).
  void SetPlayers(AGateCrashGame* a_pGame, AGateCrashWorld* a_pWorld = TNULL)
  {
    m_pGame = a_pGame;
    m_pWorld = a_pWorld;
  }
  // The four tuning values of an entry: jump threshold, kick spread, jump
  // spread, always-jump speed.
  void SetTuning(Vorlen::TINT32 a_iEntry, const Vorlen::TFLOAT a_afValues[4]);
  // mean + spread * sqrt(-2 ln u1) * sin(2 pi u2); u1 is drawn again while 0.
  Vorlen::TFLOAT GaussianRandom(Vorlen::TFLOAT a_fMean, Vorlen::TFLOAT a_fSpread);

  const Entry& GetEntry(Vorlen::TINT32 a_iEntry) const { return m_aEntries[a_iEntry >= 0 && a_iEntry < MAX_ENTRIES ? a_iEntry : 0]; }
  Vorlen::TFLOAT GetJumpLeadTime() const { return m_fJumpLeadTime; }

protected:
  // A uniform float in [0, 1) from the game's generator.
  virtual Vorlen::TFLOAT RandomFloat();

private:
  void Plan(Entry& a_rEntry, AGateCrashPlayer& a_rPlayer, Vorlen::TFLOAT a_fSpeed);
  void Act(Entry& a_rEntry, AGateCrashPlayer& a_rPlayer, Vorlen::TFLOAT a_fSpeed, Vorlen::TFLOAT a_fDeltaTime);

  Entry m_aEntries[MAX_ENTRIES];
  AGateCrashGame* m_pGame = TNULL;
  AGateCrashWorld* m_pWorld = TNULL;
  Vorlen::TBOOL m_bLastGateDirection = TFALSE;
  Vorlen::TFLOAT m_fJumpLeadTime = -1.0f;
};

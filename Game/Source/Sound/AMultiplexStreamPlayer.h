// The multiplexed music streams.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AMultiplexStreamPlayer : public Vorlen::TSingleton<AMultiplexStreamPlayer>
{
public:
  AMultiplexStreamPlayer() = default;
  ~AMultiplexStreamPlayer() = default;
  AMultiplexStreamPlayer(const AMultiplexStreamPlayer&) = delete;
  AMultiplexStreamPlayer& operator=(const AMultiplexStreamPlayer&) = delete;

  // Every frame.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}

  // 7: ready for a cue between streams (no stream plays yet).
  Vorlen::TINT32 GetState() const { return m_iState; }
  void SetState(Vorlen::TINT32 a_iState) { m_iState = a_iState; }
  void SetPaused(Vorlen::TBOOL a_bPaused) { m_bPaused = a_bPaused; }
  Vorlen::TBOOL IsPaused() const { return m_bPaused; }

private:
  Vorlen::TINT32 m_iState = 7;
  Vorlen::TBOOL m_bPaused = TFALSE;
};

// The treasure hunt's plain rules: the detector's beep cadence, volume and
// rumble, the sizes of its rings, the pay-out of a money find, and the
// fixed pools of rings and clods (the oldest reused when none is free).
#pragma once

#include "Core/Types.h"

namespace ATreasureHuntRules {

// Nothing nearer counts as no signal.
constexpr Vorlen::TFLOAT SIGNAL_RANGE = 10.0f;
constexpr Vorlen::TFLOAT CLOSE_TREASURE = 2.8f;
constexpr Vorlen::TFLOAT CLOSE_LEAK = 1.0f;
constexpr Vorlen::TFLOAT RING_INTERVAL = 0.5f;
constexpr Vorlen::TINT32 RUMBLE_START = 30;

// The detector's cadence between frames.
struct BeepState
{
  Vorlen::TFLOAT fPhase = 0.0f;
  Vorlen::TFLOAT fRingTimer = RING_INTERVAL;
  Vorlen::TBOOL bRingPending = TFALSE;
  Vorlen::TINT32 iRumbleCounter = RUMBLE_START;
  Vorlen::TBOOL bClose = TFALSE;
};

// What one frame of the cadence asks for.
struct BeepResult
{
  // The distance the cadence runs on (near signals snap to 1.4 or 0.5).
  Vorlen::TFLOAT fCadenceDistance = 0.0f;
  // The rings age by this much this frame.
  Vorlen::TFLOAT fRingAmount = 0.0f;
  Vorlen::TBOOL bBeepDue = TFALSE;
  // A beep heard (the detector is visible).
  Vorlen::TBOOL bPlayCue = TFALSE;
  Vorlen::TFLOAT fVolume = 0.0f;
  Vorlen::TBOOL bRumble = TFALSE;
  Vorlen::TFLOAT fRumbleStrength = 0.0f;
  Vorlen::TBOOL bStartRing = TFALSE;
};

Vorlen::TFLOAT CadenceDistance(Vorlen::TFLOAT a_fDistance, Vorlen::TBOOL a_bLeak);
// One frame: strength x in [0, 1], signal distance d, a leak signal; the
// detector's visibility, and whether a ring record is free.
BeepResult StepBeep(BeepState& a_rState, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT a_fStrength, Vorlen::TFLOAT a_fDistance, Vorlen::TBOOL a_bLeak,
                    Vorlen::TBOOL a_bVisible, Vorlen::TBOOL a_bFreeRing);
Vorlen::TFLOAT BeepVolume(Vorlen::TFLOAT a_fCadenceDistance);

// A ring's life and growth for a signal distance (clamped to [0.2, 10]).
Vorlen::TFLOAT RingLifetime(Vorlen::TFLOAT a_fDistance);
Vorlen::TFLOAT RingGrowth(Vorlen::TFLOAT a_fDistance);

// A money find of the value paid in notes of 20, 5 and 1 (value - 1 in all).
struct Payout
{
  Vorlen::TINT32 iTwenties = 0;
  Vorlen::TINT32 iFives = 0;
  Vorlen::TINT32 iOnes = 0;
};
Payout SplitMoney(Vorlen::TINT32 a_iValue);

// N records in an active list (oldest first) and a free list.
template <Vorlen::TINT32 N>
class RecordPool
{
public:
  RecordPool() { Reset(); }
  void Reset()
  {
    m_iNumActive = 0;
    m_iNumFree = N;
    for (Vorlen::TINT32 i = 0; i < N; i++) m_aiFree[i] = i;
  }
  Vorlen::TBOOL HasFree() const { return m_iNumFree > 0; }
  // The last free record, else the oldest active one, goes to the end of
  // the active list; a_rbReused tells which.
  Vorlen::TINT32 Acquire(Vorlen::TBOOL& a_rbReused)
  {
    Vorlen::TINT32 iRecord;
    a_rbReused = m_iNumFree <= 0;
    if (m_iNumFree > 0)
      iRecord = m_aiFree[--m_iNumFree];
    else
    {
      iRecord = m_aiActive[0];
      RemoveActiveAt(0);
    }
    m_aiActive[m_iNumActive++] = iRecord;
    return iRecord;
  }
  // The active record at the position goes back to the free list.
  void ReleaseAt(Vorlen::TINT32 a_iPosition)
  {
    m_aiFree[m_iNumFree++] = m_aiActive[a_iPosition];
    RemoveActiveAt(a_iPosition);
  }
  Vorlen::TINT32 GetNumActive() const { return m_iNumActive; }
  Vorlen::TINT32 GetActive(Vorlen::TINT32 a_iPosition) const { return m_aiActive[a_iPosition]; }

private:
  void RemoveActiveAt(Vorlen::TINT32 a_iPosition)
  {
    for (Vorlen::TINT32 i = a_iPosition + 1; i < m_iNumActive; i++) m_aiActive[i - 1] = m_aiActive[i];
    m_iNumActive--;
  }

  Vorlen::TINT32 m_aiActive[N];
  Vorlen::TINT32 m_aiFree[N];
  Vorlen::TINT32 m_iNumActive;
  Vorlen::TINT32 m_iNumFree;
};

}  // namespace ATreasureHuntRules

// Pseudo-random numbers: ISAAC with a 16-word state, seeded from one 32-bit
// value. Instances are independent; one instance is not thread-safe.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TRandom
{
public:
  // Seeds from the high-resolution counter.
  TRandom();
  TRandom(const TRandom&) = default;
  TRandom& operator=(const TRandom&) = default;
  TRandom& operator=(TRandom&&) = default;

  void SetSeed(TUINT32 a_uiSeed)
  {
    m_uiSeed = a_uiSeed;
    RandInit();
  }
  TUINT32 GetSeed() const { return m_uiSeed; }

  // The next 32-bit word; each generation step is read last word first.
  TUINT32 RandRaw()
  {
    if (m_uiRandIndex == 0)
    {
      Isaac();
      m_uiRandIndex = kRandSize - 1;
      return m_aRandResults[kRandSize - 1];
    }
    return m_aRandResults[--m_uiRandIndex];
  }

  TINT32 GetInt() { return TINT32(RandRaw()); }
  // In [0, upper).
  TINT32 GetInt(TUINT32 a_iUpper) { return GetInt(0, a_iUpper); }
  // In [lower, upper).
  TINT32 GetInt(TUINT32 a_iLower, TUINT32 a_iUpper);

  // In [0, 1].
  TFLOAT GetFloat() { return TFLOAT(double(RandRaw() >> 1)) * 4.656613e-10f; }
  // In [min, max].
  TFLOAT GetFloatMinMax(TFLOAT a_fMin, TFLOAT a_fMax) { return GetFloat() * (a_fMax - a_fMin) + a_fMin; }
  // In [-1, 1].
  TFLOAT GetFloat2() { return TFLOAT(double(RandRaw() >> 1)) * 9.313226e-10f - 1.0f; }

protected:
  static constexpr TUINT32 kRandSize = 16;

  // One generation step: refills m_aRandResults.
  void Isaac();
  // Sets the state up from m_uiSeed and runs the first step.
  void RandInit();

  TUINT32 m_uiSeed;
  TUINT32 m_uiRandIndex;  // unread words left in m_aRandResults
  TUINT32 m_aRandResults[kRandSize];
  TUINT32 m_aRandMemory[kRandSize];
  TUINT32 m_uiRandA;
  TUINT32 m_uiRandB;
  TUINT32 m_uiRandC;
};

static_assert(4.656613e-10f == 0x1p-31f && 9.313226e-10f == 0x1p-30f);

}  // namespace Vorlen

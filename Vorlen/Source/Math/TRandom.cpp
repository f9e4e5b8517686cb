/*
 * Produces random words in batches of sixteen. RandInit spreads the seed over the memory and runs
 * Isaac once; RandRaw then hands out the results and calls Isaac again when none are left. Each
 * batch depends on the memory and the three running words left by the one before, so equal seeds
 * give equal sequences.
 */
#include "Math/TRandom.h"

#include "Vorlen/TDebug.h"
#include "Win32/Win32.h"

namespace Vorlen {

namespace {

// The low 32 bits of the high-resolution counter.
TUINT32 ReadCounterSeed()
{
  LARGE_INTEGER oCount;
  QueryPerformanceCounter(&oCount);
  return TUINT32(oCount.QuadPart);
}

inline void Mix(TUINT32& a, TUINT32& b, TUINT32& c, TUINT32& d, TUINT32& e, TUINT32& f, TUINT32& g, TUINT32& h)
{
  a ^= b << 11; d += a; b += c;
  b ^= c >> 2;  e += b; c += d;
  c ^= d << 8;  f += c; d += e;
  d ^= e >> 16; g += d; e += f;
  e ^= f << 10; h += e; f += g;
  f ^= g >> 4;  a += f; g += h;
  g ^= h << 8;  b += g; h += a;
  h ^= a >> 9;  c += h; a += b;
}

}  // namespace

TRandom::TRandom()
{
  SetSeed(ReadCounterSeed());
}

TINT32 TRandom::GetInt(TUINT32 a_iLower, TUINT32 a_iUpper)
{
  TASSERT_MSG(a_iUpper > a_iLower, "a_iLower can't be higher than a_iUpper");
  // Multiply and keep the high word: for bounds 10 and 20, a raw value of 0x80000000 gives 5, so
  // 15. The raw value stays below 2^32, so the upper bound is never reached.
  TUINT64 uiScaled = TUINT64(a_iUpper - a_iLower) * RandRaw();
  return TINT32(a_iLower + TUINT32(uiScaled >> 32));
}

void TRandom::Isaac()
{
  TUINT32 a = m_uiRandA;
  TUINT32 b = m_uiRandB + ++m_uiRandC;
  for (TUINT32 i = 0; i < kRandSize; i++)
  {
    TUINT32 x = m_aRandMemory[i];
    switch (i & 3)
    {
      case 0: a ^= a << 13; break;
      case 1: a ^= a >> 6; break;
      case 2: a ^= a << 2; break;
      case 3: a ^= a >> 16; break;
    }
    // The index wraps within the sixteen words, so i = 10 reads word 2, already rewritten in this
    // pass.
    a += m_aRandMemory[(i + 8) & (kRandSize - 1)];
    TUINT32 y = m_aRandMemory[(x >> 2) & (kRandSize - 1)] + a + b;
    m_aRandMemory[i] = y;
    b = m_aRandMemory[(y >> 6) & (kRandSize - 1)] + x;
    m_aRandResults[i] = b;
  }
  m_uiRandA = a;
  m_uiRandB = b;
}

void TRandom::RandInit()
{
  m_uiRandA = 0;
  m_uiRandB = 0;
  m_uiRandC = 0;

  TUINT32 a, b, c, d, e, f, g, h;
  a = b = c = d = e = f = g = h = m_uiSeed + 0x9E3779B9u;
  for (TINT32 i = 0; i < 4; i++) Mix(a, b, c, d, e, f, g, h);
  for (TUINT32 i = 0; i < kRandSize; i += 8)
  {
    Mix(a, b, c, d, e, f, g, h);
    m_aRandMemory[i + 0] = a;
    m_aRandMemory[i + 1] = b;
    m_aRandMemory[i + 2] = c;
    m_aRandMemory[i + 3] = d;
    m_aRandMemory[i + 4] = e;
    m_aRandMemory[i + 5] = f;
    m_aRandMemory[i + 6] = g;
    m_aRandMemory[i + 7] = h;
  }

  Isaac();
  // Marks the whole first batch as unread, so RandRaw starts at word 15.
  m_uiRandIndex = kRandSize;
}

static_assert(sizeof(TRandom) == 148);

}  // namespace Vorlen

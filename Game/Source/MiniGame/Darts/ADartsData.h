// The darts game's tuning: "dartsdata" in "dartsdata.kvz", three 88-byte
// records, one per round. The game does not start without them.
#pragma once

#include "Core/Types.h"

struct ADartsRoundData
{
  Vorlen::TINT32 m_iMode;
  Vorlen::TFLOAT m_fInnerRingSpeed;   // degrees per second, ring 2
  Vorlen::TFLOAT m_fMiddleRingSpeed;  // ring 1
  Vorlen::TFLOAT m_fOuterRingSpeed;   // ring 0; above 0.1 either way the cogs turn
  Vorlen::TFLOAT m_fPlayerTimeB;
  Vorlen::TFLOAT m_fPlayerTimeA;
  Vorlen::TFLOAT m_fSwingRate1;
  Vorlen::TFLOAT m_fSwingRate2;
  Vorlen::TUINT8 m_auiReserved[4];
  Vorlen::TFLOAT m_fComputerErrorV;  // hundredths of the aim range
  Vorlen::TFLOAT m_fComputerErrorU;
  Vorlen::TFLOAT m_fDartDelay;
  Vorlen::TFLOAT m_fComputerTime2Min;
  Vorlen::TFLOAT m_fComputerTime2Max;
  Vorlen::TFLOAT m_fComputerTime1Min;
  Vorlen::TFLOAT m_fComputerTime1Max;
  Vorlen::TFLOAT m_fBonusTime;
  Vorlen::TFLOAT m_fComputerTimeA;
  Vorlen::TFLOAT m_fComputerTimeB;
  Vorlen::TFLOAT m_fBonusFactor0;
  Vorlen::TFLOAT m_fBonusFactor1;
  Vorlen::TFLOAT m_fMultiplier;  // rounded up
};
static_assert(sizeof(ADartsRoundData) == 88);

class ADartsData
{
public:
  static constexpr const char* FILE_NAME = "Data/MiniGameData/Darts/dartsdata.kvz";
  static constexpr const char* SYMBOL = "dartsdata";
  static constexpr Vorlen::TINT32 NUM_ROUNDS = 3;

  ADartsData();

  // False (with a log line) when the file or its records are missing; the
  // records are then zero.
  Vorlen::TBOOL Load(const char* a_szFileName = FILE_NAME);
  // Test support.
  void Set(const ADartsRoundData (&a_rRounds)[NUM_ROUNDS]);
  Vorlen::TBOOL IsLoaded() const { return m_bLoaded; }
  // The round's record; the last for a round beyond them.
  const ADartsRoundData& GetRound(Vorlen::TINT32 a_iRound) const;

private:
  ADartsRoundData m_aRounds[NUM_ROUNDS];
  Vorlen::TBOOL m_bLoaded = TFALSE;
};

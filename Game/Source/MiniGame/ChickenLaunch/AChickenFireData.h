// Chicken launch's tuning file "cfp_data.kvz": a property block "Main"
// holding three blocks, "BashParams", "TimeOuts" and "Misc", whose keys are
// floats or ints. A key that is missing or of another type keeps its value;
// a missing file, "Main" or block keeps every value of it and reads false.
// A value that is no finite number is refused (warned) and keeps its value;
// the three power marks are kept within [0, 1].
#pragma once

#include "Core/Types.h"

struct AChickenFireTuning
{
  Vorlen::TFLOAT m_fMinBash = 0.2f;
  Vorlen::TFLOAT m_fUnderPowerBash = 0.5f;
  Vorlen::TFLOAT m_fOverPowerBash = 0.85f;
  Vorlen::TFLOAT m_fIdealPowerBash = 0.7f;
  Vorlen::TFLOAT m_fOverPowerTimeout = 5.0f;
  Vorlen::TFLOAT m_fUnderPowerTimeout = 5.0f;
  Vorlen::TFLOAT m_fLaunchTimeout = 5.0f;
  Vorlen::TFLOAT m_fBashInc = 0.1f;
  Vorlen::TFLOAT m_fBashRed = 0.3f;
  Vorlen::TFLOAT m_fBoostTimeout = 5.0f;
  Vorlen::TFLOAT m_fOrmondBoostAccel = 1.0f;
};

class AChickenFireData
{
public:
  static constexpr const char* FILE_NAME = "Data/MinigameData/ChickenLaunch/cfp_data.kvz";

  // Reads the file into the tuning; true when the file and its three
  // blocks were there.
  static Vorlen::TBOOL LoadData(AChickenFireTuning& a_rTuning, const char* a_szFileName = FILE_NAME);
};

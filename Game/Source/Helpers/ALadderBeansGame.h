// The magic-bean plants that grow into ladders.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class ALadderBeansGame
{
public:
  static constexpr Vorlen::TINT32 NUM_PLANTS = 8;
  static constexpr Vorlen::TINT32 NUM_STAGE_HEIGHTS = 9;

  // One plant: the number in its area's name "mweed%02d", the stage-0
  // height and the growth each stage adds (up is -Y), and the stalk's
  // offset from its area's centre at stage 0 and fully grown.
  struct PlantInfo
  {
    Vorlen::TINT32 m_iNumber;
    Vorlen::TFLOAT m_afHeights[NUM_STAGE_HEIGHTS];
    Vorlen::TFLOAT m_fNearOffset;
    Vorlen::TFLOAT m_fFarOffset;
  };

  static const PlantInfo ms_aPlantInfo[NUM_PLANTS];
};

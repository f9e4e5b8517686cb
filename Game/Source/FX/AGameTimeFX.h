// One look of the time-of-day effects, as the time-of-day file holds it:
// the sky dome's colours (a gradient and a cloud colour matrix, each four
// colours as rows, see ASkyDome), its value and cloud texture, the tint and
// the stars' opacity; the fog's colour and distances; the world's ambient
// and shadow colours, the units' ambient light and the main light's colour;
// how strongly rain falls when the weather rains; and how long a blend to
// the look takes by default. A plain record: copied as it stands.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TVector4.h"

struct AGameTimeFX
{
  Vorlen::TMatrix44 oSkyGradient;
  Vorlen::TMatrix44 oSkyClouds;
  Vorlen::TVector4 vFogColour;
  Vorlen::TVector4 vAmbientColour;
  Vorlen::TVector4 vShadowColour;
  Vorlen::TVector4 vUnitAmbient;
  Vorlen::TVector4 vLightColour;
  Vorlen::TVector4 vSkyTint;
  Vorlen::TFLOAT fFogStart;
  Vorlen::TFLOAT fFogEnd;
  Vorlen::TFLOAT fSkyValue;
  Vorlen::TFLOAT fStarsOpacity;
  // Seconds.
  Vorlen::TFLOAT fBlendTime;
  // 0 to 1.
  Vorlen::TFLOAT fRainIntensity;
  // ASkyDome::SkyIndex.
  Vorlen::TINT32 iSkyIndex;
  Vorlen::TINT32 iUnused;

  // a_rOut between the two looks by the factor (0 the first, 1 the second);
  // the sky's cloud texture is the nearer one's. The two must differ, and
  // a_rOut may be either.
  static void Blend(const AGameTimeFX& a_rFrom, const AGameTimeFX& a_rTo, Vorlen::TFLOAT a_fFactor, AGameTimeFX& a_rOut);
  // Every number of the look can be used (colours and distances in range,
  // a known cloud texture).
  Vorlen::TBOOL IsValid() const;
};
static_assert(sizeof(AGameTimeFX) == 256);

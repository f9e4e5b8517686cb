// The splashes where something lands in milk or water: a splash of a type
// is an effect of the particle library (milk "splash_milk", water
// "splash_water"), scaled by its size and looking along its direction. A
// type the manager or the library does not have makes nothing. Made and
// deleted by the effects task.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"

class AParticleEffect;

class ASplashManager : public Vorlen::TSingleton<ASplashManager>
{
public:
  enum SplashType : Vorlen::TINT32
  {
    SPLASH_MILK = 0,
    SPLASH_WATER = 1,
    NUM_SPLASH_TYPES = 2,
  };

  ASplashManager() = default;
  ~ASplashManager() = default;
  ASplashManager(const ASplashManager&) = delete;
  ASplashManager& operator=(const ASplashManager&) = delete;

  // The effect type of a splash type, or null.
  static const char* GetEffectName(Vorlen::TINT32 a_iType);
  // The splash's effect, or null.
  AParticleEffect* CreateSplash(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fSize,
                                Vorlen::TINT32 a_iType);
};

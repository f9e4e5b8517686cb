// One particle: where it is, how it moves, how old it is and how long it
// lives (seconds). It lies in a 32-byte block of the particle system.
#pragma once

#include "Math/TVector3.h"

struct AParticle
{
  Vorlen::TVector3 vPosition;
  Vorlen::TVector3 vVelocity;
  Vorlen::TFLOAT fAge;
  Vorlen::TFLOAT fLife;
};
static_assert(sizeof(AParticle) == 32);

// A list of an emitter's particles, in a 128-byte block; lists chain.
struct AParticleList
{
  static constexpr Vorlen::TINT32 CAPACITY = 14;

  AParticleList* pNext;
  Vorlen::TINT32 iCount;
  Vorlen::TINT32 iUnused;
  AParticle* apParticles[CAPACITY];
};
static_assert(sizeof(AParticleList) == 128);

#pragma once
// The gravity under which launch velocities are worked out. The world reads
// it; a mini-game that tunes its own gravity sets it while it runs.
struct AProjectileGravity
{
  static inline float ms_fGravity = 9.8f;
};

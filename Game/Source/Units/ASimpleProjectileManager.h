// The simple projectiles: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AProjectile;

class ASimpleProjectileManager : public Vorlen::TTask, public Vorlen::TSingleton<ASimpleProjectileManager>
{
  TDECLARE_CLASS(ASimpleProjectileManager, Vorlen::TTask)

public:
  ASimpleProjectileManager() = default;
  ~ASimpleProjectileManager() override = default;
  // A pool of projectiles of a kind; the size of the last one made.
  void CreatePool(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iCount)
  {
    if (a_iKind >= 0 && a_iKind < 4) m_aiPoolSizes[a_iKind] = a_iCount;
  }
  Vorlen::TINT32 GetPoolSize(Vorlen::TINT32 a_iKind) const { return a_iKind >= 0 && a_iKind < 4 ? m_aiPoolSizes[a_iKind] : 0; }
  // Every projectile in flight ends; none flies yet: the clears are
  // counted.
  void ClearAllProjectiles() { m_iNumClears++; }
  Vorlen::TINT32 GetNumClears() const { return m_iNumClears; }
  // The live projectile whose line of flight passes nearest the point,
  // within the distance; no projectile flies yet: null.
  AProjectile* FindClosestProjectile(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fMaxDistance) { return TNULL; }

private:
  Vorlen::TINT32 m_aiPoolSizes[4] = {};
  Vorlen::TINT32 m_iNumClears = 0;
};

// The manager of the interaction components: a fixed pool of 200.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AInteractionComponent.h"
#include "Units/AUnitComponentManager.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TSingleton.h"

class AInteractionComponentManager : public AUnitComponentManager, public Vorlen::TSingleton<AInteractionComponentManager>
{
  TDECLARE_CLASS(AInteractionComponentManager, AUnitComponentManager)

public:
  static constexpr Vorlen::TUINT32 MAX_NUM_COMPONENTS = 200;

  AInteractionComponentManager() = default;
  ~AInteractionComponentManager() override = default;

  // A new component from the pool; null (after the assertion) when all are in use.
  AInteractionComponent* AllocateComponent();

  void Update(Vorlen::TFLOAT) override {}
  // Destroys the component and frees its slot.
  void DestroyComponent(AUnitComponent* a_pComponent) override;

private:
  Vorlen::T2ObjectPool<AInteractionComponent, MAX_NUM_COMPONENTS> m_oPool;
};

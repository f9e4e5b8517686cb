// The manager of the interaction components: a fixed pool of 200 inside the
// manager and the list of the idle ones (in no sequence). Each update
// advances every idle component's timers and lets the ready ones try to
// start an interaction.
#pragma once

#include "Units/Components/AUnitComponentManager.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TSingleton.h"

class AInteractionComponentManager : public AUnitComponentManager, public Vorlen::TSingleton<AInteractionComponentManager>
{
  TDECLARE_CLASS(AInteractionComponentManager, AUnitComponentManager)

public:
  static constexpr Vorlen::TUINT32 MAX_NUM_COMPONENTS = 200;

  AInteractionComponentManager() = default;
  // Every component must have gone back first.
  ~AInteractionComponentManager() override;

  // A new component from the pool, appended to the idle list; null (with a
  // warning) when all 200 are in use.
  AInteractionComponent* AllocateComponent();
  // Appends a component that left its sequence to the idle list.
  void AddIdleComponent(AInteractionComponent* a_pComponent);

  // Nothing while the interaction manager is disabled; otherwise the idle
  // components' timers, then an attempt for each ready one still idle.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // The component leaves its sequence and goes back to the pool.
  void DestroyComponent(AUnitComponent* a_pComponent) override;

  Vorlen::T2DList<AInteractionComponent>& GetIdleComponents() { return m_oIdleComponents; }

private:
  Vorlen::T2ObjectPool<AInteractionComponent, MAX_NUM_COMPONENTS> m_oPool;
  Vorlen::T2DList<AInteractionComponent> m_oIdleComponents;
};

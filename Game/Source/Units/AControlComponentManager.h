// The manager of the control components: a pool of 16 slots in the game's
// miscellaneous memory pool, each slot fitting any control component class.
// Least version: only what its callers need so far.
#pragma once

#include "Input/TInputInterface.h"
#include "Units/AControlComponent.h"
#include "Units/AUnitComponentManager.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TSingleton.h"

class AControlComponentManager : public AUnitComponentManager, public Vorlen::TSingleton<AControlComponentManager>
{
  TDECLARE_CLASS(AControlComponentManager, AUnitComponentManager)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_COMPONENTS = 16;

  AControlComponentManager();
  ~AControlComponentManager() override = default;

  // A new component of the class (below AControlComponent) in a pool slot;
  // null (after the assertion) when the pool is full or the class cannot be
  // made.
  AControlComponent* AllocateComponent(Vorlen::TClass* a_pClass);

  void Update(Vorlen::TFLOAT) override {}
  // Disables the component, destroys it and frees its slot.
  void DestroyComponent(AUnitComponent* a_pComponent) override;

  // True when a control component handled a command of the event; the
  // players' control components come later.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent& a_rEvent) { return TFALSE; }

private:
  Vorlen::T2DerivedDynamicObjectPool<AControlComponent> m_oPool;
};

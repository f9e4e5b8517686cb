// The manager of the control components: a pool of 16 slots in the game's
// miscellaneous memory pool, each slot fitting any control component class,
// and the list of live components in creation order. It hands each input
// event that no game state took to the enabled components of the unit of the
// event's player, and switches the components on and off as game states are
// activated.
#pragma once

#include "GameInterface/Stack/AGameStateControllerEvent.h"
#include "Input/AInputCommand.h"
#include "Input/TInputInterface.h"
#include "Units/Components/AUnitComponentManager.h"
#include "Units/Player/AControlComponent.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TGlobalEvent.h"
#include "Vorlen/TSingleton.h"

class AControlComponentData;

class AControlComponentManager : public AUnitComponentManager, public Vorlen::TSingleton<AControlComponentManager>
{
  TDECLARE_CLASS(AControlComponentManager, AUnitComponentManager)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_COMPONENTS = 16;

  // The pool and the game-state listener.
  AControlComponentManager();
  // Every component must have gone back first.
  ~AControlComponentManager() override;

  // A component of the class (below AControlComponent) with the data, in a
  // pool slot and appended to the list; null when the class cannot be made
  // or (with a warning) when all 16 slots are in use.
  AControlComponent* CreateComponent(Vorlen::TClass* a_pClass, AControlComponentData* a_pData);
  // The same without data.
  AControlComponent* AllocateComponent(Vorlen::TClass* a_pClass) { return CreateComponent(a_pClass, TNULL); }

  void Update(Vorlen::TFLOAT) override {}
  // Disables the component, takes it off the list, destroys it and frees
  // its slot.
  void DestroyComponent(AUnitComponent* a_pComponent) override;

  // Each enabled component of the unit of the event's player translates the
  // event through its input map; every command goes to the component. True
  // when one handled a command.
  virtual Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent& a_rEvent) { return ProcessInput(&a_rEvent); }

  // An activated state enables the components that list its class and
  // disables the others; other kinds change nothing.
  static Vorlen::TBOOL OnGameStateControllerEvent(void* a_pManager, AGameStateControllerEvent* a_pEvent);

  Vorlen::T2DList<AControlComponent>& GetComponents() { return m_oComponents; }

private:
  Vorlen::T2DerivedDynamicObjectPool<AControlComponent> m_oPool;
  Vorlen::T2DList<AControlComponent> m_oComponents;
  AInputCommandArray m_oCommands;
  Vorlen::TGlobalListener<AGameStateControllerEvent> m_oGameStateListener;
};

// The global event of the game-state stack: a state was activated,
// deactivated, or is being inserted. Listeners connect a
// Vorlen::TGlobalListener<AGameStateControllerEvent>. The event carries the
// state's class too, so that listeners below the game states need not know
// them.
#pragma once

#include "Vorlen/TClass.h"
#include "Vorlen/TGlobalEvent.h"

class AGameState;

class AGameStateControllerEvent : public Vorlen::TGlobalEvent<AGameStateControllerEvent>
{
public:
  enum KIND : Vorlen::TINT32
  {
    KIND_ACTIVATED = 1,
    KIND_DEACTIVATED = 2,
    KIND_INSERTED = 3,
  };

  AGameStateControllerEvent(AGameState* a_pState, Vorlen::TINT32 a_eKind);

  // Builds the event and calls every listener with it, in connection order.
  static void Send(AGameState* a_pState, Vorlen::TINT32 a_eKind)
  {
    AGameStateControllerEvent oEvent(a_pState, a_eKind);
    Throw(&oEvent);
  }

  AGameState* GetState() const { return m_pState; }
  // The state's class; null for no state.
  const Vorlen::TClass* GetStateClass() const { return m_pStateClass; }
  Vorlen::TINT32 GetKind() const { return m_eKind; }

private:
  AGameState* m_pState;
  const Vorlen::TClass* m_pStateClass;
  Vorlen::TINT32 m_eKind;
};

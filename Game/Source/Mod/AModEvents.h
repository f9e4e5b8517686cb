// The event bus through which the game tells mods (and the mods window)
// about the renderer, the GUI, the game and loading. Ten events, each with up
// to MAX_NUM_LISTENERS listeners called in subscription order with a pointer
// to the event's payload. Firing sites fire only events that have listeners.
//
//   void OnLoading(ModEvent::ALoadScreen::LoadingChanged* a_pEvent, void* a_pUser);
//   AModEvents::Subscribe(&OnLoading, this);
#pragma once

#include "Core/Types.h"

namespace Vorlen {
class TRenderInterface;
}
class ARenderer;
class AGUI2;
class ACowTippingMiniGameState;

enum AModEventId : Vorlen::TINT32
{
  AModEventId_TRenderInterface_Created,
  AModEventId_TRenderInterface_DeviceLost,
  AModEventId_TRenderInterface_DeviceFound,
  AModEventId_ARenderer_Created,
  AModEventId_AGUI2_Created,
  AModEventId_AGUI2_PostRender,
  AModEventId_AFrontEndNewGameSelectState_NewGameStarted,
  AModEventId_AQuestManager_CountersRaised,
  AModEventId_ACowTippingMiniGameState_GameOver,
  AModEventId_ALoadScreen_LoadingChanged,
  AModEventId_NUMOF
};

// The payload of each event, with its id.
namespace ModEvent {

namespace TRenderInterface {
struct Created
{
  static constexpr AModEventId ID = AModEventId_TRenderInterface_Created;
  Vorlen::TRenderInterface* pRenderInterface;
};
struct DeviceLost
{
  static constexpr AModEventId ID = AModEventId_TRenderInterface_DeviceLost;
  Vorlen::TUINT8 uiUnused = 0;
};
struct DeviceFound
{
  static constexpr AModEventId ID = AModEventId_TRenderInterface_DeviceFound;
  Vorlen::TUINT8 uiUnused = 0;
};
}  // namespace TRenderInterface

namespace ARenderer {
struct Created
{
  static constexpr AModEventId ID = AModEventId_ARenderer_Created;
  ::ARenderer* pRenderer;
};
}  // namespace ARenderer

namespace AGUI2 {
struct Created
{
  static constexpr AModEventId ID = AModEventId_AGUI2_Created;
  ::AGUI2* pGUI;
};
struct PostRender
{
  static constexpr AModEventId ID = AModEventId_AGUI2_PostRender;
  Vorlen::TUINT8 uiUnused = 0;
};
}  // namespace AGUI2

namespace AFrontEndNewGameSelectState {
struct NewGameStarted
{
  static constexpr AModEventId ID = AModEventId_AFrontEndNewGameSelectState_NewGameStarted;
  Vorlen::TUINT8 uiUnused = 0;
};
}  // namespace AFrontEndNewGameSelectState

namespace AQuestManager {
struct CountersRaised
{
  static constexpr AModEventId ID = AModEventId_AQuestManager_CountersRaised;
  Vorlen::TINT32 iOldCounter1;
  Vorlen::TINT32 iOldCounter2;
  Vorlen::TINT32 iNewCounter1;
  Vorlen::TINT32 iNewCounter2;
};
}  // namespace AQuestManager

namespace ACowTippingMiniGameState {
struct GameOver
{
  static constexpr AModEventId ID = AModEventId_ACowTippingMiniGameState_GameOver;
  ::ACowTippingMiniGameState* pState;
};
}  // namespace ACowTippingMiniGameState

namespace ALoadScreen {
struct LoadingChanged
{
  static constexpr AModEventId ID = AModEventId_ALoadScreen_LoadingChanged;
  Vorlen::TBOOL bLoading;
};
}  // namespace ALoadScreen

}  // namespace ModEvent

class AModEvents
{
public:
  static constexpr Vorlen::TINT32 MAX_NUM_LISTENERS = 32;

  typedef void (*t_Callback)(void* a_pPayload, void* a_pUserData);

  struct Listener
  {
    t_Callback fnCallback;  // null once unsubscribed
    void* pUserData;
  };

  struct Event
  {
    Listener aListeners[MAX_NUM_LISTENERS];
    Vorlen::TINT32 iNumListeners;
    Vorlen::TINT32 iFireDepth;
    Vorlen::TBOOL bHasDeadListeners;
  };

  // Appends the listener; false (and a log line) when the event already has
  // MAX_NUM_LISTENERS. The same listener may be subscribed more than once.
  static Vorlen::TBOOL Subscribe(AModEventId a_eEvent, t_Callback a_fnCallback, void* a_pUserData);
  // Removes the first listener with that callback and user pointer; during
  // a fire of the event it is skipped at once and removed when the
  // outermost fire ends. False when there is none.
  static Vorlen::TBOOL Unsubscribe(AModEventId a_eEvent, t_Callback a_fnCallback, void* a_pUserData);
  // Calls every listener in order, also those subscribed during the fire.
  static void Fire(AModEventId a_eEvent, void* a_pPayload);
  static void RemoveDeadListeners(Event& a_rEvent);
  // Forgets every listener of every event.
  static void Reset();

  static Vorlen::TBOOL HasListeners(AModEventId a_eEvent);
  static const Event& GetEvent(AModEventId a_eEvent) { return ms_aEvents[a_eEvent]; }

  // Typed forms: the event's id comes from its payload type.
  template <class EVENT>
  static Vorlen::TBOOL Subscribe(void (*a_fnCallback)(EVENT* a_pEvent, void* a_pUserData), void* a_pUserData)
  {
    return Add(EVENT::ID, reinterpret_cast<t_Callback>(a_fnCallback), a_pUserData, &CallTyped<EVENT>);
  }
  template <class EVENT>
  static Vorlen::TBOOL Unsubscribe(void (*a_fnCallback)(EVENT* a_pEvent, void* a_pUserData), void* a_pUserData)
  {
    return Unsubscribe(EVENT::ID, reinterpret_cast<t_Callback>(a_fnCallback), a_pUserData);
  }
  // Fires the event only when it has listeners.
  template <class EVENT>
  static void Fire(EVENT& a_rEvent)
  {
    if (HasListeners(EVENT::ID)) Fire(EVENT::ID, &a_rEvent);
  }

private:
  // Calls a listener stored as a t_Callback through its own type.
  typedef void (*t_Caller)(t_Callback a_fnCallback, void* a_pPayload, void* a_pUserData);
  template <class EVENT>
  static void CallTyped(t_Callback a_fnCallback, void* a_pPayload, void* a_pUserData)
  {
    reinterpret_cast<void (*)(EVENT*, void*)>(a_fnCallback)(static_cast<EVENT*>(a_pPayload), a_pUserData);
  }
  static Vorlen::TBOOL Add(AModEventId a_eEvent, t_Callback a_fnCallback, void* a_pUserData, t_Caller a_fnCaller);

  static Event ms_aEvents[AModEventId_NUMOF];
  // Beside each listener: the caller of a typed one (null: a t_Callback).
  static t_Caller ms_aCallers[AModEventId_NUMOF][MAX_NUM_LISTENERS];
};

// Announces a unit action to the unit-action listeners: one static list of
// callbacks with their user data, which receivers and animation activities
// join.
#pragma once

#include "Animation/AAnimationBreakpoint.h"
#include "Vorlen/TRefCounted.h"
#include "VorlenTools/T2DynamicVector.h"

class AUnitProxy;

class AAnimationBreakpointUnitAction : public AAnimationBreakpoint
{
  TDECLARE_CLASS(AAnimationBreakpointUnitAction, AAnimationBreakpoint)

public:
  enum Action : Vorlen::TINT32
  {
    ACTION_PICKUP,
    ACTION_HD_THROW,
    ACTION_START,
    ACTION_END,
    ACTION_START_CLIMB_GETOFF,
    ACTION_END_CLIMB_GETOFF,
    ACTION_ATTACH,
    ACTION_DETACH,
    ACTION_PUTDOWN,
    ACTION_NONE,
  };

  // The record sent: the action and the unit's proxy (null without a unit).
  class Event
  {
  public:
    Event(Action a_eAction, AUnitProxy* a_pProxy);
    virtual ~Event();

    Action GetAction() const { return m_eAction; }
    AUnitProxy* GetProxy() const { return m_pProxy; }

  private:
    Action m_eAction;
    Vorlen::TObjectRef<AUnitProxy> m_pProxy;
  };

  typedef void (*t_Callback)(void* a_pUserData, Event* a_pEvent);

  struct Listener
  {
    t_Callback m_fnCallback;
    void* m_pUserData;
  };

  // The listeners, called in the order they joined.
  class Listeners
  {
  public:
    Listeners();
    void Add(t_Callback a_fnCallback, void* a_pUserData);
    // The first pair equal to the given one.
    void Remove(t_Callback a_fnCallback, void* a_pUserData);
    Vorlen::TINT32 Size() const { return m_oListeners.Size(); }
    const Listener& Get(Vorlen::TINT32 a_iIndex) const { return m_oListeners[a_iIndex]; }

  private:
    Vorlen::T2DynamicVector<Listener> m_oListeners;
  };

  AAnimationBreakpointUnitAction() : m_eAction(ACTION_NONE) {}

  Vorlen::TBOOL Create(const PBProperties* a_pProperties) override;
  void Fire(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fLateness) override;

  Action GetAction() const { return m_eAction; }
  static Listeners& GetEventListeners();

private:
  Action m_eAction;
};

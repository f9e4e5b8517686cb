// Something that hears the unit actions that animation breakpoints announce
// (a drop, a release, a ladder rung reached...). A receiver is one node of
// the global receiver list, linked from its construction to its
// destruction; whoever fires a unit action calls every node in list order.
#pragma once

#include "Animation/AAnimationBreakpointUnitAction.h"
#include "Core/Types.h"

class AUnit;

class AUnitActionReceiver
{
public:
  typedef AAnimationBreakpointUnitAction::t_Callback t_Callback;
  typedef AAnimationBreakpointUnitAction::Event Event;

  // One entry of the receiver list: a callback with its user data, linked
  // or not. A node links once; linking a linked node changes nothing.
  class Node
  {
  public:
    Node() : m_fnCallback(TNULL), m_pUserData(TNULL), m_bLinked(TFALSE) {}
    ~Node() { Unlink(); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Appends the node at the list's tail with the callback and user data.
    void Link(t_Callback a_fnCallback, void* a_pUserData);
    void Unlink();
    Vorlen::TBOOL IsLinked() const { return m_bLinked; }
    t_Callback GetCallback() const { return m_fnCallback; }
    void* GetUserData() const { return m_pUserData; }

  private:
    t_Callback m_fnCallback;
    void* m_pUserData;
    Vorlen::TBOOL m_bLinked;
  };

  // Links the node with this receiver as user data.
  AUnitActionReceiver();
  // Unlinks the node and clears callback and user data.
  virtual ~AUnitActionReceiver();
  AUnitActionReceiver(const AUnitActionReceiver&) = delete;
  AUnitActionReceiver& operator=(const AUnitActionReceiver&) = delete;

  virtual void OnUnitAction(const Event& a_rEvent) = 0;

  Vorlen::TBOOL IsReceiving() const { return m_oNode.IsLinked(); }

  // The global list of unit-action receivers.
  static AAnimationBreakpointUnitAction::Listeners& GetReceiverList() { return AAnimationBreakpointUnitAction::GetEventListeners(); }
  // The unit an event names, or null when it names none or the unit is gone.
  static AUnit* GetEventUnit(const Event* a_pEvent);

private:
  static void OnUnitActionCallback(void* a_pReceiver, Event* a_pEvent);

  Node m_oNode;
};

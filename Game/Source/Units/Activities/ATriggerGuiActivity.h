// Sends a GUI-trigger notification for the first participant of its
// category ("behaviour" "activate" or "deactivate", "forceanswertime").
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/T2DList.h"

class ATriggerGuiActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ATriggerGuiActivity, AInteractionActivity)

public:
  ATriggerGuiActivity() : m_eBehaviour(0), m_fForceAnswerTime(0.0f) {}
  ~ATriggerGuiActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TINT32 m_eBehaviour;
  Vorlen::TFLOAT m_fForceAnswerTime;
};

// What a GUI trigger tells its listeners.
struct ATriggerGuiNotification
{
  Vorlen::TINT32 m_iKind;
  Vorlen::TINT32 m_eBehaviour;
  AUnit* m_pUnit;
  Vorlen::TFLOAT m_fForceAnswerTime;

  // Every listener's callback, in list order.
  static void Send(const ATriggerGuiNotification& a_rNotification);
};

// One listener of the GUI triggers: linked from Link to its destruction.
class ATriggerGuiListener : public Vorlen::T2GenericDList::Node
{
public:
  typedef void (*t_Callback)(void* a_pUserData, const ATriggerGuiNotification* a_pNotification);

  ATriggerGuiListener(t_Callback a_fnCallback, void* a_pUserData) : m_fnCallback(a_fnCallback), m_pUserData(a_pUserData) {}
  ATriggerGuiListener(const ATriggerGuiListener&) = delete;
  ATriggerGuiListener& operator=(const ATriggerGuiListener&) = delete;

  // At the list's end; nothing when linked already.
  void Link();

  static Vorlen::T2DList<ATriggerGuiListener>& GetList();

private:
  friend struct ATriggerGuiNotification;
  t_Callback m_fnCallback;
  void* m_pUserData;
};

// The component through which a unit takes part in interactions: its
// interaction settings (spontaneous interactions, conversation, disabled),
// the time since its last interaction and conversation, a pending forced
// interaction, a short list of units it ignores for a while and the
// intervals between its last conversations. It stands in the manager's idle
// list while it takes part in no sequence, in the sequence's participant
// list otherwise.
#pragma once

#include "Units/Components/AUnitComponent.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TPString8.h"

class AInteractionActivity;
class AInteractionSequence;

class AInteractionComponent : public AUnitComponent, public Vorlen::T2GenericDList::Node
{
  TDECLARE_CLASS(AInteractionComponent, AUnitComponent)

public:
  enum Flags : Vorlen::TUINT32
  {
    FLAG_NORMAL_INTERACTIONS = 0x1,
    FLAG_CONVERSATION = 0x2,
    FLAG_DISABLED = 0x4,
  };

  static constexpr Vorlen::TINT32 MAX_IGNORED_UNITS = 6;
  static constexpr Vorlen::TFLOAT IGNORE_TIME = 15.0f;
  // Idle time after an interaction before the ready time starts to run.
  static constexpr Vorlen::TFLOAT WAIT_TIME = 5.0f;
  static constexpr Vorlen::TFLOAT READY_TIME = 1.0f;
  static constexpr Vorlen::TINT32 HISTORY_SIZE = 3;
  static constexpr const char* SAVE_TAG = "InteractionComponent";

  struct IgnoredUnit
  {
    Vorlen::TRef<AUnitProxy> m_oUnit;
    Vorlen::TFLOAT m_fTimeLeft = 0.0f;
  };

  // Spontaneous interactions allowed; no history yet.
  AInteractionComponent();
  // Releases the ignore list and the names.
  ~AInteractionComponent() override;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The interaction component manager.
  AUnitComponentManager* GetManager() override;
  // The tag, then the three times, the three history entries and the index.
  void SaveState(AHackedQuickSave::Buffer* a_pBuffer) override;
  // The same order; the tag is read but not compared.
  void LoadState(AHackedQuickSave::Buffer* a_pBuffer) override;

  // Entering and leaving a sequence.
  void JoinInteraction(AInteractionSequence* a_pSequence);
  void StopInteraction(Vorlen::TBOOL a_bRestoreIdle);

  // The manager's calls: the idle timers (true when ready) and an attempt.
  Vorlen::TBOOL UpdateIdle(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL TryStartInteraction();

  AInteractionSequence* GetCurrentInteraction() const { return m_pCurrentSequence; }
  // A current sequence that has not ended.
  Vorlen::TBOOL IsInActiveInteraction() const;
  // Busy: a current sequence that is not suspended.
  Vorlen::TBOOL IsInteracting() const;
  // True with the current activity when it is a speech; the out parameter
  // is left alone otherwise.
  Vorlen::TBOOL GetSpeechActivity(AInteractionActivity*& a_rpOut) const;

  void AddToIgnoreList(AUnit* a_pUnit);
  Vorlen::TBOOL IsInIgnoreList(AUnit* a_pUnit) const;
  Vorlen::TINT32 GetNumIgnoredUnits() const { return m_iNumIgnored; }
  const IgnoredUnit& GetIgnoredUnit(Vorlen::TINT32 a_iIndex) const { return m_aIgnored[a_iIndex]; }
  // Whether an ignored unit's reference leads to no unit.
  Vorlen::TBOOL HasEmptyUnitReference() const;

  void RecordConversation();
  Vorlen::TINT32 CountConversationsWithin(Vorlen::TFLOAT a_fWindow) const;
  Vorlen::TFLOAT GetInteractionChance() const;

  void SetInteractionDisabled(Vorlen::TBOOL a_bDisabled);
  Vorlen::TBOOL IsInteractionDisabled() const { return (m_uiFlags & FLAG_DISABLED) != 0; }

  // The script functions.
  Vorlen::TBOOL IsSuitableForInteraction();
  Vorlen::TBOOL IsSuitableForForcedInteraction();
  void ResetTimeSinceLastInteraction();
  void SetAllowNormalInteractions(Vorlen::TBOOL a_bAllow);
  Vorlen::TBOOL IsAllowNormalInteractions() const { return (m_uiFlags & FLAG_NORMAL_INTERACTIONS) != 0; }
  void ResetForcedInteraction();
  void SetForcedInteraction(Vorlen::TPString8 a_strForced, Vorlen::TPString8 a_strOverride, Vorlen::TFLOAT a_fSeconds);
  void ResetIgnoreList();
  Vorlen::TFLOAT GetTimeSinceLastInteraction() const { return m_fTimeSinceLastInteraction > 0.0f ? m_fTimeSinceLastInteraction : 0.0f; }
  void SetAllowConversation(Vorlen::TBOOL a_bAllow);
  Vorlen::TBOOL IsAllowConversation() const { return (m_uiFlags & FLAG_CONVERSATION) != 0; }
  void SetInteractionsDisabled(Vorlen::TBOOL a_bDisabled) { SetInteractionDisabled(a_bDisabled); }

  // The tests of the interaction manager.
  static Vorlen::TBOOL IsUnitAvailable(AUnit* a_pUnit, Vorlen::TBOOL a_bForced);
  static Vorlen::TBOOL IsUnitInteractive(AUnit* a_pUnit);
  static Vorlen::TBOOL CanInteractWith(AUnit* a_pUnit, AUnit* a_pOther, Vorlen::TBOOL a_bIgnoreIgnoreList);
  static Vorlen::TBOOL IsSuitablePartner(AUnit* a_pInitiator, AUnit* a_pCandidate, Vorlen::TBOOL a_bForced, Vorlen::TBOOL a_bSkipPairTest,
                                         Vorlen::TBOOL a_bIgnoreIgnoreList);

  Vorlen::TFLOAT GetTimeSinceLastConversation() const { return m_fTimeSinceLastConversation; }
  Vorlen::TFLOAT GetReadyTime() const { return m_fReadyTime; }
  Vorlen::TFLOAT GetForcedTime() const { return m_fForcedTime; }
  const Vorlen::TPString8& GetForcedInteraction() const { return m_strForcedInteraction; }
  const Vorlen::TPString8& GetOverrideInteraction() const { return m_strOverrideInteraction; }
  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  Vorlen::TFLOAT GetHistoryEntry(Vorlen::TINT32 a_iIndex) const { return m_afHistory[a_iIndex]; }
  Vorlen::TINT32 GetHistoryIndex() const { return m_iHistoryIndex; }
  void SetTimeSinceLastConversation(Vorlen::TFLOAT a_fTime) { m_fTimeSinceLastConversation = a_fTime; }
  void SetTimeSinceLastInteraction(Vorlen::TFLOAT a_fTime) { m_fTimeSinceLastInteraction = a_fTime; }

  static AFunctionTable ms_oFunctionTable;

private:
  void RemoveIgnored(Vorlen::TINT32 a_iIndex);
  static AInteractionComponent* GetComponentOf(AUnit* a_pUnit);

  Vorlen::TFLOAT m_fTimeSinceLastInteraction;
  Vorlen::TFLOAT m_fTimeSinceLastConversation;
  Vorlen::TFLOAT m_fReadyTime;
  AInteractionSequence* m_pCurrentSequence;
  Vorlen::TFLOAT m_fForcedTime;
  Vorlen::TPString8 m_strOverrideInteraction;
  Vorlen::TPString8 m_strForcedInteraction;
  Vorlen::TINT32 m_iNumIgnored;
  IgnoredUnit m_aIgnored[MAX_IGNORED_UNITS];
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TFLOAT m_afHistory[HISTORY_SIZE];
  Vorlen::TINT32 m_iHistoryIndex;
};

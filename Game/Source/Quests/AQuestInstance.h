// One accepted quest while it runs: who gave it, how long it has run, which
// elements are still pending, and the data slices its elements work on. It
// plays the quest's start and end sequences and follows the sequences of
// the quest and its elements.
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "MiniGame/AMiniGameResult.h"
#include "Units/Core/AUnitReference.h"
#include "Vorlen/TGlobalEvent.h"
#include "Vorlen/TObject.h"

class AInteractionManagerEvent;
class AInteractionSequence;
class AQuest;
class AUnit;

class AQuestInstance : public Vorlen::TObject
{
  TDECLARE_CLASS(AQuestInstance, Vorlen::TObject)

public:
  enum State : Vorlen::TINT32
  {
    STATE_NEW = 0,
    STATE_RUNNING = 1,
    STATE_COMPLETE = 2,
    STATE_END_SEQUENCE = 3,
    STATE_FAILED = 4,
    STATE_START_SEQUENCE = 5,
  };

  enum Result : Vorlen::TINT32
  {
    RESULT_COMPLETE = 0,
    RESULT_FAILED = 1,
    RESULT_FAILED_FOR_GOOD = 2,
  };

  AQuestInstance();
  ~AQuestInstance() override;

  virtual void Release();
  virtual AQuest* GetQuest() const;
  // State, quest index, serial, elapsed, pending mask, giver, then each
  // element's slices.
  virtual Vorlen::TBOOL Save(AHackedQuickSave::Buffer* a_pBuffer);
  // False, and the instance is left released, when the record names no
  // quest or does not fit its quest (a warning is logged).
  virtual Vorlen::TBOOL Load(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TBOOL a_bSpawnUnits);

  void Init(Vorlen::TINT32 a_iQuestIndex, Vorlen::TINT32 a_iSerial, AUnit* a_pGiver);
  // Counts time, plays the start sequence, steps the elements in order (a
  // pending blocking element holds back the later ones) and finishes with
  // the end sequence. True.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);

  // With a_bRespectBlocking, nothing while an earlier blocking element is
  // pending.
  void SetElementResult(Vorlen::TINT32 a_iElement, Vorlen::TINT32 a_iResult, Vorlen::TBOOL a_bRespectBlocking);
  void SetAllElementsResult(Vorlen::TINT32 a_iResult);
  // The quest and its steps stop waiting for their start, end and fail
  // sequences: each goes on as if its sequence had ended.
  void EndSequences();
  Vorlen::TBOOL IsElementComplete(Vorlen::TINT32 a_iElement) const;
  // The element's bit of the pending mask is still set.
  Vorlen::TBOOL IsElementPending(Vorlen::TINT32 a_iElement) const
  {
    return a_iElement >= 0 && a_iElement < 16 && (m_uiPending & (1u << a_iElement)) != 0;
  }
  void RemoveMarkers();
  AUnit* GetGiverUnit() { return m_oGiver.Resolve(); }
  const AUnitReference& GetGiver() const { return m_oGiver; }

  void OnMiniGameStart(const Vorlen::TPString8& a_rName);
  void OnMiniGameResult(AMiniGameResult* a_pResult);

  Vorlen::TINT32 GetQuestIndex() const { return m_iQuestIndex; }
  Vorlen::TINT32 GetSerial() const { return m_iSerial; }
  Vorlen::TINT32 GetState() const { return m_iState; }
  Vorlen::TFLOAT GetElapsedTime() const { return m_fElapsed; }
  Vorlen::TUINT16 GetPendingMask() const { return m_uiPending; }
  Vorlen::TUINT8* GetData() const { return m_pData; }

private:
  static Vorlen::TBOOL OnSequenceEventCallback(void* a_pReceiver, AInteractionManagerEvent* a_pEvent);
  void OnSequenceEvent(const AInteractionManagerEvent& a_rEvent);
  void ReleaseElements();
  // The end sequence finished: the quest is complete.
  void FinishEndSequence();
  void AllocateData();
  void Connect();

  Vorlen::TINT32 m_iQuestIndex;
  Vorlen::TINT32 m_iSerial;
  Vorlen::TINT32 m_iState;
  AUnitReference m_oGiver;
  Vorlen::TFLOAT m_fElapsed;
  Vorlen::TUINT16 m_uiPending;
  Vorlen::TUINT8* m_pData;
  AInteractionSequence* m_pEndSequence;
  AInteractionSequence* m_pStartSequence;
  Vorlen::TGlobalListener<AInteractionManagerEvent> m_oListener;
};

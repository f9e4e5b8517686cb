// One step of a quest, as read from the quest file. All run-time progress
// of a step lives in the quest instance's data buffer: each element owns a
// fixed slice of it (a kind's own slice first, then the base slice) and
// works only on the buffer it is given, so one quest serves any number of
// runs.
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Quests/AQuestElementLocator.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class PBProperties;
class PBPropertyValue;

class AQuestElement : public Vorlen::TObject
{
  TDECLARE_CLASS(AQuestElement, Vorlen::TObject)

public:
  enum State : Vorlen::TINT32
  {
    STATE_NEW = 0,
    STATE_RUNNING = 1,
    STATE_START_SEQUENCE = 2,
    // Finished; its marker goes at the next update.
    STATE_DONE = 3,
    STATE_END_SEQUENCE = 4,
    STATE_FAIL_SEQUENCE = 5,
    STATE_FAILED = 6,
  };

  enum Progress : Vorlen::TINT32
  {
    PROGRESS_COMPLETE = 0,
    PROGRESS_RUNNING = 1,
    PROGRESS_FAILED = 2,
  };

  // The base slice of an element in the instance data.
  struct BaseSlice
  {
    Vorlen::TINT32 m_iState;
    Vorlen::TINT32 m_iStartSequence;
    Vorlen::TINT32 m_iEndSequence;
    Vorlen::TINT32 m_iFailSequence;
    Vorlen::TUINT8 m_uiComplete;
    Vorlen::TUINT8 m_uiFailed;
    Vorlen::TUINT8 m_uiFinal;
    Vorlen::TUINT8 m_uiPadding;
  };
  static_assert(sizeof(BaseSlice) == 20);

  static constexpr Vorlen::TINT32 SLICE_ALIGNMENT = 8;
  static constexpr Vorlen::TINT32 TEXT_SIZE = 64;

  AQuestElement();
  ~AQuestElement() override = default;

  // Reads the element and reserves its slice (the kind's, then the base);
  // true keeps the element.
  virtual Vorlen::TBOOL ReadProperties(const PBProperties* a_pProperties, Vorlen::TINT32* a_piDataSize);
  // The element's slices to their start state.
  virtual Vorlen::TBOOL InitInstanceData(Vorlen::TUINT8* a_pData);
  // Drops what the slices hold.
  virtual void ReleaseInstanceData(Vorlen::TUINT8* a_pData) {}
  virtual Vorlen::TBOOL GetDescription(const Vorlen::TWCHAR** a_ppText) { return TFALSE; }
  // The kind's part, then the base (state, three sequence ids, three flags).
  virtual void SaveInstanceData(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TUINT8* a_pData);
  virtual void LoadInstanceData(AHackedQuickSave::Buffer* a_pBuffer, Vorlen::TUINT8* a_pData);
  virtual Vorlen::TBOOL IsBlocking() { return m_bBlock; }
  // PROGRESS_COMPLETE, PROGRESS_RUNNING or PROGRESS_FAILED.
  virtual Vorlen::TINT32 CheckProgress(Vorlen::TUINT8* a_pData) = 0;

  // Advances the slice's state; true when the element has finished.
  Vorlen::TBOOL Update(Vorlen::TUINT8* a_pData, Vorlen::TFLOAT a_fDeltaTime);
  // The id of the start, end or fail sequence the slice waits for; -1 when
  // it waits for none.
  Vorlen::TINT32 GetAwaitedSequence(const Vorlen::TUINT8* a_pData) const;
  // The awaited sequence has finished (or is gone): the slice goes on as
  // that sequence's end moves it. False when it awaited none.
  Vorlen::TBOOL FinishSequence(Vorlen::TUINT8* a_pData) const;

  BaseSlice* GetBaseSlice(Vorlen::TUINT8* a_pData) const { return reinterpret_cast<BaseSlice*>(a_pData + m_iSliceOffset); }
  const BaseSlice* GetBaseSlice(const Vorlen::TUINT8* a_pData) const { return reinterpret_cast<const BaseSlice*>(a_pData + m_iSliceOffset); }
  Vorlen::TINT32 GetSliceOffset() const { return m_iSliceOffset; }
  const Vorlen::TPString8& GetStartSequence() const { return m_strStartSequence; }
  const Vorlen::TPString8& GetEndSequence() const { return m_strEndSequence; }
  const Vorlen::TPString8& GetFailSequence() const { return m_strFailSequence; }
  const Vorlen::TPString8& GetName() const { return m_strName; }
  AQuestElementLocator& GetLocator() { return m_oLocator; }

protected:
  // The slice at *a_piDataSize, aligned; the size grows by a_iSize.
  static Vorlen::TINT32 ReserveSlice(Vorlen::TINT32* a_piDataSize, Vorlen::TINT32 a_iSize);
  // The candidate the property's name is: its first character equals the
  // candidate's (case counts) and the whole name matches without regard to
  // case; null for none.
  static const char* MatchKey(const char* a_szName, const char* const* a_ppCandidates, Vorlen::TINT32 a_iNumCandidates);
  // A string value as a pooled string (the reader's type check applies).
  static Vorlen::TPString8 StringOf(const PBPropertyValue* a_pValue);
  // The element's own text buffer, filled with a debug description.
  Vorlen::TBOOL Describe(const Vorlen::TWCHAR** a_ppText, const char* a_szFormat, ...) __attribute__((format(printf, 3, 4)));

  Vorlen::TBOOL m_bBlock;
  Vorlen::TPString8 m_strStartSequence;
  Vorlen::TPString8 m_strEndSequence;
  Vorlen::TPString8 m_strFailSequence;
  Vorlen::TPString8 m_strName;
  AQuestElementLocator m_oLocator;
  Vorlen::TINT32 m_iSliceOffset;
  Vorlen::TWCHAR m_awcText[TEXT_SIZE];
};

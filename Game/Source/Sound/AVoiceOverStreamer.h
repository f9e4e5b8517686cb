// The voice-over streamer: spoken lines from a voice-over stream bank (one
// stream file whose sub-streams are the lines), chosen per language. Lines
// play by sub-stream number or by the name of a quest voice-over set that
// cycles through its lines ("data/sound/QuestVO.kvz"); a line can be placed
// in 3D. One bank may be pushed aside while another is in use; it comes back
// when that one is closed. A plain singleton: the game-system manager makes
// it and updates it.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "File/TKVZ.h"
#include "Math/TVector4.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TSystemManager.h"

struct FSOUND_STREAM;

class AVoiceOverStreamer : public Vorlen::TSingleton<AVoiceOverStreamer>
{
public:
  static constexpr Vorlen::TINT32 FILE_NAME_SIZE = 128;
  static constexpr Vorlen::TINT32 LINE_NAME_SIZE = 64;
  static constexpr Vorlen::TINT32 MAX_SET_LINES = 12;
  static constexpr Vorlen::TINT32 NUM_LANGUAGES = 8;
  static const char* const QUEST_RESOURCE;
  // A push load waits this long at most for the current bank.
  static constexpr Vorlen::TINT32 PUSH_WAIT_MS = 2000;

  enum State : Vorlen::TINT32
  {
    STATE_OPENING = 1,
    STATE_SELECTED = 2,
    STATE_PLAYING = 3,
    STATE_STOPPING = 4,
    STATE_CLOSING = 5,
    STATE_READY = 6,
    STATE_CLOSED = 7,
  };

  // One quest voice-over set, read in place from the quest resource.
  struct QuestVOSet
  {
    static constexpr Vorlen::TUINT8 FLAG_POSITIONAL = 2;
    Vorlen::TUINT8 m_uiFlags;
    Vorlen::TUINT8 m_uiCount;
    Vorlen::TUINT16 m_uiNext;
    Vorlen::TUINT16 m_auiLines[MAX_SET_LINES];
    Vorlen::TFLOAT m_fMinDistance;
    Vorlen::TPtr32<const char> m_pName;
  };

  // An open bank.
  struct StreamSlot
  {
    FSOUND_STREAM* m_pStream = TNULL;
    Vorlen::TINT32 m_iState = STATE_CLOSED;
    Vorlen::TINT32 m_iChannel = -1;
    char m_szFileName[FILE_NAME_SIZE] = {};

    // Empty: no stream, closed, no channel; the name stays.
    void Empty()
    {
      m_pStream = TNULL;
      m_iState = STATE_CLOSED;
      m_iChannel = -1;
    }
  };

  AVoiceOverStreamer();
  ~AVoiceOverStreamer();
  AVoiceOverStreamer(const AVoiceOverStreamer&) = delete;
  AVoiceOverStreamer& operator=(const AVoiceOverStreamer&) = delete;

  // Opens a bank; a_bWait blocks until it is open, a_bPush keeps the bank in
  // use aside until the new one is closed.
  void Load(const char* a_szName, Vorlen::TBOOL a_bWait, Vorlen::TBOOL a_bPush);
  // Closes the bank in use (and brings back a pushed one).
  void Unload(Vorlen::TBOOL a_bWait);
  // Moves the states that wait for the sound layer on.
  void Update(Vorlen::TFLOAT a_fDeltaTime);

  void PlaySubStream(Vorlen::TINT32 a_iSubStream, Vorlen::TBOOL a_bPositional);
  void PlaySubStreamAt(Vorlen::TINT32 a_iSubStream, const Vorlen::TVector4& a_rPosition);
  void PlaySet(const char* a_szName, const Vorlen::TVector4& a_rPosition);
  // The set "<prefix>_<name>".
  void PlayNamed(const char* a_szPrefix, const char* a_szName, const Vorlen::TVector4& a_rPosition);
  QuestVOSet* FindSet(const char* a_szName) const;
  void PlayFromSet(QuestVOSet* a_pSet);
  void Stop();

  Vorlen::TBOOL IsPlaying() const;
  Vorlen::TBOOL IsPlayPending() const { return m_oCurrent.m_iState == STATE_SELECTED; }
  Vorlen::TINT32 GetLength() const;
  Vorlen::TINT32 GetTime() const;
  const char* GetCurrentSampleName() const;

  static Vorlen::TBOOL OnPauseChanged(AVoiceOverStreamer* a_pStreamer, Vorlen::TSystemManager* a_pSystem, Vorlen::TBOOL* a_pPaused);

  const StreamSlot& GetCurrentSlot() const { return m_oCurrent; }
  const StreamSlot& GetSavedSlot() const { return m_oSaved; }
  Vorlen::TINT32 GetNumSets() const { return m_iNumSets; }
  const QuestVOSet* GetSets() const { return m_pSets; }
  // The name PlayNamed built last.
  static const char* GetLineName() { return ms_szLineName; }
  static Vorlen::TINT32 GetLastLanguage() { return ms_iLastLanguage; }
  // The language's bank files (a language outside 0-7 uses 0).
  static const char* GetQuestBankName(Vorlen::TINT32 a_iLanguage);
  static const char* GetSequenceBankName(Vorlen::TINT32 a_iLanguage);

private:
  // Plays the sub-stream when a bank is open.
  void SelectSubStream(Vorlen::TINT32 a_iSubStream);
  void StartPlayback();
  // The stream closes; a saved bank becomes current again.
  void CloseCurrent();
  void LoadQuestSets();
  void CloseQuestSets();
  Vorlen::TINT32 PollOpenState() const;
  // Sleeps in 5 ms steps while the stream opens, at most a_iMilliseconds
  // (negative: no limit); false when it is still opening then.
  Vorlen::TBOOL WaitWhileOpening(Vorlen::TINT32 a_iMilliseconds, Vorlen::TBOOL a_bLoadScreen);

  StreamSlot m_oCurrent;
  StreamSlot m_oSaved;
  Vorlen::TListener<AVoiceOverStreamer, Vorlen::TSystemManager, Vorlen::TBOOL> m_oPauseListener;
  Vorlen::TKVZ m_oQuestResource;
  QuestVOSet* m_pSets;
  Vorlen::TINT32 m_iNumSets;
  Vorlen::TVector4 m_vPosition;
  QuestVOSet* m_pPendingSet;
  Vorlen::TBOOL m_bPositional;

  static Vorlen::TINT32 ms_iLastLanguage;
  static char ms_szLineName[LINE_NAME_SIZE];
};

static_assert(sizeof(AVoiceOverStreamer::QuestVOSet) == 36 && offsetof(AVoiceOverStreamer::QuestVOSet, m_uiCount) == 1 &&
              offsetof(AVoiceOverStreamer::QuestVOSet, m_uiNext) == 2 && offsetof(AVoiceOverStreamer::QuestVOSet, m_auiLines) == 4 &&
              offsetof(AVoiceOverStreamer::QuestVOSet, m_fMinDistance) == 28 && offsetof(AVoiceOverStreamer::QuestVOSet, m_pName) == 32);

// The voice-over stream.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TString8.h"

class AVoiceOverStreamer : public Vorlen::TSingleton<AVoiceOverStreamer>
{
public:
  AVoiceOverStreamer() = default;
  ~AVoiceOverStreamer() = default;
  AVoiceOverStreamer(const AVoiceOverStreamer&) = delete;
  AVoiceOverStreamer& operator=(const AVoiceOverStreamer&) = delete;

  // Every frame.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}

  // Loads a stream set; Unload waits (a_iWait 1) while one is opening.
  void Load(const char* a_szName, Vorlen::TINT32, Vorlen::TINT32) { m_oStreamName = a_szName ? a_szName : ""; }
  void Unload(Vorlen::TINT32 a_iWait) { m_oStreamName = ""; }
  const Vorlen::TString8& GetStreamName() const { return m_oStreamName; }

  // True while voice-over plays; nothing plays yet.
  Vorlen::TBOOL IsPlaying() const { return TFALSE; }
  // Starts a cue of the loaded stream set.
  void PlaySubStream(Vorlen::TINT32 a_iCue, Vorlen::TINT32 a_iParam) { m_iLastSubStream = a_iCue; }
  Vorlen::TINT32 GetLastSubStream() const { return m_iLastSubStream; }
  // Nothing plays: nothing to stop.
  void Stop() {}
  // The line "<name>_<line>" at the position; only counted yet.
  void PlayNamed(const char* a_szName, const char* a_szLine, const Vorlen::TVector4& a_rPosition)
  {
    m_iNumNamed++;
    m_oLastNamed = a_szName ? a_szName : "";
    m_oLastNamed += "_";
    m_oLastNamed += a_szLine ? a_szLine : "";
  }
  Vorlen::TINT32 GetNumNamed() const { return m_iNumNamed; }
  const Vorlen::TString8& GetLastNamed() const { return m_oLastNamed; }

private:
  Vorlen::TString8 m_oStreamName;
  Vorlen::TINT32 m_iLastSubStream = -1;
  Vorlen::TINT32 m_iNumNamed = 0;
  Vorlen::TString8 m_oLastNamed;
};

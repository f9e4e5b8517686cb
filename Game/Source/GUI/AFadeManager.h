// The screen fades: a child of the root task that runs up to eight fades at
// once, each a rectangle over the whole GUI root recoloured every frame. A
// fade that has run its duration throws its end event in the next update
// and is freed there, its rectangle leaving the GUI.
#pragma once

#include "GUI/AFade.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AFadeManager : public Vorlen::TTask, public Vorlen::TSingleton<AFadeManager>
{
  TDECLARE_CLASS(AFadeManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_FADES = 8;

  AFadeManager();
  // Ends every fade as StopAllFades does.
  ~AFadeManager() override;

  // A fade from one colour to the other over the time; when eight run, the
  // oldest is freed first (no end event).
  AFade* StartFade(const AFade::Colour& a_rFrom, const AFade::Colour& a_rTo, Vorlen::TFLOAT a_fSeconds);
  // The same with the colours as 0xAARRGGBB words.
  AFade* StartFade(Vorlen::TUINT32 a_uiFromARGB, Vorlen::TUINT32 a_uiToARGB, Vorlen::TFLOAT a_fSeconds)
  {
    return StartFade(AFade::Colour::FromARGB(a_uiFromARGB), AFade::Colour::FromARGB(a_uiToARGB), a_fSeconds);
  }
  // Every fade is freed without an end event.
  virtual void StopAllFades();
  // True while any fade runs; with a_bNotify, finished fades met before it
  // throw their end events.
  Vorlen::TBOOL HasActiveFades(Vorlen::TBOOL a_bNotify);
  // Fades advance, then finished ones throw their end events and are freed;
  // nothing moves while the game is paused.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  Vorlen::TINT32 GetNumFades() const { return m_iNumFades; }
  // The i-th listed fade, oldest first.
  AFade* GetFade(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_iNumFades ? m_apActive[a_iIndex] : TNULL; }

private:
  void FreeFade(Vorlen::TINT32 a_iIndex);
  // Whether the fade is listed and still the start of that count.
  Vorlen::TBOOL IsStartOf(const AFade* a_pFade, Vorlen::TUINT32 a_uiStart) const;

  AFade m_aFades[MAX_FADES];
  AFade* m_apFree[MAX_FADES];
  Vorlen::TINT32 m_iNumFree;
  AFade* m_apActive[MAX_FADES];
  Vorlen::TINT32 m_iNumFades;
  // How often each fade of m_aFades has been started.
  Vorlen::TUINT32 m_auiStarts[MAX_FADES];
};

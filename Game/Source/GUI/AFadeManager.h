// The screen fades: a child of the root task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AFadeManager : public Vorlen::TTask, public Vorlen::TSingleton<AFadeManager>
{
  TDECLARE_CLASS(AFadeManager, Vorlen::TTask)

public:
  AFadeManager() = default;
  ~AFadeManager() override = default;

  // Every active fade goes back to its pool; there are none yet.
  void StopAllFades() {}
  // True while a fade runs; with a_bNotify, finished fades announce their
  // end. No fade runs yet.
  Vorlen::TBOOL HasActiveFades(Vorlen::TBOOL a_bNotify) { return TFALSE; }
  // A fade of the whole screen from one colour's alpha to another's over
  // the time; the last one started.
  void StartFade(Vorlen::TUINT32 a_uiFrom, Vorlen::TUINT32 a_uiTo, Vorlen::TFLOAT a_fTime)
  {
    m_uiFadeFrom = a_uiFrom;
    m_uiFadeTo = a_uiTo;
    m_fFadeTime = a_fTime;
  }
  Vorlen::TUINT32 GetFadeFrom() const { return m_uiFadeFrom; }
  Vorlen::TUINT32 GetFadeTo() const { return m_uiFadeTo; }
  Vorlen::TFLOAT GetFadeTime() const { return m_fFadeTime; }

private:
  Vorlen::TUINT32 m_uiFadeFrom = 0;
  Vorlen::TUINT32 m_uiFadeTo = 0;
  Vorlen::TFLOAT m_fFadeTime = 0.0f;
};

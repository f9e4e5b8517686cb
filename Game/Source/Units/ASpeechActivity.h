// The activity of a spoken line.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AInteractionActivity.h"

class ASpeechActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ASpeechActivity, AInteractionActivity)

public:
  // Its line cannot be advanced by the player.
  static constexpr Vorlen::TUINT32 FLAG_NO_ADVANCE = 0x4;

  ASpeechActivity() = default;
  ~ASpeechActivity() override = default;

  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(Vorlen::TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }
  // The current line of the sequence is cut short; no line plays yet: the
  // skips are counted.
  void SkipDialog(class AInteractionSequence* a_pSequence) { m_iNumSkips++; }
  Vorlen::TINT32 GetNumSkips() const { return m_iNumSkips; }

private:
  Vorlen::TUINT32 m_uiFlags = 0;
  Vorlen::TINT32 m_iNumSkips = 0;
};

// The activity that fades the screen to ("fade" "out") or from ("in")
// black over "time" seconds through the current state's black overlay; with
// no time it shows the end level at once. The end level is held one more
// frame before the activity finishes. Its level (0 clear, 1 black) lives in
// the sequence's scratch block.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class AFadeActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AFadeActivity, AInteractionActivity)

public:
  static constexpr Vorlen::TUINT8 FLAG_FADE_IN = 1;
  static constexpr Vorlen::TUINT8 FLAG_FADE_OUT = 2;
  static constexpr Vorlen::TUINT8 FLAG_END_REACHED = 4;
  static constexpr Vorlen::TUINT8 FLAG_HOLD_DONE = 8;

  AFadeActivity() : m_uiFadeFlags(0), m_fSpeed(-1.0f) {}
  ~AFadeActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 GetDataSize() override { return Vorlen::TINT32(sizeof(Vorlen::TFLOAT)); }
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TUINT8 GetFadeFlags() const { return m_uiFadeFlags; }
  Vorlen::TFLOAT GetSpeed() const { return m_fSpeed; }

private:
  // The states' black overlay at the level, and the current state's
  // overlay black or none, asked of the state stack.
  static void WriteLevel(Vorlen::TFLOAT a_fLevel);
  static void SetBlack(Vorlen::TBOOL a_bBlack);

  Vorlen::TUINT8 m_uiFadeFlags;
  Vorlen::TFLOAT m_fSpeed;
};

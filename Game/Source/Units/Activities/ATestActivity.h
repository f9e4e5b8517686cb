// Runs for "time" seconds of activity time, moving a vector in the
// sequence's scratch block by (1, 0, 0) each update after the first, which
// attaches a world-position message "testposition" to the sequence.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class ATestActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ATestActivity, AInteractionActivity)

public:
  ATestActivity() : m_fTime(0.0f), m_iDataSize(0), m_iDataOffset(-1) {}
  ~ATestActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 GetDataSize() override { return m_iDataSize; }
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TFLOAT m_fTime;
  Vorlen::TINT32 m_iDataSize;
  Vorlen::TINT32 m_iDataOffset;
};

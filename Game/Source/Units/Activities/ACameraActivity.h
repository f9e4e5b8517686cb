// The activity that switches the cameras' helper through the camera face by
// "type": "nohelpercameras", "aconversationcamerahelper",
// "afollowcamerahelper" or "simcamera"; any other type does nothing.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class ACameraActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ACameraActivity, AInteractionActivity)

public:
  ACameraActivity() = default;
  ~ACameraActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  const Vorlen::TPString8& GetType() const { return m_Type; }

private:
  Vorlen::TPString8 m_Type;
};

// Adds ("action" "add", which also sets the flag "know") or removes
// ("remove") relationship flags of the units of its category; naming one
// flag of a mask group clears the other flags of that group either way.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class ARelationshipActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ARelationshipActivity, AInteractionActivity)

public:
  enum Action : Vorlen::TUINT8
  {
    ACTION_ADD = 0x1,
    ACTION_REMOVE = 0x2,
  };

  ARelationshipActivity() : m_uiSetMask(0), m_uiClearMask(0), m_ui8Action(0) {}
  ~ARelationshipActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TUINT32 GetSetMask() const { return m_uiSetMask; }
  Vorlen::TUINT32 GetClearMask() const { return m_uiClearMask; }

private:
  Vorlen::TUINT32 m_uiSetMask;
  Vorlen::TUINT32 m_uiClearMask;
  Vorlen::TUINT8 m_ui8Action;
};

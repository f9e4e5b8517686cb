// Changes a unit's markers ("action"): "exclamationremove" removes its
// marker, "questionadd" sets the question marker, "questionremove" removes
// the marker and the unit's mini-map icon, "exclamationadd" does nothing.
// The unit is "unitname" when given, else the unit of its category.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AIconActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AIconActivity, AInteractionActivity)

public:
  enum Flags : Vorlen::TUINT8
  {
    FLAG_BY_NAME = 0x8,
    FLAG_QUESTION_REMOVE = 0x10,
    FLAG_QUESTION_ADD = 0x20,
    FLAG_EXCLAMATION_REMOVE = 0x40,
    FLAG_EXCLAMATION_ADD = 0x80,
  };

  AIconActivity() : m_ui8Flags(0) {}
  ~AIconActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TUINT8 m_ui8Flags;
  Vorlen::TPString8 m_UnitName;
};

// Sets up the HUD's item count: its texture, the required count, the count
// set or added to, what it counts ("mode"), the required item, and whether
// it shows. Without an item count on the HUD it does nothing.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AItemCountHudActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AItemCountHudActivity, AInteractionActivity)

public:
  enum Flags : Vorlen::TUINT32
  {
    FLAG_TEXTURE = 0x2,
    FLAG_SETCOUNT = 0x4,
    FLAG_ADDCOUNT = 0x8,
    FLAG_SHOW = 0x10,
    FLAG_HIDE = 0x20,
    FLAG_SETREQUIRED = 0x40,
    FLAG_MANUAL = 0x80,
    FLAG_INVENTORY = 0x100,
    FLAG_NUMJUNK = 0x200,
    FLAG_NUMTLPARTS = 0x400,
    FLAG_NUMROCKS = 0x800,
    FLAG_NUMLEAKS = 0x1000,
    FLAG_REQUIREDITEM = 0x2000,
    FLAG_SQUIRT = 0x4000,
    FLAG_NUMULRICVEG = 0x8000,
    FLAG_NUMULRICFRUIT = 0x10000,
  };

  AItemCountHudActivity() : m_uiFlags(0), m_iCount(0), m_iRequired(-1) {}
  ~AItemCountHudActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }

private:
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TINT32 m_iCount;
  Vorlen::TINT32 m_iRequired;
  Vorlen::TPString8 m_Texture;
  Vorlen::TPString8 m_RequiredItem;
};

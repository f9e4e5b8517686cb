// Attaches, moves, detaches and destroys models and units on a
// participant's bones ("mode"), or, without a mode, places the unit at the
// terrain locator named by "parentbonename".
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AAttachActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AAttachActivity, AInteractionActivity)

public:
  enum Mode : Vorlen::TINT32
  {
    MODE_SWAP = 0,
    MODE_CREATE = 1,
    MODE_DETACH = 2,
    MODE_DETACH_AND_DESTROY = 3,
    MODE_ATTACH_INVENTORY = 4,
    MODE_ATTACH_MODEL = 5,
    MODE_DETACH_MODEL = 6,
    MODE_ATTACH_CHARACTER = 7,
    MODE_DETACH_CHARACTER = 8,
    MODE_ATTACH_TO_LOCATOR = 9,
    MODE_NONE = 10,
  };

  AAttachActivity() : m_eMode(MODE_NONE), m_eOtherCategory(8) {}
  ~AAttachActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;
  Vorlen::TBOOL AllowsOverride() override { return TFALSE; }

  Vorlen::TINT32 GetMode() const { return m_eMode; }

private:
  void Swap(AInteractionSequence* a_pSequence);
  void Create(AUnit* a_pUnit);
  void Detach(AUnit* a_pUnit, Vorlen::TBOOL a_bDestroyOwner);
  void DetachCharacter(AUnit* a_pUnit);
  void PlaceAtLocator(AUnit* a_pUnit);

  Vorlen::TINT32 m_eMode;
  Vorlen::TPString8 m_ModelName;
  Vorlen::TPString8 m_ChildBoneName;
  Vorlen::TPString8 m_ParentBoneName;
  Vorlen::TINT32 m_eOtherCategory;
};

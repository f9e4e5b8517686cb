// Turns the units of its category toward a target point: the centre of
// other participants, a unit found nearby, an area or goal of an interior
// network, the area the unit stands in, the milkweed spot of that area or
// the closed padlock near the player; with "block" it holds the interaction
// until they face it.
#pragma once

#include "Math/TVector4.h"
#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AUnitType;

class AFacingActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AFacingActivity, AInteractionActivity)

public:
  enum Flags : Vorlen::TUINT16
  {
    FACING_BLOCK = 0x1,
    FACING_SEARCH = 0x2,
    FACING_NETWORK = 0x4,
    FACING_INTERACTION = 0x8,
    FACING_GOAL = 0x10,
    FACING_GOALFACING = 0x20,
    FACING_PRIMARY = 0x40,
    FACING_SECONDARY = 0x80,
    FACING_AREA = 0x100,
    FACING_MILKWEED = 0x200,
    FACING_PADLOCK = 0x400,
  };

  // How near player 0 (squared) a padlock is looked for.
  static constexpr Vorlen::TFLOAT PADLOCK_RANGE_SQ = 150.0f;

  AFacingActivity() : m_pTargetType(TNULL), m_uiFlags(0), m_fMaxRadius(0.0f), m_eTargetCategory(0) {}
  ~AFacingActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  // Without "block" finished; with it running until every unit faces its
  // desired direction.
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TUINT16 GetFlags() const { return m_uiFlags; }

  // The mean steer position of the category's units; false (zero) without.
  static Vorlen::TBOOL GetCategoryCentre(AInteractionSequence* a_pSequence, Vorlen::TINT32 a_iCategory, Vorlen::TVector4& a_rOut);
  // The nearest unit of the type within the radius; for the player's type
  // the human player when strictly within it.
  static AUnit* FindTargetUnit(const Vorlen::TVector4& a_rPoint, const AUnitType* a_pType, Vorlen::TFLOAT a_fRadius);
  // The closed padlock within the range of player 0; false for none.
  static Vorlen::TBOOL FindPadlockPoint(Vorlen::TVector4& a_rOut);

private:
  // The point to turn to; false when there is none (nobody turns).
  Vorlen::TBOOL FindTargetPoint(AInteractionSequence* a_pSequence, Vorlen::TVector4& a_rOut);
  Vorlen::TINT32 GetBlockingAnswer() const { return (m_uiFlags & FACING_BLOCK) ? RESULT_RUNNING : RESULT_FINISHED; }

  const AUnitType* m_pTargetType;
  Vorlen::TUINT16 m_uiFlags;
  Vorlen::TPString8 m_NetworkName;
  Vorlen::TPString8 m_AreaName;
  Vorlen::TPString8 m_GoalName;
  Vorlen::TFLOAT m_fMaxRadius;
  Vorlen::TINT32 m_eTargetCategory;
};

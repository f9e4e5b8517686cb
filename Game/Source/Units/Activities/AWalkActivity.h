// Brings the participants of an interaction into position: stops them,
// spreads them on a ring around their common centre facing it, walks them
// to a recorded point, turns them toward the camera or a point in front of
// a target, or sends them behind a target. Every walk ends at the latest
// two seconds after it started. Settled groups become one obstacle for
// other units' steering.
#pragma once

#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Units/Activities/AInteractionActivity.h"

class ASteer;

class AWalkActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AWalkActivity, AInteractionActivity)

public:
  enum Type : Vorlen::TINT32
  {
    WALK_STOP,
    WALK_CHECKCENTRAL,
    WALK_CENTRAL,
    WALK_MANUAL,
    WALK_BIPOLAR,
    WALK_BIPOLARRUN,
    WALK_TOCAMERA,
    WALK_FACETARGET,
    WALK_WALKBEHIND,
    WALK_NUMTYPES
  };

  enum Flags : Vorlen::TUINT8
  {
    FLAG_SNAP_TO_GOAL = 0x1,
    FLAG_IGNORE_INVALID_POSITION = 0x2,
    FLAG_NO_FAIL = 0x4,
  };

  // The ring's slots.
  static constexpr Vorlen::TINT32 MAX_RING_UNITS = 32;
  // Seconds before a walk finishes whatever its units do.
  static constexpr Vorlen::TFLOAT TIME_LIMIT = 2.0f;

  // The walk's record in the sequence's scratch block.
  struct RunData
  {
    Vorlen::TVector3 m_vManualPoint;
    Vorlen::TVector3 m_vManualDirection;
    Vorlen::TBOOL m_bTurning;
    Vorlen::TFLOAT m_fTimeLeft;
  };

  AWalkActivity();
  ~AWalkActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 GetDataSize() override { return sizeof(RunData); }
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;
  Vorlen::TBOOL WantsOverride() override { return TTRUE; }

  Vorlen::TINT32 GetType() const { return m_eType; }
  Vorlen::TFLOAT GetMinRadius() const { return m_fMinRadius; }
  Vorlen::TFLOAT GetMaxRadius() const { return m_fMaxRadius; }
  Vorlen::TINT32 GetTarget() const { return m_eTarget; }
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }

  // The horizontal direction d moved off a taken slot: the slot's direction
  // turned either way by the angle at which units of the two radii touch on
  // the ring of the inner radius; the turn nearer d, at d's length.
  void ResolveSlotOverlap(const Vorlen::TVector3& a_rSlot, Vorlen::TFLOAT a_fSlotRadius, Vorlen::TFLOAT a_fRadius, Vorlen::TVector3& a_rDirection) const;

private:
  Vorlen::TINT32 StartStep(AInteractionSequence* a_pSequence, Vorlen::TINT32 a_eType, RunData* a_pData);
  Vorlen::TINT32 UpdateStep(AInteractionSequence* a_pSequence, Vorlen::TINT32 a_eType, RunData* a_pData);
  Vorlen::TINT32 StartStop(AInteractionSequence* a_pSequence);
  Vorlen::TINT32 StartCentral(AInteractionSequence* a_pSequence, Vorlen::TINT32 a_eType);
  Vorlen::TINT32 StartTurnToCamera(AInteractionSequence* a_pSequence);
  Vorlen::TINT32 StartFaceTarget(AInteractionSequence* a_pSequence);
  Vorlen::TINT32 StartWalkBehind(AInteractionSequence* a_pSequence);
  Vorlen::TINT32 StartManual(AInteractionSequence* a_pSequence, RunData* a_pData);
  Vorlen::TINT32 UpdateManual(AInteractionSequence* a_pSequence, RunData* a_pData);

  Vorlen::TBOOL ArrangeAroundCentre(AInteractionSequence* a_pSequence, const Vorlen::TVector4& a_rCentre);
  // The units of the category other than the target; any of them turning
  // (a_bWalking false) or seeking (true).
  Vorlen::TBOOL AnyUnitBusy(AInteractionSequence* a_pSequence, AUnit* a_pExcept, Vorlen::TBOOL a_bWalking);
  void TurnToward(ASteer* a_pSteer, const Vorlen::TVector4& a_rPoint);
  void TakeControl(ASteer* a_pSteer);
  Vorlen::TBOOL SeekPoint(AUnit* a_pUnit, const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fToleranceSq);
  Vorlen::TBOOL SeekPointFacing(AUnit* a_pUnit, const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rFacing);
  static void MakeGroupObstruction(AInteractionSequence* a_pSequence);

  Vorlen::TINT32 m_eType;
  Vorlen::TFLOAT m_fInitialForward;
  Vorlen::TFLOAT m_fInitialGoalToleranceSq;
  Vorlen::TFLOAT m_fGoalToleranceSq;
  Vorlen::TFLOAT m_fMinRadius;
  Vorlen::TFLOAT m_fMaxRadius;
  Vorlen::TINT32 m_eTarget;
  Vorlen::TUINT8 m_uiFlags;
};

// Lets a unit fall as a rigid body: gravity, ground contact with a rumble,
// water entry with splashes, and a report when the body has come to rest.
// The bike manager, the bike race and the falling-cow animation controller
// read its state. It keeps its own facing; its position is the body's.
#pragma once

#include "Physics/ARigidBody.h"
#include "UnitMovement/Steering/ASteer.h"

class AFallingCowSteer : public ASteer
{
  TDECLARE_CLASS(AFallingCowSteer, ASteer)

public:
  static constexpr Vorlen::TFLOAT SUB_STEP = 0.02f;
  static constexpr Vorlen::TFLOAT GRAVITY = 19.6f;
  static constexpr Vorlen::TFLOAT MAX_AIR_TIME = 4.0f;
  static constexpr Vorlen::TFLOAT REST_DISTANCE_SQ = 0.019290125f;
  static constexpr Vorlen::TINT32 SURFACE_WATER = 17;
  enum Cue : Vorlen::TINT32
  {
    CUE_IMPACT_FEMALE = 642,
    CUE_IMPACT = 604,
    CUE_SPLASH_FEMALE = 678,
    CUE_SPLASH = 637,
  };

  AFallingCowSteer();
  // Clears the body.
  ~AFallingCowSteer() override;

  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // Sub-steps of 0.02 s until at rest.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // The body half a unit below the point (and the body shift).
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  void SetDirection(const Vorlen::TVector4& a_rDirection) override;
  // The body's position less the body shift.
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = GetPositionRef(); }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override;
  void GetFacing(Vorlen::TVector4& a_rOut) override { a_rOut = m_vFacing; }
  const Vorlen::TVector4& GetFacingRef() override { return m_vFacing; }
  Vorlen::TFLOAT GetSpeed() override { return m_oBody.GetVelocity().Magnitude(); }
  Vorlen::TFLOAT GetDesiredSpeed() override { return 0.0f; }
  Vorlen::TFLOAT GetAestheticSpeed() override { return 0.0f; }
  void SetSpeed(Vorlen::TFLOAT) override {}
  // Falling again with that velocity.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override;

  Vorlen::TBOOL HasHitGround() const { return m_bHitGround; }
  Vorlen::TBOOL IsAtRest() const { return m_bAtRest; }
  Vorlen::TBOOL IsInWater() const { return m_bInWater; }
  // In water for more than a second (or given up after a long fall).
  Vorlen::TBOOL IsWaterDone() const { return m_fWaterTime > 1.0f; }
  // Seconds without any contact.
  Vorlen::TFLOAT GetAirTime() const { return m_fAirTime; }
  Vorlen::TINT32 GetNumSubSteps() const { return m_iNumSubSteps; }
  Vorlen::TINT32 GetImpactCue() const { return m_iImpactCue; }
  ARigidBody& GetBody() { return m_oBody; }
  // Sets the fall's state directly (an owner that scripts the fall).
  void SetFallState(Vorlen::TBOOL a_bHitGround, Vorlen::TBOOL a_bAtRest, Vorlen::TFLOAT a_fAirTime);

private:
  void Reset();
  void ResetBody(const Vorlen::TVector4& a_rPosition, const Vorlen::TQuaternion& a_rOrientation);
  void CheckWaterEntry(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fStep);
  void Rumble();
  Vorlen::TBOOL IsFemale() const;

  Vorlen::TVector4 m_vFacing;
  Vorlen::TBOOL m_bAtRest;
  Vorlen::TBOOL m_bHitGround;
  Vorlen::TBOOL m_bInWater;
  Vorlen::TFLOAT m_fWaterTime;
  Vorlen::TFLOAT m_fAirTime;
  Vorlen::TVector4 m_vBodyShift;
  ARigidBody m_oBody;
  Vorlen::TINT32 m_iSplashEffects[3];
  Vorlen::TINT32 m_iImpactCue;
  // What GetPositionRef answers: this steer's own.
  Vorlen::TVector4 m_vReportedPosition;
  Vorlen::TINT32 m_iNumSubSteps;
};

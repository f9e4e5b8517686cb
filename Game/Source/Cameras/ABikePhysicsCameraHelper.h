// The chase camera of a ridden bike or racing car: behind and above the
// vehicle on two damped springs (distance and height) stepped at 30 Hz,
// towed rather than fixed to the vehicle's yaw, turned by the player, kept
// out of walls by a sphere sweep, its field of view widening with speed and
// the near plane following its distance. In the car chase a held Trick1
// looks back from in front of the car; in the bike race rivals near the
// lens fade.
#pragma once

#include "Cameras/ACameraHelper.h"
#include "Cameras/ADampedSpring.h"
#include "Math/TMatrix44.h"

class AUnit;

// The rivals of the bike race in play, as the race announces them to the
// camera (it fades them near the eye).
class ABikeCameraRivals
{
public:
  virtual ~ABikeCameraRivals() = default;
  virtual Vorlen::TINT32 GetNumRivals() const = 0;
  virtual AUnit* GetRivalUnit(Vorlen::TINT32 a_iRival) const = 0;
};

class ABikePhysicsCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(ABikePhysicsCameraHelper, ACameraHelper)

public:
  // The race in play announces its rivals, and withdraws them (null).
  static void SetRivals(const ABikeCameraRivals* a_pRivals) { ms_pRivals = a_pRivals; }
  static const ABikeCameraRivals* GetRivals() { return ms_pRivals; }

  enum Mode : Vorlen::TINT32
  {
    MODE_CHASE = 2,
    MODE_LOOK_BACK = 3,
  };

  static constexpr Vorlen::TFLOAT STEP = 0.033333335f;

  ABikePhysicsCameraHelper();
  ~ABikePhysicsCameraHelper() override = default;

  // False without a target unit.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  void OnAttach() override;
  // Rivals back to full opacity.
  void OnRelease() override;
  // Offsets, springs and mode for the current game (car chase or not).
  void OnStart() override;
  // Springs at rest; the camera behind the vehicle at its offset.
  void SnapToTarget(Vorlen::TBOOL a_bKeepCamera) override;
  // Assigns only a different proxy.
  void SetTarget(Vorlen::TRef<AUnitProxy> a_oTarget) override;
  // A new unit restarts the helper.
  void SetTargetUnit(AUnit* a_pUnit) override;
  void OnDetach() override;
  Vorlen::TFLOAT GetFOV() override { return m_fFOV; }

  // Each setter puts both springs at rest at the distances the offsets make.
  void SetLookAtOffset(const Vorlen::TVector4& a_rOffset);
  void SetCameraOffset(const Vorlen::TVector4& a_rOffset);
  const Vorlen::TVector4& GetCameraOffset() const { return m_vCameraOffset; }
  // A new camera offset the springs move towards (not put at rest).
  void MoveCameraOffset(const Vorlen::TVector4& a_rOffset);
  void SetProbeOffset(const Vorlen::TVector4& a_rOffset);
  void StartFOVBlend(Vorlen::TFLOAT a_fTarget, Vorlen::TFLOAT a_fDuration);
  // The bike ride's getting off: a blend toward the chase camera's
  // distance over the time; the last request is kept.
  void BlendToChase(Vorlen::TFLOAT a_fTime) { m_fChaseBlendTime = a_fTime; }
  Vorlen::TFLOAT GetChaseBlendTime() const { return m_fChaseBlendTime; }
  // The vehicle's rigid-body matrix; identity for other targets.
  void GetTargetMatrix(Vorlen::TMatrix44& a_rOut) const;

  // The renderer's near plane at that horizontal distance from the vehicle.
  static Vorlen::TFLOAT GetNearPlane(Vorlen::TFLOAT a_fDistance);
  // A rival's opacity at that horizontal distance from the camera.
  static Vorlen::TFLOAT GetRivalOpacity(Vorlen::TFLOAT a_fDistance);
  // The matrix's position and yaw, without pitch or roll.
  static Vorlen::TMatrix44 HeadingFrame(const Vorlen::TMatrix44& a_rMatrix);

  Vorlen::TINT32 GetMode() const { return m_eMode; }
  Vorlen::TBOOL IsCarChase() const { return m_bCarChase; }
  const ADampedSpring& GetDistanceSpring() const { return m_oDistanceSpring; }
  const ADampedSpring& GetHeightSpring() const { return m_oHeightSpring; }
  Vorlen::TFLOAT GetTimeAccumulator() const { return m_fTimeAccumulator; }
  Vorlen::TFLOAT GetYawInput() const { return m_fYawInput; }

private:
  // The springs' rests from the offsets.
  void MeasureRests();
  void RestSprings();
  // Steps both springs by whole 1/30 s steps of the accumulated time.
  void StepSprings(Vorlen::TFLOAT a_fDeltaTime);
  // Keeps E out of the ground and walls seen from B; true when E moved.
  Vorlen::TBOOL AdjustForCollision(Vorlen::TVector4& a_rEye, const Vorlen::TVector4& a_rProbe) const;
  void UpdateFOV(Vorlen::TFLOAT a_fDeltaTime);
  // Every rival rider of the bike race at the opacity for its distance from
  // the point, or at full opacity without a point.
  static void FadeRivals(const Vorlen::TVector4* a_pEye);

  static inline const ABikeCameraRivals* ms_pRivals = TNULL;

  Vorlen::TFLOAT m_fFOV;
  Vorlen::TFLOAT m_fTimeAccumulator;
  Vorlen::TINT32 m_eMode;
  Vorlen::TBOOL m_bCarChase;
  ADampedSpring m_oDistanceSpring;
  ADampedSpring m_oHeightSpring;
  Vorlen::TFLOAT m_fYawInput;
  Vorlen::TVector4 m_vLookAtOffset;
  Vorlen::TVector4 m_vCameraOffset;
  Vorlen::TVector4 m_vProbeOffset;
  Vorlen::TUINT32 m_uiCollisionMask;
  Vorlen::TBOOL m_bFOVBlend;
  Vorlen::TFLOAT m_fFOVBlendTime;
  Vorlen::TFLOAT m_fFOVBlendDuration;
  Vorlen::TFLOAT m_fFOVBlendStart;
  Vorlen::TFLOAT m_fFOVBlendTarget;
  Vorlen::TFLOAT m_fChaseBlendTime = 0.0f;
};

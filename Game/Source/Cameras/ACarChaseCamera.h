// Films a car from authored positions: per camera index an eye and a look
// offset in the car's frame and a hold distance. Farther than the hold
// distance the eye chases its offset position; nearer, it holds still and
// only turns to watch the car go by.
#pragma once

#include "Cameras/ACameraHelper.h"

class ACarChaseCamera : public ACameraHelper
{
  TDECLARE_CLASS(ACarChaseCamera, ACameraHelper)

public:
  static constexpr Vorlen::TINT32 kNumCameras = 9;

  ACarChaseCamera();
  ~ACarChaseCamera() override = default;

  // Nothing outside camera indices 0 to 8; true.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}

  // x right, y down, z forward of the car.
  Vorlen::TVector4 ToCarFrame(const Vorlen::TVector4& a_rLocal) const;
  // Each of x, y, z a share t of the way, never past the target.
  static Vorlen::TVector4 StepTowards(const Vorlen::TVector4& a_rCurrent, const Vorlen::TVector4& a_rTarget, Vorlen::TFLOAT a_fT);

  void SetShot(Vorlen::TINT32 a_iIndex, const Vorlen::TVector4& a_rEyeOffset, const Vorlen::TVector4& a_rLookOffset, Vorlen::TFLOAT a_fHoldDistance);
  void SetCameraIndex(Vorlen::TINT32 a_iIndex) { m_iCameraIndex = a_iIndex; }
  void SetCar(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFront, const Vorlen::TVector4& a_rBack)
  {
    m_vCarPosition = a_rPosition;
    m_vCarFront = a_rFront;
    m_vCarBack = a_rBack;
  }

  const Vorlen::TVector4& GetEye() const { return m_vEye; }
  const Vorlen::TVector4& GetLook() const { return m_vLook; }
  Vorlen::TBOOL IsHolding() const { return m_bHolding; }

private:
  Vorlen::TVector4 m_avEyeOffsets[kNumCameras];
  Vorlen::TVector4 m_avLookOffsets[kNumCameras];
  Vorlen::TVector4 m_vCarFront;
  Vorlen::TVector4 m_vCarBack;
  Vorlen::TVector4 m_vCarPosition;
  Vorlen::TINT32 m_iCameraIndex;
  Vorlen::TFLOAT m_afHoldDistanceSq[kNumCameras];
  Vorlen::TFLOAT m_fOffsetRate;
  Vorlen::TFLOAT m_fFollowRate;
  Vorlen::TBOOL m_bHolding;
  Vorlen::TVector4 m_vEyeOffset;
  Vorlen::TVector4 m_vLookOffset;
  Vorlen::TVector4 m_vLook;
  Vorlen::TVector4 m_vEye;
  Vorlen::TINT32 m_iLastCameraIndex;
};

// A follow camera the player orbits (yaw), tilts (pitch) and zooms around the
// target; released rotation keys coast to a stop.
#pragma once

#include "Cameras/ACameraHelper.h"
#include "Math/TVector2.h"

class AFollowCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(AFollowCameraHelper, ACameraHelper)

public:
  struct Settings
  {
    Vorlen::TRef<AUnitProxy> oTarget;
    ACamera* pCamera;
    Vorlen::TFLOAT fPitch;
    Vorlen::TFLOAT fYaw;
    Vorlen::TFLOAT fDistance;
    Vorlen::TFLOAT fZoomRate;
    Vorlen::TFLOAT fYawRate;
    Vorlen::TFLOAT fPitchRate;
  };

  AFollowCameraHelper();
  ~AFollowCameraHelper() override = default;

  // Nothing without a target; true.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  // Follows player 0 from 10 behind, 27 degrees down.
  void OnAttach() override;
  void OnRelease() override { m_oTarget = TNULL; }
  void OnStart() override {}
  // The follow vector's horizontal heading.
  void GetCameraVector(Vorlen::TVector4& a_rOut) override;

  void ApplySettings(Settings a_oSettings);
  void UpdateCamera(Vorlen::TFLOAT a_fDeltaTime);
  // Tilts the follow vector, kept between the two pitch limits.
  void Pitch(Vorlen::TFLOAT a_fAngle);
  // A zoom step that would leave 3..100 is dropped.
  void Zoom(Vorlen::TFLOAT a_fAmount);
  void SetPitch(Vorlen::TFLOAT a_fPitch);
  // Measured from the target's facing.
  void SetYaw(Vorlen::TFLOAT a_fYaw);
  // In [0, 2 pi).
  static Vorlen::TFLOAT GetSignedAngle(const Vorlen::TVector4& a_rA, const Vorlen::TVector4& a_rB);
  // rate x (1 - 3 t); the timer restarts once that falls below 0.1.
  static Vorlen::TFLOAT GetCoastFactor(Vorlen::TFLOAT a_fRate, Vorlen::TFLOAT* a_pfTimer);

  const Vorlen::TVector4& GetFollowVector() const { return m_vFollowVector; }
  Vorlen::TBOOL IsYawCoasting() const { return m_bYawCoasting; }

private:
  void TurnYaw(Vorlen::TFLOAT a_fAngle) { m_vFollowVector.AsVector3().RotateY(a_fAngle); }
  void StopCoasts() { m_bYawCoasting = m_bPitchCoasting = TFALSE; }
  void RunCoasts(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TVector4 m_vFollowVector;
  Vorlen::TFLOAT m_fYawRate;
  Vorlen::TFLOAT m_fPitchRate;
  Vorlen::TFLOAT m_fZoomRate;
  ACamera* m_pFollowCamera;
  Vorlen::TBOOL m_bYawCoasting;
  Vorlen::TBOOL m_bPitchCoasting;
  Vorlen::TINT32 m_iYawDir;
  Vorlen::TINT32 m_iLastYawDir;
  Vorlen::TINT32 m_iPitchDir;
  Vorlen::TINT32 m_iLastPitchDir;
  Vorlen::TINT32 m_iZoomDir;
  Vorlen::TVector2 m_vRotateInput;
  Vorlen::TVector4 m_vFlatDirection;
  Vorlen::TINT32 m_iYawInput;
  Vorlen::TINT32 m_iPitchInput;
  Vorlen::TINT32 m_iZoomInput;
};

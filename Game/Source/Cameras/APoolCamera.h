// The pool table's camera: the game registers up to nine setups (an eye
// position and a look point it owns and keeps up to date) and selects one;
// the camera glides there at a fixed speed, keeping to the setup's height
// and radius and swinging around the look point rather than across it.
#pragma once

#include "Cameras/ACameraHelper.h"

class APoolCamera : public ACameraHelper
{
  TDECLARE_CLASS(APoolCamera, ACameraHelper)

public:
  static constexpr Vorlen::TINT32 kMaxSetups = 9;
  // Radians per second.
  static const Vorlen::TFLOAT ms_fSwingRate;

  APoolCamera();
  ~APoolCamera() override = default;

  // Nothing while no setup is selected; true.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}

  // Ignored once nine are registered; the first becomes the selected one.
  void AddSetup(const Vorlen::TVector4* a_pEye, const Vorlen::TVector4* a_pLook, Vorlen::TINT32 a_iValue);
  void ClearSetups();
  // At once; an index of no setup is ignored.
  void CutToSetup(Vorlen::TINT32 a_iIndex);
  // Gliding; an index of no setup is ignored.
  void MoveToSetup(Vorlen::TINT32 a_iIndex);
  Vorlen::TINT32 GetCurrentSetup() const { return m_iCurrentSetup; }
  // -1 while no setup is selected.
  Vorlen::TINT32 GetCurrentSetupValue() const { return m_iCurrentSetup >= 0 ? m_aiSetupValues[m_iCurrentSetup] : -1; }
  void SetSpeeds(Vorlen::TFLOAT a_fSpeed) { m_fEyeSpeed = m_fLookSpeed = a_fSpeed; }
  void GetDirection(Vorlen::TVector4& a_rOut) const;

  Vorlen::TINT32 GetSetupCount() const { return m_iSetupCount; }
  Vorlen::TBOOL IsMoving() const { return m_bMoving; }
  const Vorlen::TVector4& GetEye() const { return m_vEye; }
  const Vorlen::TVector4& GetLook() const { return m_vLook; }

private:
  void KeepHeightAndRadius(const Vorlen::TVector4& a_rEye, const Vorlen::TVector4& a_rLook, Vorlen::TFLOAT a_fStep);
  void SwingTowards(const Vorlen::TVector4& a_rSide, const Vorlen::TVector4& a_rLook, Vorlen::TFLOAT a_fDeltaTime);

  const Vorlen::TVector4* m_apSetupEyes[kMaxSetups];
  const Vorlen::TVector4* m_apSetupLooks[kMaxSetups];
  Vorlen::TVector4 m_vEye;
  Vorlen::TVector4 m_vLook;
  Vorlen::TFLOAT m_fEyeSpeed;
  Vorlen::TFLOAT m_fLookSpeed;
  Vorlen::TINT32 m_aiSetupValues[kMaxSetups];
  Vorlen::TINT32 m_iCurrentSetup;
  Vorlen::TINT32 m_iSetupCount;
  Vorlen::TBOOL m_bMoving;
};

// A camera moved by its user between given eye and look points: each frame
// both close on their targets.
#pragma once

#include "Cameras/ACameraHelper.h"

class ALerpCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(ALerpCameraHelper, ACameraHelper)

public:
  ALerpCameraHelper() = default;
  ~ALerpCameraHelper() override = default;

  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  // Takes the zoom commands so that they do nothing else.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}

  // A cut.
  void SetPositions(const Vorlen::TVector4& a_rEye, const Vorlen::TVector4& a_rLook)
  {
    m_vEye = a_rEye;
    m_vLook = a_rLook;
  }
  void SetTargets(const Vorlen::TVector4& a_rEye, const Vorlen::TVector4& a_rLook)
  {
    m_vTargetEye = a_rEye;
    m_vTargetLook = a_rLook;
    m_bArrived = TFALSE;
  }
  // Closes at rate 2 per second, taking the target once within 0.1; true
  // then.
  static Vorlen::TBOOL MoveTowards(Vorlen::TVector4& a_rCurrent, const Vorlen::TVector4& a_rTarget, Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TBOOL HasArrived() const { return m_bArrived; }
  const Vorlen::TVector4& GetEye() const { return m_vEye; }
  const Vorlen::TVector4& GetLook() const { return m_vLook; }

private:
  Vorlen::TVector4 m_vTargetEye = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vEye = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vTargetLook = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vLook = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TBOOL m_bArrived = TFALSE;
};

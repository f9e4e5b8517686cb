// The golf camera's chase position orbiting the target at about 100 degrees
// per second, for a celebration shot.
#pragma once

#include "Cameras/ACameraHelper.h"

class AVictoryCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(AVictoryCameraHelper, ACameraHelper)

public:
  AVictoryCameraHelper() = default;
  ~AVictoryCameraHelper() override = default;

  // False without a target unit.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  // Takes the zoom commands so that they do nothing else.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}

  Vorlen::TFLOAT GetOrbitAngle() const { return m_fOrbitAngle; }
  const Vorlen::TVector4& GetDesiredEye() const { return m_vDesiredEye; }

  // Takes ZoomIn and ZoomOut with a repeat of 0.1 s.
  static Vorlen::TBOOL TakeZoomCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);

private:
  Vorlen::TVector4 m_vDesiredEye = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fFollowRate = 5.0f;
  Vorlen::TFLOAT m_fOrbitAngle = 0.0f;
};

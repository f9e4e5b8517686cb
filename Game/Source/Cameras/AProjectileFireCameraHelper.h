// The over-the-shoulder aiming camera for firing projectiles: behind and
// above the shooter, turned by the aim, following with an exponential lag
// and pulled in front of terrain between the shooter and the camera.
#pragma once

#include "Cameras/ACameraHelper.h"
#include "Math/TVector2.h"

class AProjectileFireCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(AProjectileFireCameraHelper, ACameraHelper)

public:
  AProjectileFireCameraHelper() = default;
  ~AProjectileFireCameraHelper() override = default;

  // False without a target.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  // Without a current camera in the manager, the helper's camera starts at
  // (0, -10, 0) looking along +X.
  void OnAttach() override;
  void OnRelease() override {}
  void OnStart() override {}

  // The share of the distance to its wanted place closed per second.
  void SetFollowRate(Vorlen::TFLOAT a_fRate) { m_fFollowRate = a_fRate; }
  Vorlen::TFLOAT GetFollowRate() const { return m_fFollowRate; }
  // x: vertical aim, y: horizontal aim, in quarter turns.
  void SetAim(const Vorlen::TVector2& a_rAim) { m_vAim = a_rAim; }
  const Vorlen::TVector2& GetAim() const { return m_vAim; }
  void SetSideOffset(Vorlen::TFLOAT a_fOffset) { m_fSideOffset = a_fOffset; }
  void SetDistance(Vorlen::TFLOAT a_fDistance) { m_fDistance = a_fDistance; }
  // The camera looked along the wanted direction (within 0.99) last update.
  Vorlen::TBOOL IsAligned() const { return m_bAligned; }

  // The camera's next position and direction for the frame (the shooter is
  // made visible).
  void ComputeCamera(Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fDeltaTime);

private:
  Vorlen::TVector4 m_vLastTargetPosition;
  Vorlen::TVector2 m_vAim = Vorlen::TVector2(0.0f, 0.0f);
  Vorlen::TFLOAT m_fFollowRate = 1.0f;
  Vorlen::TBOOL m_bAligned = TFALSE;
  Vorlen::TFLOAT m_fDistance = 5.5f;
  Vorlen::TFLOAT m_fSideOffset = 0.0f;
  Vorlen::TFLOAT m_fEyeHeight = 3.5f;
  Vorlen::TFLOAT m_fLookHeight = 2.0f;
  Vorlen::TUINT32 m_uiCollisionFlags = 0x80000;
};

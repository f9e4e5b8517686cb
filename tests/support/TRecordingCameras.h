// A recording camera face for the aiming tests: a camera the test places
// (position and forward), which PlaceCamera moves and turns; screen rays
// that all run from the camera along a direction the test sets; a current
// helper that is an opaque token, counted detaches and the helpers given
// back. Set while it lives; the face it found comes back at its end.
#pragma once

#include <vector>

#include "Math/TMatrix44.h"
#include "Services/ACameraService.h"

namespace testsupport {

class TRecordingCameras : public ACameraService
{
public:
  TRecordingCameras() : m_pOld(&ACameraService::Get()) { Set(this); }
  ~TRecordingCameras() override { Set(m_pOld == this ? nullptr : m_pOld); }
  TRecordingCameras(const TRecordingCameras&) = delete;
  TRecordingCameras& operator=(const TRecordingCameras&) = delete;

  // The camera at the position looking at the point (up is -y).
  void Place(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rTarget)
  {
    Vorlen::TVector4 vForward = a_rTarget - a_rPosition;
    vForward.Normalise();
    Vorlen::TVector4 vRight;
    vRight.CrossProduct(Vorlen::TVector4(0.0f, -1.0f, 0.0f, 0.0f), vForward);
    vRight.Normalise();
    Vorlen::TVector4 vDown;
    vDown.CrossProduct(vForward, vRight);
    m_oMatrix = Vorlen::TMatrix44::IDENTITY;
    m_oMatrix.AsBasisVector4(0).Set(vRight.x, vRight.y, vRight.z, 0.0f);
    m_oMatrix.AsBasisVector4(1).Set(vDown.x, vDown.y, vDown.z, 0.0f);
    m_oMatrix.AsBasisVector4(2).Set(vForward.x, vForward.y, vForward.z, 0.0f);
    m_oMatrix.SetTranslation(Vorlen::TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  }
  Vorlen::TVector4 GetPosition() const { return m_oMatrix.GetTranslation(); }

  const Vorlen::TMatrix44* GetCameraMatrix() const override { return &m_oMatrix; }
  Vorlen::TVector4 GetCameraFlatDirection() const override { return INITIAL_LOOK_DIRECTION; }
  Vorlen::TBOOL IsPointNearCamera(const Vorlen::TVector4&) const override { return TFALSE; }
  Vorlen::TBOOL GetScreenRay(const Vorlen::TVector2&, Vorlen::TVector4&, Vorlen::TVector4&) const override { return TFALSE; }
  Vorlen::TBOOL GetCursorScreenPosition(Vorlen::TVector2&) const override { return TFALSE; }
  Vorlen::TBOOL IsInMainView(const Vorlen::TVector4&, Vorlen::TFLOAT) const override { return TTRUE; }
  Vorlen::TGenericEmitter* GetAnimationUpdateEndEmitter() override { return nullptr; }
  void SetCamerasActive(Vorlen::TBOOL) override {}
  Vorlen::TBOOL HasCameraHelper() const override { return m_pHelper != nullptr; }
  Vorlen::TBOOL IsSplitscreenHelperCurrent(Vorlen::TUINT32) const override { return TFALSE; }
  Vorlen::TFLOAT GetCameraInputTime() const override { return 1000.0f; }
  Vorlen::TBOOL ProcessCameraCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void DetachCameraHelpers() override
  {
    m_iDetaches++;
    m_pHelper = nullptr;
  }
  void FollowWithSplitscreenHelper(Vorlen::TUINT32, AUnit*) override {}
  Vorlen::TBOOL GetChaseHeightOffset(Vorlen::TFLOAT&) const override { return TFALSE; }
  void SetChaseYawLimits(Vorlen::TBOOL, Vorlen::TFLOAT, Vorlen::TFLOAT) override {}
  void AimChase(const Vorlen::TVector4&, const Vorlen::TVector4&, Vorlen::TBOOL) override {}
  void FollowRider(AUnit*, Vorlen::TFLOAT) override {}
  void FollowOnFoot(AUnit*, Vorlen::TFLOAT, Vorlen::TBOOL) override {}
  void BlendRiderCameraToChase(Vorlen::TFLOAT) override {}
  Vorlen::TFLOAT GetNearPlane() const override { return 1.0f; }
  Vorlen::TFLOAT GetFarPlane() const override { return 1000.0f; }
  void SetNearPlane(Vorlen::TFLOAT) override {}

  Vorlen::TBOOL WorldToGUI(const Vorlen::TVector4&, Vorlen::TVector2& a_rOut) const override
  {
    a_rOut = m_vTargetOnScreen;
    return TTRUE;
  }
  Vorlen::TBOOL GetGUIScreenRay(const Vorlen::TVector2& a_rGUI, Vorlen::TVector4& a_rOrigin, Vorlen::TVector4& a_rDirection) const override
  {
    m_aRays.push_back(a_rGUI);
    a_rOrigin = m_oMatrix.GetTranslation();
    a_rDirection = m_vRayDirection;
    return TTRUE;
  }
  void PlaceCamera(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rTarget) override
  {
    Place(a_rPosition, a_rTarget);
    m_iPlacements++;
  }
  ACameraHelper* GetCurrentCameraHelper() const override { return m_pHelper; }
  void RestoreCameraHelper(ACameraHelper* a_pHelper) override
  {
    m_aRestored.push_back(a_pHelper);
    m_pHelper = a_pHelper;
  }

  Vorlen::TMatrix44 m_oMatrix = Vorlen::TMatrix44::IDENTITY;
  // Every screen ray's direction, and where every point lands on screen.
  Vorlen::TVector4 m_vRayDirection = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  Vorlen::TVector2 m_vTargetOnScreen = Vorlen::TVector2(0.0f, 0.0f);
  // A token standing for the current helper.
  ACameraHelper* m_pHelper = reinterpret_cast<ACameraHelper*>(&m_iDetaches);
  int m_iDetaches = 0;
  int m_iPlacements = 0;
  std::vector<ACameraHelper*> m_aRestored;
  mutable std::vector<Vorlen::TVector2> m_aRays;

private:
  ACameraService* m_pOld;
};

}  // namespace testsupport

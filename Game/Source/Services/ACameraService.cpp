/*
 * Supplies the camera service used while no camera manager is set. Its queries give neutral
 * answers and its commands do nothing, so world code can call Get without testing for a camera. A
 * service that is set takes over until it is replaced, reset or destroyed.
 */
#include "Services/ACameraService.h"

using namespace Vorlen;

ACameraService* ACameraService::ms_pService = TNULL;

namespace services {

class ASilentCameras : public ACameraService
{
public:
  const TMatrix44* GetCameraMatrix() const override { return TNULL; }
  TVector4 GetCameraFlatDirection() const override { return INITIAL_LOOK_DIRECTION; }
  TBOOL IsPointNearCamera(const TVector4&) const override { return TFALSE; }
  // The origin and direction stay unwritten, so a caller must test the result before using them.
  TBOOL GetScreenRay(const TVector2&, TVector4&, TVector4&) const override { return TFALSE; }
  TBOOL GetCursorScreenPosition(TVector2&) const override { return TFALSE; }
  // True, unlike the other yes-or-no answers here: without a view nothing can be ruled out, so a
  // caller culling by it keeps its object.
  TBOOL IsInMainView(const TVector4&, TFLOAT) const override { return TTRUE; }
  TGenericEmitter* GetAnimationUpdateEndEmitter() override { return TNULL; }
  void SetCamerasActive(TBOOL) override {}
  TBOOL HasCameraHelper() const override { return TFALSE; }
  TBOOL IsSplitscreenHelperCurrent(TUINT32) const override { return TFALSE; }
  // Reads as camera input long ago; 0 would mean input just now.
  TFLOAT GetCameraInputTime() const override { return 1000.0f; }
  TBOOL ProcessCameraCommand(AInputCommand, const TInputInterface::InputEvent*) override { return TFALSE; }
  void DetachCameraHelpers() override {}
  void FollowWithSplitscreenHelper(TUINT32, AUnit*) override {}
  TBOOL GetChaseHeightOffset(TFLOAT&) const override { return TFALSE; }
  void SetChaseYawLimits(TBOOL, TFLOAT, TFLOAT) override {}
  void AimChase(const TVector4&, const TVector4&, TBOOL) override {}
  void FollowRider(AUnit*, TFLOAT) override {}
  void FollowOnFoot(AUnit*, TFLOAT, TBOOL) override {}
  void BlendRiderCameraToChase(TFLOAT) override {}
  TFLOAT GetNearPlane() const override { return 1.0f; }
  TFLOAT GetFarPlane() const override { return 1000.0f; }
  void SetNearPlane(TFLOAT) override {}
};

}  // namespace services

ACameraService::~ACameraService()
{
  // Only the service in use clears the pointer; destroying one already replaced through Set leaves
  // its successor in place.
  if (ms_pService == this) ms_pService = TNULL;
}

ACameraService& ACameraService::Silent()
{
  static services::ASilentCameras s_oSilent;
  return s_oSilent;
}

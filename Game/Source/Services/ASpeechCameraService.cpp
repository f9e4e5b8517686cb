/*
 * Gives speech code a camera service to call before a real one is set: it reports itself absent,
 * ignores rig and shot changes, and takes no actors.
 */
#include "Services/ASpeechCameraService.h"

using namespace Vorlen;

ASpeechCameraService* ASpeechCameraService::ms_pService = TNULL;

namespace services {

class ASilentSpeechCamera : public ASpeechCameraService
{
public:
  TBOOL IsPresent() const override { return TFALSE; }
  TBOOL IsCurrent() const override { return TFALSE; }
  void MakeCurrent() override {}
  TINT32 GetShownUnitId() const override { return -1; }
  TINT32 GetSetupIndex() const override { return -1; }
  void SelectRigByName(const char*) override {}
  void SetRigPosition(const TVector4&) override {}
  void SetRigDirection(const TVector4&) override {}
  void SetRigMatrix(const TMatrix44&) override {}
  void SetShot(TINT32, TINT32, TINT32, TBOOL) override {}
  void SetShotForUnit(TINT32, TINT32) override {}
  void ClearShot() override {}
  void ClearActors() override {}
  // The same answer as a full cast: the unit has not joined.
  TBOOL AddActor(AUnit*) override { return TFALSE; }
  // The output vector is left unwritten, so a caller may use it only after a true result.
  TBOOL GetStandPoint(TINT32, TVector4&) const override { return TFALSE; }
  TBOOL GetFaceDirection(TINT32, TVector4&) const override { return TFALSE; }
  void HideHUD() override {}
  void RestoreHUD() override {}
  void ReleaseActors(TBOOL) override {}
  void ReleaseAll() override {}
};

}  // namespace services

// Leaves ms_pService alone, so the owner has to call Set with null before destroying a registered
// service.
ASpeechCameraService::~ASpeechCameraService() = default;

ASpeechCameraService& ASpeechCameraService::Silent()
{
  static services::ASilentSpeechCamera s_oSilent;
  return s_oSilent;
}

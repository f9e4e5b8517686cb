// What the speech activities ask of the conversation camera: its rig, its
// cast of up to four actors with their stand points, the shot on a speaker
// and the HUD it hides. Get never returns null: until the camera manager
// has made the speech camera, a silent service answers (no camera, no rig).
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"

class AUnit;

class ASpeechCameraService
{
public:
  static ASpeechCameraService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(ASpeechCameraService* a_pService) { ms_pService = a_pService; }
  static ASpeechCameraService* GetSet() { return ms_pService; }

  virtual ~ASpeechCameraService();

  // The camera exists.
  virtual Vorlen::TBOOL IsPresent() const = 0;
  // It is the camera manager's current helper.
  virtual Vorlen::TBOOL IsCurrent() const = 0;
  // It becomes the camera manager's current helper.
  virtual void MakeCurrent() = 0;
  // The unit id of the last shot on a unit; -1 when none.
  virtual Vorlen::TINT32 GetShownUnitId() const = 0;
  // The selected rig's index; -1 when none.
  virtual Vorlen::TINT32 GetSetupIndex() const = 0;
  virtual void SelectRigByName(const char* a_szName) = 0;
  virtual void SetRigPosition(const Vorlen::TVector4& a_rPosition) = 0;
  virtual void SetRigDirection(const Vorlen::TVector4& a_rDirection) = 0;
  virtual void SetRigMatrix(const Vorlen::TMatrix44& a_rMatrix) = 0;
  virtual void SetShot(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iCamera, Vorlen::TINT32 a_iKey, Vorlen::TBOOL a_bAlternate) = 0;
  virtual void SetShotForUnit(Vorlen::TINT32 a_iCamera, Vorlen::TINT32 a_iUnitId) = 0;
  virtual void ClearShot() = 0;
  virtual void ClearActors() = 0;
  // False when all four actor slots are taken.
  virtual Vorlen::TBOOL AddActor(AUnit* a_pUnit) = 0;
  // False when the rig has no stand point for the actor.
  virtual Vorlen::TBOOL GetStandPoint(Vorlen::TINT32 a_iActor, Vorlen::TVector4& a_rOut) const = 0;
  virtual Vorlen::TBOOL GetFaceDirection(Vorlen::TINT32 a_iActor, Vorlen::TVector4& a_rOut) const = 0;
  virtual void HideHUD() = 0;
  virtual void RestoreHUD() = 0;
  // The actors go back where they joined (or, with a_bFaceCentre, also
  // turn to their centre) and leave.
  virtual void ReleaseActors(Vorlen::TBOOL a_bFaceCentre) = 0;
  // The actors leave where they stand.
  virtual void ReleaseAll() = 0;

private:
  static ASpeechCameraService& Silent();
  static ASpeechCameraService* ms_pService;
};

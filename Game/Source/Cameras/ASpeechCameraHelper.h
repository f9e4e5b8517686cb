// The authored camera rigs of scripted conversations. A rig is a model whose
// skeleton carries camera bones ("cam_cNN_aNN"), their target bones
// ("targ_cNN_aNN") and stand points for up to four characters ("char_NN").
// The speech activities select a rig by name, place it, gather the cast,
// move it to the stand points and pick shots on the speakers; every frame
// the camera sits on the shot's camera bone looking at its target bone.
// While a rig stands somewhere the nearest parked bike is hidden.
#pragma once

#include "Cameras/ACameraHelper.h"
#include "Math/TMatrix44.h"
#include "Services/ASpeechCameraService.h"

class AModelInstance;

namespace Vorlen {
class TSkeletonInstance;
}  // namespace Vorlen

class ASpeechCameraHelper : public ACameraHelper, public ASpeechCameraService
{
  TDECLARE_CLASS(ASpeechCameraHelper, ACameraHelper)

public:
  static constexpr Vorlen::TINT32 NUM_RIGS = 9;
  static constexpr Vorlen::TINT32 NUM_ACTORS = 4;
  // Only the two general rigs turn with SetRigYaw.
  static constexpr Vorlen::TINT32 NUM_TURNING_RIGS = 2;
  static constexpr Vorlen::TINT32 NAME_SIZE = 128;

  // The speech activities reach it through its face from now on.
  ASpeechCameraHelper();
  ~ASpeechCameraHelper() override;

  // The base, then the rigs load and rig 0 is selected.
  void Init() override;
  // The camera on the shot's camera bone, looking at its target bone;
  // nothing without a rig or with a bone missing.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  // Every command but Interact is swallowed.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent*) override;
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override;
  void ResetTarget() override;
  void OnDetach() override { ReleaseActors(TFALSE); }
  // Shows the hidden bike again.
  virtual void RestoreHiddenBike();

  Vorlen::TBOOL IsPresent() const override { return TTRUE; }
  Vorlen::TBOOL IsCurrent() const override;
  void MakeCurrent() override;
  Vorlen::TINT32 GetShownUnitId() const override { return m_pShotKey; }
  Vorlen::TINT32 GetSetupIndex() const override { return m_iRigIndex; }

  // Rigs.
  void LoadRigs();
  void DestroyRigs();
  // The index of the name in the rig table (any case); -1 when absent.
  static Vorlen::TINT32 FindRig(const char* a_szName);
  void SelectRigByName(const char* a_szName) override { SelectRig(FindRig(a_szName)); }
  void SelectRig(Vorlen::TINT32 a_iIndex);
  void SetRigPosition(const Vorlen::TVector4& a_rPosition) override;
  void SetRigDirection(const Vorlen::TVector4& a_rDirection) override { SetRigYaw(a_rDirection.GetYaw()); }
  void SetRigYaw(Vorlen::TFLOAT a_fYaw);
  void SetRigMatrix(const Vorlen::TMatrix44& a_rMatrix) override;

  // Shots. With a_bAlternate: nothing for the key already shown, else the
  // other of actors 0 and 1 than the last shot's.
  void SetShot(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iCamera, Vorlen::TINT32 a_iKey, Vorlen::TBOOL a_bAlternate) override;
  // The actor slot of the unit (-1, bones of actor 00, when it is none).
  void SetShotForUnit(Vorlen::TINT32 a_iCamera, Vorlen::TINT32 a_iUnitId) override;
  void ClearShot() override;

  // The cast.
  void ClearActors() override;
  Vorlen::TBOOL AddActor(AUnit* a_pUnit) override;
  Vorlen::TBOOL GetStandPoint(Vorlen::TINT32 a_iActor, Vorlen::TVector4& a_rOut) const override;
  Vorlen::TBOOL GetFaceDirection(Vorlen::TINT32 a_iActor, Vorlen::TVector4& a_rOut) const override;
  void HideHUD() override;
  void RestoreHUD() override;
  void ReleaseActors(Vorlen::TBOOL a_bFaceCentre) override;
  void ReleaseAll() override;

  AUnit* GetActor(Vorlen::TINT32 a_iSlot) const;
  AUnit* GetHiddenBike() const { return m_oHiddenBike.Get() ? m_oHiddenBike->GetUnit() : TNULL; }
  AModelInstance* GetRig(Vorlen::TINT32 a_iIndex) const { return Vorlen::TUINT32(a_iIndex) < Vorlen::TUINT32(NUM_RIGS) ? m_apRigs[a_iIndex] : TNULL; }
  AModelInstance* GetCurrentRig() const { return m_pRig; }
  Vorlen::TINT32 GetShotActor() const { return m_iShotActor; }
  Vorlen::TINT32 GetCameraBone() const { return m_iCameraBone; }
  Vorlen::TINT32 GetTargetBone() const { return m_iTargetBone; }
  Vorlen::TUINT32 GetStandPointMask() const { return m_uiStandPointMask; }
  const Vorlen::TVector4& GetRigPosition() const { return m_vRigPosition; }
  Vorlen::TFLOAT GetRigYaw() const { return m_fRigYaw; }

private:
  // Loads "data/models/<name>" and places an instance at the origin; null
  // when the model does not load.
  static AModelInstance* LoadRig(const char* a_szModel);
  // The rig's transform from its position and heading.
  void PlaceRig();
  void UpdateStandPoints();
  void HideNearestBike();
  // The bone of the formatted name in the current rig; -1 when none.
  Vorlen::TINT32 FindRigBone(const char* a_szFormat, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iSecond) const;
  // The bone's world matrix, placed by the rig matrix when one is set.
  void GetRigBoneMatrix(Vorlen::TINT32 a_iBone, Vorlen::TMatrix44& a_rOut) const;
  // Where the rig stands: the rig matrix's translation, else its position.
  const Vorlen::TVector4& GetRigOrigin() const;
  void LookUpShotBones(Vorlen::TINT32 a_iCamera, Vorlen::TINT32 a_iActor);

  Vorlen::TINT32 m_iRigIndex;
  AModelInstance* m_apRigs[NUM_RIGS];
  AModelInstance* m_pRig;
  Vorlen::TSkeletonInstance* m_pRigSkeleton;
  Vorlen::TMatrix44 m_oRigMatrix;
  Vorlen::TBOOL m_bUseRigMatrix;
  Vorlen::TINT32 m_iCameraBone;
  Vorlen::TINT32 m_iTargetBone;
  Vorlen::TVector4 m_vRigPosition;
  Vorlen::TFLOAT m_fRigYaw;
  // The shot's key: a speaking unit's id or a caller's token; -1 when none.
  Vorlen::TINT32 m_pShotKey;
  Vorlen::TINT32 m_iShotActor;
  Vorlen::TRef<AUnitProxy> m_aoActors[NUM_ACTORS];
  Vorlen::TVector4 m_avActorPositions[NUM_ACTORS];
  Vorlen::TVector4 m_avActorDirections[NUM_ACTORS];
  Vorlen::TVector4 m_avStandPoints[NUM_ACTORS];
  Vorlen::TVector4 m_avFaceDirections[NUM_ACTORS];
  Vorlen::TUINT32 m_uiStandPointMask;
  Vorlen::TUINT32 m_uiSavedHUDFlags;
  Vorlen::TRef<AUnitProxy> m_oHiddenBike;
};

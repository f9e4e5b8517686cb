// The authored camera rigs of scripted conversations: the speech activities
// select a rig by name, place it, gather up to four actors and pick shots on
// the speakers; the helper hides the HUD while a conversation is filmed.
// Least version: only what its callers need so far.
#pragma once

#include "Cameras/ACameraHelper.h"
#include "Services/ASpeechCameraService.h"

class ASpeechCameraHelper : public ACameraHelper, public ASpeechCameraService
{
  TDECLARE_CLASS(ASpeechCameraHelper, ACameraHelper)

public:
  static constexpr Vorlen::TINT32 NUM_RIGS = 9;
  static constexpr Vorlen::TINT32 NUM_ACTORS = 4;

  // The speech activities reach it through its face from now on.
  ASpeechCameraHelper();
  ~ASpeechCameraHelper() override;

  // Leaves the camera where it is: no rig model is loaded yet.
  Vorlen::TBOOL Update(Vorlen::TFLOAT) override { return TTRUE; }
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void OnAttach() override {}
  void OnRelease() override {}
  void OnStart() override {}

  Vorlen::TBOOL IsPresent() const override { return TTRUE; }
  Vorlen::TBOOL IsCurrent() const override;
  void MakeCurrent() override;
  Vorlen::TINT32 GetShownUnitId() const override { return m_iShotKey; }
  Vorlen::TINT32 GetSetupIndex() const override { return m_iRigIndex; }
  // The index of the name in the rig table (any case); -1 when absent.
  static Vorlen::TINT32 FindRig(const char* a_szName);
  void SelectRigByName(const char* a_szName) override;
  void SelectRig(Vorlen::TINT32 a_iIndex);
  void SetRigPosition(const Vorlen::TVector4& a_rPosition) override { m_vRigPosition = a_rPosition; }
  void SetRigDirection(const Vorlen::TVector4& a_rDirection) override;
  void SetRigMatrix(const Vorlen::TMatrix44& a_rMatrix) override
  {
    m_oRigMatrix = a_rMatrix;
    m_bUseRigMatrix = TTRUE;
  }
  // With a_bAlternate: nothing for the key already shown, else the other
  // of actors 0 and 1 than the last shot's.
  void SetShot(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iCamera, Vorlen::TINT32 a_iKey, Vorlen::TBOOL a_bAlternate) override;
  // The actor slot of the unit (-1 when it is none of them).
  void SetShotForUnit(Vorlen::TINT32 a_iCamera, Vorlen::TINT32 a_iUnitId) override;
  void ClearShot() override;
  void ClearActors() override;
  Vorlen::TBOOL AddActor(AUnit* a_pUnit) override;
  // No rig model gives stand points yet: false.
  Vorlen::TBOOL GetStandPoint(Vorlen::TINT32, Vorlen::TVector4&) const override { return TFALSE; }
  Vorlen::TBOOL GetFaceDirection(Vorlen::TINT32, Vorlen::TVector4&) const override { return TFALSE; }
  void HideHUD() override;
  void RestoreHUD() override;
  void ReleaseActors(Vorlen::TBOOL a_bFaceCentre) override;
  void ReleaseAll() override;

  AUnit* GetActor(Vorlen::TINT32 a_iSlot) const;
  Vorlen::TINT32 GetShotActor() const { return m_iShotActor; }
  Vorlen::TINT32 GetShotCamera() const { return m_iShotCamera; }
  const Vorlen::TVector4& GetRigPosition() const { return m_vRigPosition; }
  Vorlen::TFLOAT GetRigYaw() const { return m_fRigYaw; }

private:
  Vorlen::TINT32 m_iRigIndex;
  Vorlen::TVector4 m_vRigPosition;
  Vorlen::TFLOAT m_fRigYaw;
  Vorlen::TMatrix44 m_oRigMatrix;
  Vorlen::TBOOL m_bUseRigMatrix;
  Vorlen::TINT32 m_iShotKey;
  Vorlen::TINT32 m_iShotActor;
  Vorlen::TINT32 m_iShotCamera;
  Vorlen::TRef<AUnitProxy> m_aoActors[NUM_ACTORS];
  Vorlen::TVector4 m_avActorPositions[NUM_ACTORS];
  Vorlen::TVector4 m_avActorDirections[NUM_ACTORS];
  Vorlen::TUINT32 m_uiSavedHUDFlags;
};

// Fakes of the world's service faces for the interaction kinds' tests: a
// camera whose main view is six planes the test sets, and a state stack
// that records the barn reward screens pushed and answers with a screen
// on top until the test takes it away. Each is the world's service for its
// life.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Math/TVector4.h"
#include "Services/ACameraService.h"
#include "Services/AStateStackService.h"

namespace interactiontest {

class ViewCameras : public ACameraService
{
public:
  ViewCameras() : m_pOld(&ACameraService::Get()) { ACameraService::Set(this); }
  ~ViewCameras() override { ACameraService::Set(m_pOld == this ? nullptr : m_pOld); }

  // A box of six planes (normal out, d) around the centre with the half
  // size.
  void SetBox(const Vorlen::TVector4& a_rCentre, float a_fHalf)
  {
    m_aPlanes.clear();
    for (int iAxis = 0; iAxis < 3; iAxis++)
      for (float fSign : {1.0f, -1.0f})
      {
        Vorlen::TVector4 vNormal(0.0f, 0.0f, 0.0f, 0.0f);
        (&vNormal.x)[iAxis] = fSign;
        m_aPlanes.push_back({vNormal, fSign * (&a_rCentre.x)[iAxis] + a_fHalf});
      }
  }

  const Vorlen::TMatrix44* GetCameraMatrix() const override { return nullptr; }
  Vorlen::TVector4 GetCameraFlatDirection() const override { return INITIAL_LOOK_DIRECTION; }
  Vorlen::TBOOL IsPointNearCamera(const Vorlen::TVector4&) const override { return TFALSE; }
  Vorlen::TBOOL GetScreenRay(const Vorlen::TVector2&, Vorlen::TVector4&, Vorlen::TVector4&) const override { return TFALSE; }
  // Outside one plane by more than the radius: not in view.
  Vorlen::TBOOL IsInMainView(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fRadius) const override
  {
    for (const Plane& rPlane : m_aPlanes)
      if (rPlane.vNormal.x * a_rPoint.x + rPlane.vNormal.y * a_rPoint.y + rPlane.vNormal.z * a_rPoint.z - rPlane.fD > a_fRadius) return TFALSE;
    return TTRUE;
  }
  Vorlen::TGenericEmitter* GetAnimationUpdateEndEmitter() override { return nullptr; }
  void SetCamerasActive(Vorlen::TBOOL) override {}
  Vorlen::TBOOL HasCameraHelper() const override { return TFALSE; }
  Vorlen::TBOOL IsSplitscreenHelperCurrent(Vorlen::TUINT32) const override { return TFALSE; }
  Vorlen::TFLOAT GetCameraInputTime() const override { return 0.0f; }
  Vorlen::TBOOL ProcessCameraCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  void DetachCameraHelpers() override {}
  void FollowWithSplitscreenHelper(Vorlen::TUINT32, AUnit*) override {}
  Vorlen::TBOOL GetChaseHeightOffset(Vorlen::TFLOAT&) const override { return TFALSE; }
  void SetChaseYawLimits(Vorlen::TBOOL, Vorlen::TFLOAT, Vorlen::TFLOAT) override {}
  void AimChase(const Vorlen::TVector4&, const Vorlen::TVector4&, Vorlen::TBOOL) override {}

private:
  struct Plane
  {
    Vorlen::TVector4 vNormal;
    float fD;
  };
  std::vector<Plane> m_aPlanes;
  ACameraService* m_pOld;
};

class RewardStates : public AStateStackService
{
public:
  struct Reward
  {
    int iReward;
    std::string oItem;
    int iFlag;
  };

  RewardStates() : m_pOld(&AStateStackService::Get()) { AStateStackService::Set(this); }
  ~RewardStates() override { AStateStackService::Set(m_pOld == this ? nullptr : m_pOld); }

  // The screen on top goes.
  void CloseReward() { m_bRewardOnTop = false; }

  Vorlen::TUINT16 GetFlags() const override { return 0; }
  Vorlen::TINT32 GetNumStates() const override { return m_bRewardOnTop ? 2 : 1; }
  Vorlen::TBOOL IsCurrentState(const char* a_szClass) const override { return m_oCurrent == a_szClass; }
  Vorlen::TBOOL IsCurrentStateExactly(const char* a_szClass) const override { return m_oCurrent == a_szClass; }
  Vorlen::TBOOL IsStateOnStack(const char* a_szClass) const override { return m_oCurrent == a_szClass; }
  // The pushed screen stands for itself by the address of a token.
  AGameState* GetCurrentState() const override { return m_bRewardOnTop ? Token() : nullptr; }
  AGameState* FindStateOnStack(const char*) const override { return nullptr; }
  void PushState(AGameState*) override {}
  void PushStateByName(const char*) override {}
  void PopCurrentGameState() override {}
  void AddChildStateByName(const char*) override {}
  void RemoveChildState(const char*) override {}
  AGameState* PushBarnRewardState(Vorlen::TINT32 a_iReward, const char* a_szItem, Vorlen::TINT32 a_iFlag) override
  {
    m_aRewards.push_back({a_iReward, a_szItem, a_iFlag});
    m_bRewardOnTop = true;
    return Token();
  }

  // The class name the current state answers to.
  std::string m_oCurrent;
  std::vector<Reward> m_aRewards;

private:
  AGameState* Token() const { return reinterpret_cast<AGameState*>(const_cast<char*>(&m_cToken)); }

  bool m_bRewardOnTop = false;
  char m_cToken = 0;
  AStateStackService* m_pOld;
};

}  // namespace interactiontest

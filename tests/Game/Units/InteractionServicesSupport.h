// Fakes of the world's service faces for the interaction kinds' tests: a
// camera whose main view is six planes the test sets (its helper switches
// recorded), and a state stack that records the barn reward screens pushed
// (answering with a screen on top until the test takes it away), the play
// state's target arrows switched and the black overlay's requests, and
// answers the milkweed spot of one area. Each is the world's service for
// its life.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Math/TVector4.h"
#include "Services/ACameraService.h"
#include "Services/AHudService.h"
#include "Services/AItemCountHud.h"
#include "Services/ASoundService.h"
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
  void DetachCameraHelpers() override { m_aHelpers.push_back("none"); }
  void FollowWithSplitscreenHelper(Vorlen::TUINT32 a_uiIndex, AUnit* a_pUnit) override
  {
    m_aHelpers.push_back("split " + std::to_string(a_uiIndex) + (a_pUnit ? " unit" : ""));
  }
  void UseCameraHelper(SharedHelper a_eHelper) override { m_aHelpers.push_back(a_eHelper == HELPER_FOLLOW ? "follow" : "conversation"); }
  // In view: inside the box, whatever the distance asked (kept).
  Vorlen::TBOOL IsPointInView(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fMaxDistance) const override
  {
    m_fViewDistance = a_fMaxDistance;
    return IsInMainView(a_rPoint, 0.0f);
  }
  Vorlen::TBOOL GetChaseHeightOffset(Vorlen::TFLOAT&) const override { return TFALSE; }
  void SetChaseYawLimits(Vorlen::TBOOL, Vorlen::TFLOAT, Vorlen::TFLOAT) override {}
  void AimChase(const Vorlen::TVector4&, const Vorlen::TVector4&, Vorlen::TBOOL) override {}
  Vorlen::TBOOL GetCursorScreenPosition(Vorlen::TVector2&) const override { return TFALSE; }
  void FollowRider(AUnit*, Vorlen::TFLOAT) override {}
  void FollowOnFoot(AUnit*, Vorlen::TFLOAT, Vorlen::TBOOL) override {}
  void BlendRiderCameraToChase(Vorlen::TFLOAT) override {}
  Vorlen::TFLOAT GetNearPlane() const override { return 1.0f; }
  Vorlen::TFLOAT GetFarPlane() const override { return 1000.0f; }
  void SetNearPlane(Vorlen::TFLOAT) override {}

  // The helper switches asked for: "none", "follow", "conversation",
  // "split <index>[ unit]".
  std::vector<std::string> m_aHelpers;
  mutable float m_fViewDistance = 0.0f;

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

  Vorlen::TINT32 GetNumStates() const override { return m_bRewardOnTop ? 2 : 1; }
  // The pushed screen stands for itself by the address of a token.
  AGameState* GetCurrentState() const override { return m_bRewardOnTop ? Token() : nullptr; }
  // A state named as the current one is found (by the token).
  AGameState* FindNamedState(const char* a_szClass, NameMatch) const override { return m_oCurrent == a_szClass ? Token() : nullptr; }
  void Request(AScreenRequest& a_rRequest) override
  {
    switch (a_rRequest.eKind)
    {
    case AScreenRequest::KIND_BARN_REWARD:
      m_aRewards.push_back({a_rRequest.iValue, a_rRequest.szName, a_rRequest.iFlag});
      m_bRewardOnTop = true;
      a_rRequest.pState = Token();
      break;
    case AScreenRequest::KIND_TARGET_ARROWS: m_aTargetArrows.push_back(a_rRequest.bFlag); break;
    case AScreenRequest::KIND_BLACK_OVERLAY_LEVEL: m_iOverlayLevel = int(a_rRequest.fValue * 255.0f); break;
    case AScreenRequest::KIND_CURRENT_OVERLAY: m_aCurrentOverlayBlack.push_back(a_rRequest.bFlag); break;
    case AScreenRequest::KIND_MILKWEED_SPOT:
      a_rRequest.bResult = a_rRequest.pArea && a_rRequest.pArea == m_pMilkweedArea;
      if (a_rRequest.bResult) a_rRequest.vPosition = m_vMilkweedSpot;
      break;
    default: break;
    }
  }

  // The class name the current state answers to.
  std::string m_oCurrent;
  std::vector<Reward> m_aRewards;
  std::vector<bool> m_aTargetArrows;
  // The black overlay's last level as its alpha byte (-1: none asked), and
  // the current state's overlay set black (true) or none.
  int m_iOverlayLevel = -1;
  std::vector<bool> m_aCurrentOverlayBlack;
  // The one area with a milkweed spot, and the spot.
  const AInteriorArea* m_pMilkweedArea = nullptr;
  Vorlen::TVector4 m_vMilkweedSpot = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);

private:
  AGameState* Token() const { return reinterpret_cast<AGameState*>(const_cast<char*>(&m_cToken)); }

  bool m_bRewardOnTop = false;
  char m_cToken = 0;
  AStateStackService* m_pOld;
};

// The sound requests as lines ("cue 12", "at 12", "stop 3", "fadeout 3
// stop", "fade 3 1", "vo 7", "voat 0"); cues get handles from 0 up (each
// handle answers its cue's number), a streamed voice-over its slot while
// m_bQueueVO.
class SoundRequests : public ASoundService
{
public:
  SoundRequests() : m_pOld(&ASoundService::Get()) { ASoundService::Set(this); }
  ~SoundRequests() override { ASoundService::Set(m_pOld == this ? nullptr : m_pOld); }

  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue) override { return Log("cue", a_iCue), Handle(a_iCue); }
  Vorlen::TINT32 PlayCueAtPositionEx(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT, Vorlen::TBOOL, Vorlen::TFLOAT, Vorlen::TINT32) override
  {
    m_vLastPosition = a_rPosition;
    return Log("at", a_iCue), Handle(a_iCue);
  }
  Vorlen::TINT32 PlayCueAtUnit(Vorlen::TINT32 a_iCue, AUnit*) override { return Log("atunit", a_iCue), Handle(a_iCue); }
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32) const override { return TFALSE; }
  Vorlen::TINT32 GetCueSoundId(Vorlen::TINT32 a_iHandle) const override
  {
    return a_iHandle >= 0 && a_iHandle < Vorlen::TINT32(m_aHandleCues.size()) ? m_aHandleCues[size_t(a_iHandle)] : -1;
  }
  void StopCue(Vorlen::TINT32& a_riHandle) override
  {
    Log("stop", a_riHandle);
    a_riHandle = -1;
  }
  void FadeOutCue(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT, Vorlen::TBOOL a_bStop, Vorlen::TFLOAT) override
  {
    m_aLines.push_back("fadeout " + std::to_string(a_iHandle) + (a_bStop ? " stop" : ""));
  }
  void FadeCue(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT, Vorlen::TFLOAT a_fVolume, Vorlen::TFLOAT) override
  {
    m_aLines.push_back("fade " + std::to_string(a_iHandle) + " " + std::to_string(int(a_fVolume)));
  }
  void SetCuePositionToUnit(Vorlen::TINT32, AUnit*) override {}
  void SetCueVolume(Vorlen::TINT32, Vorlen::TFLOAT) override {}
  void SetCueFrequency(Vorlen::TINT32, Vorlen::TFLOAT) override {}
  void LoadSoundBanksFromProperty(const PBPropertyValue*) override {}
  Vorlen::TBOOL UnloadSoundBanksFromProperty(const PBPropertyValue*) override { return TFALSE; }
  void LoadAmbientSoundBanks(const PBPropertyValue*) override {}
  Vorlen::TBOOL UnloadAmbientSoundBanks() override { return TFALSE; }
  void LoadWaveBankSamples(const char*, Vorlen::TINT32, Vorlen::TINT32) override {}
  void UnloadWaveBankSamples(const char*) override {}
  void LoadSoundBankSamples(const char*) override {}
  void LoadVoiceOver(const char*) override {}
  Vorlen::TBOOL UnloadVoiceOver() override { return TFALSE; }
  Vorlen::TBOOL IsVoiceOverPlaying() const override { return TFALSE; }
  void PlayVoiceOverCue(Vorlen::TINT32, Vorlen::TINT32) override {}
  void StopVoiceOver() override {}
  Vorlen::TBOOL IsMusicStream(const char*) const override { return TFALSE; }
  void PlayVoiceOverLine(const char*, const char*, const Vorlen::TVector4&) override {}
  Vorlen::TINT32 PlayStreamedVO(Vorlen::TINT32 a_iVO) override { return Log("vo", a_iVO), m_bQueueVO ? 0 : -1; }
  Vorlen::TBOOL IsStreamedVOQueued(Vorlen::TINT32 a_iSlot) const override { return m_bQueueVO && a_iSlot == 0 && m_bVOReady; }
  void SetStreamedVOPosition(Vorlen::TINT32 a_iSlot, const Vorlen::TVector4& a_rPosition) override
  {
    m_vLastPosition = a_rPosition;
    Log("voat", a_iSlot);
  }
  void OpenSubtitles(const char*) override {}
  Vorlen::TBOOL CloseSubtitles() override { return TFALSE; }
  Vorlen::TINT32 GetMusicStreamState() const override { return -1; }
  void SetMusicStreamsPaused(Vorlen::TBOOL) override {}
  void SetMusicEnabled(Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL) override { m_iMusicEnabled += a_bEnabled ? 1 : -1; }
  Vorlen::TBOOL LoadSoundBank(const char* a_szName) override
  {
    m_aLines.push_back(std::string("bank ") + a_szName);
    return TTRUE;
  }
  void UnloadSoundBank(const char* a_szName) override { m_aLines.push_back(std::string("unbank ") + a_szName); }

  std::vector<std::string> m_aLines;
  // Music switched on less the times it was switched off.
  int m_iMusicEnabled = 0;
  Vorlen::TVector4 m_vLastPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  // The voice-over gets a slot, and the slot counts as queued.
  bool m_bQueueVO = false;
  bool m_bVOReady = false;

private:
  void Log(const char* a_szWhat, Vorlen::TINT32 a_iValue) { m_aLines.push_back(std::string(a_szWhat) + " " + std::to_string(a_iValue)); }
  // The next handle, noting the cue it plays.
  Vorlen::TINT32 Handle(Vorlen::TINT32 a_iCue)
  {
    m_aHandleCues.push_back(a_iCue);
    return m_iNextHandle++;
  }

  Vorlen::TINT32 m_iNextHandle = 0;
  std::vector<Vorlen::TINT32> m_aHandleCues;
  ASoundService* m_pOld;
};

// The calls an item count is given, as lines ("texture coin", "count 3
// with", "add 0", "mode 2", "required egg", "shown 1", "show 0").
class CountHud : public AItemCountHud
{
public:
  void SetTexture(const Vorlen::TPString8& a_rTexture) override { m_aLines.push_back(std::string("texture ") + a_rTexture.GetCString()); }
  void SetRequired(Vorlen::TINT32 a_iRequired) override { m_aLines.push_back("needs " + std::to_string(a_iRequired)); }
  void SetCount(Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bWith) override
  {
    m_aLines.push_back("count " + std::to_string(a_iCount) + (a_bWith ? " with" : ""));
  }
  void AddCount(Vorlen::TINT32 a_iCount) override { m_aLines.push_back("add " + std::to_string(a_iCount)); }
  void SetMode(Vorlen::TINT32 a_iMode) override { m_aLines.push_back("mode " + std::to_string(a_iMode)); }
  void SetRequiredItem(const Vorlen::TPString8& a_rItem) override { m_aLines.push_back(std::string("required ") + a_rItem.GetCString()); }
  void SetShownFlag(Vorlen::TBOOL a_bShown) override { m_aLines.push_back("shown " + std::to_string(int(a_bShown))); }
  void SetShown(Vorlen::TBOOL a_bShown) override { m_aLines.push_back("show " + std::to_string(int(a_bShown))); }

  std::vector<std::string> m_aLines;
};

// A HUD with a mini-map that counts the icons it is asked to remove, and an
// item count while m_bItemCount.
class MapHud : public AHudService
{
public:
  MapHud() : m_pOld(&AHudService::Get()) { AHudService::Set(this); }
  ~MapHud() override { AHudService::Set(m_pOld == this ? nullptr : m_pOld); }

  Vorlen::TBOOL HasMiniMap() const override { return TTRUE; }
  Vorlen::TINT32 AddMapIcon(const Vorlen::TRef<AUnitProxy>&, Vorlen::TINT32, Vorlen::TFLOAT, Vorlen::TUINT32) override { return 0; }
  Vorlen::TINT32 AddMapMarker(const Vorlen::TVector4&, Vorlen::TINT32, Vorlen::TFLOAT, Vorlen::TUINT32) override { return 0; }
  Vorlen::TINT32 AddMapIconTo(ASimMiniMap*, const Vorlen::TRef<AUnitProxy>&, Vorlen::TINT32, Vorlen::TFLOAT, Vorlen::TUINT32) override { return 0; }
  void RemoveMapIcon(const Vorlen::TRef<AUnitProxy>&) override { m_iIconsRemoved++; }
  void RemoveMapIconAt(Vorlen::TINT32) override {}
  void SetMapIconVisible(const Vorlen::TRef<AUnitProxy>&, Vorlen::TBOOL) override {}
  void SetMapMarkerVisible(Vorlen::TINT32, Vorlen::TBOOL) override {}
  void ShowInteractionPrompt(const Vorlen::TWCHAR*) override {}
  void ClearInteractionPrompt(Vorlen::TBOOL) override {}
  Vorlen::TBOOL HasPickUpCounter() const override { return TFALSE; }
  void SetPickUpValue(Vorlen::TINT32) override {}
  void SetPickUpCount(Vorlen::TINT32) override {}
  void SetPickUpCounterHidden(Vorlen::TBOOL) override {}
  Vorlen::TBOOL GetPickUpScreenPosition(Vorlen::TVector2&) const override { return TFALSE; }
  Vorlen::TBOOL AddToScreen(Vorlen::T2GUIElement&) override { return TFALSE; }
  void ShowNewMessageIndicator() override {}
  void ClearTerrainSectionName() override {}
  void RefreshNavigationPrompts() override {}
  Vorlen::TBOOL HasBikeEnergyDisplay() const override { return TFALSE; }
  void SetBikeEnergy(Vorlen::TFLOAT) override {}
  void SetMiniMapCentreUnit(AUnit*) override {}
  AItemCountHud* GetItemCountHud() override { return m_bItemCount ? &m_oCount : nullptr; }

  int m_iIconsRemoved = 0;
  bool m_bItemCount = false;
  CountHud m_oCount;

private:
  AHudService* m_pOld;
};

}  // namespace interactiontest

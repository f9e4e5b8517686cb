// A recording effects face: the effects made (type, position) and ended,
// effect types by name from a table of the test, and each effect's matrix;
// the splashes and screen fades asked for; milk particles (when the test
// turns them on: indices from 0 up, the data the test sets) and the
// animated effects (room the test sets, unit removals, bone-tracking
// effects as records). Its effects are opaque handles, never particle or
// animated effects: only a caller that keeps to the face may use it. Set
// while it lives; the face it found comes back at its end.
//
//   testsupport::TRecordingEffects oEffects({"sparklewhite", "pipeleak"});
//   ... oEffects.Live() == 1, oEffects.m_aMade[0].iType == 1
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Services/AEffectService.h"

namespace testsupport {

class TRecordingEffects : public AEffectService
{
public:
  struct Made
  {
    Vorlen::TINT32 iType;
    Vorlen::TVector4 vPosition;
    bool bEnded = false;
  };

  explicit TRecordingEffects(std::vector<std::string> a_oTypes = {}) : m_oTypes(std::move(a_oTypes)), m_pOld(&AEffectService::Get()) { Set(this); }
  ~TRecordingEffects() override { Set(m_pOld == this ? nullptr : m_pOld); }
  TRecordingEffects(const TRecordingEffects&) = delete;
  TRecordingEffects& operator=(const TRecordingEffects&) = delete;

  // Effects made and not ended.
  int Live() const
  {
    int iLive = 0;
    for (const Made& rMade : m_aMade) iLive += !rMade.bEnded;
    return iLive;
  }
  // The matrix of the effect made a_uiIndex-th.
  const Vorlen::TMatrix44& GetMatrix(size_t a_uiIndex) const { return m_aHandles[a_uiIndex]->oMatrix; }
  // The record of a handle; null for one this face did not make.
  Made* Find(AParticleEffect* a_pEffect)
  {
    for (size_t i = 0; i < m_aHandles.size(); i++)
      if (Handle(i) == a_pEffect) return &m_aMade[i];
    return nullptr;
  }

  void LoadParticleLibrary(const char*) override {}
  void DestroyParticleLibrary() override {}
  Vorlen::TINT32 FindEffectType(const char* a_szName) const override
  {
    for (size_t i = 0; i < m_oTypes.size(); i++)
      if (m_oTypes[i] == a_szName) return Vorlen::TINT32(i);
    return -1;
  }
  AParticleEffect* CreateEffect(Vorlen::TINT32 a_iType, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4&) override
  {
    if (a_iType < 0 || a_iType >= Vorlen::TINT32(m_oTypes.size())) return nullptr;
    m_aMade.push_back({a_iType, a_rPosition});
    m_aHandles.push_back(std::make_unique<Slot>());
    return Handle(m_aHandles.size() - 1);
  }
  void DestroyEffect(AParticleEffect* a_pEffect) override
  {
    Made* pMade = Find(a_pEffect);
    if (!pMade || pMade->bEnded)
    {
      m_iBadEnds++;
      return;
    }
    pMade->bEnded = true;
    Slot& rSlot = *m_aHandles[size_t(pMade - m_aMade.data())];
    if (rSlot.fnEnded) rSlot.fnEnded(a_pEffect, rSlot.pUserData);
  }
  void DestroyAllEffects() override
  {
    for (size_t i = 0; i < m_aMade.size(); i++)
      if (!m_aMade[i].bEnded) DestroyEffect(Handle(i));
  }
  Vorlen::TMatrix44& GetEffectMatrix(AParticleEffect* a_pEffect) override
  {
    Made* pMade = Find(a_pEffect);
    return pMade ? m_aHandles[size_t(pMade - m_aMade.data())]->oMatrix : m_oSpareMatrix;
  }
  void SetEffectEndCallback(AParticleEffect* a_pEffect, t_EffectEnded a_fnCallback, void* a_pUserData) override
  {
    if (Made* pMade = Find(a_pEffect))
    {
      Slot& rSlot = *m_aHandles[size_t(pMade - m_aMade.data())];
      rSlot.fnEnded = a_fnCallback;
      rSlot.pUserData = a_pUserData;
    }
  }
  void AttachEffect(AParticleEffect*, AModelInstance*, Vorlen::TINT32, Vorlen::TINT32, Vorlen::TINT32) override {}
  void ReleaseEffectMaterials(AParticleEffect*) override {}
  Vorlen::TBOOL GetEffectCullPlanes(const Vorlen::TPlane*&, Vorlen::TINT32&) const override { return TFALSE; }
  void LoadEffectLocators(const char*) override { m_iLocatorLists++; }
  void UpdateEffects(Vorlen::TFLOAT) override {}
  void CreateSplash(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4&, Vorlen::TFLOAT, Vorlen::TINT32) override
  {
    m_aSplashes.push_back(a_rPosition);
  }
  Vorlen::TBOOL HasAniEffects() const override { return m_iAniRoom >= 0; }
  Vorlen::TBOOL CanCreateAniEffects(Vorlen::TINT32 a_iCount) const override { return a_iCount <= m_iAniRoom; }
  void RemoveAniEffectsOfUnit(AUnit*) override {}
  void ScheduleUnitRemoval(AUnit* a_pUnit, Vorlen::TFLOAT a_fWait, Vorlen::TFLOAT a_fFade) override { m_aRemovals.push_back({a_pUnit, a_fWait, a_fFade}); }
  void FlyPickupToScreen(AUnit*, AUnit*, const Vorlen::TVector2&) override {}
  void FlyTakeOutToReceiver(AUnit*, AUnit*, const TakeOutFlight&) override {}
  AFade* StartScreenFade(Vorlen::TUINT32 a_uiFrom, Vorlen::TUINT32 a_uiTo, Vorlen::TFLOAT a_fSeconds) override
  {
    m_aFades.push_back({a_uiFrom, a_uiTo, a_fSeconds});
    return nullptr;
  }
  Vorlen::TGenericEmitter& GetFadeOverEmitter(AFade*) override { return m_oEmitter; }
  void RumbleMainPad(Vorlen::TFLOAT, Vorlen::TFLOAT) override {}

  Vorlen::TBOOL HasMilkParticles() const override { return m_bMilkParticles; }
  Vorlen::TBOOL GetMilkParticleData(MilkParticleData& a_rOut) const override
  {
    a_rOut = m_oMilkData;
    return m_bMilkParticles;
  }
  Vorlen::TINT32 SpawnMilkParticle(const Vorlen::TVector4&, const Vorlen::TVector4&) override
  {
    return m_iFreeParticles > 0 ? (m_iFreeParticles--, m_iParticlesSpawned++) : -1;
  }
  void AdvanceMilkParticle(Vorlen::TINT32, Vorlen::TFLOAT) override {}
  void ReleaseMilkParticles(Vorlen::TINT32 a_iCount, const Vorlen::TINT32*) override
  {
    m_iParticlesReleased += a_iCount;
    m_iFreeParticles += a_iCount;
  }

  // A bone-tracking effect's record; its handle is its place in the list
  // from 1.
  struct Track
  {
    AUnit* pTracked = nullptr;
    TrackBone oTrack = {};
    AUnit* pTarget = nullptr;
    std::string oBone;
    bool bActive = false;
    int iReleases = 0;
  };
  AniEffectHandle CreateTrackBoneEffect(AUnit* a_pTracked, const TrackBone& a_rTrack) override
  {
    if (m_iAniRoom < 1) return 0;
    m_aTracks.push_back(std::make_unique<Track>());
    m_aTracks.back()->pTracked = a_pTracked;
    m_aTracks.back()->oTrack = a_rTrack;
    return AniEffectHandle(m_aTracks.size());
  }
  void SetTrackBoneTarget(AniEffectHandle a_uiEffect, AUnit* a_pTarget, const char* a_szBone) override
  {
    Track* pTrack = FindTrack(a_uiEffect);
    if (!pTrack) return;
    pTrack->pTarget = a_pTarget;
    if (a_szBone) pTrack->oBone = a_szBone;
  }
  void SetAniEffectActive(AniEffectHandle a_uiEffect, Vorlen::TBOOL a_bActive) override
  {
    if (Track* pTrack = FindTrack(a_uiEffect)) pTrack->bActive = a_bActive;
  }
  Vorlen::TBOOL IsAniEffectActive(AniEffectHandle a_uiEffect) const override
  {
    return a_uiEffect >= 1 && a_uiEffect <= m_aTracks.size() && m_aTracks[a_uiEffect - 1]->bActive;
  }
  void ReleaseAniEffect(AniEffectHandle a_uiEffect) override
  {
    if (Track* pTrack = FindTrack(a_uiEffect)) pTrack->iReleases++;
  }
  void ClearEffectLocators() override { m_iLocatorLists = 0; }
  Track* FindTrack(AniEffectHandle a_uiEffect) { return a_uiEffect >= 1 && a_uiEffect <= m_aTracks.size() ? m_aTracks[a_uiEffect - 1].get() : nullptr; }

  struct Removal
  {
    AUnit* pUnit;
    float fWait;
    float fFade;
  };
  struct Fade
  {
    Vorlen::TUINT32 uiFrom;
    Vorlen::TUINT32 uiTo;
    float fSeconds;
  };

  std::vector<Made> m_aMade;
  // Ends of an effect already ended or never made.
  int m_iBadEnds = 0;
  std::vector<Vorlen::TVector4> m_aSplashes;
  std::vector<Fade> m_aFades;
  // Animated effects: none at all below 0, else room for that many more.
  int m_iAniRoom = -1;
  std::vector<Removal> m_aRemovals;
  std::vector<std::unique_ptr<Track>> m_aTracks;
  bool m_bMilkParticles = false;
  MilkParticleData m_oMilkData = {0.0f, 0.0f, 0.0f, 0.0f};
  int m_iFreeParticles = 1000000;
  int m_iParticlesSpawned = 0;
  int m_iParticlesReleased = 0;
  // Locator lists loaded since the last clear.
  int m_iLocatorLists = 0;

private:
  struct Slot
  {
    Vorlen::TMatrix44 oMatrix = Vorlen::TMatrix44::IDENTITY;
    t_EffectEnded fnEnded = nullptr;
    void* pUserData = nullptr;
  };
  AParticleEffect* Handle(size_t a_uiIndex) const { return reinterpret_cast<AParticleEffect*>(m_aHandles[a_uiIndex].get()); }

  std::vector<std::string> m_oTypes;
  std::vector<std::unique_ptr<Slot>> m_aHandles;
  Vorlen::TMatrix44 m_oSpareMatrix = Vorlen::TMatrix44::IDENTITY;
  Vorlen::TGenericEmitter m_oEmitter{this};
  AEffectService* m_pOld;
};

}  // namespace testsupport

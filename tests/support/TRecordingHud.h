// A recording HUD face for the aiming, shot-distance and prompt tests: a
// screen of the size the test sets, target arrows as opaque handles with
// their last state, the interaction prompt's changes, and the longest
// shot's display as lines ("start", "hide",
// "distance 17.50 shown", "rate 41.00", "clear", "pending 3 41.00 -2").
// Its rating follows the star rating's rule (above the record: a new
// record, five stars; else 4, 3, 2, 1 above 45, 40, 35, 30). Set while it
// lives; the face it found comes back at its end.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Services/AHudService.h"

namespace testsupport {

class TRecordingHud : public AHudService
{
public:
  struct Arrow
  {
    bool bShown = false;
    float fSpread = 0.0f;
    Vorlen::TVector2 vScreen = Vorlen::TVector2(0.0f, 0.0f);
    int iUpdates = 0;
    bool bDestroyed = false;
  };

  TRecordingHud() : m_pOld(&AHudService::Get()) { Set(this); }
  ~TRecordingHud() override { Set(m_pOld == this ? nullptr : m_pOld); }
  TRecordingHud(const TRecordingHud&) = delete;
  TRecordingHud& operator=(const TRecordingHud&) = delete;

  // The record of a handle; null for one this face did not make.
  Arrow* Find(AGUI2TargetArrow* a_pArrow)
  {
    for (auto& rpArrow : m_aArrows)
      if (reinterpret_cast<AGUI2TargetArrow*>(rpArrow.get()) == a_pArrow) return rpArrow.get();
    return nullptr;
  }

  Vorlen::TBOOL HasMiniMap() const override { return TFALSE; }
  Vorlen::TINT32 AddMapIcon(const Vorlen::TRef<AUnitProxy>&, Vorlen::TINT32, Vorlen::TFLOAT, Vorlen::TUINT32) override { return -1; }
  Vorlen::TINT32 AddMapMarker(const Vorlen::TVector4&, Vorlen::TINT32, Vorlen::TFLOAT, Vorlen::TUINT32) override { return -1; }
  Vorlen::TINT32 AddMapIconTo(ASimMiniMap*, const Vorlen::TRef<AUnitProxy>&, Vorlen::TINT32, Vorlen::TFLOAT, Vorlen::TUINT32) override { return -1; }
  void RemoveMapIcon(const Vorlen::TRef<AUnitProxy>&) override {}
  void RemoveMapIconAt(Vorlen::TINT32) override {}
  void SetMapIconVisible(const Vorlen::TRef<AUnitProxy>&, Vorlen::TBOOL) override {}
  void SetMapMarkerVisible(Vorlen::TINT32, Vorlen::TBOOL) override {}
  void ShowInteractionPrompt(const Vorlen::TWCHAR* a_wszText) override
  {
    std::string oText;
    for (const Vorlen::TWCHAR* p = a_wszText; p && *p; p++) oText += *p < 0x80 ? char(*p) : '?';
    m_aPrompts.push_back(a_wszText ? "prompt \"" + oText + "\"" : "prompt none");
  }
  void ClearInteractionPrompt(Vorlen::TBOOL) override { m_aPrompts.push_back("prompt cleared"); }
  Vorlen::TBOOL HasPickUpCounter() const override { return TFALSE; }
  void SetPickUpValue(Vorlen::TINT32) override {}
  void SetPickUpCount(Vorlen::TINT32) override {}
  void SetPickUpCounterHidden(Vorlen::TBOOL) override {}
  Vorlen::TBOOL GetPickUpScreenPosition(Vorlen::TVector2&) const override { return TFALSE; }
  Vorlen::TBOOL AddToScreen(Vorlen::T2GUIElement&) override { return TFALSE; }
  Vorlen::TFLOAT GetScreenHeight() const override { return m_fHeight; }
  void ShowNewMessageIndicator() override {}
  void ClearTerrainSectionName() override {}
  void RefreshNavigationPrompts() override {}
  Vorlen::TBOOL HasBikeEnergyDisplay() const override { return TFALSE; }
  void SetBikeEnergy(Vorlen::TFLOAT) override {}
  void SetMiniMapCentreUnit(AUnit*) override {}

  Vorlen::TFLOAT GetScreenWidth() const override { return m_fWidth; }
  AGUI2TargetArrow* CreateTargetArrow() override
  {
    m_aArrows.push_back(std::make_unique<Arrow>());
    return reinterpret_cast<AGUI2TargetArrow*>(m_aArrows.back().get());
  }
  void DestroyTargetArrow(AGUI2TargetArrow* a_pArrow) override
  {
    if (Arrow* pArrow = Find(a_pArrow)) pArrow->bDestroyed = true;
  }
  void ShowTargetArrow(AGUI2TargetArrow* a_pArrow, Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL, Vorlen::TFLOAT a_fSpread) override
  {
    if (Arrow* pArrow = Find(a_pArrow)) pArrow->bShown = a_bEnabled, pArrow->fSpread = a_fSpread;
  }
  void PlaceTargetArrow(AGUI2TargetArrow* a_pArrow, const Vorlen::TVector2& a_rScreen) override
  {
    if (Arrow* pArrow = Find(a_pArrow)) pArrow->vScreen = a_rScreen;
  }
  void UpdateTargetArrow(AGUI2TargetArrow* a_pArrow, Vorlen::TFLOAT) override
  {
    if (Arrow* pArrow = Find(a_pArrow)) pArrow->iUpdates++;
  }

  void StartShotDisplay() override { m_aLines.push_back("start"); }
  void HideShotDisplay() override { m_aLines.push_back("hide"); }
  void ShowShotDistance(const Vorlen::TVector4&, Vorlen::TFLOAT a_fDistance, Vorlen::TBOOL a_bVisible) override
  {
    m_aLines.push_back("distance " + Number(a_fDistance) + (a_bVisible ? " shown" : " hidden"));
  }
  Vorlen::TBOOL RateShot(Vorlen::TFLOAT a_fDistance, Vorlen::TFLOAT& a_rfRecord, Vorlen::TINT32& a_riStars) override
  {
    m_aLines.push_back("rate " + Number(a_fDistance));
    if (a_fDistance > a_rfRecord)
    {
      a_rfRecord = a_fDistance;
      a_riStars = 5;
      return TTRUE;
    }
    a_riStars = a_fDistance > 45.0f ? 4 : a_fDistance > 40.0f ? 3 : a_fDistance > 35.0f ? 2 : a_fDistance > 30.0f ? 1 : 0;
    return TFALSE;
  }
  void ClearShotDisplay() override { m_aLines.push_back("clear"); }
  Vorlen::TFLOAT GetBestHighScore(Vorlen::TINT32, Vorlen::TFLOAT a_fDefault) const override { return m_fBestHighScore > 0.0f ? m_fBestHighScore : a_fDefault; }
  void SetPendingHighScore(Vorlen::TINT32 a_iRecord, Vorlen::TFLOAT a_fScore, Vorlen::TINT32 a_iPlayer) override
  {
    m_aLines.push_back("pending " + std::to_string(a_iRecord) + " " + Number(a_fScore) + " " + std::to_string(a_iPlayer));
  }

  Vorlen::TFLOAT m_fWidth = 640.0f;
  Vorlen::TFLOAT m_fHeight = 480.0f;
  // Above 0: the best score of every record.
  Vorlen::TFLOAT m_fBestHighScore = 0.0f;
  std::vector<std::unique_ptr<Arrow>> m_aArrows;
  std::vector<std::string> m_aLines;
  // The interaction prompt's changes: "prompt \"<text>\"", "prompt none"
  // (shown without a text, which hides it), "prompt cleared".
  std::vector<std::string> m_aPrompts;

private:
  static std::string Number(float a_fValue)
  {
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%.2f", a_fValue);
    return szText;
  }

  AHudService* m_pOld;
};

}  // namespace testsupport

/*
 * Lets callers use the HUD without testing for one: a single static pointer names the registered
 * HUD, and a shared silent object takes the calls while it is null. The destructor clears the
 * pointer, so calls return to the silent object when the registered HUD dies.
 */
#include "Services/AHudService.h"

using namespace Vorlen;

AHudService* AHudService::ms_pService = TNULL;

namespace services {

// Methods not overridden here keep the base defaults; RateShot, for one, sets the stars to 0 and
// leaves the record alone.
class ASilentHud : public AHudService
{
public:
  TBOOL HasMiniMap() const override { return TFALSE; }
  TINT32 AddMapIcon(const TRef<AUnitProxy>&, TINT32, TFLOAT, TUINT32) override { return -1; }
  TINT32 AddMapMarker(const TVector4&, TINT32, TFLOAT, TUINT32) override { return -1; }
  TINT32 AddMapIconTo(ASimMiniMap*, const TRef<AUnitProxy>&, TINT32, TFLOAT, TUINT32) override { return -1; }
  void RemoveMapIcon(const TRef<AUnitProxy>&) override {}
  void RemoveMapIconAt(TINT32) override {}
  void SetMapIconVisible(const TRef<AUnitProxy>&, TBOOL) override {}
  void SetMapMarkerVisible(TINT32, TBOOL) override {}
  void ShowInteractionPrompt(const TWCHAR*) override {}
  void ClearInteractionPrompt(TBOOL) override {}
  TBOOL HasPickUpCounter() const override { return TFALSE; }
  void SetPickUpValue(TINT32) override {}
  void SetPickUpCount(TINT32) override {}
  void SetPickUpCounterHidden(TBOOL) override {}
  // The vector is not written, so test the result before reading it.
  TBOOL GetPickUpScreenPosition(TVector2&) const override { return TFALSE; }
  TBOOL AddToScreen(T2GUIElement&) override { return TFALSE; }
  void ShowNewMessageIndicator() override {}
  void ClearTerrainSectionName() override {}
  void RefreshNavigationPrompts() override {}
  TBOOL HasBikeEnergyDisplay() const override { return TFALSE; }
  void SetBikeEnergy(TFLOAT) override {}
  void SetMiniMapCentreUnit(AUnit*) override {}
};

}  // namespace services

AHudService::~AHudService()
{
  if (ms_pService == this) ms_pService = TNULL;
}

AHudService& AHudService::Silent()
{
  // Built on the first call, so it does not depend on the initialisation order of other files'
  // statics.
  static services::ASilentHud s_oSilent;
  return s_oSilent;
}

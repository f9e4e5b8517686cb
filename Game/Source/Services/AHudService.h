// What the world shows on the HUD: the mini-map's unit icons and place
// markers, the interaction prompt, the pick-up counter, the new-message
// indicator, the terrain section's name, the aimed launchers' target
// arrows and the longest shot's display. Get never returns null: until
// the game system sets the HUD manager, a silent service answers (no
// element: -1, false).
#pragma once

#include "Core/Types.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Vorlen/TRefCounted.h"

namespace Vorlen {
class T2GUIElement;
}

class AGUI2TargetArrow;
class AItemCountHud;
class ASimMiniMap;
class AUnit;
class AUnitProxy;

class AHudService
{
public:
  static AHudService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(AHudService* a_pService) { ms_pService = a_pService; }

  virtual ~AHudService();

  // The mini-map. Icons follow a unit, markers stand at a place; an index,
  // or -1 when the map is full or missing.
  virtual Vorlen::TBOOL HasMiniMap() const = 0;
  virtual Vorlen::TINT32 AddMapIcon(const Vorlen::TRef<AUnitProxy>& a_rUnit, Vorlen::TINT32 a_iKind, Vorlen::TFLOAT a_fScale, Vorlen::TUINT32 a_uiFlags) = 0;
  virtual Vorlen::TINT32 AddMapMarker(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iKind, Vorlen::TFLOAT a_fScale, Vorlen::TUINT32 a_uiFlags) = 0;
  // An icon on a mini-map the caller was handed (the play state hands the
  // animal population its map); -1 when it is full.
  virtual Vorlen::TINT32 AddMapIconTo(ASimMiniMap* a_pMap, const Vorlen::TRef<AUnitProxy>& a_rUnit, Vorlen::TINT32 a_iKind, Vorlen::TFLOAT a_fScale,
                                      Vorlen::TUINT32 a_uiFlags) = 0;
  // The icons bound to the unit go.
  virtual void RemoveMapIcon(const Vorlen::TRef<AUnitProxy>& a_rUnit) = 0;
  virtual void RemoveMapIconAt(Vorlen::TINT32 a_iIndex) = 0;
  virtual void SetMapIconVisible(const Vorlen::TRef<AUnitProxy>& a_rUnit, Vorlen::TBOOL a_bVisible) = 0;
  virtual void SetMapMarkerVisible(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bVisible) = 0;

  // The interaction prompt: the text on its line, acting on the interact
  // command of the current state's input map (shown); null empties the line
  // and hides the prompt.
  virtual void ShowInteractionPrompt(const Vorlen::TWCHAR* a_wszText) = 0;
  // The line emptied; the prompt hidden or shown.
  virtual void ClearInteractionPrompt(Vorlen::TBOOL a_bHidden) = 0;

  // The pick-up counter: the number shown, the count shown while pickups
  // fly in, and where it stands on the screen (false without a counter).
  virtual Vorlen::TBOOL HasPickUpCounter() const = 0;
  virtual void SetPickUpValue(Vorlen::TINT32 a_iValue) = 0;
  virtual void SetPickUpCount(Vorlen::TINT32 a_iCount) = 0;
  virtual void SetPickUpCounterHidden(Vorlen::TBOOL a_bHidden) = 0;
  virtual Vorlen::TBOOL GetPickUpScreenPosition(Vorlen::TVector2& a_rOut) const = 0;

  // An element of the caller's (a banner) goes on the GUI's root, over the
  // screen; false without a GUI.
  virtual Vorlen::TBOOL AddToScreen(Vorlen::T2GUIElement& a_rElement) = 0;
  // The height of the GUI's root element; 0 without a GUI.
  virtual Vorlen::TFLOAT GetScreenHeight() const { return 0.0f; }

  // The item-count element; null when the HUD has none.
  virtual AItemCountHud* GetItemCountHud() { return TNULL; }

  // A new phone message arrived.
  virtual void ShowNewMessageIndicator() = 0;
  // A new terrain: no section name shown yet.
  virtual void ClearTerrainSectionName() = 0;
  // The menu-navigation prompts name the buttons of the device now in use.
  virtual void RefreshNavigationPrompts() = 0;
  // The bike ride: the main element shows the bike's energy (false without
  // one); the mini-map centres on the unit.
  virtual Vorlen::TBOOL HasBikeEnergyDisplay() const = 0;
  virtual void SetBikeEnergy(Vorlen::TFLOAT a_fEnergy) = 0;
  virtual void SetMiniMapCentreUnit(AUnit* a_pUnit) = 0;

  // The width of the GUI's root element; 0 without a GUI.
  virtual Vorlen::TFLOAT GetScreenWidth() const { return 0.0f; }
  // An aimed launcher's target arrow on the GUI's root (null without a
  // GUI); its maker ends it. Shown or hidden (with the set-spread flag its
  // radius takes the spread), placed at a point of the screen in GUI units,
  // and moved on once a frame.
  virtual AGUI2TargetArrow* CreateTargetArrow() { return TNULL; }
  virtual void DestroyTargetArrow(AGUI2TargetArrow* a_pArrow) {}
  virtual void ShowTargetArrow(AGUI2TargetArrow* a_pArrow, Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL a_bSetSpread, Vorlen::TFLOAT a_fSpread) {}
  virtual void PlaceTargetArrow(AGUI2TargetArrow* a_pArrow, const Vorlen::TVector2& a_rScreen) {}
  virtual void UpdateTargetArrow(AGUI2TargetArrow* a_pArrow, Vorlen::TFLOAT a_fDeltaTime) {}

  // The longest shot's display: a distance label at a point of the world
  // and a star rating of the distance. Start makes both (once), hidden.
  virtual void StartShotDisplay() {}
  // Both hidden; the rating keeps its stars.
  virtual void HideShotDisplay() {}
  // The distance at the point; the label shown or hidden.
  virtual void ShowShotDistance(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fDistance, Vorlen::TBOOL a_bVisible) {}
  // The distance rated against the record (a longer one becomes the
  // record: true), the stars it earned out, the rating shown.
  virtual Vorlen::TBOOL RateShot(Vorlen::TFLOAT a_fDistance, Vorlen::TFLOAT& a_rfRecord, Vorlen::TINT32& a_riStars)
  {
    a_riStars = 0;
    return TFALSE;
  }
  // The label hidden and the rating at no stars.
  virtual void ClearShotDisplay() {}
  virtual void UpdateShotDisplay(Vorlen::TFLOAT a_fDeltaTime) {}
  // The high-score charts: the best score of a record (the default without
  // the record), and a score waiting to be entered in it for a player.
  virtual Vorlen::TFLOAT GetBestHighScore(Vorlen::TINT32 a_iRecord, Vorlen::TFLOAT a_fDefault) const { return a_fDefault; }
  virtual void SetPendingHighScore(Vorlen::TINT32 a_iRecord, Vorlen::TFLOAT a_fScore, Vorlen::TINT32 a_iPlayer) {}

private:
  static AHudService& Silent();
  static AHudService* ms_pService;
};

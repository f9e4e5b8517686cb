// The HUD: a game-system task that holds the HUD elements in one list and,
// once per frame, shows, updates or hides each of them by the current game
// state's HUD mask; it also switches the animals' exclamation view with
// mask bit 0x80. It is the world's HUD service too (it finds the element
// each request is for).
#pragma once

#include "HUD/AHudElement.h"
#include "Services/AHudService.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGUI2DistanceMarker;
class AGUI2StarRating;
class AInteractionHudElement;
class AMenuNavHudElement;
class ASimPlayerPickUpHudElement;

class AHudManager : public Vorlen::TTask, public Vorlen::TSingleton<AHudManager>, public AHudService
{
  TDECLARE_CLASS(AHudManager, Vorlen::TTask)

public:
  // The exclamation view draws only under this mask bit.
  static constexpr Vorlen::TUINT32 EXCLAMATION_MASK = 0x80;

  AHudManager() = default;
  // The list must be empty (OnDestroy empties it).
  ~AHudManager() override;

  // Prompts 1 and 2 from locale strings 1047 and 1048 again, so that they
  // name the buttons of the device now in use; the third stays as it is.
  // Nothing without a HUD manager or its prompts.
  static void RefreshMenuNavPrompts();

  // Initialise, then Show when asked; linked at the end (append) or the
  // front. False, unlinked, when Initialise fails or the element is null.
  Vorlen::TBOOL AddElement(AHudElement* a_pElement, Vorlen::TBOOL a_bOwned, Vorlen::TBOOL a_bAppend, Vorlen::TBOOL a_bShow);
  // The first element of the class (exactly or derived), or null.
  AHudElement* FindElement(const Vorlen::TClass* a_pClass) const;
  ASimPlayerPickUpHudElement* FindPickUpElement() const;
  AMenuNavHudElement* FindMenuNavElement() const;
  ASimMiniMap* FindMiniMapElement() const;
  AInteractionHudElement* FindInteractionElement() const;
  // The current state's HUD mask (with its child states'); 0 without one.
  static Vorlen::TUINT32 GetCurrentHUDMask();
  const Vorlen::T2DList<AHudElement>& GetElements() const { return m_oElements; }

  // The task.
  Vorlen::TBOOL Reset() override;
  // The interaction prompt, the terrain-section label and the menu
  // navigation, owned.
  Vorlen::TBOOL OnCreate() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Every element deinitialised and unlinked; the owned ones deleted.
  void OnDestroy() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // The HUD service.
  Vorlen::TBOOL HasMiniMap() const override;
  Vorlen::TINT32 AddMapIcon(const Vorlen::TRef<AUnitProxy>& a_rUnit, Vorlen::TINT32 a_iKind, Vorlen::TFLOAT a_fScale, Vorlen::TUINT32 a_uiFlags) override;
  Vorlen::TINT32 AddMapMarker(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iKind, Vorlen::TFLOAT a_fScale, Vorlen::TUINT32 a_uiFlags) override;
  Vorlen::TINT32 AddMapIconTo(ASimMiniMap* a_pMap, const Vorlen::TRef<AUnitProxy>& a_rUnit, Vorlen::TINT32 a_iKind, Vorlen::TFLOAT a_fScale,
                              Vorlen::TUINT32 a_uiFlags) override;
  void RemoveMapIcon(const Vorlen::TRef<AUnitProxy>& a_rUnit) override;
  void RemoveMapIconAt(Vorlen::TINT32 a_iIndex) override;
  void SetMapIconVisible(const Vorlen::TRef<AUnitProxy>& a_rUnit, Vorlen::TBOOL a_bVisible) override;
  void SetMapMarkerVisible(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bVisible) override;
  void ShowInteractionPrompt(const Vorlen::TWCHAR* a_wszText) override;
  void ClearInteractionPrompt(Vorlen::TBOOL a_bHidden) override;
  Vorlen::TBOOL HasPickUpCounter() const override;
  void SetPickUpValue(Vorlen::TINT32 a_iValue) override;
  void SetPickUpCount(Vorlen::TINT32 a_iCount) override;
  void SetPickUpCounterHidden(Vorlen::TBOOL a_bHidden) override;
  Vorlen::TBOOL GetPickUpScreenPosition(Vorlen::TVector2& a_rOut) const override;
  Vorlen::TBOOL AddToScreen(Vorlen::T2GUIElement& a_rElement) override;
  Vorlen::TFLOAT GetScreenHeight() const override;
  AItemCountHud* GetItemCountHud() override;
  void ShowNewMessageIndicator() override;
  void ClearTerrainSectionName() override;
  void RefreshNavigationPrompts() override { RefreshMenuNavPrompts(); }
  Vorlen::TBOOL HasBikeEnergyDisplay() const override;
  void SetBikeEnergy(Vorlen::TFLOAT a_fEnergy) override;
  void SetMiniMapCentreUnit(AUnit* a_pUnit) override;
  Vorlen::TFLOAT GetScreenWidth() const override;
  // At most MAX_TARGET_ARROWS live at once (null beyond); the manager ends
  // those still live when it goes.
  AGUI2TargetArrow* CreateTargetArrow() override;
  void DestroyTargetArrow(AGUI2TargetArrow* a_pArrow) override;
  void ShowTargetArrow(AGUI2TargetArrow* a_pArrow, Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL a_bSetSpread, Vorlen::TFLOAT a_fSpread) override;
  void PlaceTargetArrow(AGUI2TargetArrow* a_pArrow, const Vorlen::TVector2& a_rScreen) override;
  void UpdateTargetArrow(AGUI2TargetArrow* a_pArrow, Vorlen::TFLOAT a_fDeltaTime) override;
  // The label and the rating (0.5, 0.2, 0.1) are made at the first start.
  void StartShotDisplay() override;
  void HideShotDisplay() override;
  void ShowShotDistance(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fDistance, Vorlen::TBOOL a_bVisible) override;
  Vorlen::TBOOL RateShot(Vorlen::TFLOAT a_fDistance, Vorlen::TFLOAT& a_rfRecord, Vorlen::TINT32& a_riStars) override;
  void ClearShotDisplay() override;
  void UpdateShotDisplay(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TFLOAT GetBestHighScore(Vorlen::TINT32 a_iRecord, Vorlen::TFLOAT a_fDefault) const override;
  void SetPendingHighScore(Vorlen::TINT32 a_iRecord, Vorlen::TFLOAT a_fScore, Vorlen::TINT32 a_iPlayer) override;
  AGUI2DistanceMarker* GetShotMarker() const { return m_pShotMarker; }
  AGUI2StarRating* GetShotRating() const { return m_pShotRating; }

  static constexpr Vorlen::TINT32 MAX_TARGET_ARROWS = 16;

private:
  // The target arrows and the shot display go.
  void DestroyAimingElements();

  Vorlen::T2DList<AHudElement> m_oElements;
  AGUI2TargetArrow* m_apTargetArrows[MAX_TARGET_ARROWS] = {};
  AGUI2DistanceMarker* m_pShotMarker = TNULL;
  AGUI2StarRating* m_pShotRating = TNULL;
};

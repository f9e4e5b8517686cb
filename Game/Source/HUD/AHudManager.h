// The HUD: a game-system task that holds the HUD elements, and the world's
// HUD service (it finds the element each request is for).
// Least version: only what its callers need so far.
#pragma once

#include "Services/AHudService.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AHudElement;
class AInteractionHudElement;
class ASimPlayerPickUpHudElement;

class AHudManager : public Vorlen::TTask, public Vorlen::TSingleton<AHudManager>, public AHudService
{
  TDECLARE_CLASS(AHudManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_ELEMENTS = 32;

  AHudManager() = default;
  ~AHudManager() override = default;

  // Shows the menu-navigation prompts again, so that they name the buttons
  // of the device now in use; nothing without a HUD manager.
  static void RefreshMenuNavPrompts();
  Vorlen::TINT32 GetNumPromptRefreshes() const { return m_iNumPromptRefreshes; }

  // The element is held, not owned; a full manager refuses it.
  void AddElement(AHudElement* a_pElement);
  void RemoveElement(AHudElement* a_pElement);
  // The first element of the class (exactly or derived), or null.
  AHudElement* FindElement(const Vorlen::TClass* a_pClass) const;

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
  void ShowNewMessageIndicator() override;
  void ClearTerrainSectionName() override;
  void RefreshNavigationPrompts() override { RefreshMenuNavPrompts(); }
  Vorlen::TBOOL HasBikeEnergyDisplay() const override;
  void SetBikeEnergy(Vorlen::TFLOAT a_fEnergy) override;
  void SetMiniMapCentreUnit(AUnit* a_pUnit) override;

private:
  ASimMiniMap* FindMiniMap() const;
  AInteractionHudElement* FindPrompt() const;
  ASimPlayerPickUpHudElement* FindPickUpCounter() const;

  Vorlen::TINT32 m_iNumPromptRefreshes = 0;
  AHudElement* m_apElements[MAX_NUM_ELEMENTS] = {};
  Vorlen::TINT32 m_iNumElements = 0;
};

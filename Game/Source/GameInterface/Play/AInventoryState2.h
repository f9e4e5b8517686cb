// The inventory shelf of free roaming, a child state of the play state (or
// of the barn explore): the items of one inventory group of the player turn
// in a carousel on a wooden shelf at the top of the screen, with the centre
// item's name and count. As a pop-up it opens by itself when an item is
// picked up, centres it and closes 2 s after the latest one; opened with
// Inventory it takes input: Left and Right turn the carousel (wrapping from
// four items on), Interact uses the centre item (another group, another
// overlay, or the item into the hand) and Inventory closes it.
#pragma once

#include "GUI/AGUI2ModelRenderer.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"

class AInventoryComponent;
class AInventoryItem;
class AObjectTraits;
class AUnit;
class AUnitType;

class AInventoryState2 : public AGameState
{
  TDECLARE_CLASS(AInventoryState2, AGameState)

public:
  enum STATE : Vorlen::TINT32
  {
    STATE_GROW = 0,
    STATE_SHRINK = 1,
    STATE_TEXT_FADE_IN = 2,
    STATE_ARROWS_FADE_IN = 3,
    STATE_ARROWS_FADE_OUT = 4,
    STATE_TEXT_FADE_OUT = 5,
    STATE_CLOSED = 6,
    STATE_SHOWN = 7,
  };
  enum SCROLL : Vorlen::TINT32
  {
    SCROLL_NONE = 0,
    SCROLL_START_NEXT = 1,
    SCROLL_NEXT = 2,
    SCROLL_START_PREVIOUS = 3,
    SCROLL_PREVIOUS = 4,
  };
  enum SLOT : Vorlen::TINT32
  {
    SLOT_CENTRE = 0,
    SLOT_LEFT = 1,
    SLOT_RIGHT = 2,
    SLOT_FAR = 3,
    NUM_SLOTS = 4,
  };
  static constexpr Vorlen::TINT32 MAX_ITEMS = 30;
  static constexpr Vorlen::TFLOAT SIDE_X = 0.7f;
  static constexpr Vorlen::TFLOAT POPUP_TIME = 2.0f;
  static constexpr Vorlen::TFLOAT OPEN_END_PHASE = 3.1415927f - 0.5f;

  // A listed item's model on the shelf: where it turns and how opaque it
  // is; the renderer draws what is enabled.
  struct ItemModel
  {
    Vorlen::TBOOL m_bEnabled = TFALSE;
    Vorlen::TFLOAT m_fOpacity = 0.0f;
    Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    Vorlen::TVector4 m_vRotation = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  };

  AInventoryState2();
  ~AInventoryState2() override = default;

  // The player opened the inventory: the shelf takes input.
  void Activate();
  // Centres the item of that type, switching to its group; adds it at the
  // end when it is not listed and a_bAddIfMissing is set. Null does nothing.
  void AddItem(AUnitType* a_pType, Vorlen::TBOOL a_bAddIfMissing);
  // The centre item's name and count again.
  void RefreshSelectedItem();
  // Where a picked-up item flies to on the screen (and an item taken into
  // the hand flies from).
  void GetPickupScreenPosition(Vorlen::TVector2& a_rOut) const;
  // Lists another inventory group of the owner.
  void SetGroup(const Vorlen::TPString8& a_rName);

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  STATE GetDisplayState() const { return m_eState; }
  SCROLL GetScroll() const { return m_eScroll; }
  Vorlen::TBOOL IsShelfActive() const { return m_bActive; }
  Vorlen::TINT32 GetSlot(SLOT a_eSlot) const { return m_aiSlots[a_eSlot]; }
  Vorlen::TINT32 GetNumItems() const { return m_iNumItems; }
  AUnitType* GetItemType(Vorlen::TINT32 a_iIndex) const { return m_apItemTypes[a_iIndex]; }
  const ItemModel& GetItemModel(Vorlen::TINT32 a_iIndex) const { return m_aModels[a_iIndex]; }
  const Vorlen::TVector4& GetSlotPosition(SLOT a_eSlot) const { return m_avecSlotPos[a_eSlot]; }
  const Vorlen::TPString8& GetGroupName() const { return m_strGroupName; }
  AGUI2TextBox& GetTitleTextBox() { return m_oTitleTextBox; }
  AGUI2TextBox& GetNameTextBox() { return m_oNameTextBox; }
  AGUI2TextBox& GetCountTextBox() { return m_oCountTextBox; }
  const Vorlen::TWCHAR* GetCountText() const { return m_awcCountText; }
  Vorlen::T2GUIRectangle& GetLeftArrow() { return m_oLeftArrow; }
  Vorlen::T2GUIRectangle& GetRightArrow() { return m_oRightArrow; }
  Vorlen::T2GUIRectangle& GetWoodLeft() { return m_oWoodLeft; }
  Vorlen::T2GUIElement& GetPromptBar() { return m_oPromptBar; }
  Vorlen::TBOOL CanGoLeft() const { return m_iNumShown >= 4 || m_aiSlots[SLOT_CENTRE] > 0; }
  Vorlen::TBOOL CanGoRight() const { return m_iNumShown >= 4 || m_aiSlots[SLOT_CENTRE] < m_iNumShown - 1; }

private:
  void BuildShelf();
  void BuildTexts();
  void BuildPrompts();
  void ShowElements();
  void SetControlsActive(Vorlen::TBOOL a_bActive);
  void AddItemModel(AUnitType* a_pType, Vorlen::TINT32 a_iIndex);
  void ClearModels();
  void PlaceSlot(SLOT a_eSlot, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fOpacity, Vorlen::TBOOL a_bEnabled);
  void ApplyOpenBounce(Vorlen::TBOOL a_bSettled);
  void UpdateTextFade(Vorlen::TFLOAT a_fOpacity, Vorlen::TFLOAT a_fDelta);
  void UpdateArrowFade(Vorlen::TFLOAT a_fDelta);
  void UpdateScroll(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSlide(Vorlen::TFLOAT a_fDeltaTime, SCROLL a_eScroll);
  void StartNext();
  void StartPrevious();
  void ReverseSlide(Vorlen::TBOOL a_bToLeft);
  void CentreItem(Vorlen::TINT32 a_iIndex);
  void UseCentreItem();
  void ProcessShownCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void ProcessStick(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void UpdateMouse();
  void UpdateShown(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL UpdateDisplayState(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL OwnerHolds(AInventoryItem* a_pItem) const;
  AInventoryItem* FindItemOfType(AUnitType* a_pType) const;
  ItemModel* SlotModel(SLOT a_eSlot);

  Vorlen::TWCHAR m_awcCountText[8];
  Vorlen::T2GUIRectangle m_oFrame;
  AGUI2TextBox m_oTitleTextBox;
  Vorlen::T2GUIRectangle m_oWoodLeft;
  Vorlen::T2GUIRectangle m_oWoodMid;
  Vorlen::T2GUIRectangle m_oWoodRight;
  Vorlen::T2GUIElement m_oShelf;
  Vorlen::T2GUIRectangle m_oLeftArrow;
  Vorlen::T2GUIRectangle m_oRightArrow;
  AGUI2TextBox m_oNameTextBox;
  AGUI2TextBox m_oCountTextBox;
  AGUI2ModelRenderer m_oModelRenderer;
  Vorlen::TVector2 m_vecShelfSize;
  Vorlen::TVector2 m_vecFrameSize;
  Vorlen::TFLOAT m_fWoodMidWidth;
  Vorlen::TFLOAT m_fWoodLeftWidth;
  Vorlen::TFLOAT m_fWoodRightWidth;
  Vorlen::TFLOAT m_fOpenPhase;
  Vorlen::TFLOAT m_fTextOpacity;
  Vorlen::TFLOAT m_fArrowFade;
  STATE m_eState;
  Vorlen::TINT32 m_aiSlots[NUM_SLOTS];
  SCROLL m_eScroll;
  AInventoryComponent* m_pGroup;
  ItemModel m_aModels[MAX_ITEMS];
  Vorlen::TVector4 m_avecSlotPos[NUM_SLOTS];
  Vorlen::TFLOAT m_fSpinTime;
  Vorlen::TINT32 m_iNumShown;
  Vorlen::TINT32 m_iNumItems;
  AUnitType* m_apItemTypes[MAX_ITEMS];
  AObjectTraits* m_apItemTraits[MAX_ITEMS];
  AInventoryItem* m_apItems[MAX_ITEMS];
  Vorlen::TFLOAT m_fStickTimer;
  Vorlen::TBOOL m_bActive;
  Vorlen::TFLOAT m_fIdleTime;
  Vorlen::TPString8 m_strGroupName;
  AUnit* m_pOwner;
  Vorlen::T2GUIElement m_oPromptBar;
  AGUI2TextBox m_aoPromptTextBoxes[2];
  Vorlen::TWCHAR m_awcPrompt1[32];
  Vorlen::TWCHAR m_awcPrompt2[32];
  Vorlen::TBOOL m_bMouseMoved;
  Vorlen::TBOOL m_bLeftArrowHovered;
  Vorlen::TBOOL m_bRightArrowHovered;
};

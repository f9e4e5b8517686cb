// The gopher shop's panel: a title plank, a money plank and a swirl with
// the gopher's plate on which the main page, the shelf page and the item
// page appear in turn. The panel pops closed and open between pages and
// fades their contents; the shop sends it values and commands.
#pragma once

#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2ModelRenderer.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "Input/AInputCommand.h"
#include "Input/TInputInterface.h"

namespace Vorlen {
// The fonts are held only as pointers, so this declaration is enough. The buttons, menus, text
// boxes, rectangles and renderer are held by value and need their full headers.
class T2GUIFont;
}

// The widgets are members, not heap objects, so the references this class gives out to them hold
// only while the screen exists. Page, panel state and rectangle numbers travel as plain TINT32, so
// the compiler does not notice a mix-up: PANEL_CLOSING and PAGE_MAIN, for example, are both 1.
class AGopherShopScreen
{
public:
  static constexpr Vorlen::TINT32 NUM_TEXT_BOXES = 14;
  static constexpr Vorlen::TINT32 NUM_MENUS = 3;
  static constexpr Vorlen::TINT32 NUM_BUTTONS = 12;
  static constexpr Vorlen::TINT32 NUM_RECTANGLES = 11;
  static constexpr Vorlen::TINT32 NUM_PAGE_ELEMENTS = 5;
  // Length of each text buffer in TWCHARs, closing zero included, which leaves 63 for the text
  // itself.
  static constexpr Vorlen::TINT32 TEXT_SIZE = 64;
  static constexpr Vorlen::TUINT32 TITLE_COLOUR = 0xFFFFF0AF;
  static constexpr Vorlen::TUINT32 VALUE_COLOUR = 0xFFFFC800;
  static constexpr Vorlen::TUINT32 WARNING_COLOUR = 0xFFFF0500;
  static constexpr Vorlen::TUINT32 FLASH_COLOUR = 0xFFB56F22;
  static constexpr Vorlen::TUINT32 GREY = 0xFF4B4B4B;
  static constexpr Vorlen::TFLOAT FLASH_TIME = 0.2f;
  // Two thirds of pi: 120 degrees, in radians.
  static constexpr Vorlen::TFLOAT OPEN_ANGLE = 2.0943952f;

  // PAGE_NONE is 3, which equals NUM_MENUS and so lies one past the end of m_aoMenus, yet it is
  // within the five entries of m_aoPages. Test for it before a page number is used to pick an
  // array entry.
  enum Page : Vorlen::TINT32
  {
    PAGE_SHELVES = 0,
    PAGE_MAIN = 1,
    PAGE_ITEM = 2,
    PAGE_NONE = 3,
  };
  // PANEL_READY is the one state for which IsBusy gives false, so a state added here counts as
  // busy unless IsBusy is changed too.
  enum PanelState : Vorlen::TINT32
  {
    PANEL_OPENING = 0,
    PANEL_CLOSING = 1,
    PANEL_FADE_IN = 2,
    PANEL_FADE_OUT = 3,
    PANEL_CLOSED = 4,
    PANEL_READY = 5,
  };
  // The values index m_aoRectangles and must stay below NUM_RECTANGLES. 7 and 8 have no name here
  // but are entries of the array all the same, so do not take them as free.
  enum Rectangle : Vorlen::TINT32
  {
    RECT_SWIRL = 0,
    RECT_TITLE = 1,
    RECT_MONEY = 2,
    RECT_LEFT_ARROW = 3,
    RECT_RIGHT_ARROW = 4,
    RECT_NEGATIVE = 5,
    RECT_FLARE = 6,
    RECT_PHONE = 9,
    RECT_PLATE = 10,
  };

  AGopherShopScreen();
  ~AGopherShopScreen();
  // A copy would share the raw parent, page and font pointers with the first screen. Deleting the
  // copy operations also means that no move operations are generated, so a screen stays where it
  // was built.
  AGopherShopScreen(const AGopherShopScreen&) = delete;
  AGopherShopScreen& operator=(const AGopherShopScreen&) = delete;

  void Create(Vorlen::T2GUIElement* a_pParent);
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // The panel starts in PANEL_CLOSED, so a new screen is busy from construction until it first
  // becomes ready, not just between pages.
  Vorlen::TBOOL IsBusy() const { return m_iPanelState != PANEL_READY; }
  void ShowPage(Vorlen::TINT32 a_iPage);
  // Only stores the value; the call by itself changes no text or button.
  void SetSellMode(Vorlen::TINT32 a_iSelling) { m_iSelling = a_iSelling; }
  void SetMoney(Vorlen::TINT32 a_iMoney);
  void SetTitle(Vorlen::TINT32 a_iTextId);
  // Unlike the title, money, owned count, price and amount, the name has no buffer of its own in
  // this class.
  void SetItemName(const Vorlen::TWCHAR* a_wszName);
  void SetOwnedCount(Vorlen::TINT32 a_iCount);
  void SetPrice(Vorlen::TINT32 a_iPrice, Vorlen::TINT32 a_iMultiplier);
  void SetAmount(Vorlen::TINT32 a_iAmount);
  Vorlen::TINT32 GetAmount() const { return m_iAmount; }
  void SetStatus(Vorlen::TINT32 a_iStatus, Vorlen::TBOOL a_bPop);
  void FlashArrow(Vorlen::TBOOL a_bLeft);
  void SetConfirmVisible(Vorlen::TBOOL a_bVisible);
  Vorlen::TBOOL IsConfirmVisible() const { return m_bConfirmVisible; }
  void SetAmountMode(Vorlen::TBOOL a_bOn);
  Vorlen::TBOOL IsAmountMode() const { return m_bAmountMode; }
  void SetArrowsVisible(Vorlen::TBOOL a_bLeft, Vorlen::TBOOL a_bRight);

  // This and the other indexed getters do not check the index. It must lie between 0 and the
  // matching NUM_ constant less one, so 0 to 11 for buttons.
  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_aoButtons[a_iIndex]; }
  AGUI2Menu& GetMenu(Vorlen::TINT32 a_iIndex) { return m_aoMenus[a_iIndex]; }
  AGUI2ModelRenderer& GetModelRenderer() { return m_oRenderer; }
  Vorlen::T2GUIRectangle& GetRectangle(Vorlen::TINT32 a_iIndex) { return m_aoRectangles[a_iIndex]; }
  AGUI2TextBox& GetTextBox(Vorlen::TINT32 a_iIndex) { return m_aoTextBoxes[a_iIndex]; }
  Vorlen::TINT32 GetCurrentPage() const { return m_iCurrentPage; }
  Vorlen::TINT32 GetPanelState() const { return m_iPanelState; }
  Vorlen::TINT32 GetStatus() const { return m_iStatus; }
  Vorlen::TFLOAT GetFlareScale() const { return m_fFlareScale; }
  // The menu that takes input on the current page, or null.
  AGUI2Menu* GetActiveMenu();

private:
  void BuildTitlePanel();
  void BuildMainPage();
  void BuildShelfPage();
  void BuildItemPage();
  void BuildTexts();
  void ApplyShadows();
  void CreateButton(Vorlen::TINT32 a_iText, Vorlen::TINT32 a_iMenu, Vorlen::TINT32 a_iButton, Vorlen::TFLOAT a_fFocusedScale, Vorlen::TFLOAT a_fScale,
                    Vorlen::TBOOL a_bFit);
  void SetUpMenu(Vorlen::TINT32 a_iMenu, Vorlen::TINT32 a_iBack, Vorlen::TINT32 a_iFocus);
  void AddRectangle(Vorlen::TINT32 a_iIndex, const char* a_szSection, Vorlen::T2GUIElement* a_pParent);
  void UpdateTransition(Vorlen::TFLOAT a_fDeltaTime);
  void SwitchPage(Vorlen::TINT32 a_iPage);
  void SetPageAlpha(Vorlen::TINT32 a_iPage, Vorlen::TFLOAT a_fAlpha, Vorlen::TFLOAT a_fShadowAlpha, Vorlen::TFLOAT a_fStep);
  // The swirl and the plate fade by the step, within [0, 1].
  void AddPanelAlpha(Vorlen::TFLOAT a_fStep);
  void SetPanelScale(Vorlen::TFLOAT a_fScale);
  void UpdateFlares(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateFlashes(Vorlen::TFLOAT a_fDeltaTime);
  // The ready panel's frame: the focused item's pulse, the amount's size and
  // the active menu.
  void UpdateReady(Vorlen::TFLOAT a_fDeltaTime);
  void SetPrompts(Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iSecond);
  Vorlen::TFLOAT GetSpaceWidth() const;
  // One line of the large font.
  Vorlen::TFLOAT GetLineHeight() const;
  // The rectangle's size (its section's) in screen pixels, times the scale.
  void ScaleToPixels(Vorlen::T2GUIRectangle& a_rRectangle, Vorlen::TFLOAT a_fScale);
  void PlaceArrowsOnPage();
  // The output is a bare pointer without a length, so the callee cannot learn the size from it.
  // Pass a buffer of TEXT_SIZE characters, such as the ones below.
  void FormatNumber(Vorlen::TWCHAR* a_wszOut, Vorlen::TINT32 a_iTextId, Vorlen::TINT32 a_iNumber);

  Vorlen::TINT32 m_iSelling = 0;
  Vorlen::T2GUIElement* m_pPopup = TNULL;
  // The buffers start zeroed, so each reads as an empty string before its first text is written.
  Vorlen::TWCHAR m_awcMoney[TEXT_SIZE] = {};
  Vorlen::TWCHAR m_awcTitle[TEXT_SIZE] = {};
  Vorlen::TWCHAR m_awcOwned[TEXT_SIZE] = {};
  Vorlen::TWCHAR m_awcPrice[TEXT_SIZE] = {};
  Vorlen::TWCHAR m_awcAmount[TEXT_SIZE] = {};
  Vorlen::TFLOAT m_fScreenWidth = 800.0f;
  Vorlen::TFLOAT m_fScreenHeight = 600.0f;
  Vorlen::T2GUIFont* m_pLargeFont = TNULL;
  Vorlen::T2GUIFont* m_pSmallFont = TNULL;
  // Both start at PAGE_NONE, so a new screen has no page until one is asked for.
  Vorlen::TINT32 m_iCurrentPage = PAGE_NONE;
  Vorlen::TINT32 m_iNextPage = PAGE_NONE;
  Vorlen::T2GUIElement* m_pAttachedPage = TNULL;
  Vorlen::TINT32 m_iPanelState = PANEL_CLOSED;
  // Members are destroyed in reverse order of declaration: the pages go first, then rectangles,
  // buttons, menus, text boxes and the renderer. Moving a declaration changes that order.
  AGUI2ModelRenderer m_oRenderer;
  AGUI2TextBox m_aoTextBoxes[NUM_TEXT_BOXES];
  AGUI2Menu m_aoMenus[NUM_MENUS];
  AGUI2Button m_aoButtons[NUM_BUTTONS];
  Vorlen::T2GUIRectangle m_aoRectangles[NUM_RECTANGLES];
  Vorlen::T2GUIElement m_aoPages[NUM_PAGE_ELEMENTS];
  Vorlen::TFLOAT m_fTotalTime = 0.0f;
  Vorlen::TFLOAT m_afFlashTime[2] = {};
  Vorlen::TBOOL m_abFlashing[2] = {};
  Vorlen::TFLOAT m_fOpenAngle = 0.0f;
  Vorlen::TFLOAT m_fContentAlpha = 0.0f;
  Vorlen::TFLOAT m_fPixelScaleX = 1.0f;
  Vorlen::TFLOAT m_fPixelScaleY = 1.0f;
  Vorlen::TBOOL m_bFlaresIn = TFALSE;
  Vorlen::TBOOL m_bFlaresOut = TFALSE;
  Vorlen::TFLOAT m_fFlareScale = 0.1f;
  Vorlen::TBOOL m_bPopupPopping = TFALSE;
  Vorlen::TFLOAT m_fPopupAngle = 0.0f;
  Vorlen::T2GUIElement* m_pParent = TNULL;
  Vorlen::TBOOL m_bConfirmVisible = TFALSE;
  Vorlen::TBOOL m_bAmountMode = TFALSE;
  // Starts at 1, not 0, so GetAmount gives a usable count before the first SetAmount.
  Vorlen::TINT32 m_iAmount = 1;
  Vorlen::TINT32 m_iStatus = 1;
};

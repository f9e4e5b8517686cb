// The entry panel a sequence's "UI" command opens at the start of the game:
// page 0 the gender, page 1 the costume (costumes 3 and 4 are never
// offered), page 2 the name typed on a letter grid; the choices go into the
// main player profile. The front-end character selection uses it too (its
// front-end mode, where back on page 0 closes it).
//
// Every control is a fixed member. The captions take their fonts and the
// pictures their texture sections when the panel opens; the bordered dialog
// holding the page's control is added to the GUI's top element while the
// panel is open and removed when it closes.
#pragma once

#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Dialog.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2MenuGrid.h"
#include "GUI/AGUI2MenuGridTextItem.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "Input/TInputInterface.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TString16.h"

class AAnimatedUnit;

class ASSeqUI : public Vorlen::TObject
{
  TDECLARE_CLASS(ASSeqUI, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_GENDERS = 2;
  static constexpr Vorlen::TINT32 NUM_COSTUMES = 7;
  static constexpr Vorlen::TINT32 NUM_LETTER_ITEMS = 28;
  static constexpr Vorlen::TINT32 GRID_ROWS = 4;
  static constexpr Vorlen::TINT32 GRID_COLUMNS = 7;
  static constexpr Vorlen::TINT32 ITEM_DELETE = 26;
  static constexpr Vorlen::TINT32 ITEM_DONE = 27;
  static constexpr Vorlen::TINT32 MAX_NAME_LENGTH = 10;
  static constexpr Vorlen::TINT32 STRING_FIRST_LETTER = 205;
  static constexpr Vorlen::TINT32 STRING_HEADING = 323;
  static constexpr Vorlen::TINT32 STRING_NAV_PROMPT = 1047;
  static constexpr Vorlen::TINT32 STRING_FIRST_TITLE = 1052;
  static constexpr Vorlen::TINT32 STRING_FIRST_GENDER = 1055;
  static constexpr Vorlen::TINT32 STRING_DEFAULT_NAME = 1079;
  // Locale strings of the costume names, by costume.
  static const Vorlen::TINT32 ms_aiCostumeStrings[NUM_COSTUMES];
  static constexpr Vorlen::TUINT32 HUD_FLAGS = 72;
  // The preview unit's actor kind and its animatable types by gender.
  static constexpr Vorlen::TINT32 PREVIEW_ACTOR_KIND = 18;
  static const char* const ms_aszPreviewTypes[NUM_GENDERS];
  static constexpr Vorlen::TFLOAT DIALOG_WIDTH = 526.0f;
  static constexpr Vorlen::TFLOAT DIALOG_HEIGHT = 256.0f;
  static constexpr Vorlen::TFLOAT ARROW_HOVER_SCALE = 1.25f;
  // The costume picture's size, whatever its section's.
  static constexpr Vorlen::TFLOAT PICTURE_SIZE = 128.0f;
  // Input commands the panel reads.
  enum Command : Vorlen::TINT32
  {
    COMMAND_CLICK = 1,
    COMMAND_BACK = 2,
    COMMAND_SELECT = 7,
    COMMAND_LEFT = 18,
    COMMAND_RIGHT = 19,
  };

  ASSeqUI(Vorlen::TBOOL a_bCostumeOnly, Vorlen::TBOOL a_bFrontEnd);
  ~ASSeqUI() override;

  // The mode text is not used.
  void Open(const char* a_szMode);
  void Close();
  Vorlen::TBOOL IsOpen() const { return m_bOpen; }
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // Only while open and for input events of types 0, 2 and 3.
  Vorlen::TBOOL ProcessCommand(Vorlen::TINT32 a_iCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void SetPage(Vorlen::TINT32 a_iPage);
  Vorlen::TINT32 GetPage() const { return m_iPage; }

  void CycleCostume(Vorlen::TINT32 a_iStep);
  void SetGender(Vorlen::TINT32 a_iGender);
  void OnLetter(Vorlen::TINT32 a_iItem);
  void OnButton(Vorlen::TINT32 a_iItem);
  // The name text shows the typed name.
  void RefreshName();

  Vorlen::TINT32 GetCostume() const { return m_iCostume; }
  void SetCostume(Vorlen::TINT32 a_iCostume) { m_iCostume = a_iCostume; }
  const Vorlen::TString16& GetName() const { return m_sName; }
  // The gender menu's focused button (0 without one).
  Vorlen::TINT32 GetFocusedGender() const;

  // The controls.
  AGUI2Dialog& GetDialog() { return m_oDialog; }
  AGUI2Menu& GetGenderMenu() { return m_oGenderMenu; }
  AGUI2Menu& GetCostumeMenu() { return m_oCostumeMenu; }
  AGUI2MenuGrid& GetLetterGrid() { return m_oLetterGrid; }
  AGUI2TextBox& GetHeading() { return m_oHeading; }
  AGUI2TextBox& GetNameText() { return m_oNameText; }
  Vorlen::T2GUIRectangle& GetNameFrame() { return m_oNameFrame; }
  Vorlen::T2GUIRectangle& GetCostumePicture() { return m_oCostumePicture; }
  AGUI2TextBox& GetCostumeLabel() { return m_oCostumeLabel; }
  Vorlen::T2GUIRectangle& GetArrow(Vorlen::TINT32 a_iIndex) { return m_aArrows[a_iIndex]; }
  AGUI2MenuGridTextItem& GetLetterItem(Vorlen::TINT32 a_iItem) { return m_aLetterItems[a_iItem]; }
  Vorlen::TBOOL IsHoverPicture() const { return m_bHoverPicture; }
  Vorlen::TBOOL IsHoverLeft() const { return m_bHoverLeft; }
  Vorlen::TBOOL IsHoverRight() const { return m_bHoverRight; }

private:
  // The default name of a gender (locale string 1079 or 1080); empty when the locale lacks it.
  static Vorlen::TString16 GetDefaultName(Vorlen::TINT32 a_iGender);
  Vorlen::TBOOL IsDefaultName() const;
  // Empties an untouched default name once.
  void ClearDefaultName();
  void StoreName();
  void PlayVoice(Vorlen::TINT32 a_iSubStream);
  void StopVoice();

  // Construction: ids, neighbours, colours, sounds and callbacks.
  void BuildMenus();
  void BuildGrid();
  // At opening: the fonts, texts and texture sections, the frames and the
  // items in their menus and grid.
  void CreateCaptions();
  void CreateFrames();
  void AddItems();
  // The picture and label of the current costume for the gender.
  void ShowCostume(Vorlen::TINT32 a_iGender);
  // The heading shows the title, the dialog frames the page's control.
  void SetTitle(Vorlen::TINT32 a_iStringId);
  void LayoutDialog(const Vorlen::T2GUIElement& a_rContent, Vorlen::TFLOAT a_fExtraHeight);
  void ShowNavigation(Vorlen::TBOOL a_bShow);
  // Page 1's hover tests and the arrows' eased scale.
  void UpdateHover(Vorlen::TFLOAT a_fDeltaTime);
  void OnArrow(Vorlen::TINT32 a_iCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // The unit of the preview kind (game mode), or null.
  static AAnimatedUnit* FindPreviewUnit();
  void ApplyPreviewCostume(Vorlen::TINT32 a_iCostume);
  void RebuildPreview(Vorlen::TINT32 a_iGender);

  static void OnMenuItemActivated(void* a_pUserData, AGUI2MenuItem* a_pItem);
  static void OnGenderFocused(void* a_pUserData, AGUI2MenuItem* a_pOldItem, AGUI2MenuItem* a_pNewItem);
  static void OnGridItemActivated(void* a_pUserData, AGUI2MenuGridItem* a_pItem);

  AGUI2Menu m_oGenderMenu;
  AGUI2Menu m_oCostumeMenu;
  AGUI2MenuGrid m_oLetterGrid;
  AGUI2TextBox m_oHeading;
  Vorlen::T2GUIRectangle m_oHeadingFrame;
  AGUI2Button m_aGenderButtons[NUM_GENDERS];
  AGUI2Button m_aCostumeButtons[NUM_COSTUMES];
  AGUI2MenuGridTextItem m_aLetterItems[NUM_LETTER_ITEMS];
  AGUI2TextBox m_oNameText;
  Vorlen::T2GUIRectangle m_oNameFrame;
  Vorlen::TBOOL m_bOpen;
  Vorlen::TINT32 m_iPage;
  Vorlen::TString16 m_sName;
  Vorlen::TBOOL m_bDefaultCleared;
  AGUI2Dialog m_oDialog;
  Vorlen::TBOOL m_bDefaultNameSet;
  Vorlen::TBOOL m_bCostumeOnly;
  Vorlen::TBOOL m_bFrontEnd;
  Vorlen::T2GUIRectangle m_oCostumePicture;
  AGUI2TextBox m_oCostumeLabel;
  Vorlen::T2GUIRectangle m_aArrows[2];
  Vorlen::TINT32 m_iCostume;
  Vorlen::TFLOAT m_fTime;
  Vorlen::TFLOAT m_fVoicePromptDelay;
  Vorlen::TBOOL m_bHoverPicture;
  Vorlen::TBOOL m_bHoverLeft;
  Vorlen::TBOOL m_bHoverRight;
  // The items join their menus and the grid once.
  Vorlen::TBOOL m_bItemsAdded;
};

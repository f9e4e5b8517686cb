// The front end's mini-game selection: one carousel item of mini-game
// pictures (the chosen one in the centre, its neighbours as dark
// silhouettes at the sides, arrows beside them, the centre's name and
// description below). It lists the party mini-games (some may be locked) or
// every registered one, and starts the chosen one through the game loader,
// or opens the variant selection for a mini-game of the full list with two
// or more variants.
#pragma once

#include "GameInterface/Menus/APstlMenuState.h"
#include "GUI/AGUI2MenuItem.h"

struct AMiniGame;

class AFrontEndMiniGameState2 : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndMiniGameState2, APstlMenuState)

public:
  enum SCROLL : Vorlen::TINT32
  {
    SCROLL_NONE = 0,
    SCROLL_NEXT_REQUESTED = 1,
    SCROLL_TO_NEXT = 2,
    SCROLL_PREVIOUS_REQUESTED = 3,
    SCROLL_TO_PREVIOUS = 4,
  };
  static constexpr Vorlen::TFLOAT SLOT_SPACING = 100.0f;
  static constexpr Vorlen::TFLOAT SIDE_SCALE = 0.5f;
  static constexpr Vorlen::TFLOAT CENTRE_SCALE = 1.1f;
  static constexpr Vorlen::TFLOAT SNAP_DISTANCE = 0.1f;
  static constexpr Vorlen::TFLOAT SCROLL_RATE = 5.0f;
  static constexpr Vorlen::TFLOAT ARROW_X = 150.0f;
  static constexpr Vorlen::TFLOAT ARROW_HOVER_SCALE = 1.25f;
  static constexpr Vorlen::TFLOAT ARROW_RATE = 10.0f;
  static constexpr Vorlen::TINT32 TITLE_TEXT = 237;
  static constexpr Vorlen::TINT32 LOCKED_NAME_TEXT = 238;
  static constexpr Vorlen::TINT32 LOCKED_DESCRIPTION_TEXT = 239;
  // The line under a game that could not start.
  static constexpr Vorlen::TINT32 COULD_NOT_START_TEXT = 1470;
  // The side of the plain panel shown when no listed game has a picture.
  static constexpr Vorlen::TFLOAT PLACEHOLDER_SIZE = 64.0f;
  static constexpr Vorlen::TINT32 ROW_NAME_LENGTH = 64;

  // The full list, so the state can be made by its class.
  AFrontEndMiniGameState2();
  // True: the party list; false: every registered mini-game.
  explicit AFrontEndMiniGameState2(Vorlen::TBOOL a_bAnticsList);
  ~AFrontEndMiniGameState2() override;
  Vorlen::TBOOL IsAnticsList() const { return m_bAnticsList; }
  // Before the insertion: the carousel opens on the game of that registry
  // index (when listed) with a line saying it could not start, shown while
  // its card is in the centre.
  void ShowCouldNotStart(Vorlen::TINT32 a_iRegistryIndex) { m_iUnstartedGame = a_iRegistryIndex; }
  Vorlen::TINT32 GetUnstartedGame() const { return m_iUnstartedGame; }

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  // The centre mini-game is taken when it is available (an empty carousel
  // takes nothing).
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  void OnMenuClose() override;

  // The centre mini-game can be played: always in the full list, by the
  // player's progress in the party list; never in an empty carousel.
  Vorlen::TBOOL IsCentreAvailable() const;

  Vorlen::TINT32 GetNumPictures() const { return m_iNumPictures; }
  Vorlen::TINT32 GetCentre() const { return m_iCentre; }
  Vorlen::TINT32 GetPrevious() const { return m_iPrevious; }
  Vorlen::TINT32 GetNext() const { return m_iNext; }
  Vorlen::TINT32 GetOutgoing() const { return m_iOutgoing; }
  SCROLL GetScroll() const { return SCROLL(m_eScroll); }
  Vorlen::T2GUIRectangle& GetPicture(Vorlen::TINT32 a_iIndex) { return m_pPictures[a_iIndex]; }
  Vorlen::T2GUIRectangle& GetArrow(Vorlen::TINT32 a_iIndex) { return m_aArrows[a_iIndex]; }
  AGUI2TextBox& GetNameTextBox() { return m_oNameTextBox; }
  AGUI2TextBox& GetDescriptionTextBox() { return m_oDescriptionTextBox; }
  AGUI2TextBox& GetUnstartedTextBox() { return m_oUnstartedTextBox; }
  AGUI2MenuItem& GetCarouselItem() { return m_oCarouselItem; }

private:
  // The mini-game of a list index (null outside the list).
  const AMiniGame* GetListed(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TINT32 GetRegistryIndex(Vorlen::TINT32 a_iIndex) const;
  // The list index of a registry index; -1 when it is not listed.
  Vorlen::TINT32 FindListIndex(Vorlen::TINT32 a_iRegistryIndex) const;
  void BuildUnstartedLine();
  void BuildPictures(Vorlen::TFLOAT& a_rMaxWidth, Vorlen::TFLOAT& a_rMaxHeight);
  void BuildArrows();
  void BuildTextBox(AGUI2TextBox& a_rBox, const char* a_szFont, Vorlen::T2GUIATTACHMENT a_eAttachment, Vorlen::TUINT32 a_uiColour);
  void RefreshNames();
  // Left, right and centre at rest, every other picture hidden.
  void PlaceAtRest(Vorlen::TBOOL a_bHideOthers);
  void PlacePicture(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fScale, Vorlen::TUINT32 a_uiColour);
  void UpdateHover();
  void UpdateArrows(Vorlen::TFLOAT a_fDeltaTime);
  void StartScrollToNext();
  void StartScrollToPrevious();
  void UpdateScroll(Vorlen::TFLOAT a_fDeltaTime);
  // The chosen mini-game's players, and its start or its variants.
  void PreparePlayers(Vorlen::TINT32 a_iRegistryIndex, const AMiniGame& a_rMiniGame);
  void StartMiniGame(Vorlen::TINT32 a_iRegistryIndex, const AMiniGame& a_rMiniGame);

  AGUI2MenuItem m_oCarouselItem;
  Vorlen::T2GUIRectangle* m_pPictures;
  Vorlen::TINT32 m_iNumPictures;
  Vorlen::TINT32 m_iCentre;
  Vorlen::TINT32 m_iPrevious;
  Vorlen::TINT32 m_iNext;
  Vorlen::TINT32 m_iOutgoing;
  Vorlen::TINT32 m_eScroll;
  Vorlen::T2GUIRectangle m_aArrows[2];
  AGUI2TextBox m_oNameTextBox;
  AGUI2TextBox m_oDescriptionTextBox;
  AGUI2TextBox m_oUnstartedTextBox;
  Vorlen::TINT32 m_iUnstartedGame = -1;
  Vorlen::TBOOL m_bAnticsList;
  Vorlen::TBOOL m_bMouseMoved;
  Vorlen::TBOOL m_bHoverCentre;
  Vorlen::TBOOL m_bHoverLeft;
  Vorlen::TBOOL m_bHoverRight;
  Vorlen::TWCHAR m_wszRowName[ROW_NAME_LENGTH] = {};
};

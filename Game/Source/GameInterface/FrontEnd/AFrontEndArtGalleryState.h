// The front end's art gallery: a carousel of nine entries, the chosen one
// enlarged and pulsing in the centre, its neighbours as half-size black
// silhouettes with an arrow on each side, and the entry's name and
// description. Mode 0 shows picture sets (opened in the picture viewer),
// mode 1 TV clips (played as looping movies). Each entry is unlocked by one
// bit of the player's progress; a locked entry refuses to open.
#pragma once

#include "GUI/AGUI2MenuItem.h"
#include "GameInterface/Menus/APstlMenuState.h"

class AFrontEndArtGalleryState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndArtGalleryState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_ENTRIES = 9;
  // The first unlock bit of each mode.
  static constexpr Vorlen::TINT32 PICTURES_UNLOCK_BIT = 13;
  static constexpr Vorlen::TINT32 CLIPS_UNLOCK_BIT = 22;
  enum Scroll : Vorlen::TINT32
  {
    SCROLL_NONE = 0,
    SCROLL_NEXT_REQUESTED = 1,
    SCROLL_TO_NEXT = 2,
    SCROLL_PREVIOUS_REQUESTED = 3,
    SCROLL_TO_PREVIOUS = 4,
  };
  struct Entry
  {
    const char* m_szSection;
    Vorlen::TINT32 m_iNameText;
    Vorlen::TINT32 m_iDescriptionText;
    // The picture set, or the movie.
    Vorlen::TINT32 m_iSet;
    const char* m_szMovie;
  };
  static const Entry ms_aPictureEntries[NUM_ENTRIES];
  static const Entry ms_aClipEntries[NUM_ENTRIES];
  static constexpr Vorlen::TINT32 LOCKED_NAME_TEXT = 238;
  static constexpr Vorlen::TINT32 LOCKED_DESCRIPTION_TEXT = 240;

  // 0: pictures; 1: TV clips.
  explicit AFrontEndArtGalleryState(Vorlen::TINT32 a_eMode);
  ~AFrontEndArtGalleryState() override;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  void OnMenuClose() override;

  Vorlen::TBOOL IsCentreUnlocked() const;
  void UpdateEntryTexts();
  // Each channel toward its target by the rate, truncated.
  static Vorlen::TUINT32 LerpColour(Vorlen::TUINT32 a_uiColour, Vorlen::TUINT32 a_uiTarget, Vorlen::TUINT32 a_uiAlphaTarget, Vorlen::TFLOAT a_fRate);

  Vorlen::TINT32 GetCentre() const { return m_iCentre; }
  Vorlen::TINT32 GetPrevious() const { return m_iPrevious; }
  Vorlen::TINT32 GetNext() const { return m_iNext; }
  Vorlen::TINT32 GetOutgoing() const { return m_iOutgoing; }
  Vorlen::TINT32 GetScroll() const { return m_eScroll; }
  Vorlen::T2GUIRectangle& GetPicture(Vorlen::TINT32 a_iEntry) { return m_pPictures[a_iEntry]; }
  Vorlen::T2GUIRectangle& GetArrow(Vorlen::TINT32 a_iSide) { return m_aArrows[a_iSide]; }
  AGUI2TextBox& GetNameTextBox() { return m_oNameTextBox; }
  AGUI2TextBox& GetDescriptionTextBox() { return m_oDescriptionTextBox; }
  AGUI2MenuItem& GetCarouselItem() { return m_oCarouselItem; }

private:
  const Entry& GetEntry(Vorlen::TINT32 a_iEntry) const { return (m_eMode == 0 ? ms_aPictureEntries : ms_aClipEntries)[a_iEntry]; }
  // A picture at rest or entering: a fresh transform, the scale, the colour.
  void PlacePicture(Vorlen::TINT32 a_iEntry, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fScale, Vorlen::TUINT32 a_uiColour);
  void SnapPictures();
  void SlidePictures(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT a_fLeavingTarget);
  void SlidePicture(Vorlen::TINT32 a_iEntry, Vorlen::TFLOAT a_fTargetX, Vorlen::TFLOAT a_fTargetScale, Vorlen::TFLOAT a_fRate);
  // Starts a requested scroll: a_iDirection 1 to the next entry, -1 back.
  void StartScroll(Vorlen::TINT32 a_iDirection);
  void UpdateHover();
  void UpdateTextFades();
  void UpdateArrows(Vorlen::TFLOAT a_fDeltaTime);
  // The scroll a Left or Right press asks for, with the cue and the arrow's
  // grown scale.
  void RequestScroll(Vorlen::TINT32 a_iSide);

  Vorlen::TINT32 m_eMode;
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
  Vorlen::TFLOAT m_fMoveRepeat;
  Vorlen::TBOOL m_bMouseMoved;
  Vorlen::TBOOL m_bHoverCentre;
  Vorlen::TBOOL m_bHoverLeft;
  Vorlen::TBOOL m_bHoverRight;
};

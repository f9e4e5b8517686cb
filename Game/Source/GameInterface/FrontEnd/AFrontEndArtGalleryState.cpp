/*
 * Runs a looping carousel of pictures or clips, chosen by m_eMode, whose centre entry can be
 * opened once the player's progress has unlocked it. Scroll input is only recorded: RequestScroll
 * sets m_eScroll, and the next OnUpdate acts on it. StartScroll then rotates the indices
 * m_iPrevious, m_iCentre, m_iNext and m_iOutgoing, SlidePictures eases the pictures over the
 * following updates, and SnapPictures puts them exactly in place and ends the scroll. The picture
 * array lives from OnInsertion to OnRemoval. An m_iCentre of -1 means that no entry is chosen,
 * which is how Cancel tells OnMenuClose to leave.
 */
#include "GameInterface/FrontEnd/AFrontEndArtGalleryState.h"

#include <cmath>
#include <initializer_list>

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "GameInterface/FrontEnd/AGalleryState.h"
#include "GameInterface/FrontEnd/AMovieState.h"
#include "Helpers/APlayerProgress.h"
#include "Input/TInputDeviceMouse.h"
#include "Math/TMath.h"
#include "Services/AStateStackService.h"
#include "Sound/AMusicManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFrontEndArtGalleryState, APstlMenuState, 0, 1)

// Entries 3 and 7 open the picture sets of their own themes.
const AFrontEndArtGalleryState::Entry AFrontEndArtGalleryState::ms_aPictureEntries[NUM_ENTRIES] = {
    {"Bonus_Gallery_Cows", 104, 112, 0, TNULL}, {"Bonus_Gallery_Horses", 105, 113, 1, TNULL}, {"Bonus_Pigs", 106, 114, 2, TNULL},
    {"Bonus_World", 107, 115, 7, TNULL},        {"Bonus_Story", 108, 116, 4, TNULL},          {"Bonus_Minigame", 109, 117, 5, TNULL},
    {"Bonus_Original", 110, 118, 6, TNULL},     {"Bonus_Pastrel", 111, 119, 3, TNULL},        {"Bonus_Clothes", 85, 84, 8, TNULL}};

// A row's index is also its offset from the first unlock bit, so reordering rows changes which
// progress flag opens which entry. Clips have a movie name and a set of -1; pictures have a set
// and no movie. OnMenuClose reads only the field that fits the mode.
const AFrontEndArtGalleryState::Entry AFrontEndArtGalleryState::ms_aClipEntries[NUM_ENTRIES] = {
    {"TV_Brodie", 86, 75, -1, "BrodieSquirt"},      {"TV_Rennick", 87, 76, -1, "RennickHosing"}, {"TV_Evil_Rac", 88, 77, -1, "RacEvil"},
    {"TV_Alwyn", 89, 78, -1, "AlwynMarch"},         {"TV_Goat", 90, 79, -1, "GoatOnFence"},      {"TV_Golf", 91, 80, -1, "Golf"},
    {"TV_Human", 92, 81, -1, "BuckingHuman"},       {"TV_Brodie_Talking", 93, 82, -1, "BrodieTalk"}, {"TV_Marek", 94, 83, -1, "GetOnBike"}};

namespace {

// Distance of the two side pictures from the centre. Pictures enter and leave at twice that
// distance, kGalleryOffscreen.
constexpr TFLOAT kGallerySlot = 100.0f;
constexpr TFLOAT kGalleryOffscreen = 200.0f;
constexpr TFLOAT kGallerySideScale = 0.5f;
constexpr TFLOAT kGalleryCentreScale = 1.1f;
constexpr TFLOAT kGalleryPulse = 0.05f;
// Easing takes ever smaller steps towards its target, so a scroll counts as finished once the
// centre picture is this close to x = 0.
constexpr TFLOAT kGallerySnap = 0.1f;
constexpr TFLOAT kGalleryEasing = 5.0f;
constexpr TFLOAT kGalleryArrowX = 150.0f;
constexpr TFLOAT kGalleryArrowScale = 1.25f;
constexpr TFLOAT kGalleryArrowEasing = 10.0f;
constexpr TFLOAT kGalleryStick = 0.5f;
// Least time between two scrolls from the stick, compared with the frame time summed in
// m_fMoveRepeat.
constexpr TFLOAT kGalleryStickGap = 0.2f;
constexpr TUINT32 kGalleryBlack = 0xFF000000;
constexpr TUINT32 kGalleryWhite = 0xFFFFFFFF;
constexpr TINT32 kGalleryCueMove = 166;
constexpr TINT32 kGalleryCueOpen = 168;

// The box starts fully transparent, text and shadow alike; UpdateTextFades brings it in together
// with the menu. The font reference from FindFont is given back as soon as the box has been
// created with it.
void GalleryTextBox(AGUI2TextBox& a_rBox, const char* a_szFont, T2GUIATTACHMENT a_eAttachment, TUINT32 a_uiColour, TFLOAT a_fShadowOffset)
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont(a_szFont);
  a_rBox.Create(pFont, 400.0f);
  T2GUIFontManager::ReleaseFont(pFont);
  a_rBox.SetAttachment(a_eAttachment, a_eAttachment);
  a_rBox.SetColour(a_uiColour);
  a_rBox.SetShadow(TTRUE, 0xA0000000);
  a_rBox.SetAlpha(0.0f);
  a_rBox.SetShadowAlpha(0.0f);
  a_rBox.SetShadowOffsetUnscaled(a_fShadowOffset, a_fShadowOffset);
}

void GalleryFadeText(AGUI2TextBox& a_rBox, TFLOAT a_fAlpha)
{
  a_rBox.SetAlpha(a_fAlpha);
  // The shadow stays fainter than the text: at a text alpha of 0.5 it gets 0.3.
  a_rBox.SetShadowAlpha(0.6f * a_fAlpha);
}

}  // namespace

// Nothing is allocated here. The indices stay at -1 until OnInsertion, and the methods that test
// for a negative centre do nothing useful before then.
AFrontEndArtGalleryState::AFrontEndArtGalleryState(TINT32 a_eMode)
    : m_eMode(a_eMode), m_pPictures(TNULL), m_iNumPictures(0), m_iCentre(-1), m_iPrevious(-1), m_iNext(-1), m_iOutgoing(-1), m_eScroll(SCROLL_NONE),
      m_fMoveRepeat(0.0f), m_bMouseMoved(TFALSE), m_bHoverCentre(TFALSE), m_bHoverLeft(TFALSE), m_bHoverRight(TFALSE)
{
}

AFrontEndArtGalleryState::~AFrontEndArtGalleryState()
{
  // OnRemoval has normally freed the array and nulled the pointer, which makes this a no-op; it
  // matters when the state is destroyed without having been removed.
  delete[] m_pPictures;
}

TBOOL AFrontEndArtGalleryState::IsCentreUnlocked() const
{
  // Must come before the shift below, since a centre of -1 would pick the bit before this mode's
  // range.
  if (m_iCentre < 0) return TFALSE;
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  const TINT32 iBit = m_iCentre + (m_eMode == 0 ? PICTURES_UNLOCK_BIT : CLIPS_UNLOCK_BIT);
  // Without a progress object every entry counts as locked.
  return pProgress && (pProgress->GetUnlockedFlags() & (1u << iBit)) != 0;
}

// Locked entries show the shared placeholder name and description instead of their own. Has to be
// called whenever m_iCentre changes to another entry.
void AFrontEndArtGalleryState::UpdateEntryTexts()
{
  if (m_iCentre < 0) return;
  const TBOOL bUnlocked = IsCentreUnlocked();
  const Entry& rEntry = GetEntry(m_iCentre);
  m_oNameTextBox.SetText(MenuString(bUnlocked ? rEntry.m_iNameText : LOCKED_NAME_TEXT));
  m_oDescriptionTextBox.SetText(MenuString(bUnlocked ? rEntry.m_iDescriptionText : LOCKED_DESCRIPTION_TEXT));
}

// Eases the four 8-bit channels separately. The alpha target is an argument of its own, so the top
// byte of a_uiTarget is ignored: a target of 0xFFFFFF with alpha 255 leads to opaque white.
TUINT32 AFrontEndArtGalleryState::LerpColour(TUINT32 a_uiColour, TUINT32 a_uiTarget, TUINT32 a_uiAlphaTarget, TFLOAT a_fRate)
{
  auto Channel = [a_fRate](TUINT32 a_uiFrom, TUINT32 a_uiTo) {
    // The cast drops the fraction, so repeated steps need not land exactly on the target;
    // SnapPictures writes the exact colours at the end of a scroll.
    return TUINT32(TINT32(TMath::LerpNoOvershoot(TFLOAT(a_uiFrom & 0xFF), TFLOAT(a_uiTo & 0xFF), a_fRate))) & 0xFF;
  };
  return (Channel(a_uiColour >> 24, a_uiAlphaTarget) << 24) | (Channel(a_uiColour >> 16, a_uiTarget >> 16) << 16) |
         (Channel(a_uiColour >> 8, a_uiTarget >> 8) << 8) | Channel(a_uiColour, a_uiTarget);
}

// Replaces the whole transform and colour, so nothing from an earlier slide or pulse survives. The
// picture array must exist and a_iEntry must be a valid index.
void AFrontEndArtGalleryState::PlacePicture(TINT32 a_iEntry, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fScale, TUINT32 a_uiColour)
{
  T2GUITransform oTransform;
  oTransform.SetScale(a_fScale, a_fScale);
  oTransform.SetTranslation(a_fX, a_fY);
  m_pPictures[a_iEntry].SetTransform(oTransform);
  m_pPictures[a_iEntry].SetColour(a_uiColour);
}

void AFrontEndArtGalleryState::OnInsertion()
{
  m_iCentre = 0;
  m_iNumPictures = NUM_ENTRIES;
  m_pPictures = new T2GUIRectangle[NUM_ENTRIES];
  TFLOAT fWidest = 0.0f, fHighest = 0.0f;
  for (TINT32 i = 0; i < NUM_ENTRIES; i++)
  {
    T2GUITextureSection* pSection = T2GUITextureSectionManager::GetTextureSection(GetEntry(i).m_szSection);
    // A missing texture section leaves the picture without dimensions of its own, but it still
    // joins the carousel, so the indices keep matching the entry table.
    if (pSection)
    {
      m_pPictures[i].SetDimensions(pSection->GetWidth(), pSection->GetHeight());
      if (pSection->GetWidth() > fWidest) fWidest = pSection->GetWidth();
      if (pSection->GetHeight() > fHighest) fHighest = pSection->GetHeight();
    }
    m_pPictures[i].SetTextureSection(pSection);
    m_oCarouselItem.AddChildTail(m_pPictures[i]);
  }
  // The carousel wraps round: with entry 0 in the centre, the last entry is its left neighbour.
  m_iPrevious = NUM_ENTRIES - 1;
  m_iNext = 1;
  // Only the previous, centre and next pictures are visible at rest; StartScroll shows a further
  // one when it enters.
  for (TINT32 i = 0; i < NUM_ENTRIES; i++) m_pPictures[i].Hide();
  PlacePicture(m_iPrevious, -kGallerySlot, 0.0f, kGallerySideScale, kGalleryBlack);
  PlacePicture(m_iNext, kGallerySlot, 0.0f, kGallerySideScale, kGalleryBlack);
  m_pPictures[m_iCentre].GetTransform().SetScale(kGalleryCentreScale, kGalleryCentreScale);
  // A locked centre picture is drawn black, as a silhouette, like the side pictures.
  m_pPictures[m_iCentre].SetColour(IsCentreUnlocked() ? kGalleryWhite : kGalleryBlack);
  for (TINT32 iShown : {m_iPrevious, m_iCentre, m_iNext}) m_pPictures[iShown].Show();

  T2GUITextureSection* pArrow = T2GUITextureSectionManager::GetTextureSection("left_arrow");
  const char* const aszArrows[2] = {"left_arrow", "left_arrow2"};
  for (TINT32 i = 0; i < 2; i++)
  {
    // Both arrows take their size from the first arrow's section, whichever texture they show.
    if (pArrow) m_aArrows[i].SetDimensions(pArrow->GetWidth(), pArrow->GetHeight());
    m_aArrows[i].SetTextureSection(i == 0 ? pArrow : T2GUITextureSectionManager::GetTextureSection(aszArrows[i]));
    m_aArrows[i].SetTranslation(i == 0 ? -kGalleryArrowX : kGalleryArrowX, 0.0f);
    m_oCarouselItem.AddChildTail(m_aArrows[i]);
  }
  m_oMenu.AddMenuItem(m_oCarouselItem);

  const TFLOAT fShadowOffset = 5.0f * m_oTitleTextBox.GetTransform().GetScaleX();
  GalleryTextBox(m_oNameTextBox, "Rekord26", T2GUIATTACHMENT_BOTTOMCENTER, kGalleryWhite, fShadowOffset);
  GalleryTextBox(m_oDescriptionTextBox, "Rekord18", T2GUIATTACHMENT_TOPCENTER, 0xFFFFC800, fShadowOffset);
  m_oCarouselItem.AddChildTail(m_oNameTextBox);
  m_oCarouselItem.AddChildTail(m_oDescriptionTextBox);
  // The texts must be set before the item is sized, because the height below includes the heights
  // of both text boxes.
  UpdateEntryTexts();
  m_oCarouselItem.SetDimensions(fWidest * 3.75f, m_oNameTextBox.GetHeight() + m_oDescriptionTextBox.GetHeight() + fHighest + 64.0f);

  m_oMenu.SetFocus(TTRUE);
  m_oMenu.SetFocusAt(m_oCarouselItem);
  m_oTitleTextBox.SetText(MenuString(m_eMode == 0 ? 72 : 73));
  // The centre picture gets its own pulse in OnUpdate.
  m_bPulseFocusedItem = TFALSE;
  APstlMenuState::OnInsertion();
}

void AFrontEndArtGalleryState::OnRemoval()
{
  // The pictures are children of the carousel item but belong to the array, so each must be
  // unlinked before delete[]; otherwise the item would keep pointers to freed elements.
  for (TINT32 i = 0; i < m_iNumPictures && m_pPictures; i++) m_pPictures[i].RemoveSelf();
  m_oNameTextBox.RemoveSelf();
  m_oDescriptionTextBox.RemoveSelf();
  m_oCarouselItem.RemoveSelf();
  m_aArrows[0].RemoveSelf();
  m_aArrows[1].RemoveSelf();
  delete[] m_pPictures;
  m_pPictures = TNULL;
  m_iNumPictures = 0;
  APstlMenuState::OnRemoval();
}

// Ends a scroll at once, whatever its progress: the three shown pictures go to their final place,
// scale and colour, and the outgoing one is hidden and forgotten. Does nothing without a centre
// entry or before the pictures exist.
void AFrontEndArtGalleryState::SnapPictures()
{
  if (m_iCentre < 0 || !m_pPictures) return;
  const TFLOAT fY = m_pPictures[m_iCentre].GetTransform().GetTranslation().y;
  PlacePicture(m_iPrevious, -kGallerySlot, fY, kGallerySideScale, kGalleryBlack);
  PlacePicture(m_iNext, kGallerySlot, fY, kGallerySideScale, kGalleryBlack);
  PlacePicture(m_iCentre, 0.0f, fY, kGalleryCentreScale, IsCentreUnlocked() ? kGalleryWhite : kGalleryBlack);
  if (m_iOutgoing != -1)
  {
    m_pPictures[m_iOutgoing].SetColour(0);
    m_pPictures[m_iOutgoing].Hide();
    m_iOutgoing = -1;
  }
  // Restarts the pulse at sin(0) = 0, so it begins at exactly the centre scale just set and the
  // picture does not jump.
  m_fTotalTime = 0.0f;
  m_eScroll = SCROLL_NONE;
}

// A scroll that was under way is finished at once rather than resumed. The music is started here
// because OnMenuClose stops it before pushing a viewer.
void AFrontEndArtGalleryState::OnActivate()
{
  m_eScroll = SCROLL_NONE;
  m_oMenu.SetFocus(TTRUE);
  SnapPictures();
  UpdateEntryTexts();
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->PlayBackgroundMusic(1);
  APstlMenuState::OnActivate();
}

// The argument is not used: the entry opened is whichever is in the centre. ProcessInput relies on
// this and passes TNULL.
void AFrontEndArtGalleryState::OnMenuItemActivated(AGUI2MenuItem*)
{
  if (!IsCentreUnlocked())
  {
    PlayCue(SOUND_REFUSED);
    return;
  }
  PlayCue(kGalleryCueOpen);
  OnButtonActivated(TNULL);
}

// Serves both ways out of the menu. After Cancel the centre is -1 and the state removes itself;
// otherwise the viewer for the centre entry is pushed on top, and m_iCentre is kept so that the
// carousel still stands at that entry afterwards.
void AFrontEndArtGalleryState::OnMenuClose()
{
  AStateStackService* pController = AStateStackService::GetStack();
  if (m_iCentre < 0 || m_iCentre >= NUM_ENTRIES || !pController)
  {
    Remove();
    return;
  }
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->StopBackgroundMusic();
  const Entry& rEntry = GetEntry(m_iCentre);
  if (m_eMode == 0)
    pController->PushState(new AGalleryState(rEntry.m_iSet));
  else
    pController->PushState(new AMovieState(rEntry.m_szMovie, 0, TNULL, 1));
}

TBOOL AFrontEndArtGalleryState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_MOTION)
  {
    // Only notes the motion; UpdateHover tests the pointer once in the next update with the menu
    // visible, however many motion events arrive before it.
    m_bMouseMoved = TTRUE;
    return TTRUE;
  }
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN && a_pEvent->GetDoodad() == TInputDeviceMouse::BUTTON_1)
  {
    TBOOL bStop = TTRUE;
    // The click acts on the hover flags from the last UpdateHover. A click on none of the three
    // targets is still consumed.
    if (m_bHoverCentre)
    {
      OnMenuItemActivated(TNULL);
      return TTRUE;
    }
    if (m_bHoverLeft) return ProcessCommand(AInputCommand_Left, a_pEvent, bStop);
    if (m_bHoverRight) return ProcessCommand(AInputCommand_Right, a_pEvent, bStop);
    return TTRUE;
  }
  return APstlMenuState::ProcessInput(a_pEvent);
}

// Side 0 is left, 1 is right. The arrow jumps to its enlarged scale and UpdateArrows eases it
// back. A request during a scroll replaces the running state, and two requests before the next
// update count as one.
void AFrontEndArtGalleryState::RequestScroll(TINT32 a_iSide)
{
  PlayCue(kGalleryCueMove);
  m_aArrows[a_iSide].GetTransform().SetScale(kGalleryArrowScale, kGalleryArrowScale);
  m_eScroll = a_iSide == 0 ? SCROLL_PREVIOUS_REQUESTED : SCROLL_NEXT_REQUESTED;
}

TBOOL AFrontEndArtGalleryState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_eMenuState != MENUSTATE_MENU_VISIBLE) return TFALSE;
  if (a_eCommand == AInputCommand_Cancel)
  {
    PlayCue(SOUND_BACK);
    m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
    // Makes OnMenuClose remove the state instead of opening an entry. It also stops the carousel
    // updates, so the pictures stay where they are while the menu disappears.
    m_iCentre = -1;
    return TTRUE;
  }
  if (m_oMenu.GetFocusedItem() != &m_oCarouselItem) return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  TInputDevice* pSource = a_pEvent ? a_pEvent->GetSource() : TNULL;
  // Mouse clicks are handled by ProcessInput according to what is under the pointer; accepting OK
  // from the mouse too would open the centre entry wherever the click fell.
  if (a_eCommand == AInputCommand_OK && pSource && pSource->IsA(&TGetClass(TInputDeviceMouse))) return TFALSE;
  if (a_eCommand == AInputCommand_Move)
  {
    // A held stick scrolls again only when more than kGalleryStickGap has passed since its last
    // scroll. Deflections within plus or minus 0.5 go to the base class, so -0.7 scrolls left and
    // 0.4 does not scroll.
    if (m_fMoveRepeat <= kGalleryStickGap || !a_pEvent) return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
    const TFLOAT fX = a_pEvent->GetMagnitudeFloat(0);
    if (fX >= -kGalleryStick && fX <= kGalleryStick) return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
    RequestScroll(fX < -kGalleryStick ? 0 : 1);
    m_fMoveRepeat = 0.0f;
    return TTRUE;
  }
  if ((a_eCommand == AInputCommand_Left || a_eCommand == AInputCommand_Right) && a_pEvent &&
      (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN || a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_REPEAT))
  {
    RequestScroll(a_eCommand == AInputCommand_Left ? 0 : 1);
    // Lets a held key go on scrolling: the repeats come back as EVENT_TYPE_REPEAT, which the
    // condition above accepts.
    a_pEvent->StartRepeat(0.5f, 0.2f);
    return TTRUE;
  }
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AFrontEndArtGalleryState::UpdateHover()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (!pGUI || m_iCentre < 0) return;
  const TVector2& rCursor = pGUI->GetMouseCursor().GetCursorPos();
  // At most one flag is set, with the centre picture taking precedence over the arrows where they
  // overlap. The flags then hold until the pointer moves again, even if pictures slide beneath it.
  m_bHoverCentre = AGUI2Menu::ContainsPoint(m_pPictures[m_iCentre], rCursor);
  m_bHoverLeft = !m_bHoverCentre && AGUI2Menu::ContainsPoint(m_aArrows[0], rCursor);
  m_bHoverRight = !m_bHoverCentre && !m_bHoverLeft && AGUI2Menu::ContainsPoint(m_aArrows[1], rCursor);
  m_bMouseMoved = TFALSE;
}

// Outside these four menu states the texts keep the alpha they last had.
void AFrontEndArtGalleryState::UpdateTextFades()
{
  switch (m_eMenuState)
  {
    case MENUSTATE_MENU_APPEAR:
    case MENUSTATE_MENU_DISAPPEAR:
      GalleryFadeText(m_oNameTextBox, m_fMenuOpacity);
      GalleryFadeText(m_oDescriptionTextBox, m_fMenuOpacity);
      break;
    case MENUSTATE_DIALOG_APPEAR:
    case MENUSTATE_DIALOG_DISAPPEAR:
      GalleryFadeText(m_oNameTextBox, 0.0f);
      GalleryFadeText(m_oDescriptionTextBox, 0.0f);
      break;
    default: break;
  }
}

void AFrontEndArtGalleryState::UpdateArrows(TFLOAT a_fDeltaTime)
{
  const TBOOL abHover[2] = {m_bHoverLeft, m_bHoverRight};
  for (TINT32 i = 0; i < 2; i++)
  {
    T2GUITransform& rTransform = m_aArrows[i].GetTransform();
    const TFLOAT fTarget = abHover[i] ? kGalleryArrowScale : 1.0f;
    const TFLOAT fRate = kGalleryArrowEasing * a_fDeltaTime;
    rTransform.SetScale(TMath::LerpNoOvershoot(rTransform.GetScaleX(), fTarget, fRate), TMath::LerpNoOvershoot(rTransform.GetScaleY(), fTarget, fRate));
  }
}

// Rotates the indices one step and prepares the entering picture; the sliding itself starts with
// the next update. With nine entries and 0 in the centre, a step to the next gives outgoing 8,
// previous 0, centre 1, next 2, and 2 enters from the right. Reversing now makes 2 outgoing and 8
// the entering one, which is the remembered picture and is still on screen.
void AFrontEndArtGalleryState::StartScroll(TINT32 a_iDirection)
{
  const TINT32 iRemembered = m_iOutgoing;
  TINT32 iEntering;
  if (a_iDirection > 0)
  {
    m_iOutgoing = m_iPrevious;
    m_iPrevious = m_iCentre;
    m_iCentre = m_iNext;
    m_iNext = m_iNext + 1 < NUM_ENTRIES ? m_iNext + 1 : 0;
    iEntering = m_iNext;
  }
  else
  {
    m_iOutgoing = m_iNext;
    m_iNext = m_iCentre;
    m_iCentre = m_iPrevious;
    m_iPrevious = m_iPrevious > 0 ? m_iPrevious - 1 : NUM_ENTRIES - 1;
    iEntering = m_iPrevious;
  }
  // When the remembered picture is the one entering, a scroll was reversed
  // half-way: it slides back from where it is.
  if (iRemembered != iEntering)
  {
    PlacePicture(iEntering, a_iDirection > 0 ? kGalleryOffscreen : -kGalleryOffscreen, 0.0f, kGallerySideScale, 0);
    m_pPictures[iEntering].Show();
    if (iRemembered != -1)
    {
      // A second scroll in the same direction began before the first had ended. Only one outgoing
      // picture is tracked, so the older one is hidden now or it would stay on screen.
      PlacePicture(iRemembered, 0.0f, 0.0f, kGallerySideScale, 0);
      m_pPictures[iRemembered].Hide();
    }
  }
  // The new centre may still have been fading in as a side picture. SlidePictures leaves a locked
  // centre's colour alone, so without this it would stay partly transparent until the snap.
  m_pPictures[m_iCentre].SetAlpha(1.0f);
  m_eScroll = a_iDirection > 0 ? SCROLL_TO_NEXT : SCROLL_TO_PREVIOUS;
  UpdateEntryTexts();
}

// Moves a picture part of the way to its target x and scale and keeps its y. A negative target
// scale means to take its absolute value immediately, without easing.
void AFrontEndArtGalleryState::SlidePicture(TINT32 a_iEntry, TFLOAT a_fTargetX, TFLOAT a_fTargetScale, TFLOAT a_fRate)
{
  T2GUIRectangle& rPicture = m_pPictures[a_iEntry];
  const TVector2 vAt = rPicture.GetTransform().GetTranslation();
  const TFLOAT fScale = a_fTargetScale < 0.0f ? -a_fTargetScale : TMath::LerpNoOvershoot(rPicture.GetTransform().GetScaleX(), a_fTargetScale, a_fRate);
  T2GUITransform oTransform;
  oTransform.SetScale(fScale, fScale);
  oTransform.SetTranslation(TMath::LerpNoOvershoot(vAt.x, a_fTargetX, a_fRate), vAt.y);
  rPicture.SetTransform(oTransform);
}

void AFrontEndArtGalleryState::SlidePictures(TFLOAT a_fDeltaTime, TFLOAT a_fLeavingTarget)
{
  // The centre picture alone decides when the scroll is over; the others share its rate and are
  // snapped along with it.
  const TFLOAT fX = m_pPictures[m_iCentre].GetTransform().GetTranslation().x;
  if (fX >= -kGallerySnap && fX <= kGallerySnap)
  {
    SnapPictures();
    return;
  }
  // The fraction of the remaining way covered in this update: a frame of 0.02 s gives 0.1, so a
  // centre picture at x = 100 moves to 90, then to 81.
  const TFLOAT k = kGalleryEasing * a_fDeltaTime;
  SlidePicture(m_iPrevious, -kGallerySlot, kGallerySideScale, k);
  SlidePicture(m_iCentre, 0.0f, kGalleryCentreScale, k);
  SlidePicture(m_iNext, kGallerySlot, kGallerySideScale, k);
  m_pPictures[m_iPrevious].SetColour(LerpColour(m_pPictures[m_iPrevious].GetColour(), 0, 255, k));
  m_pPictures[m_iNext].SetColour(LerpColour(m_pPictures[m_iNext].GetColour(), 0, 255, k));
  if (IsCentreUnlocked()) m_pPictures[m_iCentre].SetColour(LerpColour(m_pPictures[m_iCentre].GetColour(), 0xFFFFFF, 255, k));
  if (m_iOutgoing == -1) return;
  // The outgoing picture takes the side scale at once (a negative target).
  SlidePicture(m_iOutgoing, a_fLeavingTarget, -kGallerySideScale, k);
  const TUINT32 uiColour = m_pPictures[m_iOutgoing].GetColour();
  const TFLOAT fAlpha = TMath::LerpNoOvershoot(TFLOAT(uiColour >> 24) / 255.0f, 0.0f, k);
  // Only the alpha byte changes, so the picture fades out in the colour it had. From 255 at a rate
  // of 0.1 it drops to 229, the fraction being cut off.
  m_pPictures[m_iOutgoing].SetColour((uiColour & 0x00FFFFFF) | (TUINT32(fAlpha * 255.0f) << 24));
}

TBOOL AFrontEndArtGalleryState::OnUpdate(TFLOAT a_fDeltaTime)
{
  // Hover is refreshed first so that UpdateArrows already works with the new flags in this update.
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && m_bMouseMoved) UpdateHover();
  UpdateTextFades();
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && m_iCentre >= 0)
  {
    m_fMoveRepeat += a_fDeltaTime;
    UpdateArrows(a_fDeltaTime);
    if (m_oMenu.GetFocusedItem() == &m_oCarouselItem && m_eScroll == SCROLL_NONE)
    {
      // Swings between 1.05 and 1.15, once per unit of m_fTotalTime. It runs only at rest, because
      // during a scroll SlidePicture eases the same scale.
      const TFLOAT fPulse = kGalleryCentreScale + kGalleryPulse * std::sin(6.2831855f * m_fTotalTime);
      m_pPictures[m_iCentre].GetTransform().SetScale(fPulse, fPulse);
    }
    switch (m_eScroll)
    {
      case SCROLL_NEXT_REQUESTED: StartScroll(1); break;
      case SCROLL_PREVIOUS_REQUESTED: StartScroll(-1); break;
      // The outgoing picture leaves on the side opposite to the entering one: going to the next
      // entry, it was the left neighbour and moves on to -200.
      case SCROLL_TO_NEXT: SlidePictures(a_fDeltaTime, -kGalleryOffscreen); break;
      case SCROLL_TO_PREVIOUS: SlidePictures(a_fDeltaTime, kGalleryOffscreen); break;
      default: break;
    }
  }
  return APstlMenuState::OnUpdate(a_fDeltaTime);
}

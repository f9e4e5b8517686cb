/*
 * Shows the mini-games as a carousel, with the chosen picture in the centre and its neighbours
 * blacked out at the sides, and starts the game picked. The list is either the whole registry or
 * the antics list, so a position in it is turned into a registry index before a game is started.
 * The centre, previous, next and outgoing indices trade roles at each step, and the drawing, texts
 * and choice all follow them. Key presses and clicks ask for a scroll, which OnUpdate carries out
 * over the next frames. OnMenuClose then leaves, opens the variant selection or starts the game.
 */
#include "GameInterface/FrontEnd/AFrontEndMiniGameState2.h"

#include <cmath>
#include <cstring>

#include "FX/AGameTimeFXManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2FontUse.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "GameInterface/FrontEnd/AFrontEndVariantSelectState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Party/APartyMenuButton.h"
#include "GameInterface/Party/APartyScreen.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/AWeatherManager.h"
#include "Input/AInputHandler.h"
#include "Input/TInputDeviceMouse.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGame.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Services/AMiniGameService.h"
#include "Services/AStateStackService.h"
#include "Vorlen/TStringManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndMiniGameState2, APstlMenuState, 0, 1)

namespace {

// Black is for the side pictures and a locked centre, white for a centre that can be played.
constexpr TUINT32 kCarouselBlack = 0xFF000000;
constexpr TUINT32 kCarouselWhite = 0xFFFFFFFF;

// One 0..255 component of a colour moved toward its target.
TUINT32 CarouselApproachComponent(TUINT32 a_uiColour, TINT32 a_iShift, TFLOAT a_fTarget, TFLOAT a_fRate)
{
  const TFLOAT fValue = TMath::LerpNoOvershoot(TFLOAT((a_uiColour >> a_iShift) & 0xFF), a_fTarget, a_fRate);
  // The range is limited before the cast, since a negative float has no defined unsigned value.
  // The cast drops the fraction: 250 moved a tenth of the way to 255 is 250.5 and is stored as
  // 250, so PlaceAtRest sets the exact colour when the scroll ends.
  const TUINT32 uiValue = fValue <= 0.0f ? 0 : fValue >= 255.0f ? 255 : TUINT32(fValue);
  // Just the byte at the shift is replaced: 0xFF000000 with 128 at shift 16 becomes 0xFF800000.
  return (a_uiColour & ~(0xFFu << a_iShift)) | (uiValue << a_iShift);
}

void CarouselApproachColour(T2GUIElement& a_rElement, TFLOAT a_fRGB, TFLOAT a_fAlpha, TFLOAT a_fRate, TBOOL a_bRGB)
{
  TUINT32 uiColour = a_rElement.GetColour();
  if (a_bRGB)
    for (TINT32 iShift : {16, 8, 0}) uiColour = CarouselApproachComponent(uiColour, iShift, a_fRGB, a_fRate);
  uiColour = CarouselApproachComponent(uiColour, 24, a_fAlpha, a_fRate);
  a_rElement.SetColour(uiColour);
}

void CarouselMoveX(T2GUIElement& a_rElement, TFLOAT a_fTarget, TFLOAT a_fRate)
{
  TVector2& rTranslation = a_rElement.GetTransform().GetTranslation();
  rTranslation.x = TMath::LerpNoOvershoot(rTranslation.x, a_fTarget, a_fRate);
}

void CarouselScaleToward(T2GUIElement& a_rElement, TFLOAT a_fTarget, TFLOAT a_fRate)
{
  const T2GUITransform& rTransform = a_rElement.GetTransform();
  a_rElement.GetTransform().SetScale(TMath::LerpNoOvershoot(rTransform.GetScaleX(), a_fTarget, a_fRate),
                                     TMath::LerpNoOvershoot(rTransform.GetScaleY(), a_fTarget, a_fRate));
}

// Made for steps of one past either end: with five games -1 gives 4 and 5 gives 0, but 7 gives 0
// as well. An empty list gives -1, and in a list of one both neighbours are the centre itself.
TINT32 CarouselWrap(TINT32 a_iIndex, TINT32 a_iCount)
{
  if (a_iCount <= 0) return -1;
  return a_iIndex < 0 ? a_iCount - 1 : a_iIndex >= a_iCount ? 0 : a_iIndex;
}

}  // namespace

AFrontEndMiniGameState2::AFrontEndMiniGameState2() : AFrontEndMiniGameState2(TFALSE) {}

AFrontEndMiniGameState2::AFrontEndMiniGameState2(TBOOL a_bAnticsList)
    : m_pPictures(TNULL), m_iNumPictures(0), m_iCentre(-1), m_iPrevious(-1), m_iNext(-1), m_iOutgoing(-1), m_eScroll(SCROLL_NONE),
      m_bAnticsList(a_bAnticsList), m_bMouseMoved(TFALSE), m_bHoverCentre(TFALSE), m_bHoverLeft(TFALSE), m_bHoverRight(TFALSE)
{
}

AFrontEndMiniGameState2::~AFrontEndMiniGameState2()
{
  // After OnRemoval the pointer is null and this does nothing; it frees the array of a state
  // destroyed without that call.
  delete[] m_pPictures;
}

const AMiniGame* AFrontEndMiniGameState2::GetListed(TINT32 a_iIndex) const
{
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  // The range is the count taken at insertion, so a centre of -1 or any other position outside the
  // list gives null.
  if (!pMiniGames || a_iIndex < 0 || a_iIndex >= m_iNumPictures) return TNULL;
  return m_bAnticsList ? pMiniGames->GetAnticsMiniGame(a_iIndex) : pMiniGames->GetMiniGame(a_iIndex);
}

TINT32 AFrontEndMiniGameState2::GetRegistryIndex(TINT32 a_iIndex) const
{
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  // The whole registry is listed in its own order, so there the position is already the index. An
  // antics position needs the service, and without it the answer is -1.
  if (!m_bAnticsList) return a_iIndex;
  return pMiniGames ? pMiniGames->GetAnticsMiniGameIndex(a_iIndex) : -1;
}

TINT32 AFrontEndMiniGameState2::FindListIndex(TINT32 a_iRegistryIndex) const
{
  for (TINT32 i = 0; i < m_iNumPictures; i++)
    if (GetRegistryIndex(i) == a_iRegistryIndex) return i;
  return -1;
}

TBOOL AFrontEndMiniGameState2::IsCentreAvailable() const
{
  if (m_iCentre < 0 || m_iCentre >= m_iNumPictures) return TFALSE;
  if (!m_bAnticsList) return TTRUE;
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  // The progress is asked with the antics list position and not the registry index. Without
  // progress the game counts as locked.
  return pProgress && pProgress->IsMiniGameAvailable(m_iCentre);
}

// The two sizes are raised to the largest picture found, so the caller must pass them in as zero.
void AFrontEndMiniGameState2::BuildPictures(TFLOAT& a_rMaxWidth, TFLOAT& a_rMaxHeight)
{
  for (TINT32 i = 0; i < m_iNumPictures; i++)
  {
    const AMiniGame* pMiniGame = GetListed(i);
    const char* szPicture = pMiniGame ? pMiniGame->GetPictureName() : "";
    // The look-up reports a named section the data lacks.
    T2GUITextureSection* pTex = szPicture[0] ? T2GUITextureSectionManager::GetTextureSection(szPicture) : TNULL;
    m_pPictures[i].SetTextureSection(pTex);
    if (pTex)
    {
      m_pPictures[i].SetDimensions(pTex->GetWidth(), pTex->GetHeight());
      if (pTex->GetWidth() > a_rMaxWidth) a_rMaxWidth = pTex->GetWidth();
      if (pTex->GetHeight() > a_rMaxHeight) a_rMaxHeight = pTex->GetHeight();
    }
    m_oCarouselItem.AddChildTail(m_pPictures[i]);
  }
  // A game without its picture shows a plain panel of the others' size.
  if (a_rMaxWidth <= 0.0f || a_rMaxHeight <= 0.0f) a_rMaxWidth = a_rMaxHeight = PLACEHOLDER_SIZE;
  // A second pass, because the largest size is known only after the first. With pictures of 200 by
  // 150 and 180 by 160, a game without one gets a panel of 200 by 160.
  for (TINT32 i = 0; i < m_iNumPictures; i++)
    if (m_pPictures[i].GetWidth() <= 0.0f || m_pPictures[i].GetHeight() <= 0.0f) m_pPictures[i].SetDimensions(a_rMaxWidth, a_rMaxHeight);
}

void AFrontEndMiniGameState2::BuildArrows()
{
  T2GUITextureSection* pLeft = T2GUITextureSectionManager::GetTextureSection("left_arrow");
  const char* aszSections[2] = {"left_arrow", "left_arrow2"};
  for (TINT32 i = 0; i < 2; i++)
  {
    // Both arrows take the size of the left section, so they match whatever the second section
    // measures.
    if (pLeft) m_aArrows[i].SetDimensions(pLeft->GetWidth(), pLeft->GetHeight());
    m_aArrows[i].SetTextureSection(T2GUITextureSectionManager::GetTextureSection(aszSections[i]));
    // Arrow 0 is the left one and arrow 1 the right; the hover tests and key presses rely on that
    // order.
    m_aArrows[i].SetTranslation(i == 0 ? -ARROW_X : ARROW_X, 0.0f);
    m_oCarouselItem.AddChildTail(m_aArrows[i]);
  }
}

void AFrontEndMiniGameState2::BuildTextBox(AGUI2TextBox& a_rBox, const char* a_szFont, T2GUIATTACHMENT a_eAttachment, TUINT32 a_uiColour)
{
  a_rBox.Create(AGUI2FontUse(a_szFont), 400.0f);
  a_rBox.SetAttachment(a_eAttachment, a_eAttachment);
  a_rBox.SetColour(a_uiColour);
  a_rBox.SetShadow(TTRUE, SHADOW_COLOUR);
  // The boxes start invisible, and OnUpdate raises them with the menu's opacity.
  a_rBox.SetAlpha(0.0f);
  a_rBox.SetShadowAlpha(0.0f);
  // The shadow offset follows the title's text scale: at 0.5 it is 2.5 each way.
  const TFLOAT fScale = m_oTitleTextBox.GetScale();
  a_rBox.SetShadowOffsetUnscaled(5.0f * fScale, 5.0f * fScale);
  m_oCarouselItem.AddChildTail(a_rBox);
}

void AFrontEndMiniGameState2::BuildUnstartedLine()
{
  APartyScreen::SetFittedText(m_oUnstartedTextBox, "Rekord18", APartyMenuButton::Text(COULD_NOT_START_TEXT));
  m_oUnstartedTextBox.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oUnstartedTextBox.SetTranslation(0.0f, -30.0f);
  m_oUnstartedTextBox.SetShadow(TTRUE, SHADOW_COLOUR);
  m_oUnstartedTextBox.SetAlpha(0.0f);
  m_oUnstartedTextBox.SetShadowAlpha(0.0f);
  // The line hangs under the root and not the carousel item, so it is placed by the screen's
  // bottom edge and needs its own Unlink in OnRemoval.
  APartyScreen::AddToRoot(m_oUnstartedTextBox);
}

// Has to be called after each change of the centre, since the texts are set here and not every
// frame.
void AFrontEndMiniGameState2::RefreshNames()
{
  // The line stays with the card of the game that could not start.
  if (m_iUnstartedGame >= 0) m_oUnstartedTextBox.SetVisible(m_iCentre >= 0 && GetRegistryIndex(m_iCentre) == m_iUnstartedGame);
  const AMiniGame* pMiniGame = GetListed(m_iCentre);
  if (!pMiniGame)
  {
    m_oNameTextBox.SetText(u"");
    m_oDescriptionTextBox.SetText(u"");
    return;
  }
  // A locked game shows the common locked texts, so its own name and description never reach the
  // card.
  const TBOOL bLocked = !IsCentreAvailable();
  const TWCHAR* wszName = APartyMenuButton::Text(bLocked ? LOCKED_NAME_TEXT : pMiniGame->GetNameTextId());
  // A game without a name text goes by its registration name.
  if (!wszName[0] && !bLocked) wszName = TStringManager::String8ToString16(m_wszRowName, pMiniGame->GetName(), ROW_NAME_LENGTH - 1);
  m_oNameTextBox.SetText(wszName);
  m_oDescriptionTextBox.SetText(APartyMenuButton::Text(bLocked ? LOCKED_DESCRIPTION_TEXT : pMiniGame->GetDescriptionTextId()));
}

void AFrontEndMiniGameState2::PlacePicture(TINT32 a_iIndex, TFLOAT a_fX, TFLOAT a_fScale, TUINT32 a_uiColour)
{
  // Indices outside the list are ignored, so callers may pass the -1 of an empty list.
  if (a_iIndex < 0 || a_iIndex >= m_iNumPictures) return;
  T2GUIRectangle& rPicture = m_pPictures[a_iIndex];
  rPicture.GetTransform().GetTranslation().x = a_fX;
  rPicture.GetTransform().SetScale(a_fScale, a_fScale);
  rPicture.SetColour(a_uiColour);
  // Placing a picture also shows it; a caller that wants it out of sight must hide it afterwards,
  // as the scroll starts do.
  rPicture.Show();
}

// Puts the pictures exactly where a finished scroll leaves them. Insertion hides the others first,
// while later calls leave them as they are.
void AFrontEndMiniGameState2::PlaceAtRest(TBOOL a_bHideOthers)
{
  if (a_bHideOthers)
    for (TINT32 i = 0; i < m_iNumPictures; i++) m_pPictures[i].Hide();
  PlacePicture(m_iPrevious, -SLOT_SPACING, SIDE_SCALE, kCarouselBlack);
  PlacePicture(m_iNext, SLOT_SPACING, SIDE_SCALE, kCarouselBlack);
  // Last, so that a list of one shows its only picture in the centre.
  PlacePicture(m_iCentre, 0.0f, CENTRE_SCALE, IsCentreAvailable() ? kCarouselWhite : kCarouselBlack);
}

void AFrontEndMiniGameState2::OnInsertion()
{
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  // The count comes before all else, as FindListIndex, GetListed and the wrapping use it.
  m_iNumPictures = !pMiniGames ? 0 : m_bAnticsList ? pMiniGames->GetNumAnticsMiniGames() : pMiniGames->GetNumMiniGames();
  m_iCentre = m_iNumPictures > 0 ? 0 : -1;
  // A game that could not start is shown again; one not listed is not.
  if (m_iUnstartedGame >= 0 && FindListIndex(m_iUnstartedGame) < 0) m_iUnstartedGame = -1;
  // m_iUnstartedGame holds a registry index, so it is turned into a list position before it can be
  // the centre.
  if (m_iUnstartedGame >= 0) m_iCentre = FindListIndex(m_iUnstartedGame);
  if (m_iNumPictures > 0) m_pPictures = new T2GUIRectangle[m_iNumPictures];
  TFLOAT fMaxWidth = 0.0f;
  TFLOAT fMaxHeight = 0.0f;
  BuildPictures(fMaxWidth, fMaxHeight);
  // With five games and the centre at 0, the previous is 4 and the next is 1.
  m_iPrevious = CarouselWrap(m_iCentre - 1, m_iNumPictures);
  m_iNext = CarouselWrap(m_iCentre + 1, m_iNumPictures);
  PlaceAtRest(TTRUE);
  BuildArrows();
  m_oMenu.AddMenuItem(m_oCarouselItem);
  BuildTextBox(m_oNameTextBox, "Rekord26", T2GUIATTACHMENT_BOTTOMCENTER, 0xFFFFFFFF);
  BuildTextBox(m_oDescriptionTextBox, "Rekord18", T2GUIATTACHMENT_TOPCENTER, BUTTON_COLOUR);
  if (m_iUnstartedGame >= 0) BuildUnstartedLine();
  RefreshNames();
  // Needs the texts already set, since their heights count here. The width leaves room for the
  // sides: a widest picture of 200 gives 750.
  m_oCarouselItem.SetDimensions(fMaxWidth * 3.75f, m_oNameTextBox.GetHeight() + m_oDescriptionTextBox.GetHeight() + fMaxHeight + 64.0f);
  m_oMenu.SetFocus(TTRUE);
  m_oMenu.SetFocusAt(m_oCarouselItem);
  m_oTitleTextBox.SetText(APartyMenuButton::Text(TITLE_TEXT));
  // OnUpdate pulses the centre picture itself, so the menu's own pulse of the focused item is off.
  m_bPulseFocusedItem = TFALSE;
  APstlMenuState::OnInsertion();
}

void AFrontEndMiniGameState2::OnRemoval()
{
  // The pictures must leave the GUI tree before their array is freed, or the tree would point at
  // freed memory.
  for (TINT32 i = 0; i < m_iNumPictures; i++) m_pPictures[i].Unlink();
  m_oNameTextBox.Unlink();
  m_oDescriptionTextBox.Unlink();
  m_oUnstartedTextBox.Unlink();
  m_oCarouselItem.Unlink();
  m_aArrows[0].Unlink();
  m_aArrows[1].Unlink();
  // The count keeps its value, so nothing may index the array from here until the next insertion
  // builds it again.
  delete[] m_pPictures;
  m_pPictures = TNULL;
  APstlMenuState::OnRemoval();
}

void AFrontEndMiniGameState2::OnActivate()
{
  // PreparePlayers adds to this set each time a game is chosen, so it is reset when the menu comes
  // back, for instance from the variant selection. The antics list leaves its players alone.
  if (!m_bAnticsList)
    if (APlayerManager* pPlayers = APlayerManager::GetSingleton()) pPlayers->GetMiniGamePlayerSet()->Reset();
  // A scroll cut short is not resumed; PlaceAtRest puts the pictures straight to their ends.
  m_eScroll = SCROLL_NONE;
  m_oMenu.SetFocus(TTRUE);
  PlaceAtRest(TFALSE);
  RefreshNames();
  APstlMenuState::OnActivate();
}

void AFrontEndMiniGameState2::UpdateHover()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (!pGUI) return;
  const TVector2& rCursor = pGUI->GetMouseCursor().GetCursorPos();
  // The centre is tested first, then left, then right, and at most one flag is set, so a click
  // where they overlap has one meaning.
  m_bHoverCentre = m_iCentre >= 0 && AGUI2Menu::ContainsPoint(m_pPictures[m_iCentre], rCursor);
  m_bHoverLeft = !m_bHoverCentre && AGUI2Menu::ContainsPoint(m_aArrows[0], rCursor);
  m_bHoverRight = !m_bHoverCentre && !m_bHoverLeft && AGUI2Menu::ContainsPoint(m_aArrows[1], rCursor);
  // Cleared so that the test runs once after a mouse movement and not in every frame.
  m_bMouseMoved = TFALSE;
}

void AFrontEndMiniGameState2::UpdateArrows(TFLOAT a_fDeltaTime)
{
  // This also shrinks an arrow that a key press in ProcessCommand has set to its hover scale.
  CarouselScaleToward(m_aArrows[0], m_bHoverLeft ? ARROW_HOVER_SCALE : 1.0f, ARROW_RATE * a_fDeltaTime);
  CarouselScaleToward(m_aArrows[1], m_bHoverRight ? ARROW_HOVER_SCALE : 1.0f, ARROW_RATE * a_fDeltaTime);
}

void AFrontEndMiniGameState2::StartScrollToNext()
{
  // Each role moves on by one. With five games, centre 0, previous 4 and next 1, a step gives
  // outgoing 4, previous 0, centre 1 and next 2. The old outgoing index is remembered because a
  // new press may come before the last scroll has ended.
  const TINT32 iRemembered = m_iOutgoing;
  m_iOutgoing = m_iPrevious;
  m_iPrevious = m_iCentre;
  m_iCentre = m_iNext;
  m_iNext = CarouselWrap(m_iNext + 1, m_iNumPictures);
  // In a short list the picture still leaving can be the one due to enter. With four games, two
  // quick steps from 0 make 3 both, and it then moves on from where it is.
  if (iRemembered != m_iNext)
  {
    // The new picture starts one slot beyond the right side with colour 0, so it fades in as it
    // slides into place.
    PlacePicture(m_iNext, 2.0f * SLOT_SPACING, SIDE_SCALE, 0);
    // A picture still in view (short lists) is never hidden.
    if (iRemembered >= 0 && iRemembered != m_iPrevious && iRemembered != m_iCentre && iRemembered != m_iOutgoing)
    {
      PlacePicture(iRemembered, 0.0f, SIDE_SCALE, 0);
      m_pPictures[iRemembered].Hide();
    }
  }
  // UpdateScroll leaves a locked centre's colour alone, so a picture that was still fading in
  // would stay half clear without this.
  m_pPictures[m_iCentre].SetAlpha(1.0f);
  m_eScroll = SCROLL_TO_NEXT;
  RefreshNames();
}

void AFrontEndMiniGameState2::StartScrollToPrevious()
{
  // The mirror of StartScrollToNext: five games with centre 0, previous 4 and next 1 become
  // outgoing 1, next 0, centre 4 and previous 3.
  const TINT32 iRemembered = m_iOutgoing;
  m_iOutgoing = m_iNext;
  m_iNext = m_iCentre;
  m_iCentre = m_iPrevious;
  m_iPrevious = CarouselWrap(m_iPrevious - 1, m_iNumPictures);
  if (iRemembered != m_iPrevious)
  {
    PlacePicture(m_iPrevious, -2.0f * SLOT_SPACING, SIDE_SCALE, 0);
    if (iRemembered >= 0 && iRemembered != m_iNext && iRemembered != m_iCentre && iRemembered != m_iOutgoing)
    {
      PlacePicture(iRemembered, 0.0f, SIDE_SCALE, 0);
      m_pPictures[iRemembered].Hide();
    }
  }
  m_pPictures[m_iCentre].SetAlpha(1.0f);
  m_eScroll = SCROLL_TO_PREVIOUS;
  RefreshNames();
}

// Moves each picture part of its remaining way in every frame. The centre must be a valid index,
// which OnUpdate's test for a filled, visible list provides.
void AFrontEndMiniGameState2::UpdateScroll(TFLOAT a_fDeltaTime)
{
  T2GUIRectangle& rCentre = m_pPictures[m_iCentre];
  // In a short list the outgoing picture also has another role. With three games a step from 0
  // makes 2 both outgoing and next, so it must not be faded out or hidden.
  const TBOOL bOutgoing = m_iOutgoing >= 0 && m_iOutgoing != m_iCentre && m_iOutgoing != m_iPrevious && m_iOutgoing != m_iNext;
  // The centre picture alone decides the end. Steps that are a share of the remaining distance
  // only creep up on the target, so the last bit is jumped.
  if (std::fabs(rCentre.GetTransform().GetTranslation().x) <= SNAP_DISTANCE)
  {
    PlaceAtRest(TFALSE);
    if (bOutgoing)
    {
      m_pPictures[m_iOutgoing].SetColour(0);
      m_pPictures[m_iOutgoing].Hide();
    }
    m_iOutgoing = -1;
    // The pulse is a sine of this time, so starting from zero lets it begin at the resting scale
    // without a jump.
    m_fTotalTime = 0.0f;
    m_eScroll = SCROLL_NONE;
    return;
  }
  const TFLOAT fRate = SCROLL_RATE * a_fDeltaTime;
  if (bOutgoing)
  {
    T2GUIRectangle& rOutgoing = m_pPictures[m_iOutgoing];
    CarouselMoveX(rOutgoing, m_eScroll == SCROLL_TO_NEXT ? -2.0f * SLOT_SPACING : 2.0f * SLOT_SPACING, fRate);
    rOutgoing.GetTransform().SetScale(SIDE_SCALE, SIDE_SCALE);
    rOutgoing.SetAlpha(TMath::LerpNoOvershoot(rOutgoing.GetAlpha(), 0.0f, fRate));
  }
  for (TINT32 iSide : {m_iPrevious, m_iNext})
  {
    T2GUIRectangle& rSide = m_pPictures[iSide];
    CarouselMoveX(rSide, iSide == m_iPrevious ? -SLOT_SPACING : SLOT_SPACING, fRate);
    CarouselScaleToward(rSide, SIDE_SCALE, fRate);
    CarouselApproachColour(rSide, 0.0f, 255.0f, fRate, TTRUE);
  }
  CarouselMoveX(rCentre, 0.0f, fRate);
  CarouselScaleToward(rCentre, CENTRE_SCALE, fRate);
  // A locked centre keeps the black it had at the side.
  if (IsCentreAvailable()) CarouselApproachColour(rCentre, 255.0f, 255.0f, fRate, TTRUE);
}

TBOOL AFrontEndMiniGameState2::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && m_bMouseMoved) UpdateHover();
  if (m_eMenuState == MENUSTATE_MENU_APPEAR || m_eMenuState == MENUSTATE_MENU_DISAPPEAR)
  {
    for (AGUI2TextBox* pBox : {&m_oNameTextBox, &m_oDescriptionTextBox, &m_oUnstartedTextBox})
    {
      pBox->SetAlpha(m_fMenuOpacity);
      // The shadow stays at 0.6 of the text's alpha: a menu opacity of 0.5 gives 0.3.
      pBox->SetShadowAlpha(0.6f * m_fMenuOpacity);
    }
  }
  else if (m_eMenuState == MENUSTATE_DIALOG_APPEAR || m_eMenuState == MENUSTATE_DIALOG_DISAPPEAR)
  {
    for (AGUI2TextBox* pBox : {&m_oNameTextBox, &m_oDescriptionTextBox, &m_oUnstartedTextBox})
    {
      pBox->SetAlpha(0.0f);
      pBox->SetShadowAlpha(0.0f);
    }
  }
  // Cancel sets the centre to -1 but leaves the visible state in the same step, so the centre can
  // be used as an index in here.
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && m_iNumPictures > 0)
  {
    UpdateArrows(a_fDeltaTime);
    if (m_oMenu.IsFocused() && m_eScroll == SCROLL_NONE)
    {
      // The scale swings by 0.05 either way, once for each 1.0 of the time: the largest at 0.25,
      // the smallest at 0.75. It rests during a scroll, which sets the scale itself.
      const TFLOAT fPulse = CENTRE_SCALE + 0.05f * std::sin(2.0f * 3.1415927f * m_fTotalTime);
      m_pPictures[m_iCentre].GetTransform().SetScale(fPulse, fPulse);
    }
    // A list of one has nothing to move to.
    if (m_iNumPictures < 2 && (m_eScroll == SCROLL_NEXT_REQUESTED || m_eScroll == SCROLL_PREVIOUS_REQUESTED))
      m_eScroll = SCROLL_NONE;
    else if (m_eScroll == SCROLL_NEXT_REQUESTED)
      StartScrollToNext();
    else if (m_eScroll == SCROLL_PREVIOUS_REQUESTED)
      StartScrollToPrevious();
    else if (m_eScroll == SCROLL_TO_NEXT || m_eScroll == SCROLL_TO_PREVIOUS)
      UpdateScroll(a_fDeltaTime);
  }
  return APstlMenuState::OnUpdate(a_fDeltaTime);
}

TBOOL AFrontEndMiniGameState2::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && a_pEvent)
  {
    if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_MOTION)
    {
      // The movement is just noted; OnUpdate does the hit test, so many motion events in a frame
      // cost one test.
      m_bMouseMoved = TTRUE;
      return TTRUE;
    }
    if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN && a_pEvent->GetDoodad() == 0x30001)
    {
      // Needed for ProcessCommand's parameter and not read afterwards. The arrows go through the
      // same commands as the keys, so both scroll alike.
      TBOOL bStop = TTRUE;
      if (m_bHoverCentre)
        OnMenuItemActivated(TNULL);
      else if (m_bHoverLeft)
        ProcessCommand(AInputCommand_Left, a_pEvent, bStop);
      else if (m_bHoverRight)
        ProcessCommand(AInputCommand_Right, a_pEvent, bStop);
      // A click that hits nothing is also taken, so the base doesn't see it.
      return TTRUE;
    }
  }
  return APstlMenuState::ProcessInput(a_pEvent);
}

TBOOL AFrontEndMiniGameState2::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_eMenuState != MENUSTATE_MENU_VISIBLE) return TFALSE;
  if (a_eCommand == AInputCommand_Cancel)
  {
    PlayCue(SOUND_BACK);
    m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
    // The centre of -1 tells OnMenuClose to leave instead of starting a game.
    m_iCentre = -1;
    return TTRUE;
  }
  if (m_oMenu.IsFocused())
  {
    // Mouse clicks are judged by what lies under the cursor in ProcessInput; letting OK through as
    // well would start the centre game from a click anywhere.
    if (a_eCommand == AInputCommand_OK && a_pEvent && a_pEvent->GetSource() && a_pEvent->GetSource()->IsA(&TGetClass(TInputDeviceMouse))) return TFALSE;
    // Repeats count as presses, so a held direction keeps scrolling; the release does nothing
    // here.
    const TBOOL bPress = a_pEvent && (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN || a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_REPEAT);
    if (bPress && (a_eCommand == AInputCommand_Left || a_eCommand == AInputCommand_Right))
    {
      PlayCue(SOUND_FOCUS);
      if (a_eCommand == AInputCommand_Left)
      {
        m_aArrows[0].GetTransform().SetScale(ARROW_HOVER_SCALE, ARROW_HOVER_SCALE);
        // A press against a running scroll turns it round at once: the roles move back and the
        // pictures go on from where they are. With five games on the way from 0 to 1 (outgoing 4,
        // previous 0, centre 1, next 2), left gives outgoing 2, next 1, centre 0 and previous 4.
        if (m_eScroll == SCROLL_TO_NEXT && m_iNumPictures > 0)
        {
          const TINT32 iOutgoing = m_iOutgoing;
          m_iOutgoing = m_iNext;
          m_iNext = m_iCentre;
          m_iCentre = m_iPrevious;
          // The wrap uses the new centre, so this line has to stay after its assignment.
          m_iPrevious = iOutgoing >= 0 ? iOutgoing : CarouselWrap(m_iCentre - 1, m_iNumPictures);
          RefreshNames();
          m_eScroll = SCROLL_TO_PREVIOUS;
        }
        else
          m_eScroll = SCROLL_PREVIOUS_REQUESTED;
      }
      else
      {
        m_aArrows[1].GetTransform().SetScale(ARROW_HOVER_SCALE, ARROW_HOVER_SCALE);
        // The mirror case: on the way from 0 to 4 (outgoing 1, next 0, centre 4, previous 3),
        // right gives outgoing 3, previous 4, centre 0 and next 1.
        if (m_eScroll == SCROLL_TO_PREVIOUS && m_iNumPictures > 0)
        {
          const TINT32 iOutgoing = m_iOutgoing;
          m_iOutgoing = m_iPrevious;
          m_iPrevious = m_iCentre;
          m_iCentre = m_iNext;
          m_iNext = iOutgoing >= 0 ? iOutgoing : CarouselWrap(m_iCentre + 1, m_iNumPictures);
          RefreshNames();
          m_eScroll = SCROLL_TO_NEXT;
        }
        else
          m_eScroll = SCROLL_NEXT_REQUESTED;
      }
      // Asks for the repeat events that bPress accepts while the direction is held.
      a_pEvent->StartRepeat(0.5f, 0.2f);
      return TTRUE;
    }
  }
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AFrontEndMiniGameState2::OnMenuItemActivated(AGUI2MenuItem*)
{
  // The item is not looked at, so ProcessInput can pass null; the centre picture is what gets
  // chosen.
  if (!IsCentreAvailable())
  {
    PlayCue(SOUND_REFUSED);
    return;
  }
  PlayCue(SOUND_ACTIVATE);
  // The carousel is no button: the menu closes without a press animation.
  OnButtonActivated(TNULL);
}

// The order matters: the human joins first, then any early AI players, then the teams are evened
// out, and the game's required AI players come after that.
void AFrontEndMiniGameState2::PreparePlayers(TINT32 a_iRegistryIndex, const AMiniGame& a_rMiniGame)
{
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton())
    if (pProfiles->GetMainGender() == 2) pProfiles->SetMainGender(0);
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  if (!pPlayers) return;
  APlayerSet* pSet = pPlayers->GetMiniGamePlayerSet();
  AInputHandler* pInput = AInputHandler::GetSingleton();
  pSet->AddHumanPlayer(pInput ? pInput->GetMainController() : TNULL, -1);
  // Filling starts at the number of humans: a game for four with one human gets three AI players
  // before the teams are made.
  if (a_rMiniGame.m_bFillBeforeTeams)
    for (TINT32 i = pSet->GetHumanPlayerCount(); i < a_rMiniGame.GetMaxPlayers(); i++) pSet->AddAIPlayer();
  pSet->MakeTeamsFair();
  // The service looks the game up by registry index, so a position in the antics list would name
  // another game.
  if (pMiniGames) pMiniGames->AddRequiredAIPlayers(a_iRegistryIndex);
  pSet->FinishUpAddingAIs();
}

void AFrontEndMiniGameState2::StartMiniGame(TINT32 a_iRegistryIndex, const AMiniGame& a_rMiniGame)
{
  m_oRectangle1.Hide();
  m_oDialog.Hide();
  if (AWeatherManager* pWeather = AWeatherManager::GetSingleton())
  {
    pWeather->SetWeather(0);
    pWeather->SetWeatherLocked(TFALSE);
  }
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->ChangePhaseOfDay(1, TTRUE, TTRUE);
  // Given the same 1 as the phase of day above, so that the effects and the time agree, with a
  // blend time of zero.
  if (AGameTimeFXManager* pFX = AGameTimeFXManager::GetSingleton()) pFX->BlendToPeriod(1, TFALSE, 0.0f);
  // The variant is set before the transition is requested. Outside the antics list it is 0, since
  // OnMenuClose sends games with two or more variants to their own selection.
  if (AMiniGameService* pMiniGames = AMiniGameService::GetLive())
    pMiniGames->SetMiniGameVariant(m_bAnticsList ? a_rMiniGame.GetPartyVariant() : 0);
  AGameLoader::SetTransitionToMiniGame(a_iRegistryIndex, TFALSE);
  if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->SetFadeSound(TTRUE);
}

void AFrontEndMiniGameState2::OnMenuClose()
{
  // The menu can close in the middle of a scroll, which would leave the outgoing picture half
  // faded in view.
  if (m_iOutgoing >= 0 && m_iOutgoing < m_iNumPictures)
  {
    m_pPictures[m_iOutgoing].SetAlpha(0.0f);
    m_pPictures[m_iOutgoing].Hide();
  }
  m_iOutgoing = -1;
  // Reached after Cancel, and also with an empty list, whose centre was -1 from the start.
  if (m_iCentre == -1)
  {
    Remove();
    return;
  }
  const TINT32 iRegistryIndex = GetRegistryIndex(m_iCentre);
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  const AMiniGame* pMiniGame = pMiniGames ? pMiniGames->GetMiniGame(iRegistryIndex) : TNULL;
  // A game without a state class can't run, so the choice is logged and this state goes away
  // before any player is added.
  if (!pMiniGame || !pMiniGame->HasStateClass())
  {
    TUtil::Log(TUtil::LogType_Warning, "Minigame '%s' can't be played yet, its game state class isn't implemented\n", pMiniGame ? pMiniGame->GetName() : "");
    Remove();
    return;
  }
  // Done before the variants are considered, so the players are already in the set when the
  // variant selection opens.
  PreparePlayers(iRegistryIndex, *pMiniGame);
  // The antics list counts as having no variants, so its games start at once with their party
  // variant.
  const TINT32 iNumVariants = m_bAnticsList ? 0 : pMiniGame->GetNumVariants();
  if (AHighScoreManager* pScores = AHighScoreManager::GetSingleton()) pScores->ScoreReset(TFALSE);
  // The selection is pushed over this state and StartMiniGame is not called here. With none or one
  // variant there is nothing to choose.
  if (iNumVariants >= 2)
  {
    if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->PushState(new AFrontEndVariantSelectState(iRegistryIndex));
    return;
  }
  StartMiniGame(iRegistryIndex, *pMiniGame);
}

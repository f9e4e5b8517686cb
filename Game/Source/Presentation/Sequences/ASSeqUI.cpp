/*
 * Takes the player through three pages of one dialog, gender, costume and name, and puts the
 * choices in the main profile. Input arrives through ProcessCommand and ProcessInput, partly by
 * way of the menu and grid callbacks, and ends in OnButton, OnArrow or OnLetter, which store a
 * choice or move on with SetPage. Input is refused until Open has run. The flow ends with
 * StoreName and then Close, after the name or, in costume-only mode, straight after the costume.
 * Outside the front end, voice prompts and a preview unit in the scene follow the choices.
 */
#include "Presentation/Sequences/ASSeqUI.h"

#include <cmath>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "HUD/AHudManager.h"
#include "HUD/AMenuNavHudElement.h"
#include "Input/TInputDeviceMouse.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Render/TTransformObject.h"
#include "Services/ASoundService.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASSeqUI, TObject, 0, 1)

const TINT32 ASSeqUI::ms_aiCostumeStrings[NUM_COSTUMES] = {1057, 1058, 1059, 1063, 1062, 1060, 1061};
// Indexed by gender: 0 takes the first, any other value the second.
const char* const ASSeqUI::ms_aszPreviewTypes[NUM_GENDERS] = {"ss_player_quad", "ss_playerf_quad"};

namespace {

constexpr TFLOAT kSSeqUICaptionScale = 2.5f;
constexpr TUINT32 kSSeqUIShadowColour = 0xA0000000;
constexpr TUINT32 kSSeqUIFocusedColour = 0xFFB56F22;
constexpr TUINT32 kSSeqUINormalColour = 0xFF4B4B4B;
constexpr TUINT32 kSSeqUIHeadingColour = 0xFFFFF0AF;
constexpr TFLOAT kSSeqUIDialogMargin = 48.0f;
constexpr TFLOAT kSSeqUIPi = 3.14159265f;

// The GUI keeps its font files open while it runs: the font stays valid
// after its use count is given back.
T2GUIFont* SSeqUIFont(const char* a_szName)
{
  // Null when the font is not found; the callers then leave the buttons and letters without a
  // caption.
  T2GUIFont* pFont = T2GUIFontManager::FindFont(a_szName);
  if (pFont) T2GUIFontManager::ReleaseFont(pFont);
  return pFont;
}

// The caption's shadow: offset 5 times its scale.
void SSeqUIShadow(AGUI2TextBox& a_rBox)
{
  a_rBox.SetShadow(TTRUE, kSSeqUIShadowColour);
  a_rBox.SetShadowOffset(5.0f, 5.0f);
  a_rBox.SetShadowAlpha(0.6f);
}

// A uniform scale that keeps the element's place.
void SSeqUIScale(T2GUIElement& a_rElement, TFLOAT a_fScale)
{
  a_rElement.GetTransform().SetScale(a_fScale, a_fScale);
}

AGameState* SSeqUICurrentState()
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  return pStates ? pStates->GetCurrentState() : TNULL;
}

APlayerSimProfile* SSeqUIMainProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

}  // namespace

ASSeqUI::ASSeqUI(TBOOL a_bCostumeOnly, TBOOL a_bFrontEnd)
    : m_bOpen(TFALSE),
      m_iPage(-1),
      m_bDefaultCleared(TFALSE),
      m_bDefaultNameSet(TFALSE),
      m_bCostumeOnly(a_bCostumeOnly),
      m_bFrontEnd(a_bFrontEnd),
      m_iCostume(0),
      m_fTime(0.0f),
      m_fVoicePromptDelay(1.0f),
      m_bHoverPicture(TFALSE),
      m_bHoverLeft(TFALSE),
      m_bHoverRight(TFALSE),
      m_bItemsAdded(TFALSE)
{
  BuildMenus();
  BuildGrid();
  // The element tree is linked once, here, out of members of this object. Open only hangs the
  // dialog under the GUI's root, and Close takes it off again.
  m_oDialog.SetDimensions(DIALOG_WIDTH, DIALOG_HEIGHT);
  m_oHeadingFrame.AddChildTail(m_oHeading);
  m_oDialog.AddChildTail(m_oHeadingFrame);
  m_oNameFrame.AddChildTail(m_oNameText);
  m_oLetterGrid.AddChildTail(m_oNameFrame);
  m_oCostumePicture.AddChildTail(m_oCostumeLabel);
  for (T2GUIRectangle& rArrow : m_aArrows) m_oCostumePicture.AddChildTail(rArrow);
  for (T2GUIElement* pControl : {static_cast<T2GUIElement*>(&m_oGenderMenu), static_cast<T2GUIElement*>(&m_oCostumeMenu),
                                 static_cast<T2GUIElement*>(&m_oLetterGrid), static_cast<T2GUIElement*>(&m_oCostumePicture)})
    m_oDialog.AddToFramePiece(*pControl, AGUI2Dialog::PIECE_CENTRE);
}

ASSeqUI::~ASSeqUI()
{
  // The dialog is a member, so it must leave the GUI's tree before it is destroyed.
  if (m_bOpen) Close();
}

void ASSeqUI::BuildMenus()
{
  for (AGUI2Menu* pMenu : {&m_oGenderMenu, &m_oCostumeMenu})
  {
    pMenu->SetDimensions(200.0f, 200.0f);
    pMenu->SetItemSpacing(10.0f);
    pMenu->SetFocusSound(166);
    pMenu->SetBackSound(167);
    pMenu->SetActivateSound(168);
    pMenu->SetNegativeSound(163);
    pMenu->SetItemActivatedCallback(&ASSeqUI::OnMenuItemActivated);
    // The callbacks are static; this pointer is how they find their object again.
    pMenu->SetCallbackUserData(this);
  }
  // Moving the focus is enough to change the gender, so the preview follows before anything is
  // confirmed.
  m_oGenderMenu.SetItemFocusedCallback(&ASSeqUI::OnGenderFocused);
  for (TINT32 i = 0; i < NUM_GENDERS; i++)
  {
    // The id is the index, and OnButton takes it as the gender. The costume buttons below work the
    // same way with the costume.
    m_aGenderButtons[i].SetId(i);
    m_aGenderButtons[i].SetScaleOnFocus(TFALSE);
  }
  for (TINT32 i = 0; i < NUM_COSTUMES; i++)
  {
    m_aCostumeButtons[i].SetId(i);
    m_aCostumeButtons[i].SetScaleOnFocus(TFALSE);
  }
  m_oCostumeMenu.Hide();
}

void ASSeqUI::BuildGrid()
{
  m_oLetterGrid.SetGridSize(GRID_ROWS, GRID_COLUMNS, 4.0f, 0.0f);
  m_oLetterGrid.SetFocusSound(166);
  m_oLetterGrid.SetBackSound(167);
  m_oLetterGrid.SetActivateSound(168);
  m_oLetterGrid.SetItemActivatedCallback(&ASSeqUI::OnGridItemActivated);
  m_oLetterGrid.SetCallbackUserData(this);
  for (TINT32 i = 0; i < NUM_LETTER_ITEMS; i++)
  {
    const TINT32 iRow = i / GRID_COLUMNS;
    const TINT32 iColumn = i % GRID_COLUMNS;
    // Turns a row and a column into an item of the flat array, which is stored row by row; every
    // cell of the grid needs an item.
    auto fnAt = [&](TINT32 a_iRow, TINT32 a_iColumn) { return &m_aLetterItems[a_iRow * GRID_COLUMNS + a_iColumn]; };
    AGUI2MenuGridTextItem& rItem = m_aLetterItems[i];
    rItem.SetId(i);
    // Left, right, up and down wrap round at the edges. Adding the count before taking the
    // remainder keeps it from going negative: with 7 columns, the left neighbour of column 0 is (0
    // + 7 - 1) % 7 = 6.
    rItem.SetNeighbours(fnAt(iRow, (iColumn + GRID_COLUMNS - 1) % GRID_COLUMNS), fnAt(iRow, (iColumn + 1) % GRID_COLUMNS),
                        fnAt((iRow + GRID_ROWS - 1) % GRID_ROWS, iColumn), fnAt((iRow + 1) % GRID_ROWS, iColumn));
    rItem.SetFocusedTextColour(kSSeqUIFocusedColour);
    rItem.SetTextColour(kSSeqUINormalColour);
    rItem.SetScaleOnFocus(TFALSE);
  }
  m_oLetterGrid.Hide();
}

// Runs at each Open, so the captions are looked up again in the locale's strings each time.
void ASSeqUI::CreateCaptions()
{
  T2GUIFont* pFont = SSeqUIFont("Rekord26");
  T2GUIFont* pSmallFont = SSeqUIFont("rekord18");
  auto fnButton = [&](AGUI2Button& a_rButton, TFLOAT a_fWidth, TINT32 a_iString) {
    a_rButton.GetTextBox().SetScale(kSSeqUICaptionScale);
    if (pFont) a_rButton.Create(pFont, a_fWidth, ALocaleManager::FindStringOrEmpty(a_iString), 0.0f);
    a_rButton.SetFocusedTextColour(kSSeqUIFocusedColour);
    a_rButton.SetTextColour(kSSeqUINormalColour);
    a_rButton.SetCaptionColour(kSSeqUINormalColour);
    SSeqUIShadow(a_rButton.GetTextBox());
  };
  for (TINT32 i = 0; i < NUM_GENDERS; i++) fnButton(m_aGenderButtons[i], 100.0f, STRING_FIRST_GENDER + i);
  for (TINT32 i = 0; i < NUM_COSTUMES; i++) fnButton(m_aCostumeButtons[i], 200.0f, ms_aiCostumeStrings[i]);
  for (TINT32 i = 0; i < NUM_LETTER_ITEMS; i++)
  {
    AGUI2MenuGridTextItem& rItem = m_aLetterItems[i];
    T2GUIFont* pItemFont = i >= ITEM_DELETE ? pSmallFont : pFont;
    rItem.GetTextBox().SetScale(kSSeqUICaptionScale);
    if (pItemFont) rItem.Create(pItemFont, 50.0f, ALocaleManager::FindStringOrEmpty(STRING_FIRST_LETTER + i), 0.0f);
    SSeqUIShadow(rItem.GetTextBox());
  }
  for (AGUI2TextBox* pBox : {&m_oHeading, &m_oNameText, &m_oCostumeLabel})
  {
    pBox->Create(pFont, 0.0f);
    pBox->SetScale(1.0f);
    pBox->SetTextAlign(T2GUIFont::TextAlign_Center);
    SSeqUIShadow(*pBox);
  }
  m_oHeading.SetTextAndFitWidth(ALocaleManager::FindStringOrEmpty(STRING_HEADING));
  m_oHeading.SetColour(kSSeqUIHeadingColour);
  m_oHeading.GetTransform().SetFromScale(1.1f, 1.1f);
  m_oHeading.SetTranslation(0.0f, 2.0f);
  // Room for ten letters.
  m_oNameText.SetWidth(pFont ? 12.0f * pFont->GetTextWidth(u"W", 1.0f) : 0.0f);
  m_oNameText.SetTranslation(0.0f, 3.0f);
  RefreshName();
}

void ASSeqUI::CreateFrames()
{
  m_oDialog.SetFrameTextures(AGUI2Dialog::ms_aszBorderSections);
  T2GUITextureSection* pPanel = AGUI2Sections::Find("Panel_01");
  m_oHeadingFrame.SetTextureSection(pPanel);
  // A first width only: SetTitle fits the frame to the title of each page as it is shown.
  m_oHeadingFrame.SetDimensions(1.05f * m_oHeading.GetWidth(), AGUI2Sections::Height(pPanel));
  m_oHeadingFrame.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oHeadingFrame.SetTranslation(-7.0f, 0.0f);
  m_oNameFrame.SetTextureSection(pPanel);
  m_oNameFrame.SetDimensions(m_oNameText.GetWidth(), AGUI2Sections::Height(pPanel));
  m_oNameFrame.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oNameFrame.GetTransform().SetFromScale(1.4f, 1.4f);
  AGUI2Sections::Apply(m_aArrows[0], "left_arrow");
  AGUI2Sections::Apply(m_aArrows[1], "left_arrow2");
  // The right arrow points the other way.
  m_aArrows[1].MirrorUVs();
  m_aArrows[0].SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLERIGHT);
  m_aArrows[1].SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oCostumeLabel.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oCostumeLabel.SetTranslation(0.0f, 20.0f);
  const TFLOAT fHalfHeading = 0.5f * m_oHeadingFrame.GetHeight();
  m_oGenderMenu.SetTranslation(0.0f, fHalfHeading - 20.0f);
  m_oCostumeMenu.SetTranslation(0.0f, fHalfHeading + 100.0f);
}

void ASSeqUI::AddItems()
{
  // The items are members and stay in their menus after Close, so adding them at each Open would
  // put them in twice.
  if (!m_bItemsAdded)
  {
    for (AGUI2Button& rButton : m_aGenderButtons) m_oGenderMenu.AddMenuItem(rButton);
    for (AGUI2Button& rButton : m_aCostumeButtons) m_oCostumeMenu.AddMenuItem(rButton);
    for (AGUI2MenuGridTextItem& rItem : m_aLetterItems) m_oLetterGrid.AddItem(rItem);
    m_bItemsAdded = TTRUE;
  }
  // The captions have just been created again, so the cell size and the layout have to be worked
  // out afresh.
  for (AGUI2MenuGridTextItem& rItem : m_aLetterItems) m_oLetterGrid.IncludeInCellSize(rItem);
  m_oLetterGrid.Layout();
  m_oLetterGrid.SetFocusedItem(&m_aLetterItems[ITEM_DONE]);
  m_oGenderMenu.LayoutItems();
  m_oCostumeMenu.LayoutItems();
  // The menus keep their own size.
  m_oGenderMenu.SetDimensions(200.0f, 200.0f);
  m_oCostumeMenu.SetDimensions(200.0f, 200.0f);
}

TString16 ASSeqUI::GetDefaultName(TINT32 a_iGender)
{
  // The comparison adds 0 or 1: gender 0 reads the first string, any other the one after it. A
  // missing string gives an empty name.
  const TWCHAR* wszName = ALocaleManager::FindString(STRING_DEFAULT_NAME + (a_iGender != 0));
  return TString16(wszName ? wszName : u"");
}

TBOOL ASSeqUI::IsDefaultName() const
{
  for (TINT32 iGender = 0; iGender < NUM_GENDERS; iGender++)
  {
    const TString16 oDefault = GetDefaultName(iGender);
    // An empty default is passed over, or an empty name would count as a default one.
    if (oDefault.Length() > 0 && m_sName.Compare(oDefault.GetString()) == 0) return TTRUE;
  }
  return TFALSE;
}

void ASSeqUI::ClearDefaultName()
{
  // Happens at most once per Open: the first key replaces the suggested name, but a player who
  // then types that same name by hand keeps it.
  if (m_bDefaultCleared || !IsDefaultName()) return;
  m_sName = TString16(u"");
  m_bDefaultCleared = TTRUE;
}

void ASSeqUI::PlayVoice(TINT32 a_iSubStream)
{
  if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton()) pVoice->PlaySubStream(a_iSubStream, 0);
}

void ASSeqUI::StopVoice()
{
  AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
  if (pVoice && pVoice->IsPlaying()) pVoice->Stop();
}

void ASSeqUI::RefreshName()
{
  m_oNameText.SetText(m_sName.GetString());
}

TINT32 ASSeqUI::GetFocusedGender() const
{
  const AGUI2MenuItem* pItem = m_oGenderMenu.GetFocusedItem();
  // Falls back to gender 0 when nothing has the focus.
  return pItem ? pItem->GetId() : 0;
}

void ASSeqUI::ShowNavigation(TBOOL a_bShow)
{
  AHudManager* pHud = AHudManager::GetSingleton();
  // Without a HUD or its navigation element there is nothing to show or hide.
  if (AHudElement* pNav = pHud ? pHud->FindElement(&TGetClass(AMenuNavHudElement)) : TNULL)
  {
    pNav->SetHidden(!a_bShow);
    // The first page has a prompt of its own; the others use the default ones. The page must
    // therefore be set before this is called.
    if (a_bShow && m_iPage == 0)
      static_cast<AMenuNavHudElement*>(pNav)->SetPrompts(STRING_NAV_PROMPT, -1, -1);
    else if (a_bShow)
      static_cast<AMenuNavHudElement*>(pNav)->SetDefaultPrompts();
  }
}

void ASSeqUI::ShowCostume(TINT32 a_iGender)
{
  APlayerSimProfile* pProfile = SSeqUIMainProfile();
  const char* szTexture = pProfile ? pProfile->GetHideTextureName(m_iCostume, a_iGender) : TNULL;
  AGUI2Sections::Apply(m_oCostumePicture, szTexture);
  // The fixed size is given only to a picture that has a material, which depends on the profile
  // and its texture name.
  if (m_oCostumePicture.GetMaterial()) m_oCostumePicture.SetDimensions(PICTURE_SIZE, PICTURE_SIZE);
  m_oCostumeLabel.SetTextAndFitWidth(ALocaleManager::FindStringOrEmpty(ms_aiCostumeStrings[m_iCostume]));
  m_aArrows[0].SetTranslation(-10.0f, 0.0f);
  m_aArrows[1].SetTranslation(10.0f, 0.0f);
}

void ASSeqUI::Open(const char*)
{
  // The order matters: the frames are sized from the measured texts, and the items are laid out
  // with their finished captions.
  CreateCaptions();
  CreateFrames();
  AddItems();
  // A new opening suggests a default name again and lets the first key clear it again.
  m_bDefaultNameSet = TFALSE;
  m_bDefaultCleared = TFALSE;
  if (!m_bFrontEnd)
  {
    m_oDialog.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
    m_oDialog.SetTranslation(10.0f, 0.0f);
  }
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (T2GUIElement* pTop = pGUI ? pGUI->GetRootElement() : TNULL) pTop->AddChildTail(m_oDialog);
  m_oGenderMenu.Show();
  m_oHeading.Show();
  m_oNameFrame.Hide();
  m_oCostumeMenu.Hide();
  m_oLetterGrid.Hide();
  // Set before SetPage below, which shows the page's navigation prompts only while the dialog is
  // open.
  m_bOpen = TTRUE;
  if (AGameState* pState = SSeqUICurrentState()) pState->SetInputMap(TPString8("DialogInputMap"));
  if (pGUI) pGUI->SetCursorVisible(TTRUE);
  m_iCostume = 0;
  ShowCostume(0);
  m_oCostumePicture.Hide();
  // After an earlier use the page may still be 0, and SetPage does nothing for the page it is on;
  // -1 makes sure that the first page is set up.
  m_iPage = -1;
  SetPage(0);
  if (AGameState* pState = SSeqUICurrentState()) pState->GetHUDParams().SetFlags(HUD_FLAGS);
  if (!m_bFrontEnd) ShowNavigation(TTRUE);
}

void ASSeqUI::Close()
{
  if (!m_bFrontEnd)
  {
    StopVoice();
    ShowNavigation(TFALSE);
  }
  m_oDialog.RemoveSelf();
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
  // The hover flags are refreshed only on the costume page, so an old one would otherwise live on
  // into the next opening.
  m_bHoverPicture = m_bHoverLeft = m_bHoverRight = TFALSE;
  m_bOpen = TFALSE;
}

void ASSeqUI::SetTitle(TINT32 a_iStringId)
{
  m_oHeading.SetTextAndFitWidth(ALocaleManager::FindStringOrEmpty(a_iStringId));
  m_oHeadingFrame.SetWidth(1.2f * m_oHeading.GetWidth());
}

void ASSeqUI::LayoutDialog(const T2GUIElement& a_rContent, TFLOAT a_fExtraHeight)
{
  TFLOAT fWidth, fHeight;
  a_rContent.GetDimensions(fWidth, fHeight);
  const TFLOAT fHeading = m_oHeadingFrame.GetHeight();
  // The margin counts on both sides: a 200 by 200 menu under a heading 40 high gives 296 by 336.
  m_oDialog.LayoutFrame(fWidth + 2.0f * kSSeqUIDialogMargin, fHeight + a_fExtraHeight + fHeading + 2.0f * kSSeqUIDialogMargin);
}

void ASSeqUI::SetPage(TINT32 a_iPage)
{
  // Setting the same page again does not lay it out again or repeat its voice prompt.
  if (a_iPage == m_iPage) return;
  m_iPage = a_iPage;
  if (a_iPage == 0)
  {
    SetTitle(STRING_FIRST_TITLE);
    m_oGenderMenu.Show();
    m_oCostumeMenu.Hide();
    m_oCostumePicture.Hide();
    m_oLetterGrid.Hide();
    m_oNameFrame.Hide();
    LayoutDialog(m_oGenderMenu, 0.0f);
  }
  else if (a_iPage == 1)
  {
    SetTitle(STRING_FIRST_TITLE + 1);
    ShowCostume(APlayerProfile::GENDER_NOT_CHOSEN);
    m_oGenderMenu.Hide();
    m_oLetterGrid.Hide();
    m_oNameFrame.Hide();
    m_oCostumePicture.Show();
    // The extra height is that of the label under the picture plus the 20 it is set below it in
    // CreateFrames.
    LayoutDialog(m_oCostumePicture, m_oCostumeLabel.GetHeight() + 20.0f);
    if (!m_bFrontEnd) PlayVoice(47);
  }
  else if (a_iPage == 2)
  {
    // With no name to enter, reaching this page is the end: the name suggested on the gender page
    // is stored. The return skips the prompts, which Close has just hidden.
    if (m_bCostumeOnly)
    {
      StoreName();
      Close();
      return;
    }
    SetTitle(STRING_FIRST_TITLE + 2);
    m_oLetterGrid.Show();
    m_oNameFrame.Show();
    m_oGenderMenu.Hide();
    m_oCostumeMenu.Hide();
    m_oCostumePicture.Hide();
    // The name frame is scaled by 1.4 in CreateFrames, so it takes up that much more than its own
    // height.
    LayoutDialog(m_oLetterGrid, 1.4f * m_oNameFrame.GetHeight());
    if (!m_bFrontEnd)
    {
      // Cuts off the costume page's prompt if it is still being spoken.
      StopVoice();
      PlayVoice(48);
    }
  }
  if (!m_bFrontEnd && m_bOpen) ShowNavigation(TTRUE);
}

// Steps until it reaches a costume on offer, going round at both ends; 3 and 4 are passed over.
// From 2 a step of 1 goes through 3 and 4 to 5, and from 5 a step of -1 comes back to 2. The step
// must not be 0, or the loop could not leave 3 or 4.
void ASSeqUI::CycleCostume(TINT32 a_iStep)
{
  do
  {
    m_iCostume += a_iStep;
    if (m_iCostume < 0) m_iCostume = NUM_COSTUMES - 1;
    if (m_iCostume > NUM_COSTUMES - 1) m_iCostume = 0;
  } while (m_iCostume == 3 || m_iCostume == 4);
}

AAnimatedUnit* ASSeqUI::FindPreviewUnit()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pUnit = pUnits ? pUnits->FindActorByKind(PREVIEW_ACTOR_KIND) : TNULL;
  // The class is checked before the cast, since the unit of this kind need not be an animated one.
  return pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit) : TNULL;
}

void ASSeqUI::ApplyPreviewCostume(TINT32 a_iCostume)
{
  // The front end has no preview unit to dress.
  if (m_bFrontEnd) return;
  if (AAnimatedUnit* pPreview = FindPreviewUnit()) pPreview->ApplyTextureSwap(a_iCostume, TTRUE);
}

void ASSeqUI::RebuildPreview(TINT32 a_iGender)
{
  AAnimatedUnit* pPreview = m_bFrontEnd ? TNULL : FindPreviewUnit();
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pOld = pPreview ? pPreview->GetAnimatableObject() : TNULL;
  // Every missing piece, here or below, leaves the old preview standing, because the replacement
  // comes only after the new object exists.
  if (!pOld || !pObjects) return;
  AAnimatableObjectType* pType = pObjects->FindAnimatableObjectType(TPString8(ms_aszPreviewTypes[a_iGender != 0]));
  AAnimatableObject* pNew = pType ? pObjects->CreateAnimatableObject(pType, pPreview, 0) : TNULL;
  if (!pNew) return;
  AModelInstance* pOldInstance = pOld->GetModelInstance().Get();
  AModelInstance* pNewInstance = pNew->GetModelInstance().Get();
  // The new model takes the old one's place in the scene, so this has to come before the old
  // object is replaced.
  if (pOldInstance && pNewInstance) pNewInstance->SetTransform(pOldInstance->GetTransform().GetMatrix());
  pPreview->ReplaceAnimatableObject(pNew);
  pNew->QueueAnimation(TPString8("ss01_gui_idle"));
  // The costume was applied to the old object, so the new one has to be dressed again.
  pPreview->ApplyTextureSwap(m_iCostume, TTRUE);
  pNew->SetVisible(TTRUE, TTRUE);
}

void ASSeqUI::SetGender(TINT32 a_iGender)
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Focusing a gender and then confirming it both come here; the second call finds it already set
  // and does not rebuild the preview.
  if (!pProfiles || pProfiles->GetMainGender() == a_iGender) return;
  pProfiles->SetMainGender(a_iGender);
  RebuildPreview(a_iGender);
}

void ASSeqUI::OnButton(TINT32 a_iItem)
{
  if (m_iPage == 0)
  {
    SetGender(a_iItem);
    // The suggestion is made once, so that it does not overwrite a name. Going back from the
    // costume page allows it again, and the name then follows a changed gender.
    if (!m_bDefaultNameSet)
    {
      m_sName = GetDefaultName(a_iItem);
      RefreshName();
      m_bDefaultNameSet = TTRUE;
    }
    SetPage(1);
    return;
  }
  if (m_iPage != 1) return;
  ApplyPreviewCostume(a_iItem);
  if (APlayerSimProfile* pProfile = SSeqUIMainProfile()) pProfile->SetCostume(a_iItem);
  SetPage(2);
}

void ASSeqUI::StoreName()
{
  APlayerSimProfile* pProfile = SSeqUIMainProfile();
  if (!pProfile) return;
  pProfile->SetName(m_sName);
  // The choices in the log (other than ASCII as '?').
  char szName[MAX_NAME_LENGTH + 1] = {};
  for (TINT32 i = 0; i < m_sName.Length() && i < MAX_NAME_LENGTH; i++)
  {
    const TWCHAR wcChar = m_sName.GetString()[i];
    szName[i] = wcChar >= 0x20 && wcChar < 0x7F ? char(wcChar) : '?';
  }
  TUtil::Log(TUtil::LogType_Info, "ASSeqUI: the main profile is %s (gender %d, costume %d)\n", szName, pProfile->GetGender(), pProfile->GetCostume());
}

void ASSeqUI::OnLetter(TINT32 a_iItem)
{
  if (a_iItem == ITEM_DONE)
  {
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    // Finishing with nothing typed takes the default name of the chosen gender.
    if (m_sName.Length() == 0) m_sName = GetDefaultName(pProfiles ? pProfiles->GetMainGender() : 0);
    // Lower case, then the first letter upper case (ASCII letters).
    for (TINT32 i = 0; i < m_sName.Length(); i++)
    {
      TWCHAR& rChar = m_sName.GetStringUnsafe()[i];
      // The first letter goes through both lines, down and up again, which makes "aBC" and "ABC"
      // both come out as "Abc".
      if (rChar >= u'A' && rChar <= u'Z') rChar = TWCHAR(rChar - u'A' + u'a');
      if (i == 0 && rChar >= u'a' && rChar <= u'z') rChar = TWCHAR(rChar - u'a' + u'A');
    }
    StoreName();
    Close();
    return;
  }
  // Comes before the key is handled, so a first letter starts a new name, and a first delete
  // removes the whole suggested name rather than its last letter.
  ClearDefaultName();
  if (a_iItem == ITEM_DELETE)
  {
    if (m_sName.Length() > 0) m_sName.Truncate(m_sName.Length() - 1);
  }
  else if (m_sName.Length() < MAX_NAME_LENGTH && a_iItem >= 0 && a_iItem < NUM_LETTER_ITEMS)
  {
    // The item number is also the offset into the strings, which have to be in the order of the
    // grid. A missing string adds nothing.
    if (const TWCHAR* wszLetter = ALocaleManager::FindString(STRING_FIRST_LETTER + a_iItem)) m_sName.Concat(wszLetter);
  }
  RefreshName();
}

void ASSeqUI::OnArrow(TINT32 a_iCommand, const TInputInterface::InputEvent* a_pEvent)
{
  ASoundService::Get().PlayCue(166);
  // Jumps straight to the large size so that a key press shows too; UpdateHover eases it back when
  // the cursor is not on the arrow.
  SSeqUIScale(m_aArrows[a_iCommand == COMMAND_LEFT ? 0 : 1], ARROW_HOVER_SCALE);
  CycleCostume(a_iCommand == COMMAND_LEFT ? -1 : 1);
  ShowCostume(APlayerProfile::GENDER_NOT_CHOSEN);
  // Browsing changes only the picture and the preview. The profile gets the costume when it is
  // selected.
  ApplyPreviewCostume(m_iCostume);
  // Keeps the costumes turning while the key is held; ProcessCommand lets the repeat events
  // through.
  a_pEvent->StartRepeat(AGUI2Menu::REPEAT_FIRST_DELAY, AGUI2Menu::REPEAT_DELAY);
}

TBOOL ASSeqUI::ProcessCommand(TINT32 a_iCommand, const TInputInterface::InputEvent* a_pEvent)
{
  if (!m_bOpen || !a_pEvent) return TFALSE;
  const TINT32 eType = a_pEvent->GetEventType();
  // Releases are refused, so one press acts once.
  if (eType != TInputInterface::EVENT_TYPE_DOWN && eType != TInputInterface::EVENT_TYPE_REPEAT && eType != TInputInterface::EVENT_TYPE_POSITION)
    return TFALSE;
  if (a_iCommand == COMMAND_BACK)
  {
    // Back on the first page closes the dialog only in the front end. Elsewhere there is no way
    // back, and another cue is played.
    ASoundService::Get().PlayCue(m_iPage == 0 && !m_bFrontEnd ? 163 : 167);
    if (m_iPage == 0 && m_bFrontEnd)
      Close();
    else if (m_iPage == 1)
    {
      SetPage(0);
      // Lets the next choice of gender suggest its own default name.
      m_bDefaultNameSet = TFALSE;
    }
    else if (m_iPage == 2)
      SetPage(1);
    return TTRUE;
  }
  if (m_iPage == 0)
  {
    if (a_iCommand != COMMAND_SELECT) return m_oGenderMenu.ProcessCommand(AInputCommand(a_iCommand), a_pEvent);
    OnButton(GetFocusedGender());
    return TTRUE;
  }
  if (m_iPage == 1)
  {
    // A click means what the cursor is on: an arrow turns the costume, anywhere else selects it.
    if (a_iCommand == COMMAND_CLICK) a_iCommand = m_bHoverLeft ? COMMAND_LEFT : (m_bHoverRight ? COMMAND_RIGHT : COMMAND_SELECT);
    if (a_iCommand == COMMAND_SELECT)
    {
      ASoundService::Get().PlayCue(168);
      if (APlayerSimProfile* pProfile = SSeqUIMainProfile()) pProfile->SetCostume(m_iCostume);
      SetPage(2);
      return TTRUE;
    }
    if (a_iCommand != COMMAND_LEFT && a_iCommand != COMMAND_RIGHT) return TFALSE;
    OnArrow(a_iCommand, a_pEvent);
    return TTRUE;
  }
  // Select finishes the name whichever letter has the focus. The letters themselves come in
  // through the grid's callback.
  if (a_iCommand != COMMAND_SELECT) return m_oLetterGrid.ProcessCommand(AInputCommand(a_iCommand), a_pEvent);
  OnLetter(ITEM_DONE);
  return TTRUE;
}

TBOOL ASSeqUI::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (!m_bOpen || !a_pEvent) return TFALSE;
  if (m_iPage == 0) return m_oGenderMenu.ProcessMouseInput(a_pEvent);
  if (m_iPage == 2) return m_oLetterGrid.ProcessMouseInput(a_pEvent);
  if (a_pEvent->GetDoodad() != TInputDeviceMouse::BUTTON_1) return TFALSE;
  // The button's other events are taken but do nothing, so they do not go on to whatever lies
  // behind the dialog.
  if (a_pEvent->GetEventType() != TInputInterface::EVENT_TYPE_DOWN) return TTRUE;
  // The picture sends a click, which ProcessCommand turns into a selection since no arrow is
  // hovered at the same time. A click elsewhere gives 0 and is swallowed.
  const TINT32 iCommand = m_bHoverPicture ? COMMAND_CLICK : (m_bHoverLeft ? COMMAND_LEFT : (m_bHoverRight ? COMMAND_RIGHT : 0));
  if (iCommand != 0) ProcessCommand(iCommand, a_pEvent);
  return TTRUE;
}

void ASSeqUI::UpdateHover(TFLOAT a_fDeltaTime)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (pGUI)
  {
    const TVector2& rCursor = pGUI->GetMouseCursor().GetCursorPos();
    m_bHoverPicture = AGUI2Menu::ContainsPoint(m_oCostumePicture, rCursor);
    // At most one of the three flags is set, the picture coming before the left arrow and the left
    // before the right, so an overlap gives one clear answer.
    m_bHoverLeft = !m_bHoverPicture && AGUI2Menu::ContainsPoint(m_aArrows[0], rCursor);
    m_bHoverRight = !m_bHoverPicture && !m_bHoverLeft && AGUI2Menu::ContainsPoint(m_aArrows[1], rCursor);
  }
  const TBOOL abHover[2] = {m_bHoverLeft, m_bHoverRight};
  const TFLOAT fStep = 10.0f * a_fDeltaTime;
  for (TINT32 i = 0; i < 2; i++)
  {
    const TFLOAT fScale = m_aArrows[i].GetTransform().GetScaleX();
    const TFLOAT fTarget = abHover[i] ? ARROW_HOVER_SCALE : 1.0f;
    const TFLOAT fChange = fTarget - fScale;
    // The scale moves by at most 10 a second, 0.2 in a frame of 0.02 seconds, and the last step
    // lands on the target itself, so it cannot swing past it.
    SSeqUIScale(m_aArrows[i], fChange > fStep ? fScale + fStep : (fChange < -fStep ? fScale - fStep : fTarget));
  }
}

void ASSeqUI::Update(TFLOAT a_fDeltaTime)
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  // Without a scheduler the time summed up at the end of this method drives the pulse.
  const TFLOAT fTotal = pScheduler ? pScheduler->GetTotalTime() : m_fTime;
  // One beat a second between 0.95 and 1.05: the pulse is largest a quarter of a second in and
  // smallest at three quarters.
  const TFLOAT fPulse = 1.0f + 0.05f * sinf(2.0f * kSSeqUIPi * fTotal);
  if (m_bOpen && m_iPage == 0)
  {
    // The others are set back to 1 every frame, or a button would keep the size it had when it
    // lost the focus.
    for (AGUI2Button& rButton : m_aGenderButtons) SSeqUIScale(rButton, &rButton == m_oGenderMenu.GetFocusedItem() ? fPulse : 1.0f);
    m_oGenderMenu.Update(a_fDeltaTime);
  }
  else if (m_bOpen && m_iPage == 1)
  {
    UpdateHover(a_fDeltaTime);
    m_oCostumeMenu.Update(a_fDeltaTime);
  }
  else if (m_bOpen && m_iPage == 2)
  {
    AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
    // The delay runs only while no voice is playing, so the reminder does not talk over the page's
    // own prompt. Once it has run out, this test fails and the reminder is not repeated.
    if (!m_bFrontEnd && m_fVoicePromptDelay > 0.0f && (!pVoice || !pVoice->IsPlaying()))
    {
      m_fVoicePromptDelay -= a_fDeltaTime;
      if (m_fVoicePromptDelay <= 0.0f) PlayVoice(49);
    }
    // Follows the name from frame to frame, as deleting the last letter takes the item away again.
    m_oLetterGrid.SetItemEnabled(m_aLetterItems[ITEM_DONE], m_sName.Length() > 0);
    for (AGUI2MenuGridTextItem& rItem : m_aLetterItems) SSeqUIScale(rItem.GetTextBox(), &rItem == m_oLetterGrid.GetFocusedItem() ? fPulse : 1.0f);
    m_oLetterGrid.Update(a_fDeltaTime);
  }
  m_fTime += a_fDeltaTime;
}

void ASSeqUI::OnMenuItemActivated(void* a_pUserData, AGUI2MenuItem* a_pItem)
{
  if (a_pItem) static_cast<ASSeqUI*>(a_pUserData)->OnButton(a_pItem->GetId());
}

void ASSeqUI::OnGenderFocused(void* a_pUserData, AGUI2MenuItem*, AGUI2MenuItem* a_pNewItem)
{
  // A null new item means that nothing gained the focus, and the gender stays as it was.
  if (a_pNewItem) static_cast<ASSeqUI*>(a_pUserData)->SetGender(a_pNewItem->GetId());
}

void ASSeqUI::OnGridItemActivated(void* a_pUserData, AGUI2MenuGridItem* a_pItem)
{
  // The id set in BuildGrid is the item's index, which OnLetter compares with ITEM_DONE and
  // ITEM_DELETE.
  if (a_pItem) static_cast<ASSeqUI*>(a_pUserData)->OnLetter(a_pItem->GetId());
}

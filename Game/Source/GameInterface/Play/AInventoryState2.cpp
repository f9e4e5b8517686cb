/*
 * Shows an inventory group as a shelf with one item in the centre and its neighbours at the sides,
 * either as a brief popup or as a browser that takes over the owner's controls. m_eState runs the
 * display: grow, fade in, shown, fade out, shrink and remove, with UpdateDisplayState making most
 * of the moves. While shown, m_eScroll runs the slide between items. The slots hold indices into
 * parallel arrays of items, types, traits and models, so those arrays must be filled together.
 * Commands only set these states, and OnUpdate carries them out.
 */
#include "GameInterface/Play/AInventoryState2.h"

#include <cmath>
#include <cstring>

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/AGUI2Sections.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Party/AGamesPlayedDisplayState.h"
#include "GameInterface/Play/AHintDisplayState.h"
#include "GameInterface/Stack/AKnownInputMap.h"
#include "GameInterface/Play/AMobilePhoneUIState2.h"
#include "GameInterface/Play/ARecipeDisplayState.h"
#include "HUD/AHudManager.h"
#include "HUD/ATerrainSectionHudElement.h"
#include "Helpers/ABikeManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Render/ARenderer.h"
#include "Services/ASoundService.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryState2, AGameState, 0, 1)

namespace {

constexpr TINT32 kShelfCueMove = 166;
constexpr TINT32 kShelfCueBack = 167;
constexpr TINT32 kShelfCueUse = 168;
constexpr TINT32 kShelfCueRefused = 163;
constexpr TINT32 kShelfMouseButton = 0x30001;
// Multiplied by the frame time, this takes a full fade from 0 to 1 in 0.2 seconds.
constexpr TFLOAT kShelfFadeSpeed = 5.0f;
constexpr TFLOAT kShelfArrowPop = 1.25f;
// Items whose count is not shown (their display names' ids).
constexpr TINT32 kShelfUncountedNames[] = {365, 447, 448, 450, 451, 452, 453, 1856};

struct ShelfGroupTitle
{
  const char* szGroup;
  TINT32 iText;
};
// A group that is missing here keeps whatever title was shown before it.
constexpr ShelfGroupTitle kShelfGroupTitles[] = {{"BackPack", 356}, {"Knapsack", 360}, {"FlowerPack", 359}};

TFLOAT ShelfClamp(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  return a_fValue < a_fMin ? a_fMin : a_fValue > a_fMax ? a_fMax : a_fValue;
}

// Moves toward the target by the rate, never past it.
TFLOAT ShelfApproach(TFLOAT a_fValue, TFLOAT a_fTarget, TFLOAT a_fRate)
{
  // Covers a share of the remaining distance: from 2 to 0 at rate 0.25 gives 1.5. Below a rate of
  // 1 the target is approached but not landed on, so callers need their own end test.
  const TFLOAT fNext = a_fValue + (a_fTarget - a_fValue) * (a_fRate > 1.0f ? 1.0f : a_fRate);
  return fNext;
}

AInventoryGroupComponent* ShelfInventory(AUnit* a_pOwner)
{
  return a_pOwner ? a_pOwner->GetComponent<AInventoryGroupComponent>() : TNULL;
}

void ShelfSection(T2GUIRectangle& a_rRectangle, const char* a_szSection, TFLOAT a_fScale)
{
  T2GUITextureSection* pSection = AGUI2Sections::Find(a_szSection);
  // A missing section leaves the rectangle with the size it had.
  if (!pSection) return;
  a_rRectangle.SetTextureSection(pSection);
  a_rRectangle.SetDimensions(pSection->GetWidth() * a_fScale, pSection->GetHeight() * a_fScale);
}

}  // namespace

AInventoryState2::AInventoryState2()
    : m_vecShelfSize(0.0f, 0.0f), m_vecFrameSize(0.0f, 0.0f), m_fWoodMidWidth(0.0f), m_fWoodLeftWidth(0.0f), m_fWoodRightWidth(0.0f),
      m_fOpenPhase(0.0f), m_fTextOpacity(0.0f), m_fArrowFade(0.0f), m_eState(STATE_CLOSED), m_eScroll(SCROLL_NONE), m_pGroup(TNULL),
      m_fSpinTime(0.0f), m_iNumShown(0), m_iNumItems(0), m_fStickTimer(0.0f), m_bActive(TFALSE), m_fIdleTime(0.0f), m_pOwner(TNULL),
      m_bMouseMoved(TFALSE), m_bLeftArrowHovered(TFALSE), m_bRightArrowHovered(TFALSE)
{
  m_awcCountText[0] = m_awcPrompt1[0] = m_awcPrompt2[0] = 0;
  // -1 marks an empty slot, and SlotModel turns it into null.
  for (TINT32& rSlot : m_aiSlots) rSlot = -1;
  for (TVector4& rPosition : m_avecSlotPos) rPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  for (TINT32 i = 0; i < MAX_ITEMS; i++)
  {
    m_apItemTypes[i] = TNULL;
    m_apItemTraits[i] = TNULL;
    m_apItems[i] = TNULL;
  }
}

// Building

void AInventoryState2::BuildShelf()
{
  ShelfSection(m_oWoodMid, "Inv_Wood_Mid", 1.3f);
  m_oWoodMid.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  ShelfSection(m_oWoodLeft, "Inv_Wood_Left", 1.3f);
  m_oWoodLeft.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  ShelfSection(m_oWoodRight, "Inv_Wood_Right", 1.3f);
  m_oWoodRight.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  // The side pieces belong to browsing. They stay hidden for a popup and appear in Activate.
  m_oWoodLeft.Hide();
  m_oWoodRight.Hide();
  // The widths are kept at full size because ApplyOpenBounce scales from them on each frame of the
  // opening.
  m_fWoodMidWidth = m_oWoodMid.GetWidth();
  m_fWoodLeftWidth = m_oWoodLeft.GetWidth();
  m_fWoodRightWidth = m_oWoodRight.GetWidth();
  const TFLOAT fWidth = m_fWoodMidWidth + m_fWoodLeftWidth + m_fWoodRightWidth - 4.0f;
  const TFLOAT fHeight = m_oWoodMid.GetHeight();
  m_oShelf.SetDimensions(fWidth, fHeight);
  m_oShelf.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oShelf.SetTranslation(0.0f, 0.4f * m_oWoodRight.GetHeight());
  m_oShelf.AddChildTail(m_oWoodLeft);
  m_oShelf.AddChildTail(m_oWoodRight);
  m_oShelf.AddChildTail(m_oWoodMid);

  m_oModelRenderer.SetDimensions(fWidth, fHeight);
  m_oModelRenderer.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  T2GUITextureSection* pArrow = AGUI2Sections::Find("left_arrow");
  // Makes the arrow half as high as the shelf. A shelf of 160 and a section of 64 give a scale of
  // 1.25.
  const TFLOAT fArrowScale = pArrow && pArrow->GetHeight() > 0.0f ? 0.5f * fHeight / pArrow->GetHeight() : 1.0f;
  ShelfSection(m_oLeftArrow, "left_arrow", fArrowScale);
  ShelfSection(m_oRightArrow, "left_arrow2", fArrowScale);
  m_oLeftArrow.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oLeftArrow.SetTranslation(-0.05f * fWidth, -0.05f * fHeight);
  m_oRightArrow.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  m_oRightArrow.SetTranslation(0.0f, -0.05f * fHeight);
  // The arrows start transparent, and UpdateArrowFade raises them once the shelf is being browsed.
  m_oLeftArrow.SetAlpha(0.0f);
  m_oRightArrow.SetAlpha(0.0f);
  T2GUITextureSection* pFrame = AGUI2Sections::Find("Inv_Frame");
  ShelfSection(m_oFrame, "Inv_Frame", pFrame && pFrame->GetHeight() > 0.0f ? 1.3f * fHeight / pFrame->GetHeight() : 1.0f);
}

void AInventoryState2::BuildTexts()
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  // The shelf and the frame must already have their sizes, so BuildShelf runs first.
  const TFLOAT fWidth = m_oShelf.GetWidth(), fHeight = m_oShelf.GetHeight();
  const TFLOAT fLine = pFont ? pFont->GetLineHeight() : 0.0f;
  // Scales a text line to a fifth of the shelf's height: 200 high with a line of 32 gives 40 / 32
  // = 1.25. Without a font the scale stays 1.
  const TFLOAT fScale = fLine > 0.0f ? 0.2f * fHeight / fLine : 1.0f;
  m_oTitleTextBox.Create(pFont, fWidth);
  m_oTitleTextBox.SetTextAlign(T2GUIFont::TextAlign_Center);
  // Only a starting text; SetGroup replaces it when the group has a title of its own.
  m_oTitleTextBox.SetText(ALocaleManager::FindStringOrEmpty(kShelfGroupTitles[0].iText));
  m_oTitleTextBox.SetColour(0xFFFFF000);
  m_oTitleTextBox.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oTitleTextBox.SetTranslation(0.0f, -0.05f * fHeight);
  m_oNameTextBox.Create(pFont, fWidth);
  m_oNameTextBox.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oNameTextBox.SetAnchor(T2GUIATTACHMENT_BOTTOMCENTER);
  m_oNameTextBox.SetPivot(T2GUIATTACHMENT_TOPCENTER);
  m_oNameTextBox.SetTranslation(0.0f, -0.05f * fHeight);
  m_oCountTextBox.Create(pFont, 0.5f * m_oFrame.GetWidth());
  m_oCountTextBox.SetText(m_awcCountText);
  m_oCountTextBox.SetAttachment(T2GUIATTACHMENT_BOTTOMLEFT, T2GUIATTACHMENT_BOTTOMLEFT);
  m_oCountTextBox.SetTranslation(0.17f * m_oFrame.GetWidth(), -0.1f * m_oFrame.GetHeight());
  for (AGUI2TextBox* pBox : {&m_oTitleTextBox, &m_oNameTextBox, &m_oCountTextBox}) pBox->SetScale(fScale);
  m_oFrame.AddChildTail(m_oTitleTextBox);
  m_oFrame.AddChildTail(m_oCountTextBox);
  m_oFrame.AddChildTail(m_oNameTextBox);
  m_oShelf.AddChildTail(m_oModelRenderer);
  m_oShelf.AddChildTail(m_oLeftArrow);
  m_oShelf.AddChildTail(m_oRightArrow);
  m_oShelf.AddChildTail(m_oFrame);
}

void AInventoryState2::BuildPrompts()
{
  ALocale::FormatInputTags(m_awcPrompt1, 32, 1047);
  TWCHAR awcPrompt[64];
  // The input tag and the localised words are joined first, so FormatInputTags can resolve the tag
  // within the finished line.
  T2String16::Format(awcPrompt, 64, u"%s  %s", u"%c_NormalPastrel[Inventory]", ALocaleManager::FindStringOrEmpty(1212));
  ALocale::FormatInputTags(m_awcPrompt2, 32, awcPrompt);
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  const TFLOAT fLine = pFont ? pFont->GetLineHeight() : 0.0f;
  m_oPromptBar.SetDimensions(pRoot ? pRoot->GetWidth() : 0.0f, 1.5f * fLine);
  m_oPromptBar.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  const TWCHAR* apTexts[2] = {m_awcPrompt1, m_awcPrompt2};
  for (TINT32 i = 0; i < 2; i++)
  {
    AGUI2TextBox& rBox = m_aoPromptTextBoxes[i];
    rBox.Create(pFont, 0.0f);
    rBox.SetTextAndFitWidth(apTexts[i]);
    rBox.SetScale(0.75f);
    rBox.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
    // The prompts sit a quarter of the bar's width either side of its centre: a bar of 1280 puts
    // them at -320 and 320.
    rBox.SetTranslation((i == 0 ? -0.25f : 0.25f) * m_oPromptBar.GetWidth(), 0.0f);
    m_oPromptBar.AddChildTail(rBox);
  }
  if (pRoot) pRoot->AddChildTail(m_oPromptBar);
  m_oPromptBar.Hide();
}

void AInventoryState2::OnInsertion()
{
  SetKnownInputMap(*this, "NormalPastrel");
  BuildShelf();
  BuildTexts();
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL) pRoot->AddChildTail(m_oShelf);
  // The full sizes are taken after building and before the first bounce, since the bounce
  // overwrites the widgets' own dimensions.
  m_vecShelfSize = TVector2(m_oShelf.GetWidth(), m_oShelf.GetHeight());
  m_vecFrameSize = TVector2(m_oFrame.GetWidth(), m_oFrame.GetHeight());
  m_fOpenPhase = 0.0f;
  ApplyOpenBounce(TFALSE);
  // Set before SetGroup, which would otherwise start the text fade on a shelf that has not grown
  // yet.
  m_eState = STATE_CLOSED;
  SetGroup(TPString8("BackPack"));
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  const TPString8* pLast = pProfiles ? &pProfiles->GetMainProfile()->GetInventoryItem() : TNULL;
  // Brings back the item that UpdateSlide last stored in the profile. With the second argument
  // false, an item that is no longer in its group is not put on the shelf.
  if (pLast && !pLast->IsEmpty() && pUnits) AddItem(pUnits->FindUnitType(pLast->GetCString()), TFALSE);
  BuildPrompts();
  AGameState::OnInsertion();
  ShowElements();
}

void AInventoryState2::ShowElements()
{
  m_oShelf.Show();
  // Only a closed shelf starts to grow. One that was covered by another state and comes back goes
  // on from where it was.
  if (m_eState == STATE_CLOSED)
  {
    m_eState = STATE_GROW;
    m_fSpinTime = 0.0f;
  }
  AHudManager* pHud = AHudManager::GetSingleton();
  // The section display is hidden for as long as the shelf shows, and OnDeactivate brings it back.
  if (AHudElement* pSection = pHud ? pHud->FindElement(&TGetClass(ATerrainSectionHudElement)) : TNULL) pSection->SetHidden(TTRUE);
  m_oPromptBar.SetVisible(m_bActive);
}

void AInventoryState2::OnActivate()
{
  ShowElements();
  AGameState::OnActivate();
}

void AInventoryState2::OnDeactivate()
{
  m_oShelf.Hide();
  AHudManager* pHud = AHudManager::GetSingleton();
  if (AHudElement* pSection = pHud ? pHud->FindElement(&TGetClass(ATerrainSectionHudElement)) : TNULL) pSection->SetHidden(TFALSE);
  m_oPromptBar.Hide();
  AGameState::OnDeactivate();
}

void AInventoryState2::OnRemoval()
{
  ClearModels();
  // The elements are members of this state, so they must leave the GUI tree before it is
  // destroyed. Children are listed ahead of the parents that hold them.
  for (T2GUIElement* pElement : std::initializer_list<T2GUIElement*>{&m_oCountTextBox, &m_oNameTextBox, &m_oTitleTextBox, &m_oLeftArrow,
                                                                     &m_oRightArrow, &m_oModelRenderer, &m_oFrame, &m_oWoodLeft, &m_oWoodMid,
                                                                     &m_oWoodRight, &m_oShelf, &m_aoPromptTextBoxes[0], &m_aoPromptTextBoxes[1],
                                                                     &m_oPromptBar})
    pElement->RemoveSelf();
  AGameState::OnRemoval();
}

// Groups and items

void AInventoryState2::ClearModels()
{
  for (ItemModel& rModel : m_aModels) rModel = ItemModel();
}

// Null for an empty slot and for an index past the items, so callers use the result as the test
// for whether there is anything to draw.
AInventoryState2::ItemModel* AInventoryState2::SlotModel(SLOT a_eSlot)
{
  const TINT32 iIndex = m_aiSlots[a_eSlot];
  return iIndex >= 0 && iIndex < m_iNumItems ? &m_aModels[iIndex] : TNULL;
}

void AInventoryState2::PlaceSlot(SLOT a_eSlot, TFLOAT a_fX, TFLOAT a_fOpacity, TBOOL a_bEnabled)
{
  // The position is kept even for an empty slot, because the slide moves all the slots alike and
  // measures its end on the centre's position.
  m_avecSlotPos[a_eSlot] = TVector4(a_fX, 0.0f, 0.0f, 1.0f);
  if (ItemModel* pModel = SlotModel(a_eSlot))
  {
    pModel->m_bEnabled = a_bEnabled;
    pModel->m_fOpacity = a_fOpacity;
    pModel->m_vPosition = m_avecSlotPos[a_eSlot];
  }
}

void AInventoryState2::AddItemModel(AUnitType* a_pType, TINT32 a_iIndex)
{
  // Fills the type, the traits and a fresh model. The item pointer in m_apItems is left to the
  // caller.
  m_apItemTypes[a_iIndex] = a_pType;
  m_apItemTraits[a_iIndex] = a_pType ? static_cast<AObjectTraits*>(a_pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
  m_aModels[a_iIndex] = ItemModel();
}

void AInventoryState2::SetGroup(const TPString8& a_rName)
{
  // Choosing the current group again does nothing, so a caller that wants its contents read again
  // has to leave it first.
  if (a_rName == m_strGroupName) return;
  if (!m_strGroupName.IsEmpty()) ClearModels();
  m_strGroupName = a_rName;
  for (const ShelfGroupTitle& rTitle : kShelfGroupTitles)
    if (std::strcmp(rTitle.szGroup, a_rName.GetCString()) == 0) m_oTitleTextBox.SetText(ALocaleManager::FindStringOrEmpty(rTitle.iText));

  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  m_pOwner = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  // While a bike is in use, the shelf shows the bike's inventory in place of the player's.
  if (pBikes && pBikes->IsActive() && pBikes->GetCurrentBikeUnit()) m_pOwner = pBikes->GetCurrentBikeUnit();
  // An owner without the inventory or the group shows an empty shelf.
  AInventoryGroupComponent* pInventory = ShelfInventory(m_pOwner);
  m_pGroup = pInventory ? pInventory->GetGroup(a_rName) : TNULL;
  m_iNumItems = m_pGroup ? m_pGroup->GetItemCount() : 0;
  // The arrays hold MAX_ITEMS entries, so items beyond that are left off the shelf.
  if (m_iNumItems > MAX_ITEMS) m_iNumItems = MAX_ITEMS;
  for (TINT32 i = 0; i < m_iNumItems; i++) m_apItems[i] = m_pGroup->GetItem(i);

  TINT32& rCentre = m_aiSlots[SLOT_CENTRE];
  // The second item takes the centre so that both sides can be filled. Five items give left 0,
  // centre 1, right 2, while two items give left 0, centre 1 and an empty right.
  rCentre = 1;
  m_aiSlots[SLOT_LEFT] = m_aiSlots[SLOT_RIGHT] = m_aiSlots[SLOT_FAR] = -1;
  if (m_iNumItems == 0)
  {
    rCentre = -1;
    m_oNameTextBox.Hide();
    m_oCountTextBox.Hide();
  }
  else if (m_iNumItems == 1)
    rCentre = 0;
  else if (m_iNumItems == 2)
    m_aiSlots[SLOT_LEFT] = 0;
  else
  {
    m_aiSlots[SLOT_LEFT] = (rCentre - 1 + m_iNumItems) % m_iNumItems;
    m_aiSlots[SLOT_RIGHT] = (rCentre + 1) % m_iNumItems;
  }
  m_iNumShown = m_iNumItems;
  for (TINT32 i = 0; i < m_iNumItems; i++) AddItemModel(m_apItems[i] ? m_apItems[i]->GetUnitType() : TNULL, i);
  // All three start at opacity 0, and the fades bring them up.
  PlaceSlot(SLOT_LEFT, -SIDE_X, 0.0f, TTRUE);
  PlaceSlot(SLOT_RIGHT, SIDE_X, 0.0f, TTRUE);
  PlaceSlot(SLOT_CENTRE, 0.0f, 0.0f, TTRUE);
  if (m_iNumItems > 0) RefreshSelectedItem();
  // With a delta of 0 this makes the texts transparent and leaves the models as they are.
  UpdateTextFade(0.0f, 0.0f);
  m_fTextOpacity = 0.0f;
  // A shelf that is already open fades the new group in from here. One that is closed or growing
  // reaches the text fade by itself.
  if (m_eState != STATE_GROW && m_eState != STATE_CLOSED)
  {
    m_eState = STATE_TEXT_FADE_IN;
    m_eScroll = SCROLL_NONE;
  }
}

TBOOL AInventoryState2::OwnerHolds(AInventoryItem* a_pItem) const
{
  AInventoryGroupComponent* pInventory = ShelfInventory(m_pOwner);
  // Only the pointers are compared and a_pItem is not followed, so this also answers for an item
  // that has since been destroyed.
  for (TINT32 g = 0; a_pItem && pInventory && g < pInventory->GetGroupCount(); g++)
    if (AInventoryComponent* pGroup = pInventory->GetGroupAt(g))
      for (TINT32 i = 0; i < pGroup->GetItemCount(); i++)
        if (pGroup->GetItem(i) == a_pItem) return TTRUE;
  return TFALSE;
}

AInventoryItem* AInventoryState2::FindItemOfType(AUnitType* a_pType) const
{
  if (!a_pType) return TNULL;
  const TPString8 oName(a_pType->GetName());
  AInventoryGroupComponent* pInventory = ShelfInventory(m_pOwner);
  AInventoryItem* pItem = pInventory ? pInventory->FindItemByTypeName(oName) : TNULL;
  // The whole inventory is searched first, then the group on show.
  return pItem ? pItem : (m_pGroup ? m_pGroup->FindItemByTypeName(oName) : TNULL);
}

void AInventoryState2::CentreItem(TINT32 a_iIndex)
{
  TFLOAT afOpacity[NUM_SLOTS];
  for (TINT32 s = 0; s < NUM_SLOTS; s++)
  {
    ItemModel* pModel = SlotModel(SLOT(s));
    // The opacities belong to the slots, not to the items. They are read before the slots change
    // so the newly centred item takes over the centre's brightness without a flash.
    afOpacity[s] = pModel ? pModel->m_fOpacity : 0.0f;
    if (pModel)
    {
      pModel->m_bEnabled = TFALSE;
      pModel->m_fOpacity = 0.0f;
    }
  }
  const TINT32 n = m_iNumItems;
  m_aiSlots[SLOT_CENTRE] = a_iIndex;
  m_aiSlots[SLOT_FAR] = -1;
  m_aiSlots[SLOT_LEFT] = m_aiSlots[SLOT_RIGHT] = -1;
  // With two items there is one neighbour: item 0 in the centre has item 1 on its right, and item
  // 1 has item 0 on its left.
  if (n == 2)
    m_aiSlots[a_iIndex == 0 ? SLOT_RIGHT : SLOT_LEFT] = 1 - a_iIndex;
  else if (n == 3)
  {
    // Three items do not wrap, so an item at either end has an empty side. In a slide the wrapped
    // newcomer would be the same item as the one leaving, and two slots would share one model.
    if (a_iIndex > 0) m_aiSlots[SLOT_LEFT] = a_iIndex - 1;
    if (a_iIndex < 2) m_aiSlots[SLOT_RIGHT] = a_iIndex + 1;
  }
  else if (n >= 4)
  {
    // From four items on the row is a ring: with five, centring item 0 puts item 4 on the left and
    // item 1 on the right.
    m_aiSlots[SLOT_LEFT] = (a_iIndex - 1 + n) % n;
    m_aiSlots[SLOT_RIGHT] = (a_iIndex + 1) % n;
  }
  PlaceSlot(SLOT_CENTRE, 0.0f, afOpacity[SLOT_CENTRE], TTRUE);
  PlaceSlot(SLOT_LEFT, -SIDE_X, afOpacity[SLOT_LEFT], TTRUE);
  PlaceSlot(SLOT_RIGHT, SIDE_X, afOpacity[SLOT_RIGHT], TTRUE);
}

// Brings a type to the centre, switching to its group if needed, and restarts the popup's time. A
// type that is not on the shelf is appended only when the caller asks for it.
void AInventoryState2::AddItem(AUnitType* a_pType, TBOOL a_bAddIfMissing)
{
  if (!a_pType) return;
  AObjectTraits* pTraits = static_cast<AObjectTraits*>(a_pType->GetStaticData(&TGetClass(AObjectTraits)));
  const TPString8 oGroup = pTraits ? pTraits->GetInventoryForStore() : TPString8();
  if (!oGroup.IsEmpty() && oGroup != m_strGroupName)
    SetGroup(oGroup);
  else if (!oGroup.IsEmpty() && std::strcmp(m_strGroupName.GetCString(), "FlowerPack") == 0)
  {
    // SetGroup ignores the current name, so going by way of another group is what makes it read
    // the contents again.
    SetGroup(TPString8("BackPack"));
    SetGroup(TPString8("FlowerPack"));
  }
  TINT32 iIndex = -1;
  for (TINT32 i = 0; i < m_iNumItems && iIndex < 0; i++)
    if (m_apItemTypes[i] == a_pType) iIndex = i;
  // The remembered item may have left the inventory while its type is still on the shelf, so
  // another item of that type is looked up.
  if (iIndex >= 0 && !OwnerHolds(m_apItems[iIndex]))
  {
    AInventoryGroupComponent* pInventory = ShelfInventory(m_pOwner);
    m_apItems[iIndex] = pInventory ? pInventory->FindItemByTypeName(TPString8(a_pType->GetName())) : TNULL;
  }
  if (iIndex < 0)
  {
    // The shelf holds at most MAX_ITEMS.
    if (!a_bAddIfMissing || m_iNumItems >= MAX_ITEMS) return;
    iIndex = m_iNumItems;
    // No item is known yet. RefreshSelectedItem looks one up by type and shows a count of 0 if it
    // finds none.
    m_apItems[iIndex] = TNULL;
    AddItemModel(a_pType, iIndex);
    m_iNumItems++;
    m_iNumShown++;
    // SetGroup hides both boxes for an empty shelf, so the first item has to show them again.
    if (m_iNumItems == 1)
    {
      m_oNameTextBox.Show();
      m_oCountTextBox.Show();
    }
  }
  if (iIndex != m_aiSlots[SLOT_CENTRE]) CentreItem(iIndex);
  RefreshSelectedItem();
  m_fIdleTime = 0.0f;
}

void AInventoryState2::RefreshSelectedItem()
{
  const TINT32 iCentre = m_aiSlots[SLOT_CENTRE];
  if (iCentre < 0 || iCentre >= m_iNumItems) return;
  // A reference, so that an item found again by its type also replaces the old pointer in the
  // array.
  AInventoryItem*& rpItem = m_apItems[iCentre];
  if (!rpItem || !OwnerHolds(rpItem)) rpItem = FindItemOfType(m_apItemTypes[iCentre]);
  // The type keeps its place on the shelf without an item, with an empty name and a count of 0.
  if (!rpItem)
  {
    m_oNameTextBox.SetText(u"");
    T2String16::Format(m_awcCountText, 8, u"0");
    m_oCountTextBox.SetText(m_awcCountText);
    return;
  }
  const TWCHAR* wszName = rpItem->GetDisplayName();
  m_oNameTextBox.SetText(wszName ? wszName : u"");
  T2String16::Format(m_awcCountText, 8, u"%d", rpItem->GetCount());
  m_oCountTextBox.SetText(m_awcCountText);
  AUnitType* pType = rpItem->GetUnitType();
  TBOOL bCounted = TTRUE;
  // The match is on the type's display name id, so types that share a name are treated alike.
  for (TINT32 iId : kShelfUncountedNames)
    if (pType && pType->GetDisplayNameId() == iId) bCounted = TFALSE;
  m_oCountTextBox.SetVisible(bCounted);
}

void AInventoryState2::GetPickupScreenPosition(TVector2& a_rOut) const
{
  // The renderer's viewport in screen pixels: centred at the top of the
  // screen, below the shelf's offset.
  TVector2 vScreen(0.0f, 0.0f);
  if (ARenderer* pRenderer = ARenderer::GetSingleton()) pRenderer->GetMainViewportSize(vScreen);
  AGUI2* pGUI = AGUI2::GetSingleton();
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (pGUI) pGUI->GetDimensions(fWidth, fHeight);
  // Pixels per GUI unit, taken from the height: a screen of 1080 over a GUI of 720 gives 1.5.
  const TFLOAT fScale = fHeight > 0.0f ? vScreen.y / fHeight : 1.0f;
  const TFLOAT fTop = m_oShelf.GetTransform().GetTranslation().y * fScale;
  // Half way across and a quarter of the way down the renderer. At scale 1.5, an offset of 60 and
  // a height of 200 give 90 + 75 = 165.
  a_rOut = TVector2(vScreen.x * 0.5f, fTop + m_oModelRenderer.GetHeight() * fScale * 0.25f);
}

// Input

void AInventoryState2::Activate()
{
  m_bActive = TTRUE;
  SetControlsActive(TTRUE);
  m_oWoodLeft.Show();
  m_oWoodRight.Show();
  // Turns a closing shelf around at the point it has reached, since both directions share the same
  // phase and opacities. Growing and fading in need no change, because the text fade checks
  // m_bActive when it finishes.
  if (m_eState == STATE_SHRINK)
    m_eState = STATE_GROW;
  else if (m_eState == STATE_ARROWS_FADE_OUT || m_eState == STATE_SHOWN)
    m_eState = STATE_ARROWS_FADE_IN;
  else if (m_eState == STATE_TEXT_FADE_OUT)
    m_eState = STATE_TEXT_FADE_IN;
}

void AInventoryState2::SetControlsActive(TBOOL a_bActive)
{
  if (APlayerControlComponent* pControl = m_pOwner ? m_pOwner->GetComponent<APlayerControlComponent>() : TNULL)
  {
    pControl->ClearTarget();
    // The argument is about the shelf, so true takes control away from the owner and false hands
    // it back.
    pControl->SetEnabled(!a_bActive);
  }
  m_oPromptBar.SetVisible(a_bActive);
}

void AInventoryState2::ProcessStick(const TInputInterface::InputEvent* a_pEvent)
{
  // OnUpdate counts this timer up, and a deflection past half way resets it, which limits a held
  // stick to one step per 0.2 seconds.
  if (m_fStickTimer <= 0.2f || !a_pEvent) return;
  const TFLOAT fX = a_pEvent->GetMagnitudeFloat(0);
  if ((fX < -0.5f && CanGoLeft()) || (fX > 0.5f && CanGoRight()))
  {
    T2GUIRectangle& rArrow = fX < 0.0f ? m_oLeftArrow : m_oRightArrow;
    // The arrow jumps to its larger size here, and UpdateShown eases it back.
    rArrow.GetTransform().SetScale(kShelfArrowPop, kShelfArrowPop);
    ASoundService::Get().PlayCue(kShelfCueMove);
    // Only a request: the slots change in the next UpdateScroll.
    m_eScroll = fX < 0.0f ? SCROLL_START_PREVIOUS : SCROLL_START_NEXT;
  }
  if (fX < -0.5f || fX > 0.5f) m_fStickTimer = 0.0f;
}

// Turns a running slide around. Indices and positions move together, so each item continues from
// where it is on screen. After a step from 1 to 2 among five items the slots hold far 0, left 1,
// centre 2, right 3; going back gives left 0, centre 1, right 2, far 3.
void AInventoryState2::ReverseSlide(TBOOL a_bToLeft)
{
  TINT32* a = m_aiSlots;
  TVector4* p = m_avecSlotPos;
  if (a_bToLeft)
  {
    // The left item back to the centre, the far one back to the left.
    const TINT32 iCentre = a[SLOT_CENTRE];
    const TVector4 vCentre = p[SLOT_CENTRE];
    a[SLOT_CENTRE] = a[SLOT_LEFT], p[SLOT_CENTRE] = p[SLOT_LEFT];
    a[SLOT_LEFT] = a[SLOT_FAR], p[SLOT_LEFT] = p[SLOT_FAR];
    a[SLOT_FAR] = a[SLOT_RIGHT], p[SLOT_FAR] = p[SLOT_RIGHT];
    a[SLOT_RIGHT] = iCentre, p[SLOT_RIGHT] = vCentre;
    m_eScroll = SCROLL_PREVIOUS;
  }
  else
  {
    // The mirror image for a slide to the previous item: the right item returns to the centre and
    // the far one to the right.
    const TINT32 iCentre = a[SLOT_CENTRE];
    const TVector4 vCentre = p[SLOT_CENTRE];
    a[SLOT_CENTRE] = a[SLOT_RIGHT], p[SLOT_CENTRE] = p[SLOT_RIGHT];
    a[SLOT_RIGHT] = a[SLOT_FAR], p[SLOT_RIGHT] = p[SLOT_FAR];
    a[SLOT_FAR] = a[SLOT_LEFT], p[SLOT_FAR] = p[SLOT_LEFT];
    a[SLOT_LEFT] = iCentre, p[SLOT_LEFT] = vCentre;
    m_eScroll = SCROLL_NEXT;
  }
  // The centre holds another item now, so the name and count must follow.
  RefreshSelectedItem();
}

void AInventoryState2::ProcessShownCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  // Stick movement is handled ahead of the press filter and has its own timer in ProcessStick.
  if (a_eCommand == AInputCommand_Move)
  {
    ProcessStick(a_pEvent);
    return;
  }
  const TInputInterface::EVENT_TYPE eType = a_pEvent ? a_pEvent->GetEventType() : TInputInterface::EVENT_TYPE_DOWN;
  if (eType != TInputInterface::EVENT_TYPE_DOWN && eType != TInputInterface::EVENT_TYPE_REPEAT) return;
  // Placed before the item count check, so an empty shelf can still be closed.
  if (a_eCommand == AInputCommand_Inventory)
  {
    ASoundService::Get().PlayCue(kShelfCueBack);
    m_bActive = TFALSE;
    SetControlsActive(TFALSE);
    m_fIdleTime = 0.0f;
    // Starts the closing chain: the texts fade, the shelf shrinks, and then the state removes
    // itself.
    m_eState = STATE_TEXT_FADE_OUT;
    return;
  }
  if (m_iNumItems < 1) return;
  if (a_eCommand == AInputCommand_Left || a_eCommand == AInputCommand_Right)
  {
    const TBOOL bLeft = a_eCommand == AInputCommand_Left;
    ASoundService::Get().PlayCue(kShelfCueMove);
    (bLeft ? m_oLeftArrow : m_oRightArrow).GetTransform().SetScale(kShelfArrowPop, kShelfArrowPop);
    // The repeats come back as EVENT_TYPE_REPEAT, which the filter above lets through.
    if (a_pEvent) a_pEvent->StartRepeat(0.5f, 0.2f);
    // A command against the running slide reverses it in place. Otherwise a new slide is requested
    // if there is a neighbour on that side.
    if (m_eScroll == (bLeft ? SCROLL_NEXT : SCROLL_PREVIOUS))
      ReverseSlide(bLeft);
    else if (bLeft ? CanGoLeft() : CanGoRight())
      m_eScroll = bLeft ? SCROLL_START_PREVIOUS : SCROLL_START_NEXT;
    return;
  }
  if (a_eCommand == AInputCommand_Interact)
  {
    if (AGameStateController::IsBusy())
    {
      ASoundService::Get().PlayCue(kShelfCueRefused);
      return;
    }
    ASoundService::Get().PlayCue(kShelfCueUse);
    UseCentreItem();
  }
}

void AInventoryState2::UseCentreItem()
{
  // The modulo relies on ProcessShownCommand having returned early for an empty shelf, as
  // m_iNumItems must not be 0 here.
  const TINT32 iIndex = m_aiSlots[SLOT_CENTRE] >= 0 ? m_aiSlots[SLOT_CENTRE] % m_iNumItems : 0;
  AInventoryItem* pItem = m_apItems[iIndex];
  if (!pItem) return;
  const char* szType = pItem->GetTypeName().GetCString();
  if (std::strcmp(szType, "flowerpack") == 0 || std::strcmp(szType, "knapsack") == 0)
  {
    // A pack is opened on the shelf itself. The return skips the hand-back at the end, so browsing
    // goes on in the new group.
    SetGroup(TPString8(szType[0] == 'f' ? "FlowerPack" : "Knapsack"));
    return;
  }
  AStateStackService* pStates = AStateStackService::GetStack();
  AGameState* pOverlay = TNULL;
  if (std::strcmp(szType, "mobile") == 0)
    pOverlay = new AMobilePhoneUIState2;
  else if (std::strcmp(szType, "map") == 0)
  {
    // The map is requested as a screen, where the other special items push a state of their own.
    if (pStates) pStates->Request(AScreenRequest(AScreenRequest::KIND_MAP));
  }
  else if (std::strcmp(szType, "cookbook") == 0 || std::strcmp(szType, "cocktails") == 0)
    pOverlay = new ARecipeDisplayState(std::strcmp(szType, "cookbook") == 0 ? 0 : 1);
  else if (std::strcmp(szType, "notebook") == 0)
    pOverlay = new AHintDisplayState(TFALSE);
  else if (std::strcmp(szType, "scorebook") == 0)
    pOverlay = new AGamesPlayedDisplayState;
  else
  {
    AInventoryGroupComponent::ShowAndTakeOutItem(pItem, GetOwnerState());
    // Taking the item out can change its count or remove it, so the texts are read again.
    RefreshSelectedItem();
  }
  if (pOverlay && pStates) pStates->PushState(pOverlay);
  if (m_eScroll == SCROLL_NEXT || m_eScroll == SCROLL_PREVIOUS)
  {
    // With the centre at 0, UpdateSlide takes its finishing branch, so a slide cut short by the
    // use snaps to its end and leaves no item half way.
    m_avecSlotPos[SLOT_CENTRE] = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    UpdateSlide(0.0f, m_eScroll);
  }
  m_bActive = TFALSE;
  SetControlsActive(TFALSE);
  m_fIdleTime = 0.0f;
  // Browsing is over but the shelf stays as a popup. Once the arrows are gone, OnUpdate's idle
  // time decides when it closes.
  m_eState = STATE_ARROWS_FADE_OUT;
  m_eScroll = SCROLL_NONE;
}

TBOOL AInventoryState2::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (!m_bActive) return TFALSE;
  if (a_eCommand == AInputCommand_Quit) return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  // Commands that arrive during the fades are not carried out, but still report true below.
  if (m_eState == STATE_SHOWN) ProcessShownCommand(a_eCommand, a_pEvent);
  return TTRUE;
}

TBOOL AInventoryState2::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (!m_bActive || !a_pEvent) return AGameState::ProcessInput(a_pEvent);
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_MOTION)
  {
    // Motion is only noted. UpdateMouse does the hit test once per update, however many events
    // came in.
    m_bMouseMoved = TTRUE;
    return TTRUE;
  }
  if (a_pEvent->GetDoodad() == kShelfMouseButton && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN)
  {
    TBOOL bStop = TTRUE;
    // A click on an arrow goes through the same path as the command, with its sounds and checks. A
    // click elsewhere is swallowed.
    if (m_bLeftArrowHovered)
      ProcessCommand(AInputCommand_Left, a_pEvent, bStop);
    else if (m_bRightArrowHovered)
      ProcessCommand(AInputCommand_Right, a_pEvent, bStop);
    return TTRUE;
  }
  return AGameState::ProcessInput(a_pEvent);
}

// Update

void AInventoryState2::UpdateMouse()
{
  if (!m_bMouseMoved) return;
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (pGUI)
  {
    const TVector2& rCursor = pGUI->GetMouseCursor().GetCursorPos();
    m_bLeftArrowHovered = AGUI2Menu::ContainsPoint(m_oLeftArrow, rCursor);
    if (!m_bLeftArrowHovered) m_bRightArrowHovered = AGUI2Menu::ContainsPoint(m_oRightArrow, rCursor);
  }
  m_bMouseMoved = TFALSE;
}

void AInventoryState2::ApplyOpenBounce(TBOOL a_bSettled)
{
  TFLOAT fX = 1.0f, fY = 1.0f;
  if (!a_bSettled && m_vecShelfSize.x > 0.0f && m_vecShelfSize.y > 0.0f)
  {
    // The extra is taken from the width and added to both sides. A shelf of 400 by 200 at phase 0
    // gets -100 and shows at 300 by 100; at the sine's peak it gets +100 and overshoots to 500 by
    // 300.
    const TFLOAT fExtra = (std::sin(m_fOpenPhase) - 0.5f) * 0.5f * m_vecShelfSize.x;
    fX = (m_vecShelfSize.x + fExtra) / m_vecShelfSize.x;
    fY = (m_vecShelfSize.y + fExtra) / m_vecShelfSize.y;
  }
  // Everything is scaled from the stored full sizes and not from the current ones, so repeated
  // calls do not add up.
  m_oShelf.SetDimensions(fX * m_vecShelfSize.x, fY * m_vecShelfSize.y);
  m_oWoodLeft.SetDimensions(fX * m_fWoodLeftWidth, fY * m_vecShelfSize.y);
  m_oWoodMid.SetDimensions(fX * m_fWoodMidWidth, fY * m_vecShelfSize.y);
  m_oWoodRight.SetDimensions(fX * m_fWoodRightWidth, fY * m_vecShelfSize.y);
  m_oFrame.SetDimensions(fX * m_vecFrameSize.x, fY * m_vecFrameSize.y);
}

void AInventoryState2::UpdateTextFade(TFLOAT a_fOpacity, TFLOAT a_fDelta)
{
  for (AGUI2TextBox* pBox : {&m_oTitleTextBox, &m_oNameTextBox, &m_oCountTextBox}) pBox->SetAlpha(a_fOpacity);
  ItemModel* pCentre = SlotModel(SLOT_CENTRE);
  // The texts are set to a value while the model is moved by a step, because the centre model
  // keeps its own opacity, which slides also change.
  if (a_fDelta != 0.0f && m_iNumShown > 0 && pCentre) pCentre->m_fOpacity = ShelfClamp(pCentre->m_fOpacity + a_fDelta, 0.0f, 1.0f);
}

// Fades the arrows and the side items together. The text fades call this too, and since the tests
// below also ask for the state, such a call does not end a text fade early.
void AInventoryState2::UpdateArrowFade(TFLOAT a_fDelta)
{
  m_fArrowFade += a_fDelta;
  if (m_fArrowFade >= 1.0f && m_eState == STATE_ARROWS_FADE_IN)
  {
    m_eState = STATE_SHOWN;
    m_fOpenPhase = 0.0f;
  }
  else if (m_fArrowFade <= 0.0f && m_eState == STATE_ARROWS_FADE_OUT)
  {
    // The side pieces go only once the arrows have faded out completely.
    m_oWoodLeft.Hide();
    m_oWoodRight.Hide();
    m_eState = STATE_SHOWN;
    m_fOpenPhase = 0.0f;
  }
  m_fTextOpacity = ShelfClamp(m_fTextOpacity, 0.0f, 1.0f);
  for (T2GUIRectangle* pArrow : {&m_oLeftArrow, &m_oRightArrow}) pArrow->SetAlpha(ShelfClamp(pArrow->GetAlpha() + a_fDelta, 0.0f, 1.0f));
  if (a_fDelta == 0.0f || m_iNumShown <= 0) return;
  // The side items stop at 0.1, the same dim level that UpdateSlide leaves them at.
  for (SLOT eSide : {SLOT_LEFT, SLOT_RIGHT})
    if (ItemModel* pModel = SlotModel(eSide)) pModel->m_fOpacity = ShelfClamp(pModel->m_fOpacity + a_fDelta, 0.0f, 0.1f);
  // An item on its way out is faded down but not brought up again.
  if (ItemModel* pFar = a_fDelta < 0.0f ? SlotModel(SLOT_FAR) : TNULL) pFar->m_fOpacity = ShelfClamp(pFar->m_fOpacity + a_fDelta, 0.0f, 1.0f);
}

// Gives the slots their new items first and then places them where those items already were, so
// nothing jumps as the slide starts. Among five items with 1 in the centre, left 0, centre 1,
// right 2 becomes far 0, left 1, centre 2, right 3.
void AInventoryState2::StartNext()
{
  TINT32* a = m_aiSlots;
  // An earlier slide may have been cut short with an item still leaving. It is hidden now because
  // its slot is about to be reused.
  if (ItemModel* pFar = SlotModel(SLOT_FAR))
  {
    pFar->m_fOpacity = 0.0f;
    pFar->m_bEnabled = TFALSE;
  }
  if (ItemModel* pCentre = SlotModel(SLOT_CENTRE)) pCentre->m_vRotation = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  // Both are saved first, since the assignments below overwrite them.
  const TINT32 iOldCentre = a[SLOT_CENTRE], iOldRight = a[SLOT_RIGHT];
  a[SLOT_FAR] = a[SLOT_LEFT];
  a[SLOT_CENTRE] = iOldRight;
  a[SLOT_LEFT] = iOldCentre;
  TINT32 iNewRight = iOldRight + 1;
  // Past the last item the row wraps only from four items on: with five, 4 is followed by 0, while
  // with three the right side stays empty.
  if (iNewRight >= m_iNumShown) iNewRight = m_iNumShown >= 4 ? 0 : -1;
  a[SLOT_RIGHT] = iOldRight >= 0 ? iNewRight : -1;
  // The newcomer starts twice as far out and transparent, then slides in to the side position.
  PlaceSlot(SLOT_RIGHT, 2.0f * SIDE_X, 0.0f, TTRUE);
  m_avecSlotPos[SLOT_FAR] = TVector4(-SIDE_X, 0.0f, 0.0f, 1.0f);
  m_avecSlotPos[SLOT_CENTRE] = TVector4(SIDE_X, 0.0f, 0.0f, 1.0f);
  m_avecSlotPos[SLOT_LEFT] = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  if (ItemModel* pCentre = SlotModel(SLOT_CENTRE)) pCentre->m_fOpacity = 0.1f;
  if (ItemModel* pLeft = SlotModel(SLOT_LEFT)) pLeft->m_fOpacity = 1.0f;
  RefreshSelectedItem();
  m_eScroll = SCROLL_NEXT;
}

// The mirror of StartNext. Among five items with 1 in the centre, left 0, centre 1, right 2
// becomes far 2, right 1, centre 0, left 4.
void AInventoryState2::StartPrevious()
{
  TINT32* a = m_aiSlots;
  if (ItemModel* pFar = SlotModel(SLOT_FAR))
  {
    pFar->m_fOpacity = 0.0f;
    pFar->m_bEnabled = TFALSE;
  }
  if (ItemModel* pCentre = SlotModel(SLOT_CENTRE)) pCentre->m_vRotation = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  const TINT32 iOldCentre = a[SLOT_CENTRE], iOldLeft = a[SLOT_LEFT];
  a[SLOT_FAR] = a[SLOT_RIGHT];
  a[SLOT_RIGHT] = iOldCentre;
  a[SLOT_CENTRE] = iOldLeft;
  TINT32 iNewLeft = iOldLeft - 1;
  // Before item 0 comes the last one, again only from four items on.
  if (iNewLeft < 0) iNewLeft = m_iNumShown >= 4 ? m_iNumShown - 1 : -1;
  a[SLOT_LEFT] = iOldLeft >= 0 ? iNewLeft : -1;
  PlaceSlot(SLOT_LEFT, -2.0f * SIDE_X, 0.0f, TTRUE);
  m_avecSlotPos[SLOT_CENTRE] = TVector4(-SIDE_X, 0.0f, 0.0f, 1.0f);
  m_avecSlotPos[SLOT_RIGHT] = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  m_avecSlotPos[SLOT_FAR] = TVector4(SIDE_X, 0.0f, 0.0f, 1.0f);
  if (ItemModel* pFar = SlotModel(SLOT_FAR)) pFar->m_fOpacity = 0.1f;
  if (ItemModel* pCentre = SlotModel(SLOT_CENTRE)) pCentre->m_fOpacity = 0.1f;
  if (ItemModel* pRight = SlotModel(SLOT_RIGHT)) pRight->m_fOpacity = 1.0f;
  RefreshSelectedItem();
  m_eScroll = SCROLL_PREVIOUS;
}

void AInventoryState2::UpdateSlide(TFLOAT a_fDeltaTime, SCROLL a_eScroll)
{
  // The centred item of this group is stored in the profile, from where OnInsertion brings it back
  // the next time.
  if (std::strcmp(m_strGroupName.GetCString(), "BackPack") == 0)
  {
    const TINT32 iCentre = m_aiSlots[SLOT_CENTRE];
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    if (pProfiles && iCentre >= 0 && m_apItemTypes[iCentre]) pProfiles->GetMainProfile()->SetInventoryItem(TPString8(m_apItemTypes[iCentre]->GetName()));
  }
  // The leaving item goes out on the side the row is moving to, left for the next item and right
  // for the previous one.
  const TFLOAT fFarX = a_eScroll == SCROLL_NEXT ? -2.0f * SIDE_X : 2.0f * SIDE_X;
  const TFLOAT afTargets[NUM_SLOTS] = {0.0f, -SIDE_X, SIDE_X, fFarX};
  const TFLOAT afOpacities[NUM_SLOTS] = {1.0f, 0.1f, 0.1f, 0.0f};
  // The centre alone decides when the slide is over. The approach only closes in on its target, so
  // a small distance counts as arrived.
  if (std::fabs(m_avecSlotPos[SLOT_CENTRE].x) > 0.01f)
  {
    for (TINT32 s = 0; s < NUM_SLOTS; s++)
    {
      TVector4& rPosition = m_avecSlotPos[s];
      // At 0.02 seconds the rate is 0.1, so a tenth of the remaining way is covered on each
      // update. The opacity below runs at 0.16 and settles sooner.
      rPosition.x = ShelfApproach(rPosition.x, afTargets[s], 5.0f * a_fDeltaTime);
      if (ItemModel* pModel = SlotModel(SLOT(s)))
      {
        pModel->m_fOpacity = ShelfApproach(pModel->m_fOpacity, afOpacities[s], 8.0f * a_fDeltaTime);
        pModel->m_vPosition = rPosition;
      }
    }
    return;
  }
  // Sets the exact end values, removing the small rest that the approach leaves.
  PlaceSlot(SLOT_LEFT, -SIDE_X, 0.1f, TTRUE);
  PlaceSlot(SLOT_RIGHT, SIDE_X, 0.1f, TTRUE);
  PlaceSlot(SLOT_FAR, fFarX, 0.0f, TFALSE);
  PlaceSlot(SLOT_CENTRE, 0.0f, 1.0f, TTRUE);
  // The next turn starts from angle 0, facing forward.
  m_fSpinTime = 0.0f;
  m_aiSlots[SLOT_FAR] = -1;
  m_eScroll = SCROLL_NONE;
}

void AInventoryState2::UpdateScroll(TFLOAT a_fDeltaTime)
{
  switch (m_eScroll)
  {
    case SCROLL_NONE:
      // The angle grows by half pi each second, so the centre item makes a full turn in four
      // seconds.
      if (ItemModel* pCentre = SlotModel(SLOT_CENTRE)) pCentre->m_vRotation = TVector4(0.0f, 0.0f, m_fSpinTime * 1.5707964f, 0.0f);
      break;
    // Starting only lays out the slots; the movement begins on the next update.
    case SCROLL_START_NEXT: StartNext(); break;
    case SCROLL_START_PREVIOUS: StartPrevious(); break;
    default: UpdateSlide(a_fDeltaTime, m_eScroll); break;
  }
}

void AInventoryState2::UpdateShown(TFLOAT a_fDeltaTime)
{
  m_fSpinTime += a_fDeltaTime;
  const TBOOL abHovered[2] = {m_bLeftArrowHovered, m_bRightArrowHovered};
  T2GUIRectangle* apArrows[2] = {&m_oLeftArrow, &m_oRightArrow};
  for (TINT32 i = 0; i < 2; i++)
  {
    T2GUITransform& rTransform = apArrows[i]->GetTransform();
    const TFLOAT fScale = rTransform.GetXAxis().x;
    // Closes a part of the gap on each update: an arrow at 1.25 that is not hovered goes to 1.2
    // after 0.02 seconds. A hovered one is held at the larger size.
    const TFLOAT fNext = fScale + ((abHovered[i] ? kShelfArrowPop : 1.0f) - fScale) * 10.0f * a_fDeltaTime;
    rTransform.SetScale(fNext, fNext);
  }
  if (m_iNumShown > 0) UpdateScroll(a_fDeltaTime);
}

// Returns false only when the shelf has finished shrinking and the state has been removed, so
// OnUpdate goes no further.
TBOOL AInventoryState2::UpdateDisplayState(TFLOAT a_fDeltaTime)
{
  const TFLOAT fFade = kShelfFadeSpeed * a_fDeltaTime;
  switch (m_eState)
  {
    case STATE_GROW:
      m_fOpenPhase += 8.0f * a_fDeltaTime;
      if (m_fOpenPhase <= OPEN_END_PHASE)
        ApplyOpenBounce(TFALSE);
      else
      {
        m_fOpenPhase = OPEN_END_PHASE;
        ApplyOpenBounce(TTRUE);
        // Both fades start from nothing, whatever an earlier opening left in them.
        m_fTextOpacity = 0.0f;
        m_fArrowFade = 0.0f;
        m_eState = STATE_TEXT_FADE_IN;
      }
      break;
    case STATE_SHRINK:
      // Runs the same curve as the growth backwards, starting from wherever the phase stands.
      m_fOpenPhase -= 8.0f * a_fDeltaTime;
      if (m_fOpenPhase >= 0.0f)
        ApplyOpenBounce(TFALSE);
      else
      {
        m_fOpenPhase = 0.0f;
        m_eState = STATE_CLOSED;
        Remove();
        return TFALSE;
      }
      break;
    case STATE_TEXT_FADE_IN:
      m_fTextOpacity += fFade;
      if (m_fTextOpacity >= 1.0f)
      {
        m_fTextOpacity = 1.0f;
        // A popup is complete once its texts are in; the arrows follow only while browsing.
        m_eState = m_bActive ? STATE_ARROWS_FADE_IN : STATE_SHOWN;
      }
      m_fTextOpacity = ShelfClamp(m_fTextOpacity, 0.0f, 1.0f);
      UpdateTextFade(m_fTextOpacity, fFade);
      // While browsing, the arrows fade in along with the texts.
      if (m_bActive) UpdateArrowFade(fFade);
      break;
    case STATE_ARROWS_FADE_IN: UpdateArrowFade(fFade); break;
    case STATE_ARROWS_FADE_OUT: UpdateArrowFade(-fFade); break;
    case STATE_TEXT_FADE_OUT:
      m_fTextOpacity -= fFade;
      if (m_fTextOpacity <= 0.0f)
      {
        m_fTextOpacity = 0.0f;
        // The shrink counts down from the end phase, and UpdateArrowFade sets the phase to 0 when
        // the shelf becomes shown, so it has to be put back here.
        m_fOpenPhase = OPEN_END_PHASE;
        m_eState = STATE_SHRINK;
      }
      m_fTextOpacity = ShelfClamp(m_fTextOpacity, 0.0f, 1.0f);
      UpdateTextFade(m_fTextOpacity, -fFade);
      UpdateArrowFade(-fFade);
      break;
    case STATE_SHOWN: UpdateShown(a_fDeltaTime); break;
    default: break;
  }
  return TTRUE;
}

TBOOL AInventoryState2::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateMouse();
  m_fStickTimer += a_fDeltaTime;
  // Time runs only for a popup that is fully shown. AddItem and UseCentreItem set it back to 0, so
  // a newly added item gets the full time.
  if (m_eState == STATE_SHOWN && !m_bActive)
  {
    m_fIdleTime += a_fDeltaTime;
    if (m_fIdleTime > POPUP_TIME) m_eState = STATE_TEXT_FADE_OUT;
  }
  // An arrow shows only when there is an item to go to on its side; its fade is handled
  // separately.
  m_oLeftArrow.SetVisible(m_iNumItems > 0 && CanGoLeft());
  m_oRightArrow.SetVisible(m_iNumItems > 0 && CanGoRight());
  if (!UpdateDisplayState(a_fDeltaTime)) return TTRUE;
  return AGameState::OnUpdate(a_fDeltaTime);
}

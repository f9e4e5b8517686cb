/*
 * Draws a board with an icon and a count, and while the board is visible recounts what the current
 * kind asks for at each Update. The inventory comes from the player or the bike, the count from
 * CountOfKind or the named item, and the text goes through SetCountText and ShowText into the text
 * box. Whether the board shows is held in m_bEnabled, apart from the element's own shown state, so
 * it lasts through Hide and Show and through SaveState and RestoreState. Initialise must come
 * before the board can appear, and leaves it disabled.
 */
#include "HUD/AItemCountHudElement.h"

#include <algorithm>

#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "HUD/AHudManager.h"
#include "HUD/AHudRoot.h"
#include "HUD/ASimPlayerPickUpHudElement.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AHintManager.h"
#include "Helpers/ATreasureManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AItemCountHudElement, AHudElement, 0, 1)

namespace {

// Copies at most the buffer's size less one character, always ended.
void ItemCountCopyName(char* a_pDst, const char* a_szSrc)
{
  T2String8::CopySafe(a_pDst, a_szSrc ? a_szSrc : "", AItemCountHudElement::NAME_LENGTH);
  // Ends the text at the last place whatever the copy did, so the buffer can be read as a string.
  a_pDst[AItemCountHudElement::NAME_LENGTH - 1] = 0;
}

TINT32 ItemCountHeld(AInventoryGroupComponent& a_rInventory, const char* a_szName)
{
  return a_rInventory.GetCountOfType(TPString8(a_szName));
}

// One for each of the items held at all.
TINT32 ItemCountKinds(AInventoryGroupComponent& a_rInventory, const char* const* a_ppNames, TINT32 a_iCount)
{
  // Amounts do not add up here: three of one item and one of another give 2.
  TINT32 iKinds = 0;
  for (TINT32 i = 0; i < a_iCount; i++) iKinds += ItemCountHeld(a_rInventory, a_ppNames[i]) > 0 ? 1 : 0;
  return iKinds;
}

}  // namespace

AItemCountHudElement::AItemCountHudElement() : AHudElement(0x08000000)
{
  m_wszText[0] = 0;
  m_szIconName[0] = 0;
}

AItemCountHudElement::~AItemCountHudElement()
{
  Deinitialise();
}

TBOOL AItemCountHudElement::Initialise()
{
  T2GUITextureSection* pBoard = AHudRoot::Section("Score_Wood_Thin");
  m_oBoard.SetTextureSection(pBoard);
  m_oBoard.SetDimensions(0.6f * AGUI2Sections::Width(pBoard), AGUI2Sections::Height(pBoard));
  m_oBoard.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);

  AGUI2Sections::Apply(m_oIcon, AHudRoot::Section("veggies"));
  m_oIcon.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  m_oIcon.SetTransform(0.0f, 0.0f, 0.0f);
  m_oBoard.AddChildTail(m_oIcon);

  if (!m_pFont && AHudRoot::Get()) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  TWCHAR wszWidest[TEXT_LENGTH];
  T2String16::Format(wszWidest, TEXT_LENGTH, u"%d/%d", 99, 99);
  // Room for twice the width of "99/99"; without a font the box starts with width 0.
  m_oText.Create(m_pFont, 2.0f * (m_pFont ? m_pFont->GetTextWidth(wszWidest, 1.0f) : 0.0f));
  ShowText(u"%d", 0, 0);
  m_oText.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLERIGHT);
  m_oText.SetTranslation(-20.0f, 0.0f);
  m_oText.SetTextAlign(T2GUIFont::TextAlign_Left);
  m_oBoard.AddChildTail(m_oText);

  AHudRoot::Attach(m_oBoard);
  m_bEnabled = TFALSE;
  m_oBoard.Hide();
  return TTRUE;
}

void AItemCountHudElement::Deinitialise()
{
  m_oIcon.RemoveSelf();
  m_oText.SetText(TNULL);
  m_oText.RemoveSelf();
  m_oBoard.RemoveSelf();
  T2GUIFontManager::ReleaseFont(m_pFont);
  m_pFont = TNULL;
}

void AItemCountHudElement::Show()
{
  // Showing the element does not enable the board; a disabled one stays hidden until SetEnabled.
  m_oBoard.SetVisible(m_bEnabled);
  AHudManager* pHud = AHudManager::GetSingleton();
  // Without a pick-up counter the board stays where it was.
  if (ASimPlayerPickUpHudElement* pCounter = pHud ? pHud->FindPickUpElement() : TNULL)
  {
    T2GUIRectangle& rPanel = pCounter->GetPanel();
    m_oBoard.SetWidth(rPanel.GetWidth());
    // A panel 100 high puts the board 110 down, which leaves a gap of a tenth of the panel's
    // height.
    m_oBoard.SetTranslation(0.0f, 1.1f * rPanel.GetHeight());
  }
  AHudElement::Show();
}

void AItemCountHudElement::Hide()
{
  // Must come before the board is hidden. The test for being shown matters when Hide is called
  // twice: the second call would find the board hidden already, store false, and the next Show
  // would leave it away.
  if (IsShown()) m_bEnabled = m_oBoard.IsVisible();
  m_oBoard.Hide();
  AHudElement::Hide();
}

void AItemCountHudElement::SetEnabled(TBOOL a_bEnabled)
{
  m_bEnabled = a_bEnabled;
  m_oBoard.SetVisible(a_bEnabled);
}

void AItemCountHudElement::ShowText(const TWCHAR* a_wszFormat, TINT32 a_iFirst, TINT32 a_iSecond)
{
  T2String16::Format(m_wszText, TEXT_LENGTH, a_wszFormat, a_iFirst, a_iSecond);
  m_wszText[TEXT_LENGTH - 1] = 0;
  m_oText.SetTextAndFitWidth(m_wszText);
}

void AItemCountHudElement::SetCount(TINT32 a_iCount, TBOOL a_bKeepMaximum)
{
  if (a_bKeepMaximum)
  {
    SetCountText(a_iCount, m_iMaximum);
    return;
  }
  m_iCount = a_iCount;
  // -1 stands for no maximum. AddCount tests for a maximum above 0, so later additions go on
  // showing the count alone.
  m_iMaximum = -1;
  ShowText(u"%d", m_iCount, 0);
}

void AItemCountHudElement::AddCount(TINT32 a_iDelta)
{
  m_iCount += a_iDelta;
  if (m_iMaximum > 0)
  {
    ShowText(u"%d/%d", m_iCount, m_iMaximum);
    return;
  }
  m_iMaximum = -1;
  ShowText(u"%d", m_iCount, 0);
}

void AItemCountHudElement::SetCountText(TINT32 a_iCount, TINT32 a_iMaximum)
{
  // 12 against a maximum of 10 is stored and shown as 10. The maximum passed in is only displayed,
  // not stored; the callers in this class pass m_iMaximum itself.
  m_iCount = std::min(a_iCount, a_iMaximum);
  ShowText(u"%d/%d", m_iCount, a_iMaximum);
}

void AItemCountHudElement::SetIcon(const char* a_szName)
{
  // The name asked for is kept even when the placeholder is drawn, so SaveState records the
  // request and not the fallback.
  ItemCountCopyName(m_szIconName, a_szName);
  T2GUITextureSection* pSection = a_szName ? AHudRoot::Section(m_szIconName) : TNULL;
  if (!pSection) pSection = AHudRoot::Section("Place_Holder");
  if (pSection) AGUI2Sections::Apply(m_oIcon, pSection);
}

AInventoryGroupComponent* AItemCountHudElement::FindInventory()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  AInventoryGroupComponent* pInventory = pPlayer ? pPlayer->GetComponent<AInventoryGroupComponent>() : TNULL;
  if (pInventory) return pInventory;
  // The bike is asked only when there is no player unit or that unit has no inventory group.
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  AUnit* pBike = pBikes ? pBikes->GetCurrentBikeUnit() : TNULL;
  return pBike ? pBike->GetComponent<AInventoryGroupComponent>() : TNULL;
}

void AItemCountHudElement::Update(TFLOAT)
{
  AInventoryGroupComponent* pInventory = FindInventory();
  // While the board is hidden the count stands still; it catches up at the first Update after the
  // board is visible again.
  if (!pInventory || !m_oBoard.IsVisible()) return;
  if (m_iKind == KIND_ITEM)
  {
    if (m_oItemName.IsEmpty()) return;
    const TINT32 iCount = ItemCountHeld(*pInventory, m_oItemName.GetString());
    char szBunch[NAME_LENGTH];
    // A bunch of the item counts as all of them.
    ItemCountCopyName(szBunch, m_oItemName.GetString());
    // The suffix goes right after the name: "carrot" has length 6, so "_bunch" is written from
    // index 6 with 26 characters of room left.
    const TUINT32 uiLength = T2String8::Length(szBunch);
    T2String8::CopySafe(szBunch + uiLength, "_bunch", TUINT32(NAME_LENGTH) - uiLength);
    // One bunch held fills the counter to its maximum, however many single items there are.
    SetCountText(ItemCountHeld(*pInventory, szBunch) > 0 ? m_iMaximum : iCount, m_iMaximum);
    return;
  }
  // Kinds are single bits, and a value with one bit set gives 0 here: 32 & 31 is 0, but 48 & 47 is
  // 32 and is turned away. KIND_MANUAL lies below the range, so a count set by hand is not
  // overwritten.
  if (m_iKind < KIND_SQUIRTED || m_iKind > KIND_FRUIT || (m_iKind & (m_iKind - 1)) != 0) return;
  // During this mini-game the treasure count is left as it was last set.
  if (m_iKind == KIND_TREASURES && AGameLoader::IsBarnExploreMiniGame()) return;
  // Counted in a step of its own because CountOfKind can change m_iMaximum, for vegetables and
  // fruit. As two arguments of one call, the order of evaluation would not be fixed and the old
  // maximum could be passed.
  const TINT32 iCount = CountOfKind(*pInventory);
  SetCountText(iCount, m_iMaximum);
}

TINT32 AItemCountHudElement::CountOfKind(AInventoryGroupComponent& a_rInventory)
{
  switch (m_iKind)
  {
    case KIND_SQUIRTED:
    {
      APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
      // Without a profile manager the present count is returned, so the display keeps its value.
      return pProfiles ? pProfiles->GetMainProfile()->GetNumSquirtedUnits() : m_iCount;
    }
    case KIND_JUNK:
    {
      static const char* const s_aJunk[] = {"jp_fan", "jp_gramophone", "jp_umbrella", "jp_wateringcan", "jp_wheel"};
      return ItemCountKinds(a_rInventory, s_aJunk, 5);
    }
    case KIND_LAUNCHER_PARTS:
    {
      static const char* const s_aParts[] = {"tomatolaunch_battery", "tomatolaunch_cog", "tomatolaunch_pogospring", "tomatolaunch_steerwheel",
                                             "tomatolaunch_rope"};
      return ItemCountKinds(a_rInventory, s_aParts, 5);
    }
    case KIND_TREASURES:
    {
      ATreasureManager* pTreasures = ATreasureManager::GetSingleton();
      // Counts down from the maximum: with a maximum of 10 and 4 returned by the manager, the
      // result is 6.
      return m_iMaximum - (pTreasures ? pTreasures->CountTreasures(3) : 0);
    }
    case KIND_RECIPES:
    {
      return AHintManager::GetNumRecipes();
    }
    case KIND_VEGETABLES:
    {
      static const char* const s_aVegetables[] = {"carrot", "cabbage", "pumpkin"};
      // This kind sets its own maximum, one for each name in the list, and so replaces whatever
      // SetMaximum gave.
      m_iMaximum = 3;
      return ItemCountKinds(a_rInventory, s_aVegetables, 3);
    }
    case KIND_FRUIT:
    {
      static const char* const s_aFruit[] = {"apple", "berrys", "strawberry"};
      m_iMaximum = 9;
      TINT32 iCount = 0;
      // Each sort counts for 3 at most, so a surplus of one cannot stand in for another: 5 apples
      // and 1 strawberry make 4 of the 9.
      for (const char* szFruit : s_aFruit) iCount += std::min(ItemCountHeld(a_rInventory, szFruit), 3);
      return iCount;
    }
    default: return m_iCount;
  }
}

void AItemCountHudElement::SaveState(State& a_rState) const
{
  ItemCountCopyName(a_rState.m_szText, m_szIconName);
  // An empty item name is written as "none", which RestoreState turns back into an empty one. The
  // two must use the same word.
  ItemCountCopyName(a_rState.m_szItemName, m_oItemName.IsEmpty() ? "none" : m_oItemName.GetString());
  a_rState.m_bWritten = TTRUE;
  a_rState.m_bShown = m_bEnabled;
  a_rState.m_iSecondCount = m_iMaximum;
  a_rState.m_iFirstCount = m_iCount;
  a_rState.m_iValue = m_iKind;
}

void AItemCountHudElement::RestoreState(const State& a_rState)
{
  char szName[NAME_LENGTH];
  m_iCount = a_rState.m_iFirstCount;
  m_iMaximum = a_rState.m_iSecondCount;
  m_bEnabled = a_rState.m_bShown;
  m_iKind = a_rState.m_iValue;
  ItemCountCopyName(szName, a_rState.m_szItemName);
  m_oItemName = T2String8::Compare(szName, "none") == 0 ? TPString8() : TPString8(szName);
  // The count and maximum are already restored at this point, as the text is built from them. A
  // disabled board gets neither its icon nor its text rebuilt.
  if (m_bEnabled)
  {
    ItemCountCopyName(szName, a_rState.m_szText);
    SetIcon(szName);
    SetCountText(m_iCount, m_iMaximum);
  }
  // Comes last because it applies the restored m_bEnabled to the board.
  Show();
}

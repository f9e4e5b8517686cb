/*
 * Shows one set of pictures full screen, one at a time, by handing each picture's name to the GUI
 * system. m_iSet and m_iPicture are the whole position: ProcessCommand moves m_iPicture within the
 * set's size and ShowPicture then renews both the picture and the page counter from them.
 * Insertion builds the counter with its two arrows as children and shows the first page. Removal
 * unhooks these elements and resets the system's picture, while the navigation prompts are changed
 * only between activation and deactivation.
 */
#include "GameInterface/FrontEnd/AGalleryState.h"
#include "GameInterface/Stack/AStateInputMap.h"

#include <cstdio>

#include "GUI/AGUI2.h"
#include "GUI/AGUISystem.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "HUD/AHudManager.h"
#include "HUD/AMenuNavHudElement.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Sound/ASoundManager.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS_NOINIT(AGalleryState)
TDEFINE_CLASS_RECORD(AGalleryState, AGameState, 0, 1)

TObject* AGalleryState::CreateTObject()
{
  void* pMem = TClassAllocate<AGalleryState>();
  return pMem ? new (pMem) AGalleryState(0) : TNULL;
}

TObject* AGalleryState::CreateTObjectInPlace(void* a_pMem)
{
  return new (a_pMem) AGalleryState(0);
}

const char* const AGalleryState::ms_aszSetNames[NUM_SETS] = {"Cows", "Horses", "Pigs", "Pastrel", "Story", "Minigame", "Original", "World", "Clothes"};
// Runs parallel to ms_aszSetNames, so both change together: index 3 is "Pastrel" with 7 pictures.
const TINT32 AGalleryState::ms_aiSetSizes[NUM_SETS] = {6, 6, 6, 7, 12, 6, 9, 7, 6};

namespace {

// An arrow at 0.6 times its section's size beside the page counter.
void GalleryArrow(T2GUIRectangle& a_rArrow, const char* a_szSection, T2GUIATTACHMENT a_eAnchor, T2GUIATTACHMENT a_ePivot)
{
  T2GUITextureSection* pSection = T2GUITextureSectionManager::GetTextureSection(a_szSection);
  a_rArrow.SetTextureSection(pSection);
  // Without its section an arrow keeps its dimensions, but it is still attached and placed.
  if (pSection) a_rArrow.SetDimensions(pSection->GetWidth() * 0.6f, pSection->GetHeight() * 0.6f);
  a_rArrow.SetAttachment(a_eAnchor, a_ePivot);
  a_rArrow.SetTranslation(0.0f, -5.0f);
}

AMenuNavHudElement* GalleryPrompts()
{
  AHudManager* pHud = AHudManager::GetSingleton();
  return pHud ? pHud->FindMenuNavElement() : TNULL;
}

}  // namespace

AGalleryState::AGalleryState(TINT32 a_iSet) : m_iSet(a_iSet), m_iPicture(0), m_wszPageText() {}

TINT32 AGalleryState::GetSetSize() const
{
  return m_iSet >= 0 && m_iSet < NUM_SETS ? ms_aiSetSizes[m_iSet] : 0;
}

void AGalleryState::GetPictureName(TINT32 a_iSet, TINT32 a_iPicture, char* a_szName, TINT32 a_iSize)
{
  // An unknown set gives an empty name, and even the terminator is written only when the buffer
  // has room for it.
  if (a_iSet < 0 || a_iSet >= NUM_SETS)
  {
    if (a_iSize > 0) a_szName[0] = 0;
    return;
  }
  // Pictures count from 0 but names from 01: set 3, picture 0 gives "bkg_Gallery_Pastrel_01". A
  // name too long for a_iSize is cut short and still terminated.
  std::snprintf(a_szName, size_t(a_iSize), "bkg_Gallery_%s_%02d", ms_aszSetNames[a_iSet], int(a_iPicture + 1));
}

void AGalleryState::ShowPicture()
{
  char szName[64];
  GetPictureName(m_iSet, m_iPicture, szName, sizeof(szName));
  // The scene so far is drawn out before the picture takes the screen.
  if (TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface())
    if (pRenderer->GetDirect3DDevice()) pRenderer->BeginEndSceneHAL();
  if (AGUISystem* pSystem = AGUISystem::GetSingleton()) pSystem->SetPicture(TPString8(szName));
  // The text counts from 1 as well: picture 11 of set 4 reads "12/12".
  T2String16::Format(m_wszPageText, PAGE_TEXT_LENGTH, u"%d/%d", int(m_iPicture + 1), int(GetSetSize()));
  m_oPageTextBox.SetText(m_wszPageText);
}

void AGalleryState::OnInsertion()
{
  AStateInputMap_Set(*this, "DialogInputMap");
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (pGUI && pGUI->GetRootElement())
  {
    TFLOAT fWidth = 0.0f, fHeight = 0.0f;
    pGUI->GetDimensions(fWidth, fHeight);
    T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
    m_oPageTextBox.Create(pFont, 0.15f * fWidth);
    m_oPageTextBox.SetScale(0.75f);
    m_oPageTextBox.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
    m_oPageTextBox.SetTranslation(0.0f, pFont ? pFont->GetLineHeight() : 0.0f);
    T2GUIFontManager::ReleaseFont(pFont);
    // The arrow's right edge meets the counter's left edge, so it stands outside the text; the
    // second arrow mirrors this on the right.
    GalleryArrow(m_aArrows[0], "left_arrow", T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLERIGHT);
    GalleryArrow(m_aArrows[1], "left_arrow2", T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLELEFT);
    m_oPageTextBox.AddChildTail(m_aArrows[0]);
    m_oPageTextBox.AddChildTail(m_aArrows[1]);
    pGUI->GetRootElement()->AddChildTail(m_oPageTextBox);
  }
  ShowPicture();
  AGameState::OnInsertion();
}

void AGalleryState::OnActivate()
{
  if (AMenuNavHudElement* pPrompts = GalleryPrompts()) pPrompts->SetPrompt(1, 1048);
  GetHUDParams().SetFlags(0x40);
  AGameState::OnActivate();
}

void AGalleryState::OnDeactivate()
{
  if (AMenuNavHudElement* pPrompts = GalleryPrompts()) pPrompts->SetDefaultPrompts();
  AGameState::OnDeactivate();
}

void AGalleryState::OnRemoval()
{
  // The arrows and the counter are members of this state, so they leave the GUI tree here, before
  // the state can be destroyed under it.
  m_aArrows[0].RemoveSelf();
  m_aArrows[1].RemoveSelf();
  m_oPageTextBox.RemoveSelf();
  if (AGUISystem* pSystem = AGUISystem::GetSingleton())
  {
    pSystem->SetPicture(TPString8(""));
    pSystem->ResetPicture();
  }
  AGameState::OnRemoval();
}

TBOOL AGalleryState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  const TINT32 iSize = GetSetSize();
  switch (a_eCommand)
  {
    case AInputCommand_OK:
    case AInputCommand_Cancel:
      if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCue(168);
      Remove();
      return TTRUE;
    case AInputCommand_Left:
      // Left from the first page wraps to the last: in a set of 6, picture 0 goes to 5, and Right
      // takes 5 back to 0. A set size of 0 leaves the index alone.
      if (iSize > 0) m_iPicture = m_iPicture > 0 ? m_iPicture - 1 : iSize - 1;
      ShowPicture();
      return TTRUE;
    case AInputCommand_Right:
      if (iSize > 0) m_iPicture = m_iPicture + 1 < iSize ? m_iPicture + 1 : 0;
      ShowPicture();
      return TTRUE;
    default: return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
}

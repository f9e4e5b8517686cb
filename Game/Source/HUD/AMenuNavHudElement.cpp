/*
 * Shows a bar along the bottom of the screen with up to three prompts, two at the sides and one in
 * the middle. Each prompt owns a heap buffer that lives from Initialise to Deinitialise; the
 * setters expand input tags into it and then hand it to the text box through SetPromptText. A null
 * buffer means the element is not initialised, and the setters then write no text. Prompts are
 * shown or hidden one by one, apart from the bar, which follows Show and Hide.
 */
#include "HUD/AMenuNavHudElement.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/AGUI2Sections.h"
#include "HUD/AHudManager.h"
#include "Locale/ALocale.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS(AMenuNavHudElement, AHudElement, 0, 1)

AMenuNavHudElement::~AMenuNavHudElement()
{
  Deinitialise();
}

TBOOL AMenuNavHudElement::Initialise()
{
  for (TINT32 i = 0; i < NUM_PROMPTS; i++)
  {
    m_abKeepSize[i] = TFALSE;
    // A buffer still there from an earlier Initialise is used again, so a repeated call does not
    // leak it.
    if (!m_apBuffers[i]) m_apBuffers[i] = new TWCHAR[PROMPT_LENGTH];
    m_apBuffers[i][0] = 0;
  }
  ALocale::FormatInputTags(m_apBuffers[0], PROMPT_LENGTH, DEFAULT_PROMPT_1);
  ALocale::FormatInputTags(m_apBuffers[1], PROMPT_LENGTH, DEFAULT_PROMPT_2);

  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  // Without a game GUI there is nothing to look up or draw on.
  if (pRoot) AGUI2Sections::Apply(m_oBar, "Wood_Thin");
  m_oBar.SetDimensions(pRoot ? pRoot->GetWidth() : 0.0f, m_oBar.GetHeight());
  m_oBar.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  if (pRoot) pRoot->AddChildTail(m_oBar);
  m_fQuarterWidth = 0.25f * m_oBar.GetWidth();

  if (!m_pFont && pRoot) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  // Offsets from the middle of the bar: on a bar 1280 wide the prompts sit at -320, 320 and 0.
  const TFLOAT afOffsets[NUM_PROMPTS] = {-m_fQuarterWidth, m_fQuarterWidth, 0.0f};
  for (TINT32 i = 0; i < NUM_PROMPTS; i++)
  {
    AGUI2TextBox& rPrompt = m_aPrompts[i];
    rPrompt.Create(m_pFont, 0.0f);
    rPrompt.SetScale(PROMPT_SCALE);
    SetPromptText(i, m_apBuffers[i]);
    rPrompt.SetTranslation(afOffsets[i], 0.0f);
    m_oBar.AddChildTail(rPrompt);
  }
  m_aPrompts[2].Hide();
  m_oBar.Hide();
  return TTRUE;
}

void AMenuNavHudElement::Deinitialise()
{
  for (TINT32 i = 0; i < NUM_PROMPTS; i++)
  {
    // The box lets go of the text before the buffer behind it is deleted.
    m_aPrompts[i].SetText(TNULL);
    m_aPrompts[i].RemoveSelf();
    delete[] m_apBuffers[i];
    // The null is what SetPromptString and SetPromptTexts test for, and it lets Initialise
    // allocate anew.
    m_apBuffers[i] = TNULL;
  }
  m_oBar.RemoveSelf();
  T2GUIFontManager::ReleaseFont(m_pFont);
  m_pFont = TNULL;
}

void AMenuNavHudElement::Show()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL)
  {
    // Taking the bar out and adding it again makes it the root's last child, after elements added
    // since Initialise.
    m_oBar.RemoveSelf();
    pRoot->AddChildTail(m_oBar);
  }
  m_oBar.Show();
  AHudElement::Show();
}

void AMenuNavHudElement::Hide()
{
  m_oBar.Hide();
  AHudElement::Hide();
}

void AMenuNavHudElement::SetPromptText(TINT32 a_iIndex, const TWCHAR* a_wszText)
{
  // The index is not checked here; callers pass one from 0 to 2.
  AGUI2TextBox& rPrompt = m_aPrompts[a_iIndex];
  if (m_abKeepSize[a_iIndex])
    rPrompt.SetTextNoResize(a_wszText);
  else
    rPrompt.SetTextAndFitWidth(a_wszText);
}

void AMenuNavHudElement::SetPromptString(TINT32 a_iIndex, TINT32 a_iStringId)
{
  // Not initialised: nothing to write into.
  if (!m_apBuffers[a_iIndex]) return;
  ALocale::FormatInputTags(m_apBuffers[a_iIndex], PROMPT_LENGTH, a_iStringId);
  SetPromptText(a_iIndex, m_apBuffers[a_iIndex]);
}

void AMenuNavHudElement::SetPrompt(TINT32 a_iIndex, TINT32 a_iStringId)
{
  if (a_iIndex < 0 || a_iIndex >= NUM_PROMPTS) return;
  SetPromptString(a_iIndex, a_iStringId);
  m_aPrompts[a_iIndex].Show();
}

void AMenuNavHudElement::SetPrompts(TINT32 a_iFirst, TINT32 a_iSecond, TINT32 a_iThird)
{
  const TINT32 aiIds[NUM_PROMPTS] = {a_iFirst, a_iSecond, a_iThird};
  for (TINT32 i = 0; i < NUM_PROMPTS; i++)
  {
    // -1 means no prompt: the box is hidden and its old text stays in the buffer.
    if (aiIds[i] != -1) SetPromptString(i, aiIds[i]);
    m_aPrompts[i].SetVisible(aiIds[i] != -1);
  }
}

void AMenuNavHudElement::SetPromptTexts(const TWCHAR* a_wszFirst, const TWCHAR* a_wszSecond, const TWCHAR* a_wszThird)
{
  const TWCHAR* awszTexts[NUM_PROMPTS] = {a_wszFirst, a_wszSecond, a_wszThird};
  for (TINT32 i = 0; i < NUM_PROMPTS; i++)
  {
    if (awszTexts[i] && m_apBuffers[i])
    {
      ALocale::FormatInputTags(m_apBuffers[i], PROMPT_LENGTH, awszTexts[i]);
      SetPromptText(i, m_apBuffers[i]);
    }
    m_aPrompts[i].SetVisible(awszTexts[i] != TNULL);
  }
}

void AMenuNavHudElement::ResetPrompts()
{
  AHudManager* pHud = AHudManager::GetSingleton();
  // Works on the element the HUD finds, and does nothing without one. The -1 hides the third
  // prompt.
  if (AMenuNavHudElement* pPrompts = pHud ? pHud->FindMenuNavElement() : TNULL) pPrompts->SetPrompts(DEFAULT_PROMPT_1, DEFAULT_PROMPT_2, -1);
}

void AMenuNavHudElement::SetPromptSpread(TFLOAT a_fSpread)
{
  // A spread of 1 gives the places set in Initialise; 0.5 with a quarter width of 320 gives -160
  // and 160. The third prompt keeps its place.
  m_aPrompts[0].SetTranslation(-a_fSpread * m_fQuarterWidth, 0.0f);
  m_aPrompts[1].SetTranslation(a_fSpread * m_fQuarterWidth, 0.0f);
}

void AMenuNavHudElement::SetBarOffset(TFLOAT a_fY)
{
  m_oBar.SetTranslation(m_oBar.GetTransform().GetTranslation().x, a_fY);
}

void AMenuNavHudElement::SetPromptScale(TFLOAT a_fScale)
{
  for (AGUI2TextBox& rPrompt : m_aPrompts) rPrompt.SetScale(a_fScale);
}

void AMenuNavHudElement::SetKeepSize(TINT32 a_iIndex, TBOOL a_bKeep)
{
  // Only the flag changes; it takes effect when the prompt's text is next set, and Initialise
  // clears it.
  if (a_iIndex >= 0 && a_iIndex < NUM_PROMPTS) m_abKeepSize[a_iIndex] = a_bKeep;
}

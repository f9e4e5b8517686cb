/*
 * Builds and runs the box in which a player picks an answer. The setters only store font, texts,
 * last choice, colours and line scale; Open measures them once, sizes the frame, hangs the lines
 * and the pointer in its centre piece and adds the frame to the GUI root. They must therefore be
 * set before Open, as later changes do not resize the frame. Afterwards SetSelection recolours the
 * lines and Update places the pointer from the same selection index.
 */
#include "GUI/ASpeechChoiceDialog.h"

#include <cmath>

#include "GUI/ASpeechDialog.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIFont.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kChoiceDialogPointerScale = 0.45f;

}  // namespace

ASpeechChoiceDialog::ASpeechChoiceDialog()
    : m_pFont(TNULL),
      m_iSelection(0),
      m_iLastChoice(0),
      m_uiColour(0xFFFFFFFF),
      m_uiSelectedColour(0xFFFFFF00),
      m_fTimer(0.0f),
      m_fPointerSwing(0.0f),
      m_fLineScale(1.0f)
{
}

ASpeechChoiceDialog::~ASpeechChoiceDialog()
{
  // The boxes, the pointer and the frame are members, so each is unlinked from the GUI tree before
  // it dies with this object.
  for (AGUI2TextBox& rChoice : m_aChoices) rChoice.RemoveSelf();
  m_oPointer.RemoveSelf();
  m_oDialog.RemoveSelf();
}

void ASpeechChoiceDialog::SetFont(T2GUIFont* a_pFont)
{
  m_pFont = a_pFont;
  for (AGUI2TextBox& rChoice : m_aChoices) rChoice.SetFont(a_pFont);
}

void ASpeechChoiceDialog::SetChoiceText(TINT32 a_iChoice, const TWCHAR* a_wszText)
{
  if (a_iChoice < 0 || a_iChoice >= MAX_CHOICES) return;
  m_aChoices[a_iChoice].SetText(a_wszText);
}

void ASpeechChoiceDialog::SetLastChoice(TINT32 a_iLastChoice)
{
  m_iLastChoice = a_iLastChoice < 0 ? 0 : (a_iLastChoice >= MAX_CHOICES ? MAX_CHOICES - 1 : a_iLastChoice);
  SetSelection(m_iSelection);
}

void ASpeechChoiceDialog::SetColours(TUINT32 a_uiColour, TUINT32 a_uiSelectedColour)
{
  m_uiColour = a_uiColour;
  m_uiSelectedColour = a_uiSelectedColour;
  SetSelection(m_iSelection);
}

TFLOAT ASpeechChoiceDialog::LineHeight() const { return m_pFont ? m_pFont->GetLineHeight() : 0.0f; }

void ASpeechChoiceDialog::Open()
{
  T2GUIContext* pContext = T2GUI::GetContext();
  T2GUIElement* pRoot = pContext ? pContext->GetRootElement() : TNULL;
  // As wide as the widest line, as tall as the lines in use.
  TFLOAT fWidest = 0.0f;
  for (TINT32 i = 0; i <= m_iLastChoice; i++)
  {
    AGUI2TextBox& rChoice = m_aChoices[i];
    const TFLOAT fWidth = m_pFont && rChoice.GetText() ? m_pFont->GetTextWidth(rChoice.GetText(), 1.0f) : 0.0f;
    if (fWidth > fWidest) fWidest = fWidth;
  }
  m_oDialog.SetFrameTextures(AGUI2Dialog::ms_aszBorderSections);
  m_oDialog.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  // With a widest line of 200, a line height of 20, scale 1 and last choice 2, the frame is 200 +
  // 40 + 30 = 270 wide and 36 + 3 * 20 = 96 high.
  m_oDialog.LayoutFrame(fWidest + TEXT_X + 2.0f * POINTER_X, 2.0f * FIRST_LINE_Y + LineHeight() * m_fLineScale * TFLOAT(m_iLastChoice + 1));
  for (TINT32 i = 0; i < MAX_CHOICES; i++)
  {
    AGUI2TextBox& rChoice = m_aChoices[i];
    // All lines are created, and those past the last choice hidden. Without a font or texts
    // nothing was measured, and the width falls back to 1.
    rChoice.Create(m_pFont, fWidest > 0.0f ? fWidest : 1.0f);
    rChoice.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
    rChoice.SetTextAlign(T2GUIFont::TextAlign_Left);
    rChoice.SetTranslation(TEXT_X, FIRST_LINE_Y + LineHeight() * m_fLineScale * TFLOAT(i));
    rChoice.SetVisible(i <= m_iLastChoice);
    m_oDialog.AddToFramePiece(rChoice, AGUI2Dialog::PIECE_CENTRE);
  }
  if (T2GUITextureSection* pSection = T2GUITextureSectionManager::GetTextureSection("left_arrow"))
    m_oPointer.SetDimensions(kChoiceDialogPointerScale * pSection->GetWidth(), kChoiceDialogPointerScale * pSection->GetHeight());
  m_oPointer.SetTextureSection(T2GUITextureSectionManager::GetTextureSection("left_arrow"));
  m_oPointer.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  m_oDialog.AddToFramePiece(m_oPointer, AGUI2Dialog::PIECE_CENTRE);
  SetSelection(m_iSelection);
  // A step of 0 puts the pointer beside the selected line before the box is added to the root,
  // without moving the timer.
  Update(0.0f);
  if (pRoot) pRoot->AddChildTail(m_oDialog);
}

void ASpeechChoiceDialog::SetSelection(TINT32 a_iSelection)
{
  // The upper bound is itself held in 0..5 by SetLastChoice, which keeps the array index below in
  // range.
  m_iSelection = a_iSelection < 0 ? 0 : (a_iSelection > m_iLastChoice ? m_iLastChoice : a_iSelection);
  for (AGUI2TextBox& rChoice : m_aChoices) rChoice.SetColour(m_uiColour);
  m_aChoices[m_iSelection].SetColour(m_uiSelectedColour);
}

void ASpeechChoiceDialog::Clear()
{
  for (AGUI2TextBox& rChoice : m_aChoices) rChoice.SetText(TNULL);
  m_oDialog.RemoveSelf();
  m_fTimer = 0.0f;
}

void ASpeechChoiceDialog::Update(TFLOAT a_fDeltaTime)
{
  m_fTimer += a_fDeltaTime;
  if (!m_pFont) return;
  m_oPointer.SetTransform(POINTER_X + m_fPointerSwing * sinf(6.0f * m_fTimer),
                          FIRST_LINE_Y + m_pFont->GetLineHeight() * TFLOAT(m_iSelection) * m_fLineScale - 0.5f * m_oPointer.GetHeight(), 0.0f);
}

void ASpeechChoiceDialog::SetScale(TFLOAT a_fScale)
{
  const TFLOAT fScale = a_fScale < ASpeechDialog::MIN_SCALE ? ASpeechDialog::MIN_SCALE : a_fScale;
  // Starting from identity makes the new scale replace the old one instead of multiplying it.
  m_oDialog.GetTransform().SetIdentity();
  m_oDialog.GetTransform().Scale(fScale, fScale);
}

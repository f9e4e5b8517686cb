/*
 * Works out the bars' size once, in Initialise, and afterwards only switches their visibility. A
 * change of the GUI's size therefore has no effect until Initialise runs again. Without a GUI both
 * bars have size 0 and hang under nothing.
 */
#include "HUD/ALetterBoxHudElement.h"

#include <initializer_list>

#include "GUI/AGUI2.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ALetterBoxHudElement, AHudElement, 0, 1)

ALetterBoxHudElement::~ALetterBoxHudElement()
{
  Deinitialise();
}

TBOOL ALetterBoxHudElement::Initialise()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (pGUI) pGUI->GetDimensions(fWidth, fHeight);
  // The height a 16:9 picture of the full width leaves over; none on wider
  // screens.
  TFLOAT fLeft = fHeight - 0.5625f * fWidth;
  // At 1280 by 1024 the picture takes 720, which leaves 304, or 152 for each bar. At 1920 by 800
  // the result is -280 and becomes 0.
  if (fLeft < 0.0f) fLeft = 0.0f;
  m_oTopBar.SetDimensions(fWidth, 0.5f * fLeft);
  m_oTopBar.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oBottomBar.SetDimensions(fWidth, fLeft - 0.5f * fLeft);
  m_oBottomBar.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  for (T2GUIRectangle* pBar : {&m_oTopBar, &m_oBottomBar})
  {
    pBar->SetColour(BAR_COLOUR);
    if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL) pRoot->AddChildTail(*pBar);
    pBar->Hide();
  }
  return TTRUE;
}

void ALetterBoxHudElement::Deinitialise()
{
  m_oTopBar.RemoveSelf();
  m_oBottomBar.RemoveSelf();
}

void ALetterBoxHudElement::Show()
{
  m_oTopBar.Show();
  m_oBottomBar.Show();
  AHudElement::Show();
}

void ALetterBoxHudElement::Hide()
{
  m_oTopBar.Hide();
  m_oBottomBar.Hide();
  AHudElement::Hide();
}

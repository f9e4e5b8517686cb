/*
 * Builds and draws a jar whose honey is a rectangle that grows from the bottom; the height of that
 * rectangle is the record of how much honey there is. Initialise sizes the parts from the jar
 * picture and hangs them under the GUI root, and Deinitialise unlinks them again. AddHoney and
 * IsFull measure against the same share of the jar's height.
 */
#include "HUD/AHoneyCountHudElement.h"

#include <algorithm>
#include <initializer_list>

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIMaterial.h"

using namespace Vorlen;

TDEFINE_CLASS(AHoneyCountHudElement, AHudElement, 0, 1)

namespace {

void HoneyCountMaterial(T2GUIRectangle& a_rRectangle, const char* a_szName, TINT32 a_iBlendMode)
{
  T2GUIMaterial* pMaterial = a_rRectangle.GetMaterial();
  if (!pMaterial) return;
  pMaterial->SetName(a_szName);
  // A negative mode keeps the blend mode that the material already has, as for the jar back and
  // the glint.
  if (a_iBlendMode >= 0) pMaterial->SetBlendMode(a_iBlendMode);
}

void HoneyCountDraw(T2GUIElement& a_rElement)
{
  a_rElement.PreRender();
  a_rElement.Render();
  a_rElement.PostRender();
}

}  // namespace

AHoneyCountHudElement::~AHoneyCountHudElement()
{
  // In a destructor the virtual call resolves to this class's version, so the parts are unlinked
  // while they still exist.
  Deinitialise();
}

TBOOL AHoneyCountHudElement::Initialise()
{
  AGUI2Sections::Apply(m_oJarBack, "Jar_Bkg");
  HoneyCountMaterial(m_oJarBack, "Jar_Bkg", -1);
  SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
  const TFLOAT fWidth = m_oJarBack.GetWidth(), fHeight = m_oJarBack.GetHeight();
  SetDimensions(fWidth, fHeight);
  m_oHolder.SetDimensions(fWidth, fHeight);
  m_oShade.SetDimensions(fWidth, fHeight);

  m_oShade.T2GUIElement::Hide();
  m_oShade.SetColour(0);
  m_oHolder.AddChildTail(m_oJarBack);
  m_oHolder.AddChildTail(m_oShade);
  // The jar's parts are hidden as GUI children because Render draws them itself, in its own order.
  m_oJarBack.T2GUIElement::Hide();

  AGUI2Sections::Apply(m_oJarMask, "Jar_Mask");
  m_oJarMask.SetDimensions(fWidth, fHeight);
  HoneyCountMaterial(m_oJarMask, "Jar_Mask", T2GUIMaterial::BLENDMODE_MASK);
  m_oHolder.AddChildTail(m_oJarMask);
  m_oJarMask.T2GUIElement::Hide();

  m_oHoney.SetTextureSection(AGUI2Sections::Find("Honey_Rectangle"));
  m_oJarMask.AddChildTail(m_oHoney);
  m_oHoney.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  // Zero height is the empty jar. The bottom attachment makes added height raise the top edge; a
  // mask 200 wide gives honey 190 wide.
  m_oHoney.SetDimensions(0.95f * m_oJarMask.GetWidth(), 0.0f);
  HoneyCountMaterial(m_oHoney, "Honey_Rectangle", T2GUIMaterial::BLENDMODE_MASKED);

  AGUI2Sections::Apply(m_oJarGlint, "Jar_Glint");
  HoneyCountMaterial(m_oJarGlint, "Jar_Glint", -1);
  m_oHolder.AddChildTail(m_oJarGlint);
  m_oJarGlint.T2GUIElement::Hide();

  AddChildTail(m_oHolder);
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL) pRoot->AddChildTail(*this);
  T2GUIElement::Hide();

  AGUI2Sections::Apply(m_oRoyalJelly, "Royal_Jelly");
  m_oRoyalJelly.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLERIGHT);
  m_oHolder.AddChildTail(m_oRoyalJelly);
  m_oRoyalJelly.T2GUIElement::Hide();
  return TTRUE;
}

void AHoneyCountHudElement::Deinitialise()
{
  for (T2GUIElement* pPart : std::initializer_list<T2GUIElement*>{&m_oHolder, &m_oJarBack, &m_oJarGlint, &m_oHoney, &m_oJarMask, &m_oShade})
    pPart->RemoveSelf();
  RemoveSelf();
}

void AHoneyCountHudElement::Show()
{
  // Both bases are needed: one makes the GUI element visible, the other sets m_bShown, which the
  // manager reads.
  T2GUIElement::Show();
  AHudElement::Show();
}

void AHoneyCountHudElement::Hide()
{
  T2GUIElement::Hide();
  AHudElement::Hide();
}

void AHoneyCountHudElement::Render()
{
  HoneyCountDraw(m_oShade);
  m_oHolder.PreRender();
  HoneyCountDraw(m_oJarBack);
  // The honey has no draw call here because it is a child of the mask.
  HoneyCountDraw(m_oJarMask);
  HoneyCountDraw(m_oJarGlint);
  if (m_bRoyalJelly) HoneyCountDraw(m_oRoyalJelly);
  m_oHolder.PostRender();
  T2GUIElement::Render();
}

void AHoneyCountHudElement::AddHoney(TFLOAT a_fAmount)
{
  // A jar 200 high stops at 170, so honey at 160 plus 20 ends at 170. The max keeps the upper
  // bound from falling below 0, which std::clamp requires.
  const TFLOAT fTop = std::max(FULL_SHARE * m_oJarBack.GetHeight(), 0.0f);
  m_oHoney.SetHeight(std::clamp(m_oHoney.GetHeight() + a_fAmount, 0.0f, fTop));
}

TBOOL AHoneyCountHudElement::IsFull() const
{
  return m_oHoney.GetHeight() >= FULL_SHARE * m_oJarBack.GetHeight();
}

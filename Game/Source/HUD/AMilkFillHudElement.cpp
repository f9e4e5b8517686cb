/*
 * Draws a glass whose milk level can be changed at run time. Create builds the parts, Render draws
 * them by hand in a fixed order, and SetFill only changes the height of the milk. The milk is a
 * child of the mask, so it is drawn along with it and needs no call of its own.
 */
#include "HUD/AMilkFillHudElement.h"

#include <initializer_list>

#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIMaterial.h"

using namespace Vorlen;

namespace {

// Runs the three drawing steps on one element, so that Render can choose the order itself.
void MilkFillDraw(T2GUIElement& a_rElement)
{
  a_rElement.PreRender();
  a_rElement.Render();
  a_rElement.PostRender();
}

void MilkFillMaterial(T2GUIRectangle& a_rRectangle, const char* a_szName, TINT32 a_iBlendMode)
{
  if (T2GUIMaterial* pMaterial = a_rRectangle.GetMaterial())
  {
    pMaterial->SetBlendMode(a_iBlendMode);
    pMaterial->SetName(a_szName);
  }
}

}  // namespace

AMilkFillHudElement::AMilkFillHudElement() = default;

TBOOL AMilkFillHudElement::Create()
{
  T2GUITextureSection* pBottle = AGUI2Sections::Find("Milk_Bottle");
  SetDimensions(AGUI2Sections::Width(pBottle), AGUI2Sections::Height(pBottle));
  m_oHolder.SetDimensions(GetWidth(), GetHeight());
  m_oShade.SetDimensions(GetWidth(), GetHeight());
  m_oShade.SetColour(0);
  AddChildTail(m_oHolder);
  m_oHolder.Hide();

  AGUI2Sections::Apply(m_oBackPlate, "Glass_Back_Plate");
  m_oHolder.AddChildTail(m_oBackPlate);
  m_oBackPlate.Hide();

  // The mask hangs on no parent: only Render draws it.
  AGUI2Sections::Apply(m_oGlassMask, "Glass_Mask");
  m_oGlassMask.Hide();
  MilkFillMaterial(m_oGlassMask, "GlassMask", T2GUIMaterial::BLENDMODE_MASK);

  AGUI2Sections::Apply(m_oMilk, "Glass_Milk");
  m_oGlassMask.AddChildTail(m_oMilk);
  // Pinned by its bottom edge and created with height 0, the milk grows upwards as SetFill raises
  // its height.
  m_oMilk.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oMilk.SetDimensions(m_oGlassMask.GetWidth(), 0.0f);
  MilkFillMaterial(m_oMilk, "GlassMilk", T2GUIMaterial::BLENDMODE_MASKED);

  AGUI2Sections::Apply(m_oGlint, "Glass_Glint");
  m_oHolder.AddChildTail(m_oGlint);
  m_oGlint.Hide();
  return TTRUE;
}

void AMilkFillHudElement::Destroy()
{
  // The shade is not in the list because Create gives it no parent.
  for (T2GUIElement* pPart : std::initializer_list<T2GUIElement*>{&m_oBackPlate, &m_oGlassMask, &m_oMilk, &m_oGlint, &m_oHolder})
    pPart->RemoveSelf();
  RemoveSelf();
}

void AMilkFillHudElement::Render()
{
  if (!IsVisible()) return;
  MilkFillDraw(m_oShade);
  // The holder's own Render is not called; its PreRender and PostRender only bracket the three
  // parts.
  m_oHolder.PreRender();
  MilkFillDraw(m_oBackPlate);
  MilkFillDraw(m_oGlassMask);
  MilkFillDraw(m_oGlint);
  m_oHolder.PostRender();
  T2GUIElement::Render();
}

void AMilkFillHudElement::SetFill(TFLOAT a_fAmount, TFLOAT a_fMaximum)
{
  // With a back plate 200 high, 5 of 10 gives 200 * 0.5 * 0.9 = 90.
  const TFLOAT fShare = a_fMaximum > 0.0f ? a_fAmount / a_fMaximum : 0.0f;
  m_oMilk.SetHeight(m_oBackPlate.GetHeight() * fShare * FULL_SHARE);
}

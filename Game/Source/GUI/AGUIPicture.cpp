/*
 * Holds the tile arrays of a still picture and draws them stretched from a fixed picture space to
 * the current GUI size. Subclasses fill the arrays and set the quad count in Load; a count of 0
 * means not loaded. The destructor frees the arrays but not the materials and textures they point
 * to.
 */
#include "GUI/AGUIPicture.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIRenderer.h"

using namespace Vorlen;

TDEFINE_CLASS_NOCREATE(AGUIPicture)
TDEFINE_CLASS_NOINIT(AGUIPicture)
TDEFINE_CLASS_RECORD(AGUIPicture, TObject, 0, 1)

namespace {

// Columns of 255, 255 and 130 picture units, rows of 255 and 225; the third
// column's textures are 128 wide.
const AGUIPicture::Quad s_aPictureTiles[AGUIPicture::NUM_TILES] = {
    {TVector2(-320.0f, -240.0f), TVector2(-65.0f, 15.0f), TVector2(0.0f, 0.0f), TVector2(0.99609381f, 0.99609375f), TNULL},
    {TVector2(-65.0f, -240.0f), TVector2(190.0f, 15.0f), TVector2(0.0f, 0.0f), TVector2(0.99609381f, 0.99609375f), TNULL},
    {TVector2(190.0f, -240.0f), TVector2(320.0f, 15.0f), TVector2(0.0f, 0.0f), TVector2(1.015625f, 0.99609375f), TNULL},
    {TVector2(-320.0f, 15.0f), TVector2(-65.0f, 240.0f), TVector2(0.0f, 0.0f), TVector2(0.99609381f, 0.87890625f), TNULL},
    {TVector2(-65.0f, 15.0f), TVector2(190.0f, 240.0f), TVector2(0.0f, 0.0f), TVector2(0.99609381f, 0.87890625f), TNULL},
    {TVector2(190.0f, 15.0f), TVector2(320.0f, 240.0f), TVector2(0.0f, 0.0f), TVector2(1.015625f, 0.87890625f), TNULL},
};

}  // namespace

AGUIPicture::AGUIPicture()
    : m_bVisible(TTRUE), m_iNumQuads(0), m_iNumTextures(0), m_pQuads(TNULL), m_pTextures(TNULL), m_bSecondFlag(TFALSE)
{
}

AGUIPicture::~AGUIPicture()
{
  delete[] m_pQuads;
  delete[] m_pTextures;
}

void AGUIPicture::Delete()
{
  // Runs while the object is still whole, so the virtual call reaches the subclass's Unload.
  Unload();
  TObject::Delete();
}

const AGUIPicture::Quad& AGUIPicture::GetTile(TINT32 a_iTile)
{
  // An index out of range gives tile 0.
  return s_aPictureTiles[a_iTile >= 0 && a_iTile < NUM_TILES ? a_iTile : 0];
}

void AGUIPicture::Render()
{
  if (!m_bVisible || m_iNumQuads <= 0) return;
  T2GUIRenderer* pRenderer = AGUI2::GetRenderer();
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (!pRenderer || !pGUI) return;
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  pGUI->GetDimensions(fWidth, fHeight);
  T2GUITransform oScale;
  // The tiles span 640 x 480 but are scaled by 638 and 477, so they overhang slightly: a GUI 1276
  // wide gives a scale of 2 and tiles spanning 1280.
  oScale.Set(TVector2(fWidth / PICTURE_WIDTH, 0.0f), TVector2(0.0f, fHeight / PICTURE_HEIGHT), TVector2(0.0f, 0.0f));
  const TVector2 vZero(0.0f, 0.0f);
  pRenderer->PushTransform(oScale, vZero, vZero);
  // Whatever colour the last drawing left: the tiles are drawn as they are.
  pRenderer->SetColour(0xFFFFFFFF);
  for (TINT32 i = 0; i < m_iNumQuads; i++)
  {
    const Quad& rQuad = m_pQuads[i];
    pRenderer->SetMaterial(rQuad.pEntry ? rQuad.pEntry->pMaterial : TNULL);
    pRenderer->RenderRectangle(rQuad.vMin, rQuad.vMax, rQuad.vUVMin, rQuad.vUVMax);
  }
  // Balances the push above; the early returns all come before it.
  pRenderer->PopTransform();
}

// The back end that draws the 2D GUI: materials, the scene, a stack of
// transforms, the colour, clipping and a few primitives. The GUI uses only
// this interface; the game supplies the one implementation.
#pragma once

#include "Core/Types.h"
#include "GUI/T2GUITransform.h"
#include "Math/TVector2.h"

namespace Vorlen {

class T2GUIMaterial;
class TTexture;

class T2GUIRenderer
{
public:
  // Transforms the stack holds: the scene's base entry and 31 pushed ones.
  static constexpr TINT32 MAX_NUM_TRANSFORMS = 32;

  virtual ~T2GUIRenderer() {}

  // A created material; one made for a name no library holds has no texture.
  virtual T2GUIMaterial* CreateMaterial(const char* a_szTextureName) = 0;
  virtual T2GUIMaterial* CreateMaterial(TTexture* a_pTexture) = 0;
  // OnDestroy and deletion; null is ignored.
  virtual void DestroyMaterial(T2GUIMaterial* a_pMaterial) = 0;
  virtual TTexture* GetTexture(const char* a_szName) = 0;
  // The size of the material's texture in texels.
  virtual TUINT32 GetWidth(T2GUIMaterial* a_pMaterial) = 0;
  virtual TUINT32 GetHeight(T2GUIMaterial* a_pMaterial) = 0;

  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  // Hands the device back to 3D drawing inside a GUI pass, and takes it again.
  virtual void SuspendRendering() = 0;
  virtual void ResumeRendering() = 0;

  // Null draws untextured.
  virtual void SetMaterial(T2GUIMaterial* a_pMaterial) = 0;
  virtual void PushTransform(const T2GUITransform& a_rTransform, const TVector2& a_rAnchor, const TVector2& a_rPivot) = 0;
  virtual void PopTransform() = 0;
  virtual void SetTransform(const T2GUITransform& a_rTransform) = 0;
  // ARGB of the following vertices.
  virtual void SetColour(TUINT32 a_uiColour) = 0;
  virtual void SetScissor(TFLOAT a_fX0, TFLOAT a_fY0, TFLOAT a_fX1, TFLOAT a_fY1) = 0;
  virtual void ClearScissor() = 0;

  virtual void RenderRectangle(const TVector2& a_rMin, const TVector2& a_rMax, const TVector2& a_rUV0, const TVector2& a_rUV1) = 0;
  virtual void RenderTriStrip(TVector2* a_pVertices, TVector2* a_pUVs, TUINT32 a_uiNumVertices) = 0;
  virtual void RenderLine(const TVector2& a_rStart, const TVector2& a_rEnd) = 0;
  virtual void RenderLine(TFLOAT a_fX0, TFLOAT a_fY0, TFLOAT a_fX1, TFLOAT a_fY1) = 0;
  virtual void RenderOutlineRectangle(const TVector2& a_rMin, const TVector2& a_rMax) = 0;
  virtual void RenderFilledRectangle(const TVector2& a_rMin, const TVector2& a_rMax) = 0;

  // A distance in display pixels to GUI units.
  virtual void ScaleCoords(TFLOAT& a_rX, TFLOAT& a_rY) = 0;
  // The following draws are not hidden by masks.
  virtual void ResetZCoordinate() = 0;
};

}  // namespace Vorlen

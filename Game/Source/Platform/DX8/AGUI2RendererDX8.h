// The 2D GUI drawn through Direct3D 8. Every primitive is drawn at once from
// a shared vertex array (DrawPrimitiveUP); the renderer keeps a stack of GUI
// transforms, the current colour and the current material, and sends the top
// transform as the world matrix only when it changed. GUI positions are in
// units with the origin at the centre of the screen and y downwards; the
// scene's base transform scales them to pixels about the centre, and the
// projection maps those pixels to clip space.
#pragma once

#include "GUI/T2GUIRenderer.h"

namespace Vorlen {
class TRenderD3DInterface;
}

class AGUI2RendererDX8 : public Vorlen::T2GUIRenderer
{
public:
  // Position, diffuse colour and one texture coordinate set.
  static constexpr Vorlen::TUINT32 VERTEX_FORMAT = 0x142;
  // The shared vertex array; longer strips are drawn in pieces.
  static constexpr Vorlen::TUINT32 MAX_NUM_VERTICES = 256;

  struct Vertex
  {
    Vorlen::TFLOAT x, y, z;
    Vorlen::TUINT32 uiColour;
    Vorlen::TFLOAT u, v;
  };
  static_assert(sizeof(Vertex) == 24);

  AGUI2RendererDX8();
  ~AGUI2RendererDX8() override;
  AGUI2RendererDX8(const AGUI2RendererDX8&) = delete;
  AGUI2RendererDX8& operator=(const AGUI2RendererDX8&) = delete;

  Vorlen::T2GUIMaterial* CreateMaterial(const char* a_szTextureName) override;
  Vorlen::T2GUIMaterial* CreateMaterial(Vorlen::TTexture* a_pTexture) override;
  void DestroyMaterial(Vorlen::T2GUIMaterial* a_pMaterial) override;
  // The texture the material libraries register under the name, or null.
  Vorlen::TTexture* GetTexture(const char* a_szName) override;
  // 0 for a material without a texture.
  Vorlen::TUINT32 GetWidth(Vorlen::T2GUIMaterial* a_pMaterial) override;
  Vorlen::TUINT32 GetHeight(Vorlen::T2GUIMaterial* a_pMaterial) override;

  // Flushes the 3D order tables, sets the base transform, the projection and
  // the GUI's states; white, no material.
  void BeginScene() override;
  // The states the 3D passes expect.
  void EndScene() override;
  void SuspendRendering() override;
  // The projection and states of BeginScene again, the current material
  // applied in full and the top transform sent before the next draw.
  void ResumeRendering() override;

  // A material without a texture draws untextured with its blend mode.
  void SetMaterial(Vorlen::T2GUIMaterial* a_pMaterial) override;
  // A push past the last entry and a pop at the base are reported and
  // refused; pops match the refused pushes first.
  void PushTransform(const Vorlen::T2GUITransform& a_rTransform, const Vorlen::TVector2& a_rAnchor,
                     const Vorlen::TVector2& a_rPivot) override;
  void PopTransform() override;
  void SetTransform(const Vorlen::T2GUITransform& a_rTransform) override;
  void SetColour(Vorlen::TUINT32 a_uiColour) override { m_uiColour = a_uiColour; }
  // The first point gives the left and bottom edges, the second the right
  // and top ones; clamped to the screen, at least one pixel each way.
  void SetScissor(Vorlen::TFLOAT a_fX0, Vorlen::TFLOAT a_fY0, Vorlen::TFLOAT a_fX1, Vorlen::TFLOAT a_fY1) override;
  void ClearScissor() override;

  void RenderRectangle(const Vorlen::TVector2& a_rMin, const Vorlen::TVector2& a_rMax, const Vorlen::TVector2& a_rUV0,
                       const Vorlen::TVector2& a_rUV1) override;
  // Nothing for fewer than 3 vertices.
  void RenderTriStrip(Vorlen::TVector2* a_pVertices, Vorlen::TVector2* a_pUVs, Vorlen::TUINT32 a_uiNumVertices) override;
  void RenderLine(const Vorlen::TVector2& a_rStart, const Vorlen::TVector2& a_rEnd) override;
  void RenderLine(Vorlen::TFLOAT a_fX0, Vorlen::TFLOAT a_fY0, Vorlen::TFLOAT a_fX1, Vorlen::TFLOAT a_fY1) override;
  void RenderOutlineRectangle(const Vorlen::TVector2& a_rMin, const Vorlen::TVector2& a_rMax) override;
  void RenderFilledRectangle(const Vorlen::TVector2& a_rMin, const Vorlen::TVector2& a_rMax) override;

  void ScaleCoords(Vorlen::TFLOAT& a_rX, Vorlen::TFLOAT& a_rY) override;
  // Depth 0.01 until the next material change.
  void ResetZCoordinate() override;

  Vorlen::TINT32 GetTransformCount() const { return m_iTransformCount; }
  const Vorlen::T2GUITransform& GetTopTransform() const { return m_pTransforms[m_iTransformCount]; }
  Vorlen::TUINT32 GetColour() const { return m_uiColour; }
  Vorlen::T2GUIMaterial* GetMaterial() const { return m_pMaterial; }
  Vorlen::TBOOL IsTransformDirty() const { return m_bTransformDirty; }

  // The z of textured vertices, rectangles and strips.
  static Vorlen::TFLOAT GetGUIDepth() { return ms_fGUIDepth; }

private:
  // Sets the material's states whether or not it is current.
  void ApplyMaterial(Vorlen::T2GUIMaterial* a_pMaterial);
  // The states, transforms and projection of BeginScene and ResumeRendering.
  void SetSceneStates();
  void SetEndSceneStates();
  // The top transform as the world matrix when it changed.
  void FlushTransform();
  // The scissor's viewport and the projection that keeps pixels in place.
  void SetClipRectangle(Vorlen::TINT32 a_iLeft, Vorlen::TINT32 a_iTop, Vorlen::TINT32 a_iWidth, Vorlen::TINT32 a_iHeight);
  // Display size in pixels, GUI root size in units (the display's when there is no root).
  void GetSizes(Vorlen::TFLOAT& a_rDisplayWidth, Vorlen::TFLOAT& a_rDisplayHeight, Vorlen::TFLOAT& a_rGUIWidth,
                Vorlen::TFLOAT& a_rGUIHeight) const;
  void Draw(Vorlen::TUINT32 a_ePrimitiveType, Vorlen::TUINT32 a_uiNumPrimitives);
  void SetVertex(Vorlen::TUINT32 a_uiIndex, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fZ, Vorlen::TFLOAT a_fU,
                 Vorlen::TFLOAT a_fV);

  Vorlen::T2GUITransform* m_pTransforms;
  Vorlen::TINT32 m_iTransformCount;
  // Pushes refused at the top of the stack, still to be popped.
  Vorlen::TINT32 m_iRefusedPushes;
  Vorlen::TUINT32 m_uiColour;
  Vorlen::TBOOL m_bTransformDirty;
  Vorlen::T2GUIMaterial* m_pMaterial;

  static Vertex ms_aVertices[MAX_NUM_VERTICES];
  static Vorlen::TFLOAT ms_fGUIDepth;
  // Set by blend mode 6, read by modes 4 and 5.
  static Vorlen::TBOOL ms_bDepthLayer;
};

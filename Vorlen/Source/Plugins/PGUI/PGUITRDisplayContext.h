// The plug-in's display context: hands every primitive of a data-driven GUI
// screen to the engine's 2D GUI renderer. A point (x, y) of the current
// region becomes (x - 0.5 + origin x, y - 0.5 + origin y); the renderer's
// top transform then takes it through the transform stack, the scale (GUI
// units to viewport pixels) and the base transform (viewport pixels to the
// 2D GUI's space). Colours are modulated by the current colour. It owns the
// plug-in's texture and font factories.
#pragma once

#include "GUI/T2GUITransform.h"
#include "TGUI/TGUIDisplayContext.h"
#include "Vorlen/TColor.h"

namespace Vorlen {
class T2GUIRenderer;
class TRenderInterface;
class TResource;
}

class PGUITRFontFactory;
class PGUITRTexture;
class PGUITRTextureFactory;

class PGUITRDisplayContext : public Vorlen::TGUIDisplayContext
{
  TDECLARE_CLASS(PGUITRDisplayContext, Vorlen::TGUIDisplayContext)

public:
  static constexpr Vorlen::TINT32 MAX_TRANSFORMS = 32;
  static constexpr Vorlen::TINT32 MAX_COLOURS = 16;

  PGUITRDisplayContext();
  // Deletes both factories and the "GUIRoot" resource.
  ~PGUITRDisplayContext() override;
  PGUITRDisplayContext(const PGUITRDisplayContext&) = delete;
  PGUITRDisplayContext& operator=(const PGUITRDisplayContext&) = delete;

  // New factories, or the given ones (owned from now on); then Initialise.
  void Create(Vorlen::TRenderInterface* a_pRenderInterface);
  void Create(Vorlen::TRenderInterface* a_pRenderInterface, PGUITRTextureFactory* a_pTextures, PGUITRFontFactory* a_pFonts);
  // The factories learn their context; the "GUIRoot" resource with a render
  // interface; the 2D GUI's renderer when a 2D GUI context exists.
  void Initialise();

  void SetRenderer(Vorlen::T2GUIRenderer* a_pRenderer) { m_pRenderer = a_pRenderer; }
  Vorlen::T2GUIRenderer* GetRenderer() const { return m_pRenderer; }
  PGUITRTextureFactory* GetTextureFactory() const { return m_pTextureFactory; }
  PGUITRFontFactory* GetFontFactory() const { return m_pFontFactory; }
  void SetScaleX(Vorlen::TFLOAT a_fScale) { m_fScaleX = a_fScale; }
  void SetScaleY(Vorlen::TFLOAT a_fScale) { m_fScaleY = a_fScale; }
  Vorlen::TFLOAT GetScaleX() const { return m_fScaleX; }
  Vorlen::TFLOAT GetScaleY() const { return m_fScaleY; }
  void SetBaseTransform(const Vorlen::T2GUITransform& a_rTransform) { m_oBaseTransform = a_rTransform; }
  const Vorlen::T2GUITransform& GetBaseTransform() const { return m_oBaseTransform; }
  const Vorlen::TColor& GetColour() const { return m_oColour; }

  // Pushes past a stack's capacity are counted (the pops stay balanced) but
  // store nothing: the top stored entry stays in force.
  void PushRotation(Vorlen::TFLOAT a_fAngle, Vorlen::TINT32 a_iPivotX, Vorlen::TINT32 a_iPivotY) override;
  using Vorlen::TGUIDisplayContext::PushRotation;
  void PushScale(Vorlen::TFLOAT a_fScaleX, Vorlen::TFLOAT a_fScaleY) override;
  void PopTransform() override;
  // Replaces the modulation while it is pushed.
  void PushColour(const Vorlen::TColor& a_rColour) override;
  void PopColour() override;
  void PushSecondaryColour(const Vorlen::TColor& a_rColour) override;
  void PopSecondaryColour() override;
  void BeginFrame() override;
  void EndFrame() override;
  void Reserved15() override {}
  void Reserved16() override {}
  void Reserved17() override {}
  void DrawLine(Vorlen::TINT32 a_iX0, Vorlen::TINT32 a_iY0, Vorlen::TINT32 a_iX1, Vorlen::TINT32 a_iY1, const Vorlen::TColor& a_rColour) override;
  // The section's rectangle cut by rays from its centre, centred on (x, y);
  // angles in radians, 0 along +x, growing towards +y.
  void DrawSector(Vorlen::TGUITextureSection* a_pSection, const Vorlen::TColor& a_rColour, Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iY,
                  Vorlen::TFLOAT a_fStartAngle, Vorlen::TFLOAT a_fEndAngle) override;
  void DrawText(const Vorlen::TGUIRect& a_rPosition, Vorlen::TGUIFont* a_pFont, const Vorlen::TColor& a_rColour, const Vorlen::TWCHAR* a_pText,
                const Vorlen::TGUIRect& a_rGlyphAdjust) override;
  void DrawText(const Vorlen::TGUIRect& a_rPosition, Vorlen::TGUIFont* a_pFont, const Vorlen::TColor& a_rColour,
                const Vorlen::TWCHAR* a_pText) override;
  void Reserved23() override {}
  // A section of no size draws nothing.
  void DrawTextureSection(Vorlen::TGUITextureSection* a_pSection, const Vorlen::TColor& a_rColour, Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iY,
                          Vorlen::TINT32 a_iWidth, Vorlen::TINT32 a_iHeight, Vorlen::TINT32 a_iModeX, Vorlen::TINT32 a_iModeY) override;
  using Vorlen::TGUIDisplayContext::DrawTextureSection;
  void FillRect(Vorlen::TINT32 a_iX0, Vorlen::TINT32 a_iY0, Vorlen::TINT32 a_iX1, Vorlen::TINT32 a_iY1, const Vorlen::TColor& a_rColour) override;
  using Vorlen::TGUIDisplayContext::FillRect;
  void DrawRect(Vorlen::TINT32 a_iX0, Vorlen::TINT32 a_iY0, Vorlen::TINT32 a_iX1, Vorlen::TINT32 a_iY1, const Vorlen::TColor& a_rColour) override;
  using Vorlen::TGUIDisplayContext::DrawRect;

  virtual Vorlen::TFLOAT GetStartDepth() const { return -15.0f; }
  virtual Vorlen::TFLOAT GetFarDepth() const { return -6551.5f; }
  virtual Vorlen::TFLOAT GetDepthStep() const { return -1.0f; }

  // (given x current) / 255 per channel.
  static Vorlen::TUINT32 Modulate(const Vorlen::TColor& a_rColour, const Vorlen::TColor& a_rCurrent);

private:
  struct GlyphDraw;

  void ApplyTransform();
  void PushTransform(const Vorlen::T2GUITransform& a_rLocal);
  void SetColour(const Vorlen::TColor& a_rColour);
  Vorlen::TVector2 Convert(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY) const;
  // A textured quad from (x1, y1) to (x2, y2) in GUI units.
  void DrawQuad(PGUITRTexture* a_pEntry, const Vorlen::TColor& a_rColour, Vorlen::TFLOAT a_fX1, Vorlen::TFLOAT a_fY1, Vorlen::TFLOAT a_fX2,
                Vorlen::TFLOAT a_fY2, const Vorlen::TVector2& a_rUV0, const Vorlen::TVector2& a_rUV1);
  PGUITRTexture* GetEntry(Vorlen::TUINT16 a_uiTextureID) const;
  void DrawGlyphs(const Vorlen::TGUIRect& a_rPosition, Vorlen::TGUIFont* a_pFont, const Vorlen::TColor& a_rColour, const Vorlen::TWCHAR* a_pText,
                  const Vorlen::TGUIRect* a_pAdjust);
  static void DrawGlyph(void* a_pUser, const Vorlen::TGUIFontGlyph* a_pGlyph, const Vorlen::TGUIRect& a_rRect);

  Vorlen::TRenderInterface* m_pRenderInterface;
  PGUITRTextureFactory* m_pTextureFactory;
  PGUITRFontFactory* m_pFontFactory;
  Vorlen::T2GUIRenderer* m_pRenderer;
  Vorlen::TResource* m_pGUIResource;
  Vorlen::TFLOAT m_fScaleX;
  Vorlen::TFLOAT m_fScaleY;
  Vorlen::TINT32 m_iTransformIndex;
  Vorlen::T2GUITransform m_aTransforms[MAX_TRANSFORMS];
  Vorlen::TINT32 m_iColourIndex;
  Vorlen::TColor m_aColours[MAX_COLOURS];
  Vorlen::TINT32 m_iSecondaryColourIndex;
  Vorlen::TColor m_aSecondaryColours[MAX_COLOURS];
  Vorlen::TColor m_oColour;
  Vorlen::TColor m_oSecondaryColour;
  Vorlen::T2GUITransform m_oBaseTransform;
};

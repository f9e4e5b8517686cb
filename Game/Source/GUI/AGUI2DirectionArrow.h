// A small 3D arrow ("car_arrow_green") drawn in the GUI that points,
// relative to the camera's view, from one world position toward another.
#pragma once

#include "GUI/AGUI2ModelRenderer.h"

class AGUI2DirectionArrow : public Vorlen::T2GUIElement
{
public:
  AGUI2DirectionArrow();
  // Destroys the arrow model and removes the renderer.
  ~AGUI2DirectionArrow() override;

  // A w x h view of the arrow, seen from above and behind.
  void Create(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight);
  // The arrow turns from the camera's view direction toward the target.
  void SetDirectionFromPositions(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo);
  // The direction, for a camera looking along the given direction (its
  // height ignored).
  static void DirectionFromPositions(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, const Vorlen::TVector4& a_rCameraDirection,
                                     Vorlen::TVector4& a_rOut);
  virtual void SetShown(Vorlen::TBOOL a_bShown);
  const Vorlen::TVector4& GetDirection() const { return m_vDirection; }
  AGUI2ModelRenderer& GetRenderer() { return m_oRenderer; }

  // The model faces the direction at three times its size; children are
  // not ticked.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;

private:
  AGUI2ModelRenderer m_oRenderer;
  Vorlen::TVector4 m_vDirection;
};

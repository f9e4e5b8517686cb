// Short texts floating at points of the 3D world (score call-outs, warnings,
// hit marks): each rises or sinks, fades with distance and at the end of its
// life, and retires by itself. Floaters come from a pool of 64 made once;
// the element projects, sorts and draws them while it renders, nearest
// first, so farther texts lie over nearer ones. Texts are borrowed.
#pragma once

#include "GUI/T2GUIElement.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Vorlen/T2SList.h"

namespace Vorlen {
class T2GUIFont;
}

class AGUI2FloatHudElement : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TINT32 NUM_FLOATERS = 64;
  // Distances closer than this count as equal when sorting.
  static constexpr Vorlen::TFLOAT EQUAL_DISTANCE = 0.000001f;

  class Floater : public Vorlen::T2SList<Floater, 0>::Node
  {
  public:
    Vorlen::TUINT32 m_uiColour;
    const Vorlen::TWCHAR* m_pwszText;
    Vorlen::TFLOAT m_fScreenX;
    Vorlen::TFLOAT m_fScreenY;
    Vorlen::TFLOAT m_fDistanceSq;
    Vorlen::TVector4 m_vPosition;
    Vorlen::TFLOAT m_fLifeLeft;
    Vorlen::TFLOAT m_fVerticalSpeed;
    Vorlen::TFLOAT m_fFadeTime;
  };

  // What a frame needs of the world: its time step, the far distance and
  // the camera's matrix.
  struct View
  {
    Vorlen::TFLOAT fDeltaTime;
    Vorlen::TFLOAT fFar;
    Vorlen::TMatrix44 oCamera;
  };

  AGUI2FloatHudElement();
  ~AGUI2FloatHudElement() override;

  // Under the parent (null: the GUI root), at its size, with the named
  // font and the pool of floaters.
  void Create(Vorlen::T2GUIElement* a_pParent, const char* a_szFont);
  // False when all 64 are in use. The text must live until the floater
  // retires.
  Vorlen::TBOOL AddFloater(const Vorlen::TWCHAR* a_wszText, Vorlen::TUINT32 a_uiColour, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fLife,
                           Vorlen::TFLOAT a_fVerticalSpeed, Vorlen::TFLOAT a_fFadeTime);
  void ClearFloaters();
  void Destroy();
  // The children, then (while visible) the floaters updated and drawn;
  // while the root task is paused they neither move nor age.
  void Render() override;

  Vorlen::TBOOL IsCreated() const { return m_bCreated; }
  Vorlen::TINT32 GetNumDrawn() const { return m_iNumDrawn; }
  Vorlen::TINT32 GetNumActive() const { return m_oActiveFloaters.Size(); }
  // The draw list of the last frame, nearest first.
  Vorlen::TINT32 GetDrawCount() const { return m_iDrawCount; }
  const Floater* GetDrawn(Vorlen::TINT32 a_iIndex) const { return m_apDrawList[a_iIndex]; }

protected:
  // False without a camera: nothing is drawn, nothing ages.
  virtual Vorlen::TBOOL ReadView(View& a_rView) const;
  // To GUI units; false when the renderer cannot.
  virtual Vorlen::TBOOL Project(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT& a_rX, Vorlen::TFLOAT& a_rY) const;

private:
  typedef Vorlen::T2SList<Floater, 0> t_FloaterList;

  // Moves, ages, culls and sorts the floaters into the draw list.
  void UpdateFloaters(const View& a_rView);
  // False when the floater is not drawn this frame.
  Vorlen::TBOOL PlaceFloater(Floater& a_rFloater, const View& a_rView, Vorlen::TFLOAT a_fMaxDistanceSq);
  void InsertDrawn(Floater* a_pFloater);
  void DrawFloater(const Floater& a_rFloater) const;

  Vorlen::TBOOL m_bCreated;
  Vorlen::T2GUIFont* m_pFont;
  t_FloaterList m_oActiveFloaters;
  t_FloaterList m_oFreeFloaters;
  Floater* m_apDrawList[NUM_FLOATERS];
  Vorlen::TINT32 m_iDrawCount;
  Vorlen::TINT32 m_iNumDrawn;
  Vorlen::T2GUIElement* m_pParent;
  Floater* m_pFloaters;
};

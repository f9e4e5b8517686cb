// The framing camera: a fixed viewing direction along which the camera
// moves so that up to eight points of interest (positions and units) stay
// in the middle three quarters of the screen. Optional points are dropped
// when everything cannot be framed at the far limit.
#pragma once

#include "Cameras/ACameraHelper.h"

class AMultiCameraHelper : public ACameraHelper
{
  TDECLARE_CLASS(AMultiCameraHelper, ACameraHelper)

public:
  static constexpr Vorlen::TINT32 MAX_POINTS = 8;

  struct PointEntry
  {
    Vorlen::TVector4 m_vPosition;
    AUnit* m_pUnit;
    Vorlen::TBOOL m_bIsUnit;
    Vorlen::TBOOL m_bOptional;
  };

  AMultiCameraHelper();
  ~AMultiCameraHelper() override = default;

  // Frame with the delta time, optional points kept.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  Vorlen::TBOOL ProcessCommand(AInputCommand, const Vorlen::TInputInterface::InputEvent*) override { return TFALSE; }
  // The view direction is the current camera's; the distance starts at the
  // lower bound.
  void OnAttach() override;
  void OnRelease() override {}
  void OnStart() override {}
  void OnDetach() override { ClearPoints(); }

  // A ninth point is refused (asserts; false, 0).
  Vorlen::TBOOL AddPoint(const Vorlen::TVector4& a_rPosition, Vorlen::TBOOL a_bOptional);
  Vorlen::TINT32 AddUnit(Vorlen::TRef<AUnitProxy> a_oUnit, Vorlen::TBOOL a_bOptional);
  // The first fixed point stored exactly at the position (all four
  // components) goes; later entries shift down.
  void RemovePoint(const Vorlen::TVector4& a_rPosition);
  void RemoveUnit(Vorlen::TRef<AUnitProxy> a_oUnit);
  void ClearPoints();

  // One framing step: false (nothing moves) without points.
  Vorlen::TBOOL Frame(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bIgnoreOptional);
  // Every point (optional ones skipped when asked) projects into the middle
  // three quarters of the main viewport.
  Vorlen::TBOOL AllOnScreen(Vorlen::TBOOL a_bIgnoreOptional) const;

  Vorlen::TINT32 GetPointCount() const { return m_iPointCount; }
  const PointEntry& GetPoint(Vorlen::TINT32 a_iIndex) const { return m_aPoints[a_iIndex]; }
  Vorlen::TFLOAT GetCurrentDistance() const { return m_fCurrentDistance; }
  const Vorlen::TVector4& GetViewDirection() const { return m_vViewDirection; }
  void SetDistanceBounds(Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax)
  {
    m_fMinDistance = a_fMin;
    m_fMaxDistance = a_fMax;
  }
  void SetRate(Vorlen::TFLOAT a_fRate) { m_fRate = a_fRate; }
  // The direction the camera looks along (unit length), kept until the
  // next attach.
  void SetViewDirection(const Vorlen::TVector4& a_rDirection) { m_vViewDirection = a_rDirection; }

private:
  static Vorlen::TVector4 GetPointPosition(const PointEntry& a_rEntry);
  void RemoveAt(Vorlen::TINT32 a_iIndex);
  // The current camera placed at the point, turned along the view.
  void PlaceCamera(const Vorlen::TVector4& a_rPosition) const;

  Vorlen::TINT32 m_iPointCount;
  PointEntry m_aPoints[MAX_POINTS];
  Vorlen::TVector4 m_vViewDirection;
  Vorlen::TFLOAT m_fRate;
  Vorlen::TFLOAT m_fMinDistance;
  Vorlen::TFLOAT m_fMaxDistance;
  Vorlen::TFLOAT m_fCurrentDistance;
};

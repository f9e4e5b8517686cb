// Sets the managed children of a widget out on an ellipse at equal angular
// steps: child j is centred at j steps from the offset angle, a step being
// a full turn over the slot count (one slot per managed child when the
// count is 0 or less), following each other clockwise (toward +y) or
// anticlockwise. The widget is sized to the bounding box of the children so
// placed, plus its style margins.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "TGUI/TGUILayoutManager.h"

class PGUIDiscLayout : public Vorlen::TGUILayoutManager
{
  TDECLARE_CLASS(PGUIDiscLayout, Vorlen::TGUILayoutManager)

public:
  enum FlowDirection : Vorlen::TINT32
  {
    FLOW_CLOCKWISE = 0,
    FLOW_ANTICLOCKWISE = 1,
  };
  enum SlotAllocation : Vorlen::TINT32
  {
    SLOTS_SEQUENTIAL = 0,
    SLOTS_DISTRIBUTED = 1,
  };

  // Where the children go relative to the disc's centre.
  struct Bounds
  {
    Vorlen::TINT32 iX, iY, iWidth, iHeight;
    Vorlen::TINT32 iMaxChildWidth, iMaxChildHeight;
    Vorlen::TINT32 iNumManaged;
  };

  PGUIDiscLayout() = default;
  PGUIDiscLayout(const PGUIDiscLayout& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUILayoutManager* Clone() const override { return new PGUIDiscLayout(*this); }
  void ArrangeChildren(Vorlen::TGUIWidget* a_pWidget) override;
  // The bounds' size; 0 x 0 without children.
  void MeasureChildren(Vorlen::TGUIWidget* a_pWidget, Vorlen::TINT32& a_rWidth, Vorlen::TINT32& a_rHeight) override;
  // Children that are not managed are arranged in place on the way.
  Bounds ComputeBounds(Vorlen::TGUIWidget* a_pWidget) const;

  Vorlen::TFLOAT GetOffsetAngle() const { return m_fOffsetAngle; }
  Vorlen::TINT32 GetSlotCount() const { return m_iSlotCount; }
  Vorlen::TINT32 GetFlowDirection() const { return m_eFlowDirection; }
  Vorlen::TINT32 GetSlotAllocation() const { return m_eSlotAllocation; }
  Vorlen::TFLOAT GetRadiusX() const { return m_fRadiusX; }
  Vorlen::TFLOAT GetRadiusY() const { return m_fRadiusY; }
  void SetRadii(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY)
  {
    m_fRadiusX = a_fX;
    m_fRadiusY = a_fY;
  }
  // In radians.
  void SetOffsetAngle(Vorlen::TFLOAT a_fAngle) { m_fOffsetAngle = a_fAngle; }
  void SetSlotCount(Vorlen::TINT32 a_iCount) { m_iSlotCount = a_iCount; }
  void SetFlowDirection(Vorlen::TINT32 a_eFlow) { m_eFlowDirection = a_eFlow; }
  void SetSameSize(Vorlen::TBOOL a_bWidth, Vorlen::TBOOL a_bHeight)
  {
    m_bSameWidth = a_bWidth;
    m_bSameHeight = a_bHeight;
  }
  void SetFullSize(Vorlen::TBOOL a_bWidth, Vorlen::TBOOL a_bHeight)
  {
    m_bFullWidth = a_bWidth;
    m_bFullHeight = a_bHeight;
  }

private:
  // The slot step for the given managed count, negative anticlockwise.
  Vorlen::TFLOAT GetStep(Vorlen::TINT32 a_iNumManaged) const;
  // The centre of slot j.
  void GetSlotCentre(Vorlen::TINT32 a_iSlot, Vorlen::TFLOAT a_fStep, Vorlen::TFLOAT& a_rX, Vorlen::TFLOAT& a_rY) const;

  // "offsetangle" is read and written in degrees.
  static Vorlen::TBOOL SetOffsetAngleOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static PPropertyValue& GetOffsetAngleOf(Vorlen::TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut);

  static PGUIClassRecord ms_oRecord;

  Vorlen::TBOOL m_bSameWidth = TFALSE;
  Vorlen::TBOOL m_bSameHeight = TFALSE;
  Vorlen::TBOOL m_bFullWidth = TFALSE;
  Vorlen::TBOOL m_bFullHeight = TFALSE;
  Vorlen::TFLOAT m_fRadiusX = 100.0f;
  Vorlen::TFLOAT m_fRadiusY = 100.0f;
  Vorlen::TFLOAT m_fOffsetAngle = 0.0f;
  Vorlen::TINT32 m_iSlotCount = 0;
  Vorlen::TINT32 m_eFlowDirection = FLOW_CLOCKWISE;
  Vorlen::TINT32 m_eSlotAllocation = SLOTS_SEQUENTIAL;
};

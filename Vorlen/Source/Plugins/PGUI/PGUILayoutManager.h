// The base of the plug-in's layouts: the gaps between neighbouring children
// and the switches that give the children one common size or spread spare
// room over the "free" ones. Abstract: it cannot be created by class.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "TGUI/TGUILayoutManager.h"

class PGUILayoutManager : public Vorlen::TGUILayoutManager
{
  TDECLARE_CLASS(PGUILayoutManager, Vorlen::TGUILayoutManager)

public:
  PGUILayoutManager() = default;
  PGUILayoutManager(const PGUILayoutManager& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }

  Vorlen::TINT32 GetPadX() const { return m_iPadX; }
  Vorlen::TINT32 GetPadY() const { return m_iPadY; }
  void SetPad(Vorlen::TINT32 a_iPadX, Vorlen::TINT32 a_iPadY)
  {
    m_iPadX = Vorlen::TINT16(a_iPadX);
    m_iPadY = Vorlen::TINT16(a_iPadY);
  }
  Vorlen::TBOOL IsSameWidth() const { return m_bSameWidth; }
  Vorlen::TBOOL IsSameHeight() const { return m_bSameHeight; }
  void SetSameSize(Vorlen::TBOOL a_bWidth, Vorlen::TBOOL a_bHeight)
  {
    m_bSameWidth = a_bWidth;
    m_bSameHeight = a_bHeight;
  }
  Vorlen::TBOOL IsFillHorizontal() const { return m_bFillHorizontal; }
  Vorlen::TBOOL IsFillVertical() const { return m_bFillVertical; }
  void SetFill(Vorlen::TBOOL a_bHorizontal, Vorlen::TBOOL a_bVertical)
  {
    m_bFillHorizontal = a_bHorizontal;
    m_bFillVertical = a_bVertical;
  }

  static const t_SpecArray* GetLayoutManagerSpecs() { return ms_oRecord.GetSpecs(); }

protected:
  Vorlen::TINT16 m_iPadX = 0;
  Vorlen::TINT16 m_iPadY = 0;
  Vorlen::TBOOL m_bSameWidth = TFALSE;
  Vorlen::TBOOL m_bSameHeight = TFALSE;
  Vorlen::TBOOL m_bFillHorizontal = TTRUE;
  Vorlen::TBOOL m_bFillVertical = TTRUE;

private:
  static PGUIClassRecord ms_oRecord;
};

// The names of the justification properties' values.
extern const char* const g_apPGUIJustifyHorizNames[3];
extern const char* const g_apPGUIJustifyVertNames[3];

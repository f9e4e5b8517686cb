// The plain container widget: a rectangle with an optional background (its
// style's "background" element) whose children are placed by its layout
// manager, or stay where their properties put them. It measures to what its
// children need through the layout manager, but never less than its
// background needs.
#pragma once

#include "TGUI/TGUIWidget.h"

class PGUIPanel : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUIPanel, Vorlen::TGUIWidget)

public:
  PGUIPanel() = default;
  PGUIPanel(const PGUIPanel& a_rOther) = default;
  ~PGUIPanel() override = default;

  t_DescriptorArray* GetPropertyDescriptors() const override { return ms_pPanelDescriptors; }
  t_DescriptorArray* GetSortedPropertyDescriptors() const override { return ms_pSortedPanelDescriptors; }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_pPanelClassInfo; }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIPanel(*this); }
  Vorlen::TBOOL IsContainer() const override { return TTRUE; }
  // The children, then the background over the whole panel.
  void Layout() override;
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;

  static Vorlen::TGUIWidgetClassInfo* GetPanelClassInfo() { return ms_pPanelClassInfo; }

protected:
  // The class records of a panel class: its property lists copied from the
  // parent's, its descriptor registered with the GUI manager.
  static void InitialisePanelClass(const char* a_szTypeName, const char* a_szDisplayName, Vorlen::TGUIWidgetClassInfo* a_pParentInfo,
                                   t_DescriptorArray*& a_rpDescriptors, t_DescriptorArray*& a_rpSorted, Vorlen::TGUIWidgetClassInfo*& a_rpInfo,
                                   const char* a_szElement);
  static void DeinitialisePanelClass(t_DescriptorArray*& a_rpDescriptors, t_DescriptorArray*& a_rpSorted, Vorlen::TGUIWidgetClassInfo*& a_rpInfo);

private:
  static t_DescriptorArray* ms_pPanelDescriptors;
  static t_DescriptorArray* ms_pSortedPanelDescriptors;
  static Vorlen::TGUIWidgetClassInfo* ms_pPanelClassInfo;
};

/*
 * Registers the item widget's class with its two elements, stretches both over the item in Layout,
 * and lets a dimension that is not fixed take the larger need of the two.
 */
#include "Plugins/PGUI/PGUIListItem.h"

#include "Plugins/PGUI/PGUIElementSizing.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIListItem)
TDEFINE_CLASS_RECORD(PGUIListItem, TGUIWidget, 0, 1)

PGUIClassRecord PGUIListItem::ms_oRecord;

void PGUIListItem::InitialiseClass()
{
  // The base class must be initialised first, because its class info is passed to BeginWidget.
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  ms_oRecord.BeginWidget(&ms_oClass, "List Item", TGUIWidget::GetClassInfo());
  ms_oRecord.AddElements({"background", "foreground"});
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIListItem::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUIListItem::Layout()
{
  PGUIFillElements(this, 2);
  SetLayoutValid(TTRUE);
}

void PGUIListItem::UpdateSize(TINT32, TINT32)
{
  SetSizeValid(TTRUE);
  if (GetHorizontalSizeMode() == SIZE_FIXED && GetVerticalSizeMode() == SIZE_FIXED) return;
  TINT32 iWidth = 0, iHeight = 0;
  for (TINT32 iElement : {ELEMENT_BACKGROUND, ELEMENT_FOREGROUND})
  {
    TINT32 iElementWidth, iElementHeight;
    PGUIElementMinSize(this, iElement, iElementWidth, iElementHeight);
    // Width and height are maximised separately: elements needing 40x10 and 30x20 make an item of
    // 40x20.
    if (iElementWidth > iWidth) iWidth = iElementWidth;
    if (iElementHeight > iHeight) iHeight = iElementHeight;
  }
  SetWidthIfAuto(iWidth);
  SetHeightIfAuto(iHeight);
}

/*
 * Registers the label's class record with its two elements and hands both measuring and layout to
 * the shared element sizing helpers, passing 2 as the element count.
 */
#include "Plugins/PGUI/PGUILabel.h"

#include "Plugins/PGUI/PGUIElementSizing.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUILabel)
TDEFINE_CLASS_RECORD(PGUILabel, TGUIWidget, 0, 1)

PGUIClassRecord PGUILabel::ms_oRecord;

void PGUILabel::InitialiseClass()
{
  // The parent class has to be ready first, because BeginWidget takes its class info.
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  ms_oRecord.BeginWidget(&ms_oClass, "Label", TGUIWidget::GetClassInfo());
  ms_oRecord.AddElements({"background", "foreground"});
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUILabel::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUILabel::Layout()
{
  PGUIFillElements(this, 2);
  SetLayoutValid(TTRUE);
}

void PGUILabel::UpdateSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight)
{
  SetSizeValid(PGUIMeasureElements(this, a_iMaxWidth, a_iMaxHeight, 2));
}

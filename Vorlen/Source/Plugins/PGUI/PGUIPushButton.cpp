/*
 * Fills the whole button with its three style elements but measures it by only two.
 */
#include "Plugins/PGUI/PGUIPushButton.h"

#include "Plugins/PGUI/PGUIElementSizing.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIPushButton)
TDEFINE_CLASS_RECORD(PGUIPushButton, PGUIButton, 0, 1)

PGUIClassRecord PGUIPushButton::ms_oRecord;

void PGUIPushButton::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(PGUIButton));
  ms_oRecord.BeginWidget(&ms_oClass, "Push Button", GetButtonClassInfo());
  ms_oRecord.AddElements({"background", "foreground", "effect"});
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIPushButton::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUIPushButton::Layout()
{
  PGUIFillElements(this, 3);
  SetLayoutValid(TTRUE);
}

void PGUIPushButton::UpdateSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight)
{
  // The count of 2 stops before "effect", so that element has no part in the size. Whether the
  // measuring succeeded becomes the size's valid flag.
  SetSizeValid(PGUIMeasureElements(this, a_iMaxWidth, a_iMaxHeight, 2));
}

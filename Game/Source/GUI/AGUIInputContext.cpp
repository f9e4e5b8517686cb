/*
 * Logs the name of the widget an action comes from, empty for a null widget, then leaves the
 * action to the base class.
 */
#include "GUI/AGUIInputContext.h"

#include "TGUI/TGUIWidget.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUIInputContext, TGUIInputContext, 0, 1)

void AGUIInputContext::OnWidgetAction(TGUIWidget* a_pWidget, const TGUIWidgetAction* a_pAction)
{
  TUtil::Log(TUtil::LogType_Info, "[TGUI] widget action of '%s'\n", a_pWidget ? a_pWidget->GetName().GetString() : "");
  TGUIInputContext::OnWidgetAction(a_pWidget, a_pAction);
}

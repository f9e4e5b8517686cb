// The data-driven GUI's input context of the game: widget actions are
// logged; context commands are not shown.
#pragma once

#include "TGUI/TGUIInputContext.h"

class AGUIInputContext : public Vorlen::TGUIInputContext
{
  TDECLARE_CLASS(AGUIInputContext, Vorlen::TGUIInputContext)

public:
  AGUIInputContext() = default;
  ~AGUIInputContext() override = default;

  void OnWidgetAction(Vorlen::TGUIWidget* a_pWidget, const Vorlen::TGUIWidgetAction* a_pAction) override;
  void OnContextCommand(ContextCommandInfo*, Vorlen::TINT32, Vorlen::TINT32) override {}
};

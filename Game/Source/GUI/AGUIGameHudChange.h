// A change of the game HUD asked for by the GUI, as a throwable event:
// throwing it calls its own listeners, then those of all throwable events.
#pragma once

#include "AThrowableEvent.h"
#include "Vorlen/TObject.h"

class AGUIGameHudChange : public Vorlen::TObject, public AThrowableEvent
{
  TDECLARE_CLASS(AGUIGameHudChange, Vorlen::TObject)

public:
  AGUIGameHudChange() : m_iChange(0) {}
  ~AGUIGameHudChange() override = default;

  void Throw() override;

  Vorlen::TINT32 GetChange() const { return m_iChange; }
  void SetChange(Vorlen::TINT32 a_iChange) { m_iChange = a_iChange; }

  static ListenerList& GetListeners();

private:
  Vorlen::TINT32 m_iChange;
};

/*
 * Turns the interface's two emitters into plain vectors a test can inspect after the frame. The
 * constructor connects both listeners with the record's own address. From then on each thrown
 * event or status report is copied at the moment of the throw, and Changes filters the result.
 */
#include "InputTestSupport.h"

namespace inputtest {

EventRecord::EventRecord(TInputInterface& a_rInterface, TINT32 a_iPriority)
{
  m_oEventListener.Connect(a_rInterface.GetInputEventEmitter(), this, &EventRecord::OnEvent, a_iPriority);
  m_oStatusListener.Connect(a_rInterface.GetDeviceStatusEmitter(), this, &EventRecord::OnStatus, a_iPriority);
}

std::vector<EventRecord::Event> EventRecord::Changes() const
{
  std::vector<Event> aChanges;
  for (const Event& rEvent : m_aEvents)
    if (rEvent.eType != TInputInterface::EVENT_TYPE_POSITION) aChanges.push_back(rEvent);
  return aChanges;
}

TBOOL EventRecord::OnEvent(EventRecord* a_pRecord, TInputInterface*, TInputInterface::InputEvent* a_pEvent)
{
  Event oEvent;
  oEvent.iDoodad = a_pEvent->GetDoodad();
  oEvent.eType = a_pEvent->GetEventType();
  oEvent.pSource = a_pEvent->GetSource();
  const TWCHAR* wszText = a_pEvent->GetString();
  // Copying ends at the first zero or at MAX_EVENT_TEXT, so a text that fills the whole limit
  // needs no terminator.
  for (int i = 0; i < TInputInterface::MAX_EVENT_TEXT && wszText[i]; i++) oEvent.oText += wszText[i];
  oEvent.iAxes = a_pEvent->GetAxisCount();
  oEvent.bFloat = a_pEvent->IsMagnitudeFloat();
  for (int i = 0; i < 2; i++)
  {
    // Values past the event's axis count are stored as zero instead of being asked for, because
    // the magnitude getters assert on an axis out of range. A key event with no axes therefore
    // records 0, 0.
    oEvent.afValues[i] = i < oEvent.iAxes ? a_pEvent->GetMagnitudeFloat(i) : 0.0f;
    oEvent.aiValues[i] = i < oEvent.iAxes ? a_pEvent->GetMagnitudeInt(i) : 0;
  }
  a_pRecord->m_aEvents.push_back(oEvent);
  return TTRUE;
}

TBOOL EventRecord::OnStatus(EventRecord* a_pRecord, TInputInterface*, TInputInterface::DeviceStatusEvent* a_pEvent)
{
  a_pRecord->m_aStatus.push_back(*a_pEvent);
  return TTRUE;
}

}  // namespace inputtest

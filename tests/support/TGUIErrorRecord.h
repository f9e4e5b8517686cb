// The errors the data-driven GUI's manager reports while the record exists,
// as "context: message" (the context empty for most). Header only.
#pragma once

#include <string>
#include <vector>

#include "TGUI/TGUIManager.h"
#include "Vorlen/TString8.h"

namespace testsupport {

// Each error adds one entry to m_aContexts and one to m_aMessages, so the same index in both
// belongs to the same error.
class TGUIErrorRecord
{
public:
  explicit TGUIErrorRecord(Vorlen::TGUIManager& a_rManager) { m_oListener.Connect(a_rManager.GetErrorEmitter(), this, &OnError, 0); }
  // The listener is connected with this object's address, which a copy would not share.
  TGUIErrorRecord(const TGUIErrorRecord&) = delete;
  TGUIErrorRecord& operator=(const TGUIErrorRecord&) = delete;

  const std::vector<std::string>& Messages() const { return m_aMessages; }
  const std::vector<std::string>& Contexts() const { return m_aContexts; }
  // Counts messages that contain the text, not its occurrences: "a" counts once in "a a". Contexts
  // are not searched, and an empty text matches every message.
  int Count(const std::string& a_rText) const
  {
    int iCount = 0;
    for (const std::string& rMessage : m_aMessages)
      if (rMessage.find(a_rText) != std::string::npos) iCount++;
    return iCount;
  }
  bool Saw(const std::string& a_rText) const { return Count(a_rText) > 0; }
  std::string Describe() const
  {
    std::string oText;
    // One line an error, oldest first; an empty context shows as "[]".
    for (size_t i = 0; i < m_aMessages.size(); i++) oText += "[" + m_aContexts[i] + "] " + m_aMessages[i] + "\n";
    return oText;
  }
  // Both lists are emptied together, since Describe uses one index for both. The listener stays
  // connected, so later errors are still recorded.
  void Clear()
  {
    m_aMessages.clear();
    m_aContexts.clear();
  }

private:
  static Vorlen::TBOOL OnError(TGUIErrorRecord* a_pRecord, Vorlen::TGUIManager*, Vorlen::TGUIError* a_pError)
  {
    Vorlen::TString8 oContext(a_pError->oContext);
    Vorlen::TString8 oMessage(a_pError->oMessage);
    a_pRecord->m_aContexts.push_back(oContext.GetString());
    a_pRecord->m_aMessages.push_back(oMessage.GetString());
    return TTRUE;
  }

  Vorlen::TListener<TGUIErrorRecord, Vorlen::TGUIManager, Vorlen::TGUIError> m_oListener;
  std::vector<std::string> m_aMessages;
  std::vector<std::string> m_aContexts;
};

}  // namespace testsupport

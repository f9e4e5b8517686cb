// Shared pieces of the property reader and writer tests: files in a folder
// of their own, a recorder of reader messages and log lines, and a block that
// keeps the trees of its sections.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Plugins/PPropertyParser/PPropertyReader.h"
#include "Plugins/PPropertyParser/PPropertyWriter.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TUtil.h"

namespace propertytest {

// A new folder under the program's current folder for each call.
std::string NewFolder();
void WriteFile(const std::string& a_rName, const std::string& a_rText);
std::string ReadFile(const std::string& a_rName);

struct Message
{
  int iLine;
  Vorlen::TUINT32 uiTokenType;
  std::string oFileName;
  std::string oText;
};

// Records a reader's messages and the error lines logged meanwhile.
class Recorder
{
public:
  explicit Recorder(PPropertyReader& a_rReader);

  const std::vector<Message>& Messages() const { return m_oMessages; }
  const std::vector<std::string>& LogLines() const { return m_oLogLines; }
  std::string First() const { return m_oMessages.empty() ? "" : m_oMessages[0].oText; }
  bool Saw(const std::string& a_rText) const;

private:
  static Vorlen::TBOOL OnMessage(Recorder* a_pThis, PPropertyReader*, PPropertyReader::ErrorEvent* a_pEvent);
  static Vorlen::TBOOL OnLog(Recorder* a_pThis, Vorlen::TUtil*, Vorlen::TUtil::LogEvent* a_pEvent);

  std::vector<Message> m_oMessages;
  std::vector<std::string> m_oLogLines;
  Vorlen::TListener<Recorder, PPropertyReader, PPropertyReader::ErrorEvent> m_oListener;
  Vorlen::TListener<Recorder, Vorlen::TUtil, Vorlen::TUtil::LogEvent> m_oLogListener;
};

// Reads every section it is given into a tree of its own, and writes them
// back as sections of its name.
class TreeBlock : public PPropertyBlock
{
public:
  explicit TreeBlock(const char* a_szName) : PPropertyBlock(Vorlen::TPString8(a_szName), 1) {}
  ~TreeBlock() override;

  Vorlen::TBOOL Read(PPropertyReader* a_pReader) override;
  Vorlen::TBOOL Write(PPropertyWriter* a_pWriter) override;

  std::vector<PProperties*> m_oTrees;
  int m_iReads = 0;
};

// Reads a text as one property list into a tree owned by the caller (null
// when the read failed), recording the messages.
struct ParseResult
{
  PProperties* pTree = nullptr;
  std::vector<Message> oMessages;
  std::vector<std::string> oLogLines;
  std::string First() const { return oMessages.empty() ? "" : oMessages[0].oText; }
  ~ParseResult() { delete pTree; }
};
std::unique_ptr<ParseResult> ParseText(const std::string& a_rText);

// Trees and values compared by content: nested trees and arrays element by
// element, floats by bits of meaning (NaN equals NaN of the same sign), and
// names as pooled entries or, when asked, by their text forms.
bool TreesEqual(const PProperties* a_pA, const PProperties* a_pB, std::string& a_rWhy, bool a_bNamesByText = false);
bool ValuesEqual(const PPropertyValue& a_rA, const PPropertyValue& a_rB, std::string& a_rWhy, bool a_bNamesByText = false);

}  // namespace propertytest

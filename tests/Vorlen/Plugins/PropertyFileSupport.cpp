#include "PropertyFileSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Vorlen;

namespace propertytest {

std::string NewFolder()
{
  static int s_iCount = 0;
  std::string oName = "case" + std::to_string(++s_iCount);
  std::filesystem::create_directories(oName);
  return oName;
}

void WriteFile(const std::string& a_rName, const std::string& a_rText)
{
  std::filesystem::path oPath(a_rName);
  if (oPath.has_parent_path()) std::filesystem::create_directories(oPath.parent_path());
  std::ofstream oFile(a_rName, std::ios::binary | std::ios::trunc);
  oFile.write(a_rText.data(), std::streamsize(a_rText.size()));
}

std::string ReadFile(const std::string& a_rName)
{
  std::ifstream oFile(a_rName, std::ios::binary);
  std::ostringstream oText;
  oText << oFile.rdbuf();
  return oText.str();
}

Recorder::Recorder(PPropertyReader& a_rReader)
{
  m_oListener.Connect(a_rReader.GetEmitter(), this, &Recorder::OnMessage, 0);
  m_oLogListener.Connect(TUtil::GetLogEmitter(), this, &Recorder::OnLog, 0);
}

bool Recorder::Saw(const std::string& a_rText) const
{
  for (const Message& rMessage : m_oMessages)
    if (rMessage.oText == a_rText) return true;
  return false;
}

TBOOL Recorder::OnMessage(Recorder* a_pThis, PPropertyReader*, PPropertyReader::ErrorEvent* a_pEvent)
{
  a_pThis->m_oMessages.push_back(Message{a_pEvent->m_oToken.GetLine(), a_pEvent->m_oToken.GetType(),
                                         a_pEvent->m_szFileName ? a_pEvent->m_szFileName : "", a_pEvent->m_szMessage});
  return TTRUE;
}

TBOOL Recorder::OnLog(Recorder* a_pThis, TUtil*, TUtil::LogEvent* a_pEvent)
{
  if (a_pEvent->m_eType == TUtil::LogType_Error) a_pThis->m_oLogLines.emplace_back(a_pEvent->m_szString);
  return TTRUE;
}

TreeBlock::~TreeBlock()
{
  for (PProperties* pTree : m_oTrees) delete pTree;
}

TBOOL TreeBlock::Read(PPropertyReader* a_pReader)
{
  m_iReads++;
  PProperties* pTree = a_pReader->ParseProperties();
  if (!pTree) return TFALSE;
  m_oTrees.push_back(pTree);
  return TTRUE;
}

TBOOL TreeBlock::Write(PPropertyWriter* a_pWriter)
{
  for (PProperties* pTree : m_oTrees)
    if (!a_pWriter->WriteSection(GetName()) || !a_pWriter->WriteProperties(pTree)) return TFALSE;
  return TTRUE;
}

std::unique_ptr<ParseResult> ParseText(const std::string& a_rText)
{
  const std::string oName = NewFolder() + "/text.txt";
  WriteFile(oName, a_rText);
  std::unique_ptr<ParseResult> pResult(new ParseResult);
  PPropertyReader oReader;
  Recorder oRecorder(oReader);
  if (oReader.Open(oName.c_str(), 2)) pResult->pTree = oReader.ParseProperties();
  pResult->oMessages = oRecorder.Messages();
  pResult->oLogLines = oRecorder.LogLines();
  return pResult;
}

}  // namespace propertytest

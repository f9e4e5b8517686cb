/*
 * Feeds texts through the property reader for the tests and compares the trees that result.
 * ParseText saves a text in a folder from NewFolder, lets a Recorder listen while the reader
 * works, and returns the tree together with the recorded messages. TreesEqual and ValuesEqual call
 * each other to go down through nested trees and lists, stop at the first difference and describe
 * it in a_rWhy.
 */
#include "PropertyFileSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Vorlen;

namespace propertytest {

std::string NewFolder()
{
  // Counts on through the whole run, giving case1, case2 and so on. A folder that already exists
  // is accepted, with whatever files it holds.
  static int s_iCount = 0;
  std::string oName = "case" + std::to_string(++s_iCount);
  std::filesystem::create_directories(oName);
  return oName;
}

void WriteFile(const std::string& a_rName, const std::string& a_rText)
{
  std::filesystem::path oPath(a_rName);
  // A bare file name has an empty parent path, which names no folder to create.
  if (oPath.has_parent_path()) std::filesystem::create_directories(oPath.parent_path());
  // Binary mode keeps line breaks as given, so that files compare byte for byte on Windows too.
  std::ofstream oFile(a_rName, std::ios::binary | std::ios::trunc);
  oFile.write(a_rText.data(), std::streamsize(a_rText.size()));
}

// A file that can't be opened gives an empty text and no error.
std::string ReadFile(const std::string& a_rName)
{
  std::ifstream oFile(a_rName, std::ios::binary);
  std::ostringstream oText;
  oText << oFile.rdbuf();
  return oText.str();
}

Recorder::Recorder(PPropertyReader& a_rReader)
{
  // Both listeners hold this object's address, so a Recorder has to stay where it was created. The
  // log emitter isn't tied to the reader, so error lines from other code are recorded as well.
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
  // The texts are copied into strings, so they outlast the event; a missing file name becomes an
  // empty one.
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
  // Counted before parsing, so failed reads count too, although they add no tree.
  m_iReads++;
  PProperties* pTree = a_pReader->ParseProperties();
  if (!pTree) return TFALSE;
  m_oTrees.push_back(pTree);
  return TTRUE;
}

TBOOL TreeBlock::Write(PPropertyWriter* a_pWriter)
{
  // Writes one heading per tree, so a block that read two sections writes two. Without trees it
  // writes nothing and succeeds.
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
  // Connected before Open, so that messages from opening the file are caught as well.
  Recorder oRecorder(oReader);
  if (oReader.Open(oName.c_str(), 2)) pResult->pTree = oReader.ParseProperties();
  pResult->oMessages = oRecorder.Messages();
  pResult->oLogLines = oRecorder.LogLines();
  return pResult;
}


bool TreesEqual(const PProperties* a_pA, const PProperties* a_pB, std::string& a_rWhy, bool a_bNamesByText)
{
  PProperties::Iterator itA = a_pA->Begin();
  PProperties::Iterator itB = a_pB->Begin();
  // Stops at the end of the shorter tree, so a differing name or value is reported before a
  // differing count.
  for (; itA != a_pA->End() && itB != a_pB->End(); ++itA, ++itB)
  {
    const bool bSameName = a_bNamesByText ? itA->GetName().GetString() == itB->GetName().GetString() : itA->GetName() == itB->GetName();
    if (!bSameName)
    {
      a_rWhy = std::string("name ") + itA->GetName().GetString().GetString() + " vs " + itB->GetName().GetString().GetString();
      return false;
    }
    if (!ValuesEqual(*itA->GetValue(), *itB->GetValue(), a_rWhy, a_bNamesByText))
    {
      // Each level puts its name in front on the way out. If the list m inside the block o has the
      // wrong length, the reason reads "o: m: array sizes".
      a_rWhy = std::string(itA->GetName().GetString().GetString()) + ": " + a_rWhy;
      return false;
    }
  }
  if (itA != a_pA->End() || itB != a_pB->End())
  {
    a_rWhy = "different counts";
    return false;
  }
  return true;
}

bool ValuesEqual(const PPropertyValue& a_rA, const PPropertyValue& a_rB, std::string& a_rWhy, bool a_bNamesByText)
{
  // The types must match first, because the branches below read both values by the type of a_rA.
  if (a_rA.GetType() != a_rB.GetType())
  {
    a_rWhy = std::string(PPropertyValue::GetTypeName(a_rA.GetType())) + " vs " + PPropertyValue::GetTypeName(a_rB.GetType());
    return false;
  }
  if (a_rA.IsType(PPropertyValue::TYPE_PROPS())) return TreesEqual(a_rA.GetProperties(), a_rB.GetProperties(), a_rWhy, a_bNamesByText);
  if (a_rA.IsType(&PPropertyValue::TYPE_PROPARRAY))
  {
    const PProperties::PPropertyValueArray* pA = a_rA.GetArray();
    const PProperties::PPropertyValueArray* pB = a_rB.GetArray();
    // With equal sizes, one index is valid for both lists in the loop below.
    if (pA->GetSize() != pB->GetSize())
    {
      a_rWhy = "array sizes";
      return false;
    }
    for (int i = 0; i < pA->GetSize(); i++)
      if (!ValuesEqual(*pA->GetValue(i), *pB->GetValue(i), a_rWhy, a_bNamesByText)) return false;
    return true;
  }
  if (a_bNamesByText && a_rA.IsType(&PPropertyValue::TYPE_PROPNAME))
  {
    if (a_rA.GetPropertyName()->GetString() == a_rB.GetPropertyName()->GetString()) return true;
    a_rWhy = std::string(a_rA.GetPropertyName()->GetString().GetString()) + " vs " + a_rB.GetPropertyName()->GetString().GetString();
    return false;
  }
  if (a_rA.IsType(&PPropertyValue::TYPE_FLOAT))
  {
    const float fA = a_rA.GetFloat();
    const float fB = a_rB.GetFloat();
    // NaN never equals itself, so it needs a test of its own. The sign is compared separately
    // because 0.0 == -0.0 is true.
    if (std::isnan(fA) && std::isnan(fB) && std::signbit(fA) == std::signbit(fB)) return true;
    if (fA == fB && std::signbit(fA) == std::signbit(fB)) return true;
    a_rWhy = std::to_string(fA) + " vs " + std::to_string(fB);
    return false;
  }
  if (!(a_rA == a_rB))
  {
    a_rWhy = std::string(a_rA.ToString().GetString()) + " vs " + a_rB.ToString().GetString();
    return false;
  }
  return true;
}

}  // namespace propertytest

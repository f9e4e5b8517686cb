/*
 * Loads a spline's resource file and builds the spline on it, leaving an empty line and a logged
 * warning when either step fails.
 */
#include "MiniGame/AMiniGameSplineFile.h"

#include "File/TFileManager.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

AMiniGameSplineFile::AMiniGameSplineFile(const char* a_szOwner, const char* a_szFile, const char* a_szSymbol)
{
  const TBOOL bRead = TFileManager::IsSingletonCreated() && m_oFile.Load(TString8(a_szFile), 0) == TKVZ::LOAD_OK;
  if (!bRead)
    TUtil::Log(TUtil::LogType_Warning, "%s: the line file %s could not be read; the line is empty\n", a_szOwner, a_szFile);
  else if (!m_oFile.GetSymbolAddress(a_szSymbol))
    TUtil::Log(TUtil::LogType_Warning, "%s: the line file %s has no symbol \"%s\"; the line is empty\n", a_szOwner, a_szFile, a_szSymbol);
  else
    m_oSpline.Create(m_oFile, a_szSymbol);
  // Dropped on every path, since the symbol is looked up only here.
  m_oFile.DeleteSymbolTable();
}

AMiniGameSplineFile::~AMiniGameSplineFile()
{
  // The segments lie in the file's memory, so the spline lets go before the file closes.
  m_oSpline.SetSegments(TNULL);
  m_oFile.Close();
}

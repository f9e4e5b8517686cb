/*
 * Implements the engine's file calls over a map from file name to record. Create hands out a small
 * object that carries only the name, and CPrintf and Destroy use that name to find the record
 * again. The record outlives the object, so a test can read the text after the file is destroyed.
 */
#include "support/FakeTFile.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "File/TFile.h"

namespace testsupport {

namespace {

std::map<std::string, FakeFiles::Record> s_oFiles;
bool s_bFailCreate = false;

class FakeFile : public Vorlen::TFile
{
public:
  explicit FakeFile(const std::string& a_rName) : m_oName(a_rName) {}
  std::string m_oName;
};

}  // namespace

void FakeFiles::Reset()
{
  s_oFiles.clear();
  s_bFailCreate = false;
}

void FakeFiles::SetFailCreate(bool a_bFail)
{
  s_bFailCreate = a_bFail;
}

bool FakeFiles::Exists(const std::string& a_rName)
{
  return s_oFiles.count(a_rName) != 0;
}

const FakeFiles::Record& FakeFiles::Get(const std::string& a_rName)
{
  // Throws std::out_of_range for a name never created, where operator[] would add an empty record.
  return s_oFiles.at(a_rName);
}

std::map<std::string, FakeFiles::Record>& FakeFiles::All()
{
  return s_oFiles;
}

}  // namespace testsupport

namespace Vorlen {

TFile* TFile::Create(const TString8& a_rFileName, TUINT16 a_uiMode)
{
  if (testsupport::s_bFailCreate) return TNULL;
  std::string oName = a_rFileName.GetString();
  testsupport::FakeFiles::Record& rRecord = testsupport::s_oFiles[oName];
  // Creating a name again reuses its record, so the old text is dropped first.
  rRecord.oText.clear();
  rRecord.uiMode = a_uiMode;
  rRecord.bOpen = true;
  return new testsupport::FakeFile(oName);
}

void TFile::Destroy()
{
  // The cast holds because Create makes nothing but FakeFile objects.
  auto* pFile = static_cast<testsupport::FakeFile*>(this);
  testsupport::s_oFiles[pFile->m_oName].bOpen = false;
  delete pFile;
}

TINT32 TFile::CPrintf(const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  // The first vsnprintf, which only measures, uses up its argument list, so it gets a copy.
  va_list vCopy;
  va_copy(vCopy, vArgs);
  int iLength = vsnprintf(TNULL, 0, a_szFormat, vCopy);
  va_end(vCopy);
  // One extra byte holds the terminator: "%d" with 42 measures 2, takes 3 bytes and appends 2. A
  // negative result appends nothing.
  std::vector<char> oBuffer(size_t(iLength > 0 ? iLength : 0) + 1);
  vsnprintf(oBuffer.data(), oBuffer.size(), a_szFormat, vArgs);
  va_end(vArgs);
  testsupport::s_oFiles[static_cast<testsupport::FakeFile*>(this)->m_oName].oText.append(oBuffer.data(), size_t(iLength > 0 ? iLength : 0));
  return iLength;
}

}  // namespace Vorlen

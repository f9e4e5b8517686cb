#include "fuzz/FuzzSupport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <utility>

#include "Core/TMemory.h"
#include "File/TFileManager.h"
#include "File/TFileSystem.h"
#include "Fixtures/MemoryFile.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"
#include "support/THeapInfo.h"

#if defined(VORLEN_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Vorlen;

namespace fuzz {

namespace {

const char kMarker[] = "\n@@@";

std::atomic<size_t> s_uiAssertReports{0};

void CountAssert(const char*, const char*, unsigned, const char*, void*)
{
  s_uiAssertReports.fetch_add(1, std::memory_order_relaxed);
}

// '\\' as '/', lower case, without a leading "./" or '/'.
std::string NormaliseName(const char* a_szName)
{
  std::string oName;
  for (const char* p = a_szName; *p; p++)
  {
    const char c = *p == '\\' ? '/' : *p;
    oName.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
  }
  for (;;)
  {
    if (oName.compare(0, 2, "./") == 0)
      oName.erase(0, 2);
    else if (!oName.empty() && oName[0] == '/')
      oName.erase(0, 1);
    else
      break;
  }
  return oName;
}

// A file of the input; it belongs to the fuzz file system.
class FuzzFile : public fixtures::MemoryFile
{
public:
  FuzzFile(TFileSystem* a_pFileSystem, const std::vector<uint8_t>& a_rBytes) : fixtures::MemoryFile(a_rBytes)
  {
    m_pFileSystem = a_pFileSystem;
  }
};

// Serves the files of the current input, for reading only.
class FuzzFileSystem : public TFileSystem
{
public:
  FuzzFileSystem() : TFileSystem("fuzz") { TFileManager::GetSingleton()->MountFileSystem(this); }

  TFile* CreateFile(const TString8& a_rFileName, TUINT16 a_uiMode) override
  {
    if (a_uiMode & (TFILEMODE_WRITE | TFILEMODE_READWRITE | TFILEMODE_CREATENEW)) return TNULL;
    auto it = m_oFiles.find(NormaliseName(a_rFileName.GetString()));
    return it == m_oFiles.end() ? TNULL : new FuzzFile(this, it->second);
  }
  void DestroyFile(TFile* a_pFile) override { delete a_pFile; }
  TString8 MakeInternalPath(const TString8& a_rPath) override { return a_rPath; }

  std::map<std::string, std::vector<uint8_t>> m_oFiles;
};

FuzzFileSystem* s_pFileSystem = nullptr;
std::string s_oFolder;

void RemoveFolder()
{
  std::error_code oError;
  if (!s_oFolder.empty()) std::filesystem::remove_all(s_oFolder, oError);
}

std::vector<TMemory::MemBlock*> s_oWatchedBlocks;

size_t HeapAllocations()
{
  size_t uiCount = testsupport::HeapInfo().m_uiNumProcesses;
  for (TMemory::MemBlock* pBlock : s_oWatchedBlocks) uiCount += testsupport::HeapInfo(pBlock).m_uiNumProcesses;
  return uiCount;
}

// Memory outside the engine heap, laid out as an engine heap block, that
// serves every allocation once an engine block is exhausted: the report and
// the sanitizer's and fuzzer's own work on the way out (which keeps the
// input) need memory too.
constexpr TUINT32 kReserveSize = 32u << 20;
TMemory::MemBlock* s_pReserve = nullptr;

void MakeReserve()
{
  void* pMemory = mmap(nullptr, kReserveSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pMemory == MAP_FAILED) return;
  s_pReserve = TMemory::GetMemory()->CreateMemBlockInPlace(pMemory, kReserveSize, "FuzzReserve");
}

// The new handler: an allocation the engine heap could not serve is reported
// and the process ends, on the reserve's memory.
void OnHeapExhausted()
{
  TMemory* pMemory = TMemory::GetMemory();
  TMemory::MemBlock* pExhausted = pMemory->GetGlobalBlock();
  if (!s_pReserve || pExhausted == s_pReserve)
  {
    // Nothing more to give: the request fails.
    std::set_new_handler(nullptr);
    return;
  }
  pMemory->SetGlobalBlock(s_pReserve);
  char szReport[128];
  const int iLength = snprintf(szReport, sizeof(szReport), "fuzz: the engine heap is exhausted (block '%s')\n", pExhausted->m_szName);
  if (iLength > 0 && write(STDERR_FILENO, szReport, size_t(iLength) < sizeof(szReport) ? size_t(iLength) : sizeof(szReport) - 1) < 0) _exit(1);
  abort();
}

bool LeakCheckOn()
{
  const char* szValue = getenv("VORLEN_FUZZ_LEAKCHECK");
  return !szValue || strcmp(szValue, "0") != 0;
}

}  // namespace

void Setup()
{
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;

  TDebug_SetAssertHook(&CountAssert, nullptr);
  // The engine's debug lines go to standard output: quiet unless asked for.
  const char* szVerbose = getenv("VORLEN_FUZZ_VERBOSE");
  if (!szVerbose || strcmp(szVerbose, "1") != 0)
  {
    fflush(stdout);
    if (!freopen("/dev/null", "w", stdout)) perror("fuzz: /dev/null");
  }
  // The engine is created in an empty folder of its own: without a "Logs"
  // folder there, no log file is written. The current folder is given back
  // for the fuzzer's own paths.
  const char* szTemp = getenv("TMPDIR");
  std::string oTemplate = std::string(szTemp && *szTemp ? szTemp : "/tmp") + "/vorlen_fuzz_XXXXXX";
  char* szFolder = oTemplate.data();
  const std::filesystem::path oCurrent = std::filesystem::current_path();
  if (!mkdtemp(szFolder) || chdir(szFolder) != 0)
  {
    perror("fuzz: temporary folder");
    abort();
  }
  s_oFolder = szFolder;
  atexit(RemoveFolder);

  TUtil::VORLENParams oParams;
  oParams.szName = "fuzz";
  if (!TUtil::VorlenCreate(oParams)) abort();
  std::filesystem::current_path(oCurrent);
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));
  s_pFileSystem = new FuzzFileSystem;
  TFileManager::GetSingleton()->SetSystemPath("fuzz");
  MakeReserve();
  std::set_new_handler(OnHeapExhausted);
}

const std::string& Folder()
{
  Setup();
  return s_oFolder;
}

std::string WriteFile(const char* a_szName, const uint8_t* a_pData, size_t a_uiSize)
{
  const std::string oPath = Folder() + "/" + a_szName;
  std::ofstream oOut(oPath, std::ios::binary | std::ios::trunc);
  oOut.write(reinterpret_cast<const char*>(a_pData), std::streamsize(a_uiSize));
  return oPath;
}

std::vector<File> SplitFiles(const uint8_t* a_pData, size_t a_uiSize, const char* a_szMainName)
{
  const char* pBegin = reinterpret_cast<const char*>(a_pData);
  const char* pEnd = pBegin + a_uiSize;
  const size_t uiMarker = sizeof(kMarker) - 1;
  std::vector<File> oFiles;
  std::string oName = a_szMainName;
  const char* pStart = pBegin;
  for (;;)
  {
    const char* pMarker = std::search(pStart, pEnd, kMarker, kMarker + uiMarker);
    oFiles.push_back(File{oName, std::vector<uint8_t>(pStart, pMarker)});
    if (pMarker == pEnd) break;
    const char* pName = pMarker + uiMarker;
    const char* pLineEnd = std::find(pName, pEnd, '\n');
    oName.assign(pName, pLineEnd);
    pStart = pLineEnd == pEnd ? pEnd : pLineEnd + 1;
  }
  return oFiles;
}

void Serve(std::vector<File> a_oFiles)
{
  s_pFileSystem->m_oFiles.clear();
  // The first file of a name wins.
  for (File& rFile : a_oFiles) s_pFileSystem->m_oFiles.emplace(NormaliseName(rFile.oName.c_str()), std::move(rFile.oBytes));
}

void Serve(const char* a_szName, const uint8_t* a_pData, size_t a_uiSize)
{
  std::vector<File> oFiles;
  oFiles.push_back(File{a_szName, std::vector<uint8_t>(a_pData, a_pData + a_uiSize)});
  Serve(std::move(oFiles));
}

void WatchBlock(TMemory::MemBlock* a_pBlock)
{
  if (a_pBlock && std::find(s_oWatchedBlocks.begin(), s_oWatchedBlocks.end(), a_pBlock) == s_oWatchedBlocks.end())
    s_oWatchedBlocks.push_back(a_pBlock);
}

KeptForProcess::KeptForProcess()
{
#if defined(VORLEN_ASAN)
  __lsan_disable();
#endif
}

KeptForProcess::~KeptForProcess()
{
#if defined(VORLEN_ASAN)
  __lsan_enable();
#endif
}

volatile double g_dKept = 0.0;

void Keep(double a_dValue)
{
  g_dKept = a_dValue;
}

void Require(bool a_bHeld, const char* a_szWhat)
{
  if (a_bHeld) return;
  fprintf(stderr, "fuzz: %s\n", a_szWhat);
  abort();
}

size_t AssertReports()
{
  return s_uiAssertReports.load(std::memory_order_relaxed);
}

int Run(const uint8_t* a_pData, size_t a_uiSize, Body a_fnBody)
{
  Setup();
  if (!LeakCheckOn())
  {
    a_fnBody(a_pData, a_uiSize);
    return 0;
  }
  a_fnBody(a_pData, a_uiSize);
  // Served files stay until the next input: count without them.
  Serve({});
  const size_t uiBefore = HeapAllocations();
  a_fnBody(a_pData, a_uiSize);
  Serve({});
  const size_t uiAfter = HeapAllocations();
  if (uiAfter > uiBefore)
  {
    fprintf(stderr, "fuzz: the input left %zu allocations in the engine heap\n", uiAfter - uiBefore);
    abort();
  }
  return 0;
}

}  // namespace fuzz

// What every fuzz target shares: the engine created once for the process,
// the files of one input served to the engine's file manager, assertion
// reports counted silently, and a check that an input leaves the engine heap
// as it found it.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
//   {
//     return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
//       fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "main.txt"));
//       ...read "main.txt"; free everything read...
//     });
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/TMemory.h"

namespace fuzz {

// Creates, once for the process: the engine (file manager,
// pooled-string pool; made in an empty temporary folder, so that no log
// file is written), the file system "fuzz" as the only searched one, and
// a silent counter of assertion reports. The engine's debug lines on
// standard output are dropped unless VORLEN_FUZZ_VERBOSE=1. An allocation
// the engine heap cannot serve ends the process with the line "fuzz: the
// engine heap is exhausted" (a crash that keeps the input): what runs after
// it takes memory kept aside outside the heap.
void Setup();

// The process's own empty temporary folder, under $TMPDIR or /tmp (removed at
// exit).
const std::string& Folder();

// Writes the bytes to a file of that name in Folder(); its path. For
// readers that open files through the system, not the file manager.
std::string WriteFile(const char* a_szName, const uint8_t* a_pData, size_t a_uiSize);

struct File
{
  std::string oName;
  std::vector<uint8_t> oBytes;
};

// The files of one input: everything up to the first "\n@@@" is the file
// a_szMainName; each marker is followed by a name, a line end and that
// file's bytes (see fuzzseeds::JoinFiles).
std::vector<File> SplitFiles(const uint8_t* a_pData, size_t a_uiSize, const char* a_szMainName);

// The files the engine finds from now on (names compared as the native file
// layer does: '\\' as '/', any letter case). Serve({}) serves none.
void Serve(std::vector<File> a_oFiles);
void Serve(const char* a_szName, const uint8_t* a_pData, size_t a_uiSize);

// While one exists, memory taken outside the engine heap is not reported by
// the sanitizer's leak checker: for what a target makes once and keeps for
// the whole process (a render interface and its device), which is reached
// only from the engine heap, where the checker does not look.
class KeptForProcess
{
public:
  KeptForProcess();
  ~KeptForProcess();
  KeptForProcess(const KeptForProcess&) = delete;
  KeptForProcess& operator=(const KeptForProcess&) = delete;
};

// Keeps a value the reader produced from being optimised away.
void Keep(double a_dValue);

// A promise the reader makes of what it read (a value within the range its
// users hold): when broken, "fuzz: <what>" and the process aborts, so that
// the input is kept.
void Require(bool a_bHeld, const char* a_szWhat);

// The leak check also counts this engine heap block (one a reader allocates
// from besides the global block, such as a render interface's).
void WatchBlock(Vorlen::TMemory::MemBlock* a_pBlock);

// Assertion reports since the process started.
size_t AssertReports();

// Runs a_fnBody on the input after Setup. When the leak check is on (it is,
// unless VORLEN_FUZZ_LEAKCHECK=0), the input runs twice and the second run
// must leave as many allocations in the engine heap as it found: anything
// more is reported and the process aborts. The first run warms the free
// lists and pools. Returns 0, as libFuzzer wants.
typedef void (*Body)(const uint8_t* a_pData, size_t a_uiSize);
int Run(const uint8_t* a_pData, size_t a_uiSize, Body a_fnBody);

}  // namespace fuzz

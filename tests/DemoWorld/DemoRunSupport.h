// Runs of the real game on the demo world: the generator writes the data
// into a temporary game folder, the game runs there headless with the
// development start options, and its log is read back as game facts: the
// states it passed, the marks of the key script (where the player and the
// units stood), its screen captures.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "support/TReferenceImage.h"
#include "support/TTempFolder.h"

namespace demorun {

// One "[devkeys] mark at <time>: ..." report.
struct Mark
{
  std::string oState;
  std::string oPlayer;
  float afPosition[3] = {0.0f, 0.0f, 0.0f};
  int iMoveState = -1;
  int iInWater = 0;
  // The camera's bearing round the player in degrees (0-360 from +x towards
  // +z); -1 without a camera.
  float fCameraBearing = -1.0f;
  // Type and name of every other unit, with its position.
  struct Unit
  {
    std::string oType, oName;
    float afPosition[3];
  };
  std::vector<Unit> aUnits;
  // The player's stacks by item type: their counts added up.
  std::map<std::string, int> oItems;
  // The facts the game logs by name ("fact money 1000").
  std::map<std::string, std::string> oFacts;
  // The texts drawn in the frame before the mark, in drawing order.
  std::vector<std::string> aTexts;
};

// The drawing back ends of the Direct3D 8 layer.
enum class Backend
{
  OpenGL,
  Record,
};

struct RunResult
{
  gametest::ChildResult oProcess;
  std::string oLog;
  std::vector<std::string> aLogLines;
  // By time, as the key script reports it (one decimal).
  std::map<std::string, Mark> oMarks;
  // "[devstate] <class>" in order.
  std::vector<std::string> aStates;

  // The log of a run: its lines, marks and states.
  void ReadLog(const std::string& a_rLog);
  const Mark* FindMark(const std::string& a_rTime) const;
  // Error lines of the log, unexpected assertion reports, texts the locale
  // lacks and the warning and error lines that hold none of the allowed
  // texts.
  std::vector<std::string> Problems(const std::vector<std::string>& a_rAllowedWarnings = {}, const std::vector<std::string>& a_rAllowedErrors = {}) const;
};

// How a_rOther, a run of the same script as a_rFirst (at another screen
// size), strays from the game a_rFirst played: other states passed, other
// mini-game results. A run that never reached its game (a carousel's
// entry still locked) differs.
std::vector<std::string> SameGameFailures(const RunResult& a_rFirst, const RunResult& a_rOther);

// A run is killed after this long: a hang, not a slow machine (a run of a
// few thousand frames may take minutes on a busy one).
constexpr int kRunTimeOutSeconds = 600;

// The runs of the current test from now on are named a_rName in their cost
// lines ("[demo-run] <name> <back end>: ..."); by default a run is named by
// its test.
void NameRunsOfTheTest(const std::string& a_rName);

// The arguments of /usr/bin/env that run the game in a_rWorkFolder with the
// run environment of the game folder a_rFolder (its runtime, configuration
// and data folders).
std::vector<std::string> GameCommand(const std::string& a_rFolder, const std::string& a_rWorkFolder, const std::vector<std::string>& a_rArguments,
                                     int a_iFrames, Backend a_eBackend);

// Runs the game in a game folder (not the current one: several may run at
// once), its log read back; a_rEnvironment adds variables ("NAME=value").
RunResult RunGame(const std::string& a_rFolder, const std::vector<std::string>& a_rArguments, int a_iFrames, Backend a_eBackend = Backend::Record,
                  int a_iTimeOutSeconds = kRunTimeOutSeconds, const std::vector<std::string>& a_rEnvironment = {});

// The demo world the build generated (build/Data), shared by every run.
const std::string& SharedDataFolder();
// The demo world in the game folder a_rFolder: its folders are its own, its
// data files links to the shared ones, which no run writes; a run that
// changes a data file makes a copy of its own first.
void LinkDemoWorld(const std::string& a_rFolder);
// The data file a_rFile ("Data/...") of a game folder becomes a copy of the
// shared one cut to a_uiBytes; LinkDataFile links it to the shared one again.
void CutDataFile(const std::string& a_rFolder, const std::string& a_rFile, uintmax_t a_uiBytes);
void LinkDataFile(const std::string& a_rFolder, const std::string& a_rFile);

// A temporary game folder holding the demo world.
class DemoFolder
{
public:
  DemoFolder();
  const std::string& Path() const { return m_oFolder.Path(); }
  // The game draws a_iWidth x a_iHeight (the options in the folder's
  // registry file); by default 800 x 600.
  void UseDisplay(int a_iWidth, int a_iHeight) const;
  void UseSmallDisplay() const { UseDisplay(640, 480); }
  // What the game keeps in a_rOther (its saves, its user data and settings:
  // all but the data files, the logs and the runtime folder) copied here,
  // so that a run here starts as a run there would.
  void CopyGameFilesFrom(const DemoFolder& a_rOther) const;
  // The data files the generator wrote ("Data/..."), from its marker.
  std::vector<std::string> DataFiles() const;

  // Runs the game here: the arguments after the program, closing after
  // a_iFrames frames with a fixed frame time of 1/30 s.
  RunResult Run(const std::vector<std::string>& a_rArguments, int a_iFrames, Backend a_eBackend = Backend::Record,
                int a_iTimeOutSeconds = kRunTimeOutSeconds, const std::vector<std::string>& a_rEnvironment = {}) const;

private:
  testsupport::TTempFolder m_oFolder;
};

// The screen capture "Data/Screenshots/devshot<n>.tga" of the folder,
// averaged down by a_iFactor in each direction.
bool ReadCapture(const std::string& a_rFolder, int a_iNumber, int a_iFactor, testsupport::TImage* a_pImage);

}  // namespace demorun

// Scripts of demo-world runs: what the player presses when, where the game
// facts are logged, which screen captures are taken, and what must hold.
// A script is a text file of lines, each a command and its words; '#'
// outside double quotes starts a comment:
//
//   frames 900                 the run's length in frames of 1/30 s
//   arg -simstate              a word of the command line
//   console bind.add "set x 0" F12     a console line of the command line
//                              (its words after a "+"; quotes make one word)
//   key W 2 12                 a key of the key script: name, press, release (s);
//                              '_' stands for a space ("Left_Control")
//   mark 6.5                   the game facts are logged at that time
//   shot 9 farm_loft           a capture at that time, compared with
//                              References/farm_loft.png in the OpenGL run
//   loadshot load_screen       a capture of the run's first load screen
//                              ("-devloadshot"), compared like a shot
//   pictureshot farm_picture   a capture of the run's first load screen
//                              with a picture ("-devpictureshot")
//   state ASimState            the run passes that game state (in order)
//   log -simstate: loading     the log holds that text, after the texts of
//                              the log lines before it
//   warning AMapState: couldn't    a warning line of the log holding that
//                              text is expected; any other fails the run
//   error AModelLoader: unknown    an error line of the log holding that
//                              text is expected; any other fails the run
//   expect 6.5 x > 30          a fact of a mark: x, h (height, -y), z, move
//                              (the player steer's state), water (1 in the
//                              water), state (the game state's class),
//                              camera (its bearing round the player in
//                              degrees, 0-360 from +x towards +z),
//                              item:T (the player's count of items of type T),
//                              a fact the mark logs by name (facing: the
//                              player's, degrees 0-360 from +x towards +z;
//                              money: his pickups; unlocked: the player's
//                              unlocked flags, decimal; in a mini-game its play
//                              facts as the game counts them: score, the
//                              first human's running score, score1 to
//                              score3 the other players', and the counts
//                              its state names in GetPlayFacts, such as
//                              laps, lives or chicks_penned);
//                              comparisons <, >, ==, between A B
//   text 6.5 "Lap 1/3"         a text drawn in the frame before the mark
//                              holds the words (any element: HUD, pop-ups,
//                              prompts, menus, result screens)
//   notext 6.5 "Lap"           no text drawn then holds the words
//   unit 6.5 bessie x between 60 76    the same for a unit named at the mark
//                              (a unit without a name by its type)
//   pointer 400 300 4.5        the pointer put at that place of the GUI
//                              screen at that time ("-devpointer")
//   file dump.txt area 0 "x"   after the run, the file of that name in the
//                              game folder holds the text, after the texts
//                              of the file lines before it
//   remove Data/MinigameData/ChasingChicks/Data.kvz   that data file is
//                              taken out of the run's game folder before
//                              each run (the shared demo world keeps it)
//   env PASTREL_TIME_MULTIPLIER=4  a variable of the game's environment in
//                              every run of the script, over the runs' own
//                              (PASTREL_FIXED_FRAME_TIME=0.016666668 plays
//                              it at 1/60 s a frame: "frames" counts those)
//   sanitized                  the script also runs in the sanitized build
//                              (every "minigame_" script does)
//   playedby DemoWorldPlay.FarmShop    the script is played by that test,
//                              which checks more, and not on its own
//
// Every script of the folder is played on its own, a ctest entry each
// ("test_demo_world.Scripts/DemoWorldScript.Plays/<name>"), unless it
// names the test that plays it.
//
// Later features add their commands here and their lines to the scripts.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "DemoWorld/DemoRunSupport.h"

namespace demorun {

struct Expectation
{
  std::string oTime;
  std::string oUnit;  // empty: the player
  std::string oField;
  std::string oOperator;
  std::vector<std::string> aValues;
  int iLine = 0;
};

struct Shot
{
  std::string oTime;
  std::string oName;
};

struct FileText
{
  std::string oFile;
  std::string oText;
};

struct Script
{
  std::string oName;
  int iFrames = 300;
  std::vector<std::string> aArguments;
  // "W:2-12", "mark:6.5", "shot:9".
  std::vector<std::string> aKeys;
  std::vector<Shot> aShots;
  std::vector<std::string> aStates;
  std::vector<std::string> aLogTexts;
  // Texts of the warning lines the run may log.
  std::vector<std::string> aWarnings;
  // Texts of the error lines the run may log.
  std::vector<std::string> aAllowedErrors;
  std::vector<Expectation> aExpectations;
  std::vector<FileText> aFileTexts;
  // Variables of its runs ("NAME=value").
  std::vector<std::string> aEnvironment;
  // Data files ("Data/...") its runs go without.
  std::vector<std::string> aRemovedData;
  bool bSanitized = false;
  // The test that plays it; empty: played on its own.
  std::string oPlayedBy;
  std::vector<std::string> aErrors;

  // The arguments with "-devkeys" and the key script.
  std::vector<std::string> CommandLine() const;
};

// The script of tests/DemoWorld/Scripts/<name>.script.
Script LoadScript(const std::string& a_rName);
// A script's text.
Script ReadScript(const std::string& a_rName, std::istream& a_rText);
// Every script of tests/DemoWorld/Scripts, by name.
std::vector<Script> ReadScriptFolder();

// The part of the script a drawn run plays: up to two seconds after its last
// timed capture by the key clock (a "close" entry) or by the frames, whichever
// comes first (the whole script when a capture has no time), with the
// expectations of the marks in it and none of its states, log texts or
// files, which the recorded run checks on the whole script.
Script DrawnPart(const Script& a_rScript);

// Every expectation of the script checked against the run: the failures,
// each naming its script line.
std::vector<std::string> CheckScript(const Script& a_rScript, const RunResult& a_rRun);

// The files the script names, in the game folder a_rFolder: removed before
// a run; checked after it (the failures).
void RemoveScriptFiles(const Script& a_rScript, const std::string& a_rFolder);
// The data files the script's runs go without, taken out of the game folder
// a_rFolder (its links to the shared demo world).
void RemoveScriptData(const Script& a_rScript, const std::string& a_rFolder);
std::vector<std::string> CheckScriptFiles(const Script& a_rScript, const std::string& a_rFolder);

}  // namespace demorun

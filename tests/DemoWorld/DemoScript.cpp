/*
 * Reads the text scripts that drive a run of the game and checks the run against what they expect.
 * ReadScript turns the lines into start arguments, key entries and expectations; CommandLine joins
 * the first two for the game, and CheckScript holds the expectations against the RunResult. A line
 * that cannot be read does not stop the reading: it becomes an error in the Script, which
 * CheckScript reports first. Times in expectations are brought to one decimal, because marks are
 * looked up by that text. RemoveScriptFiles belongs before a run and CheckScriptFiles after it, or
 * files left by an earlier run would count.
 */
#include "DemoWorld/DemoScript.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace demorun {

namespace script_detail {

// The prefix that leads a message back to its line, such as "farm.script:12: ".
std::string Describe(const Script& a_rScript, int a_iLine)
{
  return a_rScript.oName + ".script:" + std::to_string(a_iLine) + ": ";
}

// The field's value of a mark; false for an unknown field.
bool Field(const Mark& a_rMark, const float* a_pfPosition, const std::string& a_rField, std::string& a_rValue)
{
  // Only x, h and z read a_pfPosition, which may be the player's or a unit's. The other fields
  // come from the mark itself, even when the expectation names a unit.
  char acNumber[32];
  if (a_rField == "x" || a_rField == "h" || a_rField == "z")
  {
    // h is the second coordinate with its sign turned, so -1.5 reads as "1.500". The three
    // decimals matter for ==, which compares text: a script has to write 1.500, not 1.5.
    const float fValue = a_rField == "x" ? a_pfPosition[0] : a_rField == "h" ? -a_pfPosition[1] : a_pfPosition[2];
    snprintf(acNumber, sizeof(acNumber), "%.3f", double(fValue));
    a_rValue = acNumber;
    return true;
  }
  if (a_rField == "camera")
  {
    snprintf(acNumber, sizeof(acNumber), "%.3f", double(a_rMark.fCameraBearing));
    a_rValue = acNumber;
    return true;
  }
  // These names are tried before the logged facts, so a fact called "move" or "state" could not be
  // reached.
  if (a_rField == "move") a_rValue = std::to_string(a_rMark.iMoveState);
  else if (a_rField == "water") a_rValue = std::to_string(a_rMark.iInWater);
  else if (a_rField == "state") a_rValue = a_rMark.oState;
  else if (a_rField.compare(0, 5, "item:") == 0)
  {
    // An item the player does not carry counts as 0 and not as an unknown field, so a script can
    // expect item:milk == 0.
    const auto it = a_rMark.oItems.find(a_rField.substr(5));
    a_rValue = std::to_string(it == a_rMark.oItems.end() ? 0 : it->second);
  }
  else if (const auto it = a_rMark.oFacts.find(a_rField); it != a_rMark.oFacts.end()) a_rValue = it->second;
  else return false;
  return true;
}

// A time as the key script logs it (one decimal).
std::string Time(const std::string& a_rWord)
{
  // "6" becomes "6.0" and "6.54" becomes "6.5", the form in which the marks are keyed. A word that
  // is no number becomes "0.0".
  char acTime[32];
  snprintf(acTime, sizeof(acTime), "%.1f", atof(a_rWord.c_str()));
  return acTime;
}

// == compares the texts, which lets it serve for state names too, but 1000 does not equal 1000.0.
// The other operators compare numbers, and a text that is none counts as 0. Both ends belong to
// "between". An unknown operator or a wrong number of values gives false, so the mistake shows up
// as a failed expectation.
bool Compare(const std::string& a_rValue, const std::string& a_rOperator, const std::vector<std::string>& a_rValues)
{
  if (a_rOperator == "==") return a_rValues.size() == 1 && a_rValue == a_rValues[0];
  const double dValue = atof(a_rValue.c_str());
  if (a_rOperator == "<") return a_rValues.size() == 1 && dValue < atof(a_rValues[0].c_str());
  if (a_rOperator == ">") return a_rValues.size() == 1 && dValue > atof(a_rValues[0].c_str());
  if (a_rOperator == "between") return a_rValues.size() == 2 && dValue >= atof(a_rValues[0].c_str()) && dValue <= atof(a_rValues[1].c_str());
  return false;
}

// Where a comment starts ('#' outside double quotes), or the line's end.
size_t CommentStart(const std::string& a_rLine)
{
  // In the line: text 6.5 "Lap #1" # first, the cut comes at the second '#'. After a quote that is
  // never closed, no '#' starts a comment.
  bool bQuoted = false;
  for (size_t i = 0; i < a_rLine.size(); i++)
  {
    if (a_rLine[i] == '"') bQuoted = !bQuoted;
    if (a_rLine[i] == '#' && !bQuoted) return i;
  }
  return a_rLine.size();
}

// Whether one of the mark's drawn texts holds the words.
bool DrawnTextHolds(const Mark& a_rMark, const std::string& a_rWords)
{
  // The words must lie within one drawn text; a phrase the game draws in two pieces is not found.
  return std::any_of(a_rMark.aTexts.begin(), a_rMark.aTexts.end(),
                     [&a_rWords](const std::string& rText) { return rText.find(a_rWords) != std::string::npos; });
}

// A console line as words of the command line: "+" before the first, a
// double-quoted part one word without its quotes (the game quotes a word
// holding blanks again). Empty for an unclosed quote.
std::vector<std::string> ConsoleWords(const std::string& a_rLine)
{
  // The line: give "big cow" 2 becomes the three words +give, big cow and 2. A quote counts only
  // at the start of a word; inside one it is an ordinary character.
  std::vector<std::string> aWords;
  for (size_t i = 0; i < a_rLine.size();)
  {
    if (a_rLine[i] == ' ' || a_rLine[i] == '\t')
    {
      i++;
      continue;
    }
    size_t uiEnd = i;
    std::string oWord;
    if (a_rLine[i] == '"')
    {
      uiEnd = a_rLine.find('"', i + 1);
      // ReadScript takes the empty list as the sign of an unclosed quote, so the words read before
      // it are dropped too.
      if (uiEnd == std::string::npos) return {};
      oWord = a_rLine.substr(i + 1, uiEnd - i - 1);
      // Steps over the closing quote; text that follows it without a blank starts a new word.
      uiEnd++;
    }
    else
    {
      uiEnd = a_rLine.find_first_of(" \t", i);
      if (uiEnd == std::string::npos) uiEnd = a_rLine.size();
      oWord = a_rLine.substr(i, uiEnd - i);
    }
    aWords.push_back(aWords.empty() ? "+" + oWord : oWord);
    i = uiEnd;
  }
  return aWords;
}

}  // namespace script_detail

using namespace script_detail;

// The key entries travel as one argument, joined by commas: mark:6.5 and shot:7 become
// "mark:6.5,shot:7" after -devkeys. A script without keys leaves the option out.
std::vector<std::string> Script::CommandLine() const
{
  std::vector<std::string> aLine = aArguments;
  if (aKeys.empty()) return aLine;
  std::string oKeys;
  for (const std::string& rKey : aKeys) oKeys += (oKeys.empty() ? "" : ",") + rKey;
  aLine.push_back("-devkeys");
  aLine.push_back(oKeys);
  return aLine;
}

Script LoadScript(const std::string& a_rName)
{
  // The test's runs from here on play this script: their costs carry its name.
  NameRunsOfTheTest(a_rName);
  std::ifstream oFile(std::string(DEMO_SCRIPT_FOLDER) + "/" + a_rName + ".script");
  Script oScript = ReadScript(a_rName, oFile);
  // A stream that did not open yields no lines, and so a script without expectations that any run
  // would meet. This error makes CheckScript fail instead.
  if (!oFile.is_open()) oScript.aErrors.push_back(a_rName + ".script cannot be read");
  return oScript;
}

std::vector<Script> ReadScriptFolder()
{
  std::vector<std::filesystem::path> aPaths;
  std::error_code oError;
  for (const auto& rEntry : std::filesystem::directory_iterator(DEMO_SCRIPT_FOLDER, oError))
    if (rEntry.path().extension() == ".script") aPaths.push_back(rEntry.path());
  // A directory is listed in no particular order; sorting gives the scripts the same order on each
  // call.
  std::sort(aPaths.begin(), aPaths.end());
  std::vector<Script> aScripts;
  for (const std::filesystem::path& rPath : aPaths)
  {
    std::ifstream oFile(rPath);
    // Unlike LoadScript, this does not rename the runs of the current test.
    aScripts.push_back(ReadScript(rPath.stem().string(), oFile));
  }
  return aScripts;
}

Script ReadScript(const std::string& a_rName, std::istream& a_rText)
{
  Script oScript;
  oScript.oName = a_rName;
  std::string oLine;
  // Blank and comment lines are counted as well, so the numbers in messages match the file.
  for (int iLine = 1; std::getline(a_rText, oLine); iLine++)
  {
    // The comment is cut before the line is split. Commands that take the rest of the line as text
    // use this shortened line, blanks before the '#' included.
    oLine.resize(CommentStart(oLine));
    std::istringstream oWords(oLine);
    std::vector<std::string> aWords;
    for (std::string oWord; oWords >> oWord;) aWords.push_back(oWord);
    if (aWords.empty()) continue;
    const std::string& rCommand = aWords[0];
    // The number of words is part of the match: a known command with too few or too many falls
    // through to the last branch and is reported as unreadable. A key line joins its three words,
    // so that key A 1 2.5 becomes A:1-2.5.
    const size_t uiWords = aWords.size();
    if (rCommand == "frames" && uiWords == 2)
      oScript.iFrames = atoi(aWords[1].c_str());
    else if (rCommand == "arg" && uiWords == 2)
      oScript.aArguments.push_back(aWords[1]);
    else if (rCommand == "console" && uiWords >= 2)
    {
      // The console text is taken from the line itself, not from aWords, because splitting at
      // blanks has broken up its quoted parts.
      const std::vector<std::string> aLine = ConsoleWords(oLine.substr(oLine.find(aWords[1])));
      if (aLine.empty()) oScript.aErrors.push_back(Describe(oScript, iLine) + "an unclosed quote");
      oScript.aArguments.insert(oScript.aArguments.end(), aLine.begin(), aLine.end());
    }
    else if (rCommand == "key" && uiWords == 4)
      oScript.aKeys.push_back(aWords[1] + ":" + aWords[2] + "-" + aWords[3]);
    else if (rCommand == "mark" && uiWords == 2)
      oScript.aKeys.push_back("mark:" + aWords[1]);
    else if (rCommand == "shot" && uiWords == 3)
    {
      // The game gets the time as written, while the stored shot has it with one decimal: shot 7
      // barn gives the key shot:7 and a Shot at "7.0".
      oScript.aKeys.push_back("shot:" + aWords[1]);
      oScript.aShots.push_back({Time(aWords[1]), aWords[2]});
    }
    else if (rCommand == "loadshot" && uiWords == 2)
    {
      // The first capture of the run.
      oScript.aArguments.push_back("-devloadshot");
      // Put at the front wherever the command stands in the script. In place of a time it holds a
      // word, which DrawnPart recognises by its first character.
      oScript.aShots.insert(oScript.aShots.begin(), Shot{"load", aWords[1]});
    }
    else if (rCommand == "pictureshot" && uiWords == 2)
    {
      // The first capture of the run: the first load screen with a picture.
      oScript.aArguments.push_back("-devpictureshot");
      oScript.aShots.insert(oScript.aShots.begin(), Shot{"picture", aWords[1]});
    }
    else if (rCommand == "state" && uiWords == 2)
      oScript.aStates.push_back(aWords[1]);
    else if (rCommand == "log" && uiWords >= 2)
      oScript.aLogTexts.push_back(oLine.substr(oLine.find(aWords[1])));
    else if (rCommand == "warning" && uiWords >= 2)
      oScript.aWarnings.push_back(oLine.substr(oLine.find(aWords[1])));
    else if (rCommand == "error" && uiWords >= 2)
      oScript.aAllowedErrors.push_back(oLine.substr(oLine.find(aWords[1])));
    else if (rCommand == "expect" && uiWords >= 5)
      oScript.aExpectations.push_back({Time(aWords[1]), "", aWords[2], aWords[3], std::vector<std::string>(aWords.begin() + 4, aWords.end()), iLine});
    else if (rCommand == "pointer" && uiWords == 4)
    {
      oScript.aArguments.push_back("-devpointer");
      // The line pointer 100 200 6.5 becomes the argument 100,200:6.5.
      oScript.aArguments.push_back(aWords[1] + "," + aWords[2] + ":" + aWords[3]);
    }
    else if (rCommand == "file" && uiWords >= 3)
      oScript.aFileTexts.push_back({aWords[1], oLine.substr(oLine.find(aWords[2], oLine.find(aWords[1]) + aWords[1].size()))});
    else if ((rCommand == "text" || rCommand == "notext") && uiWords >= 3)
    {
      // The words in quotes after the time.
      const size_t uiOpen = oLine.find('"', oLine.find(aWords[1]) + aWords[1].size());
      // The last quote of the line closes the words, so they may contain quotes and blanks. With a
      // single quote both searches find the same place, and the line is reported as an error. The
      // words stay one value, unlike those of "expect", which are split at blanks.
      const size_t uiClose = oLine.rfind('"');
      if (uiOpen == std::string::npos || uiClose <= uiOpen)
        oScript.aErrors.push_back(Describe(oScript, iLine) + "the words of \"" + rCommand + "\" go in quotes");
      else
        oScript.aExpectations.push_back(
            {Time(aWords[1]), "", "text", rCommand == "text" ? "holds" : "lacks", {oLine.substr(uiOpen + 1, uiClose - uiOpen - 1)}, iLine});
    }
    else if (rCommand == "env" && uiWords == 2 && aWords[1].find('=') != std::string::npos)
      oScript.aEnvironment.push_back(aWords[1]);
    else if (rCommand == "remove" && uiWords == 2)
    {
      // A data file of the game folder, and nothing outside it.
      if (aWords[1].compare(0, 5, "Data/") != 0 || aWords[1].find("..") != std::string::npos)
        oScript.aErrors.push_back(Describe(oScript, iLine) + "only a data file (\"Data/...\") can be removed");
      else
        oScript.aRemovedData.push_back(aWords[1]);
    }
    else if (rCommand == "sanitized" && uiWords == 1)
      oScript.bSanitized = true;
    else if (rCommand == "playedby" && uiWords == 2)
      oScript.oPlayedBy = aWords[1];
    else if (rCommand == "unit" && uiWords >= 6)
      oScript.aExpectations.push_back({Time(aWords[1]), aWords[2], aWords[3], aWords[4], std::vector<std::string>(aWords.begin() + 5, aWords.end()), iLine});
    else
      oScript.aErrors.push_back(Describe(oScript, iLine) + "cannot read \"" + oLine + "\"");
  }
  return oScript;
}

// Shortens a script to what its captures need: the frames end two seconds after the last timed
// shot. The script comes back whole if it has no shots, if a shot has no numeric time, or if
// nothing would be saved.
Script DrawnPart(const Script& a_rScript)
{
  double dLastShot = 0.0;
  for (const Shot& rShot : a_rScript.aShots)
  {
    // "load" and "picture": taken when the game gets there.
    if (rShot.oTime.empty() || !isdigit(static_cast<unsigned char>(rShot.oTime[0]))) return a_rScript;
    dLastShot = std::max(dLastShot, atof(rShot.oTime.c_str()));
  }
  // 30 frames make a second at the fixed frame time GameCommand sets. A last shot at 10.0 gives
  // 360 frames, so a script of 360 frames or fewer is left alone.
  const int iFrames = static_cast<int>((dLastShot + 2.0) * 30.0);
  if (a_rScript.aShots.empty() || iFrames >= a_rScript.iFrames) return a_rScript;
  Script oPart = a_rScript;
  oPart.iFrames = iFrames;
  // States, log texts and file texts carry no time, so it cannot be told which of them the shorter
  // run still reaches.
  oPart.aStates.clear();
  oPart.aLogTexts.clear();
  oPart.aFileTexts.clear();
  // Expectations up to a second after the last shot stay, which leaves another second before the
  // end. With a shot at 10.0, one at 11.0 is kept and one at 11.5 is dropped.
  const double dEnd = dLastShot + 1.0;
  std::erase_if(oPart.aExpectations, [dEnd](const Expectation& rExpectation) { return atof(rExpectation.oTime.c_str()) > dEnd; });
  // The key clock runs faster than the frames while the game fast-forwards
  // (a sleep): the game closes itself when the clock gets there.
  char acClose[32];
  snprintf(acClose, sizeof(acClose), "close:%g", dLastShot + 2.0);
  oPart.aKeys.push_back(acClose);
  return oPart;
}

std::vector<std::string> CheckScript(const Script& a_rScript, const RunResult& a_rRun)
{
  // Errors from reading the script count as failures, so a mistyped line cannot pass unnoticed.
  std::vector<std::string> aFailures = a_rScript.aErrors;
  // The wanted states must appear in order, but others may lie between them: a run through A, B, C
  // satisfies A, C. When one is missing the search has reached the end, so the states named after
  // it are reported as well.
  size_t uiState = 0;
  for (const std::string& rState : a_rScript.aStates)
  {
    while (uiState < a_rRun.aStates.size() && a_rRun.aStates[uiState] != rState) uiState++;
    if (uiState == a_rRun.aStates.size())
      aFailures.push_back("the run did not pass the state " + rState + " in its order");
    else
      uiState++;  // a state named twice is passed twice
  }
  // The log texts must follow one another without overlapping. Here a missing text leaves the
  // start where it was, so the next ones still get a fair search.
  size_t uiFrom = 0;
  for (const std::string& rText : a_rScript.aLogTexts)
  {
    const size_t uiAt = a_rRun.oLog.find(rText, uiFrom);
    if (uiAt == std::string::npos)
      aFailures.push_back("the log lacks \"" + rText + "\" after the texts before it");
    else
      uiFrom = uiAt + rText.size();
  }
  for (const Expectation& rExpect : a_rScript.aExpectations)
  {
    const std::string oWhere = Describe(a_rScript, rExpect.iLine);
    const Mark* pMark = a_rRun.FindMark(rExpect.oTime);
    if (!pMark)
    {
      aFailures.push_back(oWhere + "no mark at " + rExpect.oTime);
      continue;
    }
    // Drawn texts are handled apart, since they are a list and not a single value that Field could
    // return.
    if (rExpect.oField == "text")
    {
      const bool bHolds = rExpect.oOperator == "holds";
      // One test serves both operators: "holds" fails if the words are not found, "lacks" fails if
      // they are.
      if (DrawnTextHolds(*pMark, rExpect.aValues[0]) != bHolds)
      {
        // The texts that were drawn are shown only for "holds", where they help to spot a changed
        // wording.
        std::string oDrawn;
        for (const std::string& rText : pMark->aTexts) oDrawn += " \"" + rText + "\"";
        aFailures.push_back(oWhere + (bHolds ? "no text drawn at " : "a text drawn at ") + rExpect.oTime + " holds \"" + rExpect.aValues[0] +
                            "\"" + (bHolds ? ", not one of:" + oDrawn : ""));
      }
      continue;
    }
    const float* pfPosition = pMark->afPosition;
    if (!rExpect.oUnit.empty())
    {
      // Null means not found yet. Names go before types, so a nameless unit is considered only if
      // no unit bears the name. If several units share a name the last one counts, among nameless
      // ones of a type the first.
      pfPosition = nullptr;
      for (const Mark::Unit& rUnit : pMark->aUnits)
        if (rUnit.oName == rExpect.oUnit) pfPosition = rUnit.afPosition;
      // A unit without a name (a bike, the truck) by its type.
      for (const Mark::Unit& rUnit : pMark->aUnits)
        if (!pfPosition && rUnit.oName.empty() && rUnit.oType == rExpect.oUnit) pfPosition = rUnit.afPosition;
      if (!pfPosition)
      {
        aFailures.push_back(oWhere + "no unit " + rExpect.oUnit + " at " + rExpect.oTime);
        continue;
      }
    }
    // A field the mark does not have and a field with the wrong value get different messages; a
    // fact that was not logged by this mark shows up as the former.
    std::string oValue;
    if (!Field(*pMark, pfPosition, rExpect.oField, oValue))
      aFailures.push_back(oWhere + "no field " + rExpect.oField);
    else if (!Compare(oValue, rExpect.oOperator, rExpect.aValues))
    {
      std::string oWanted;
      for (const std::string& rValue : rExpect.aValues) oWanted += " " + rValue;
      aFailures.push_back(oWhere + (rExpect.oUnit.empty() ? "the player's " : rExpect.oUnit + "'s ") + rExpect.oField + " at " + rExpect.oTime + " is " +
                          oValue + ", not " + rExpect.oOperator + oWanted);
    }
  }
  return aFailures;
}

void RemoveScriptFiles(const Script& a_rScript, const std::string& a_rFolder)
{
  // A file that does not exist is no error here, and naming one in several lines does no harm.
  for (const FileText& rText : a_rScript.aFileTexts) std::remove((a_rFolder + "/" + rText.oFile).c_str());
}

void RemoveScriptData(const Script& a_rScript, const std::string& a_rFolder)
{
  // In a folder made by LinkDemoWorld these are links, so only the link goes and the shared file
  // stays. LinkDataFile can put it back.
  for (const std::string& rFile : a_rScript.aRemovedData) std::remove((a_rFolder + "/" + rFile).c_str());
}

std::vector<std::string> CheckScriptFiles(const Script& a_rScript, const std::string& a_rFolder)
{
  std::vector<std::string> aFailures;
  // Each file is read once and keeps its own search position. Texts for the same file must follow
  // in script order, while lines for other files may stand between them.
  std::map<std::string, std::pair<std::string, size_t>> oFiles;  // text, where the next search starts
  for (const FileText& rText : a_rScript.aFileTexts)
  {
    auto it = oFiles.find(rText.oFile);
    if (it == oFiles.end())
    {
      std::ifstream oFile(a_rFolder + "/" + rText.oFile, std::ios::binary);
      if (!oFile) aFailures.push_back("the run wrote no file " + rText.oFile);
      std::ostringstream oText;
      oText << oFile.rdbuf();
      // A file that could not be opened is entered with an empty text. It is reported as not
      // written once, and each non-empty text expected in it is then reported as lacking.
      it = oFiles.emplace(rText.oFile, std::make_pair(oFile ? oText.str() : std::string(), size_t(0))).first;
    }
    // The search starts behind the last text found, so a text named twice must be in the file
    // twice. After a miss the position stays where it was.
    const size_t uiAt = it->second.first.find(rText.oText, it->second.second);
    if (uiAt == std::string::npos)
      aFailures.push_back("the file " + rText.oFile + " lacks \"" + rText.oText + "\" after the texts before it");
    else
      it->second.second = uiAt + rText.oText.size();
  }
  return aFailures;
}

}  // namespace demorun

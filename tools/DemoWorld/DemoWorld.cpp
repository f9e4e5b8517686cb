/*
 * Collects generated files in memory, then writes them to disk as one set. Family writers register
 * themselves during static initialisation; Build runs them in order of place on one DataSet and
 * ends with Finish, which turns the shared writers into ordinary files. WriteFolder then removes
 * what the previous marker lists, writes a new marker and after it the files. The marker is what
 * links one run to the next, so ReadMarker and WriteFolder must agree on its heading and its one
 * path a line.
 */
#include "DemoWorld/DemoWorld.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Fixtures/KVZWriter.h"

namespace demoworld {

namespace world_detail {

std::string LowerCase(std::string a_oText)
{
  // tolower is undefined for negative values other than EOF, so each char goes in as unsigned
  // char.
  std::transform(a_oText.begin(), a_oText.end(), a_oText.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return a_oText;
}

bool WriteBytes(const std::filesystem::path& a_rPath, const std::vector<uint8_t>& a_rBytes)
{
  std::filesystem::create_directories(a_rPath.parent_path());
  std::ofstream oFile(a_rPath, std::ios::binary | std::ios::trunc);
  oFile.write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
  return bool(oFile);
}

// Removes the folders of a_rPath up to a_rRoot that are left empty.
void RemoveEmptyFolders(std::filesystem::path a_oFolder, const std::filesystem::path& a_rRoot)
{
  std::error_code oError;
  // Works upwards from the deepest folder, since a parent can become empty only once its child is
  // gone. The first folder with something in it, an error or the root itself ends the climb; the
  // root is kept even when empty.
  while (a_oFolder != a_rRoot && a_oFolder.has_parent_path() && std::filesystem::is_empty(a_oFolder, oError) && !oError)
  {
    std::filesystem::remove(a_oFolder, oError);
    a_oFolder = a_oFolder.parent_path();
  }
}

// The families as their files register them (before main).
std::vector<FileFamily>& RegisteredFamilies()
{
  // A function-local static is built on first use, so registrations from other source files work
  // whatever order their static objects are initialised in.
  static std::vector<FileFamily> s_oRegistered;
  return s_oRegistered;
}

}  // namespace world_detail

using namespace world_detail;

FamilyRegistration::FamilyRegistration(const char* a_szName, int a_iPlace, void (*a_fnWrite)(DataSet& a_rData))
{
  RegisteredFamilies().push_back({a_szName, a_iPlace, a_fnWrite});
}

std::vector<FileFamily> OrderFamilies(std::vector<FileFamily> a_oFamilies)
{
  // After sorting, equal places are neighbours, so comparing with the previous entry finds them;
  // equal names may lie far apart and need the set.
  std::sort(a_oFamilies.begin(), a_oFamilies.end(), [](const FileFamily& a, const FileFamily& b) { return a.iPlace < b.iPlace; });
  std::set<std::string> oNames;
  for (size_t i = 0; i < a_oFamilies.size(); i++)
  {
    if (!oNames.insert(a_oFamilies[i].szName).second)
      throw std::logic_error(std::string("demo world family registered twice: ") + a_oFamilies[i].szName);
    if (i > 0 && a_oFamilies[i].iPlace == a_oFamilies[i - 1].iPlace)
      throw std::logic_error("demo world families " + std::string(a_oFamilies[i - 1].szName) + " and " + a_oFamilies[i].szName + " share the place " +
                             std::to_string(a_oFamilies[i].iPlace));
  }
  return a_oFamilies;
}

const std::vector<FileFamily>& Families()
{
  // Sorted once, on the first call: a family registered after that would not be in the list.
  static const std::vector<FileFamily> s_oFamilies = OrderFamilies(RegisteredFamilies());
  return s_oFamilies;
}

// Defaulted here because the header only forward-declares KVZWriter, and destroying the unique_ptr
// values needs the complete type.
DataSet::DataSet() = default;
DataSet::~DataSet() = default;
DataSet::DataSet(DataSet&&) noexcept = default;
DataSet& DataSet::operator=(DataSet&&) noexcept = default;

fixtures::KVZWriter& DataSet::SharedFile(const std::string& a_rPath)
{
  // The key is the exact spelling: two spellings of one path make two writers, and Finish then
  // throws on the second. The returned reference stays valid until Finish clears the map.
  std::unique_ptr<fixtures::KVZWriter>& rWriter = m_oShared[a_rPath];
  if (!rWriter) rWriter = std::make_unique<fixtures::KVZWriter>();
  return *rWriter;
}

void DataSet::Finish()
{
  for (const auto& [rPath, rWriter] : m_oShared) Add(rPath, *rWriter);
  m_oShared.clear();
}

void DataSet::Add(const std::string& a_rPath, std::vector<uint8_t> a_oBytes)
{
  if (a_rPath.find('\\') != std::string::npos || a_rPath.rfind("Data/", 0) != 0)
    throw std::invalid_argument("demo world path not under Data/ with '/': " + a_rPath);
  const std::string oKey = LowerCase(a_rPath);
  if (m_oLowerCase.count(oKey)) throw std::invalid_argument("demo world file written twice: " + a_rPath);
  // Records each parent folder: "Data/Sound/FSB/SS.fsb" gives "Data", "Data/Sound" and
  // "Data/Sound/FSB". A later "Data/sound/x" finds the key "data/sound" held as "Data/Sound" and
  // throws.
  for (size_t uiSlash = a_rPath.find('/'); uiSlash != std::string::npos; uiSlash = a_rPath.find('/', uiSlash + 1))
  {
    const std::string oFolder = a_rPath.substr(0, uiSlash);
    const auto [itFolder, bNew] = m_oFolders.emplace(LowerCase(oFolder), oFolder);
    if (!bNew && itFolder->second != oFolder)
      throw std::invalid_argument("demo world folder spelt two ways: " + itFolder->second + " and " + oFolder);
  }
  m_oLowerCase[oKey] = a_rPath;
  m_oFiles[a_rPath] = std::move(a_oBytes);
}

void DataSet::Add(const std::string& a_rPath, const fixtures::KVZWriter& a_rWriter, bool a_bCompressed)
{
  Add(a_rPath, a_rWriter.Write(a_bCompressed));
}

bool DataSet::Has(const std::string& a_rPath) const
{
  return m_oLowerCase.count(LowerCase(a_rPath)) != 0;
}

const std::vector<uint8_t>& DataSet::Get(const std::string& a_rPath) const
{
  const auto it = m_oLowerCase.find(LowerCase(a_rPath));
  if (it == m_oLowerCase.end()) throw std::out_of_range("no demo world file " + a_rPath);
  return m_oFiles.at(it->second);
}

DataSet Build()
{
  DataSet oData;
  for (const FileFamily& rFamily : Families()) rFamily.fnWrite(oData);
  oData.Finish();
  return oData;
}

std::vector<std::string> ReadMarker(const std::string& a_rGameFolder)
{
  std::vector<std::string> oPaths;
  std::ifstream oFile(std::filesystem::path(a_rGameFolder) / kMarkerPath);
  std::string oLine;
  // A missing file and a different first line both give an empty list, which WriteFolder takes as
  // not ours.
  if (!std::getline(oFile, oLine) || oLine != kMarkerHeading) return oPaths;
  while (std::getline(oFile, oLine))
    if (!oLine.empty()) oPaths.push_back(oLine);
  return oPaths;
}

bool WriteFolder(const DataSet& a_rData, const std::string& a_rGameFolder, std::string& a_rError)
{
  namespace fs = std::filesystem;
  const fs::path oRoot(a_rGameFolder);
  const fs::path oData = oRoot / "Data";
  std::error_code oError;
  const bool bOurs = !ReadMarker(a_rGameFolder).empty();
  // A missing Data folder passes; an existing one must be a directory and either ours or empty.
  if (fs::exists(oData, oError) && !(fs::is_directory(oData, oError) && (bOurs || fs::is_empty(oData, oError))))
  {
    a_rError = oData.string() + " is not the demo world's own folder (it has no " + kMarkerPath + "): nothing written";
    return false;
  }
  // Whatever the last run wrote goes; files the game added stay.
  for (const std::string& rPath : ReadMarker(a_rGameFolder))
  {
    // The marker is a plain text file that may have been edited, so a line such as "Data/../x" is
    // skipped, not deleted.
    if (rPath.find("..") != std::string::npos || rPath.rfind("Data/", 0) != 0) continue;
    fs::remove(oRoot / rPath, oError);
    RemoveEmptyFolders((oRoot / rPath).parent_path(), oData);
  }
  fs::remove(oRoot / kMarkerPath, oError);

  // The marker goes first: a run stopped half-way leaves a folder that is
  // still known as ours.
  std::ostringstream oMarker;
  oMarker << kMarkerHeading << "\n";
  for (const auto& rEntry : a_rData.Files()) oMarker << rEntry.first << "\n";
  const std::string oText = oMarker.str();
  if (!WriteBytes(oRoot / kMarkerPath, std::vector<uint8_t>(oText.begin(), oText.end())))
  {
    a_rError = "cannot write the marker " + (oRoot / kMarkerPath).string();
    return false;
  }
  for (const auto& [rPath, rBytes] : a_rData.Files())
    if (!WriteBytes(oRoot / rPath, rBytes))
    {
      a_rError = "cannot write " + (oRoot / rPath).string();
      return false;
    }
  return true;
}

}  // namespace demoworld

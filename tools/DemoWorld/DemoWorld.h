// The demo world: a complete data folder of our own making, written from
// code. Each file family (a subsystem's files) has a writer that adds its
// files to a data set; the registry (DemoWorld.cpp) lists the writers in the
// order they run. The folder written carries a marker naming every file, so
// that the generator can tell its own output from anything else.
//
//   demoworld::DataSet oData = demoworld::Build();
//   std::string oError;
//   if (!demoworld::WriteFolder(oData, "build", oError)) ...   // build/Data/...
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fixtures {
class KVZWriter;
struct PropertyNode;
}

namespace demoworld {

// The files by path, relative to the game's folder ("Data/..."), with '/'
// between the parts. Paths are unique ignoring case, as the game resolves
// them.
class DataSet
{
public:
  // A path given twice (in any letter case) throws.
  void Add(const std::string& a_rPath, std::vector<uint8_t> a_oBytes);
  void Add(const std::string& a_rPath, const fixtures::KVZWriter& a_rWriter, bool a_bCompressed = false);
  bool Has(const std::string& a_rPath) const;
  const std::vector<uint8_t>& Get(const std::string& a_rPath) const;
  const std::map<std::string, std::vector<uint8_t>>& Files() const { return m_oFiles; }

  // A resource file that several families fill (an asset file of shared
  // symbols): made on the first call, written by Finish.
  fixtures::KVZWriter& SharedFile(const std::string& a_rPath);
  // Writes the shared files into the set.
  void Finish();

  DataSet();
  ~DataSet();
  DataSet(DataSet&&) noexcept;
  DataSet& operator=(DataSet&&) noexcept;

private:
  std::map<std::string, std::vector<uint8_t>> m_oFiles;
  std::map<std::string, std::string> m_oLowerCase;
  // Each folder's spelling, by its lower-case name: a folder spelt two
  // ways would be two folders on disk, one of which the game never finds.
  std::map<std::string, std::string> m_oFolders;
  std::map<std::string, std::unique_ptr<fixtures::KVZWriter>> m_oShared;
};

// One writer of a file family. The writers run by their places, lowest
// first: a family that adds to a shared file or reads another's files comes
// after it, in the order the data was first written in (places go in tens,
// so that a new family finds a place between two).
struct FileFamily
{
  const char* szName;
  int iPlace;
  void (*fnWrite)(DataSet& a_rData);
};

// A family registered from its writer's own file:
//   const FamilyRegistration kWhackFamily{"whack", 310, WriteWhackFiles};
struct FamilyRegistration
{
  FamilyRegistration(const char* a_szName, int a_iPlace, void (*a_fnWrite)(DataSet& a_rData));
};

// Every registered family, in the order the writers run. Throws
// std::logic_error when a name or a place is given twice.
const std::vector<FileFamily>& Families();
// The families ordered by place; throws std::logic_error when a name or a
// place is given twice.
std::vector<FileFamily> OrderFamilies(std::vector<FileFamily> a_oFamilies);

// All files of every family.
DataSet Build();

// The marker: "Data/DemoWorld.txt", its first line kMarkerHeading, then one
// written path a line.
constexpr const char* kMarkerPath = "Data/DemoWorld.txt";
constexpr const char* kMarkerHeading = "Demo world data written by demo_world; every file below is its own.";

// Writes the data set into a_rGameFolder. The "Data" folder there must be
// missing, empty or the generator's own (its marker present): the files the
// old marker names are removed first, anything else is left. Another folder
// is refused with a_rError set and nothing written.
bool WriteFolder(const DataSet& a_rData, const std::string& a_rGameFolder, std::string& a_rError);

// The paths a marker file in a_rGameFolder names (empty when there is none).
std::vector<std::string> ReadMarker(const std::string& a_rGameFolder);

}  // namespace demoworld
